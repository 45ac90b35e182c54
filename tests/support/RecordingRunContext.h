#pragma once
// A run context that keeps everything a run reports, for tests that call an operation's work
// directly. Banners are kept as "[start]" and "[end]" like RecordingLogSink does. The lists
// belong to the thread that runs the work; read them after it has returned. `stop` may be
// asked from any thread.
#include <algorithm>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "ops/common/RunContext.h"

namespace fendrel::test {

class RecordingRunContext : public ops::RunContext {
public:
    void AppendLog(std::string_view text) override { log.emplace_back(text); }
    void AppendErrorLog(std::string_view text) override { errors.emplace_back(text); }
    void WriteStartBanner() override { log.emplace_back("[start]"); }
    void WriteEndBanner() override {
        log.emplace_back("[end]");
        WriteSeparator();
    }
    void WriteSeparator() override { log.emplace_back("[separator]"); }
    void MarkFailed() override { failed = true; }
    void SetStatus(std::string_view text) override { statuses.emplace_back(text); }
    void ReportFetchedFile(std::string_view line, const std::string& path) override {
        log.emplace_back(line);
        fetched.push_back(path);
    }
    void ReportCounts(const ops::RunCounts& reported) override { counts = reported; }
    std::stop_token StopToken() const override { return stop.get_token(); }

    bool Logged(std::string_view line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    /// Lines of the activity log that contain `part`.
    std::vector<std::string> LinesWith(std::string_view part) const {
        std::vector<std::string> found;
        for (const std::string& line : log)
            if (line.find(part) != std::string::npos) found.push_back(line);
        return found;
    }

    std::vector<std::string> log;
    std::vector<std::string> errors;
    std::vector<std::string> statuses;
    std::vector<std::string> fetched;
    ops::RunCounts counts;
    bool failed = false;
    std::stop_source stop;
};

}  // namespace fendrel::test
