#pragma once
// A run context that keeps every report, for tests that check what an operation told the user.
// Banners are kept as "[start]" and "[end]" so the lines between them read plainly.
#include <algorithm>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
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
        fetched.emplace_back(std::string(line), path);
    }
    void ReportCounts(const ops::RunCounts& reported) override { counts = reported; }
    void SetFileType(int item) override { fileTypes.push_back(item); }
    void ReportProgress(const ops::TransferProgress& reported) override { progress.push_back(reported); }
    std::stop_token StopToken() const override { return stop.get_token(); }

    bool Logged(std::string_view line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

    std::vector<std::string> log;
    std::vector<std::string> errors;
    std::vector<std::string> statuses;
    std::vector<std::pair<std::string, std::string>> fetched;  ///< line, path
    ops::RunCounts counts;
    std::vector<int> fileTypes;  ///< every item the run asked the file-type box to show
    std::vector<ops::TransferProgress> progress;
    bool failed = false;
    std::stop_source stop;
};

/// The operations' tests call it a log sink; it is the whole run context.
using RecordingLogSink = RecordingRunContext;

}  // namespace fendrel::test
