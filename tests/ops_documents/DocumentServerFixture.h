#pragma once
// A real FTP server playing the document server (its folders as the company keeps them, names in
// GBK on disk), the web platform that prepares downloads in "/temp", local input and output
// folders, and the inputs record of a user with every right and UID 9901.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/ControlSocketDecorator.h"
#include "ops/common/OperationContext.h"
#include "support/RealFtpServer.h"
#include "support/RecordingLogSink.h"
#include "support/RemoteTree.h"
#include "support/TempDir.h"
#include "support/WebPlatform.h"

namespace fendrel::test {

/// The log lines of a run between its banners.
inline std::vector<std::string> Body(const RecordingRunContext& run) {
    std::vector<std::string> body;
    for (const auto& line : run.log)
        if (line != "[start]" && line != "[end]" && line != "[separator]") body.push_back(line);
    return body;
}

/// A recording run whose work runs on another thread, so the test can wait for a line before it
/// asks the run to stop. Read its members only after the work has ended.
class WatchedRun : public RecordingRunContext {
public:
    void AppendLog(std::string_view text) override { Locked([&] { RecordingRunContext::AppendLog(text); }); }
    void AppendErrorLog(std::string_view text) override { Locked([&] { RecordingRunContext::AppendErrorLog(text); }); }
    void WriteStartBanner() override { Locked([&] { RecordingRunContext::WriteStartBanner(); }); }
    void WriteEndBanner() override { Locked([&] { RecordingRunContext::WriteEndBanner(); }); }
    void WriteSeparator() override { Locked([&] { RecordingRunContext::WriteSeparator(); }); }
    void MarkFailed() override { Locked([&] { RecordingRunContext::MarkFailed(); }); }
    void ReportFetchedFile(std::string_view line, const std::string& path) override {
        Locked([&] { RecordingRunContext::ReportFetchedFile(line, path); });
    }
    void ReportCounts(const ops::RunCounts& counts) override { Locked([&] { RecordingRunContext::ReportCounts(counts); }); }

    bool WaitForLine(const std::string& line, std::chrono::seconds timeout = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return std::find(log.begin(), log.end(), line) != log.end(); });
    }

private:
    template <class Call>
    void Locked(Call call) {
        {
            // Recursive: the end banner writes the separator through the same entry.
            std::lock_guard lock(mutex_);
            call();
        }
        changed_.notify_all();
    }

    std::recursive_mutex mutex_;
    std::condition_variable_any changed_;
};

class DocumentServerTest : public ::testing::Test {
protected:
    static constexpr const char* kUid = "9901";

    DocumentServerTest() {
        for (const char* folder : {"pcb", "spec", "soft", "ui", "bid", "interview", "server", "temp"})
            tree.MakeFolder(folder);
        std::filesystem::create_directories(U8Path(InputFolder()));
        std::filesystem::create_directories(U8Path(OutputFolder()));
    }

    void SetUp() override { ASSERT_TRUE(server.Started()) << server.Error(); }

    std::string InputFolder() const { return local / "in"; }
    std::string OutputFolder() const { return local / "out"; }
    std::string In(const std::string& name) const { return Native(InputFolder() + "/" + name); }
    std::string Out(const std::string& name) const { return Native(OutputFolder() + "/" + name); }

    /// Names in the output folder, sorted.
    std::vector<std::string> OutputNames() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(U8Path(OutputFolder()))) names.push_back(EntryName(e));
        std::sort(names.begin(), names.end());
        return names;
    }

    ops::OperationInputs Inputs(int operation) const {
        ops::OperationInputs in;
        in.operationIndex = operation;
        in.operationLabel = "op" + std::to_string(operation);
        in.inputFolder = InputFolder();
        in.outputFolder = OutputFolder();
        in.identity.uid = kUid;
        in.identity.rights = 0xFFFFFFFF;
        in.documentServer = {.host = "127.0.0.1", .port = server.Port(), .user = "docs", .password = "docs-pw"};
        in.ftp.timeoutSeconds = 5;
        return in;
    }

    RealFtpServer server{{{"docs", "docs-pw", "docs"}}};
    RemoteTree tree{server.HomeOf("docs")};
    WebPlatform platform{tree, kUid};
    TempDir local;
};

}  // namespace fendrel::test
