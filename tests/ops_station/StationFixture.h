#pragma once
// A laser station on a real FTP server, a local folder, and the inputs of a station run that
// point at both.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ops/common/OperationContext.h"
#include "support/GbkRemoteTree.h"
#include "support/RealFtpServer.h"
#include "support/RecordingLogSink.h"
#include "support/TempDir.h"
#include "text/Gbk.h"

namespace fendrel::test {

/// Lines of the activity log that contain `part`.
inline std::vector<std::string> LinesWith(const RecordingRunContext& run, std::string_view part) {
    std::vector<std::string> found;
    for (const std::string& line : run.log)
        if (line.find(part) != std::string::npos) found.push_back(line);
    return found;
}

/// Makes the fixture server answer LIST of `folder` with `reply` (such as "450 Busy.") instead
/// of a listing.
inline void ScriptListReply(const RealFtpServer& server, const std::string& folder, const std::string& reply) {
    PutRemoteFile(server, folder + "/.fendrel-list-reply", reply + "\n");
}

/// Makes the fixture server send `lines` (UTF-8, sent in GBK) as the listing of `folder`.
inline void ScriptListing(const RealFtpServer& server, const std::string& folder, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += text::Utf8ToGbk(line).value_or(std::string()) + "\r\n";
    PutRemoteFile(server, folder + "/.fendrel-listing", bytes);
}

/// Puts a file on the station whose name is `rawName` exactly, bytes that need not be GBK.
inline void PutRawRemoteFile(const RealFtpServer& server, const std::string& folder, const std::string& rawName,
                             const std::string& bytes) {
    MakeRemoteFolder(server, folder);
    WriteFile(RemoteDiskPath(server, folder) + "/" + rawName, bytes);
}

class StationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Started()) << server.Error();
        // The parameter check has made sure both folders exist before a run starts.
        std::filesystem::create_directories(U8Path(local / "in"));
        std::filesystem::create_directories(U8Path(local / "out"));
    }

    ops::OperationInputs Inputs(int operation, const std::string& project, int mode = 0) const {
        ops::OperationInputs inputs;
        inputs.operationIndex = operation;
        inputs.code = project;
        inputs.inputFolder = local / "in";
        inputs.outputFolder = local / "out";
        inputs.modeIndex = mode;
        inputs.laserStation = {"127.0.0.1", server.Port(), "fendrel", "secret"};
        inputs.ftp.timeoutSeconds = 5;
        return inputs;
    }

    RealFtpServer server;
    TempDir local;
};

}  // namespace fendrel::test
