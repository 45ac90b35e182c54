#pragma once
// A log that keeps the lines a reader wrote, for the properties that speak about them.
#include <string>
#include <string_view>
#include <vector>

#include "ops/common/OperationContext.h"

namespace fendrel::fuzz {

class LogLines : public ops::ILogSink {
public:
    void AppendLog(std::string_view text) override { lines.emplace_back(text); }
    void AppendErrorLog(std::string_view text) override { lines.emplace_back(text); }
    void WriteStartBanner() override {}
    void WriteEndBanner() override {}
    void WriteSeparator() override {}
    void MarkFailed() override { failed = true; }

    std::vector<std::string> lines;
    bool failed = false;
};

}  // namespace fendrel::fuzz
