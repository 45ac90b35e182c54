// A whole session (logon, upload, download) against a server that hangs up after step n, for
// every n: each cut must end in a failure value at once, leave the client disconnected, keep no
// descriptor open and leave only a prefix of the data in the local file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "RecordingObserver.h"
#include "ScriptedFtpPeer.h"
#include "ftp/FTPClient.h"
#include "ftp/socket/BlockingSocket.h"
#include "support/TempDir.h"

namespace {

using fendrel::test::FtpScript;
using fendrel::test::ReadFile;
using fendrel::test::ScriptedFtpPeer;
using fendrel::test::TempDir;
using fendrel::test::WriteFile;

std::size_t OpenDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

TEST(FailureCountdown, EveryCutEndsCleanly) {
    const std::string content = "0123456789";
    const std::vector<std::function<void(FtpScript&)>> steps = {
        [](FtpScript& s) { s.Reply("220 ready"); },
        [](FtpScript& s) { s.On("USER fendrel", "331 password"); },
        [](FtpScript& s) { s.On("PASS secret", "230 in"); },
        [](FtpScript& s) { s.On("CWD /", "250 ok"); },
        [](FtpScript& s) { s.On("TYPE I", "200 binary"); },
        [](FtpScript& s) { s.On("SIZE f", "550 no such file"); },
        [](FtpScript& s) { s.On("PORT 127,0,0,1,*", "200 ok"); },
        [](FtpScript& s) { s.On("STOR f", "150 go"); },
        [](FtpScript& s) { s.DataReceive(); },
        [](FtpScript& s) { s.Reply("226 stored"); },
        [](FtpScript& s) { s.On("SIZE f", "213 10"); },
        [](FtpScript& s) { s.On("PORT 127,0,0,1,*", "200 ok"); },
        [](FtpScript& s) { s.On("RETR f", "150 sending"); },
        [&](FtpScript& s) { s.DataSend(content); },
        [](FtpScript& s) { s.Reply("226 sent"); },
    };
    const std::size_t baseline = OpenDescriptors();
    for (std::size_t cut = 0; cut <= steps.size(); ++cut) {
        SCOPED_TRACE("server hangs up after step " + std::to_string(cut));
        FtpScript script;
        for (std::size_t i = 0; i < cut; ++i) steps[i](script);
        TempDir dir;
        WriteFile(dir / "up", content);
        {
            ScriptedFtpPeer peer(script);
            fendrel::test::RecordingObserver observer;
            nsFTP::CFTPClient client(nsSocket::CreateBlockingSocket(), 1);
            client.AttachObserver(&observer);
            nsFTP::LogonSettings logon;
            logon.host = "127.0.0.1";
            logon.port = peer.Port();
            logon.user = "fendrel";
            logon.password = "secret";

            const auto start = std::chrono::steady_clock::now();
            const bool ok = client.LogOn(logon) &&
                            client.UploadFromFile(dir / "up", "f", nsFTP::TransferRepresentation::Image()) == 0 &&
                            client.DownloadToFile("f", dir / "down", nsFTP::TransferRepresentation::Image());
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900))
                << "a closed connection must not be waited for";
            EXPECT_EQ(ok, cut == steps.size());
            if (!ok) {
                EXPECT_FALSE(client.IsConnected());
            }
            const std::string down = ReadFile(dir / "down");
            EXPECT_EQ(content.compare(0, down.size(), down), 0) << "only a prefix of the data may be written";
            peer.Finish();
        }
        EXPECT_EQ(OpenDescriptors(), baseline);
    }
}

}  // namespace
