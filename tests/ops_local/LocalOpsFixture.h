#pragma once
// Input and output folders in a temporary directory, the inputs record pointing at them and a
// recording log: what every local-operation test starts from.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "ops/common/OperationContext.h"
#include "support/RecordingLogSink.h"
#include "support/TempDir.h"

namespace fendrel::test {

/// How a failure line ends when the reason is a missing file or folder.
inline std::string MissingReason() { return "：" + std::make_error_code(std::errc::no_such_file_or_directory).message(); }

class LocalOpsTest : public ::testing::Test {
protected:
    LocalOpsTest() {
        inputs.inputFolder = temp / "in";
        inputs.outputFolder = temp / "out";
        inputs.mainSettingsPath = temp / "Fendrel.ini";
        std::filesystem::create_directories(U8Path(inputs.inputFolder));
        std::filesystem::create_directories(U8Path(inputs.outputFolder));
    }

    /// Creates a file in the input folder whose content is its own name, so copies can be traced.
    void AddInput(const std::string& name) { WriteFile(Native(inputs.inputFolder + "/" + name), name); }

    /// Names inside a folder, sorted; empty when the folder is missing.
    static std::vector<std::string> NamesIn(const std::string& folder) {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(U8Path(folder), ec)) names.push_back(EntryName(e));
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string Out(const std::string& relative) const { return Native(inputs.outputFolder + "/" + relative); }

    TempDir temp;
    ops::OperationInputs inputs;
    RecordingLogSink log;
};

}  // namespace fendrel::test
