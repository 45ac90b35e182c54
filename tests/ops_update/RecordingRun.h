#pragma once
// A run context that keeps every line and status text, for tests of the version check.
// Banners are kept as "[start]", "[end]" and "[separator]" so the lines between read plainly.
#include <algorithm>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "ops/common/RunContext.h"

namespace fendrel::test {

class RecordingRun : public ops::RunContext {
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
    void ReportFetchedFile(std::string_view line, const std::string&) override { log.emplace_back(line); }
    void ReportCounts(const ops::RunCounts&) override {}
    std::stop_token StopToken() const override { return stop.get_token(); }

    bool Logged(std::string_view line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

    std::vector<std::string> log;
    std::vector<std::string> errors;
    std::vector<std::string> statuses;
    bool failed = false;
    std::stop_source stop;
};

}  // namespace fendrel::test
