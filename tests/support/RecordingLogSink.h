#pragma once
// A log sink that keeps every line, for tests that check what an operation told the user.
// Banners are kept as "[start]" and "[end]" so the lines between them read plainly.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "ops/common/OperationContext.h"

namespace fendrel::test {

class RecordingLogSink : public ops::ILogSink {
public:
    void AppendLog(std::string_view text) override { log.emplace_back(text); }
    void AppendErrorLog(std::string_view text) override { errors.emplace_back(text); }
    void WriteStartBanner() override { log.emplace_back("[start]"); }
    void WriteEndBanner() override {
        log.emplace_back("[end]");
        WriteSeparator();
    }
    void WriteSeparator() override { log.emplace_back("[separator]"); }

    bool Logged(std::string_view line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

    std::vector<std::string> log;
    std::vector<std::string> errors;
};

}  // namespace fendrel::test
