// A whole session (logon, upload, download, listing, logoff) that fails at its n-th socket
// call, for every n and every kind of failure, in memory: each failure is reported, ends in a
// failure value, waits for at most one time-out, closes every socket and leaves no file the
// download did not start. The same walk against the real server, and against a scripted
// server that hangs up after each step.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "RecordingObserver.h"
#include "ScriptedFtpPeer.h"
#include "ftp/FTPClient.h"
#include "ftp/socket/BlockingSocket.h"
#include "ftp/socket/SocketFactory.h"
#include "support/MemorySocket.h"
#include "support/RealFtpServer.h"
#include "support/SystemTraits.h"
#include "support/TempDir.h"

namespace {

using fendrel::test::CountdownSocket;
using fendrel::test::FailureCountdown;
using fendrel::test::FtpScript;
using fendrel::test::OpenHandles;
using fendrel::test::MemoryFtpServer;
using fendrel::test::ReadFile;
using fendrel::test::RecordingObserver;
using fendrel::test::ScriptedFtpPeer;
using fendrel::test::SocketFailure;
using fendrel::test::TempDir;
using fendrel::test::U8Path;
using fendrel::test::WriteFile;
using nsFTP::CFTPClient;
using nsFTP::TransferRepresentation;

constexpr auto kImage = TransferRepresentation::Image();
const std::string kContent = "0123456789";

bool IsPrefixOfContent(const std::string& bytes) { return kContent.compare(0, bytes.size(), bytes) == 0; }

// What a session did, step by step; a step runs only when the one before succeeded.
struct SessionOutcome {
    bool ok = false;
    bool downloaded = false;
    std::int64_t bytesOfDownload = 0;
};

SessionOutcome RunSession(CFTPClient& client, const nsFTP::LogonSettings& logon, const TempDir& dir,
                          RecordingObserver& observer) {
    SessionOutcome outcome;
    if (!client.LogOn(logon) || client.UploadFromFile(dir / "up", "f", kImage) != 0) return outcome;
    const std::int64_t before = observer.bytesReceived;
    outcome.downloaded = client.DownloadToFile("f", dir / "down", kImage);
    outcome.bytesOfDownload = observer.bytesReceived - before;
    std::vector<std::string> lines;
    outcome.ok = outcome.downloaded && client.ListLines("/", lines) && client.LogOff() == 0;
    return outcome;
}

// What every session must show, whatever call failed. A server that hangs up after its last
// reply fails nothing; an error of the system is reported even when the session survives it
// (a data connection that cannot be closed cleanly).
void ExpectCleanEnd(const SessionOutcome& outcome, bool failed, SocketFailure kind, const RecordingObserver& observer,
                    const TempDir& dir) {
    if (!failed) {
        EXPECT_TRUE(outcome.ok);
        EXPECT_TRUE(observer.errors.empty()) << ::testing::PrintToString(observer.errors);
    }
    if (!outcome.ok || (failed && kind != SocketFailure::HangUp)) {
        EXPECT_FALSE(observer.errors.empty()) << "a failure is never silent";
    }
    // The local file exists only once the download received bytes, and holds only a prefix.
    const bool exists = std::filesystem::exists(U8Path(dir / "down"));
    EXPECT_EQ(exists, outcome.downloaded || outcome.bytesOfDownload > 0);
    if (exists) {
        EXPECT_TRUE(IsPrefixOfContent(ReadFile(dir / "down")));
    }
}

FtpScript MemorySession() {
    FtpScript script = FtpScript().LoggedOn();
    script.On("TYPE I", "200 binary").On("SIZE f", "550 no such file").On("PORT 127,0,0,1,*", "200 ok")
        .On("STOR f", "150 go").DataReceive().Reply("226 stored")
        .On("SIZE f", "213 10").On("PORT 127,0,0,1,*", "200 ok").On("RETR f", "150 sending").DataSend(kContent)
        .Reply("226 sent")
        .On("TYPE A", "200 ascii").On("PORT 127,0,0,1,*", "200 ok").On("LIST /", "150 here").DataSend("f\r\n")
        .Reply("226 listed")
        .On("QUIT", "221 bye");
    return script;
}

TEST(FailureCountdown, EverySocketCallFailingInMemory) {
    for (const SocketFailure kind : {SocketFailure::Error, SocketFailure::Timeout, SocketFailure::HangUp}) {
        for (std::size_t n = 1;; ++n) {
            SCOPED_TRACE("failure kind " + std::to_string(static_cast<int>(kind)) + ", socket call " + std::to_string(n));
            TempDir dir;
            WriteFile(dir / "up", kContent);
            MemoryFtpServer server(MemorySession(), n, kind);
            RecordingObserver observer;
            SessionOutcome outcome;
            {
                CFTPClient client(server.ControlSocket(), 30);
                client.AttachObserver(&observer);
                outcome = RunSession(client, MemoryFtpServer::Logon(), dir, observer);
            }
            ExpectCleanEnd(outcome, server.Failed(), kind, observer, dir);
            // The session, the destructor's logoff included, never waits a second time.
            EXPECT_LE(server.Timeouts(), 1);
            EXPECT_EQ(server.OpenSockets(), 0);
            EXPECT_TRUE(IsPrefixOfContent(server.DataReceived()));
            if (!server.Failed()) {
                EXPECT_TRUE(server.Mismatches().empty()) << ::testing::PrintToString(server.Mismatches());
                EXPECT_GT(n, 20u) << "the session makes more socket calls than that";
                break;
            }
        }
    }
}

TEST(FailureCountdown, EverySocketCallFailingAgainstTheRealServer) {
    fendrel::test::RealFtpServer server;
    ASSERT_TRUE(server.Started()) << server.Error();
    const std::size_t baseline = OpenHandles();
    for (const SocketFailure kind : {SocketFailure::Error, SocketFailure::Timeout}) {
        for (std::size_t n = 1;; ++n) {
            SCOPED_TRACE("failure kind " + std::to_string(static_cast<int>(kind)) + ", socket call " + std::to_string(n));
            TempDir dir;
            WriteFile(dir / "up", kContent);
            std::filesystem::remove(U8Path(server.Root() + "/f"));  // uploads resume
            auto countdown = std::make_shared<FailureCountdown>(n, kind);
            RecordingObserver observer;
            SessionOutcome outcome;
            {
                CFTPClient client(CountdownSocket::Wrap(nsSocket::CreateBlockingSocket(), countdown), 5);
                client.AttachObserver(&observer);
                outcome = RunSession(client, server.Logon(), dir, observer);
            }
            ExpectCleanEnd(outcome, countdown->Fired(), kind, observer, dir);
            EXPECT_EQ(OpenHandles(), baseline);
            if (!countdown->Fired()) break;
        }
    }
}

TEST(FailureCountdown, OperationsThatMakeTheirOwnClientTakeTheInstalledSocket) {
    MemoryFtpServer server(FtpScript().LoggedOn().On("DELE f", "250 deleted"), 3, SocketFailure::Error);
    nsSocket::ScopedSocketFactory factory([&] { return server.ControlSocket(); });
    CFTPClient client(nullptr, 30);
    EXPECT_FALSE(client.LogOn(MemoryFtpServer::Logon())) << "the third socket call fails";
    EXPECT_TRUE(server.Failed());
}

// Over real sockets: a server that hangs up after step n, for every n. Without time-outs
// reported, nothing was waited for.
TEST(FailureCountdown, EveryHangUpOfAScriptedServer) {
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
        [](FtpScript& s) { s.DataSend(kContent); },
        [](FtpScript& s) { s.Reply("226 sent"); },
    };
    const std::size_t baseline = OpenHandles();
    for (std::size_t cut = 0; cut <= steps.size(); ++cut) {
        SCOPED_TRACE("server hangs up after step " + std::to_string(cut));
        FtpScript script;
        for (std::size_t i = 0; i < cut; ++i) steps[i](script);
        TempDir dir;
        WriteFile(dir / "up", kContent);
        {
            ScriptedFtpPeer peer(script);
            RecordingObserver observer;
            CFTPClient client(nsSocket::CreateBlockingSocket(), 1);
            client.AttachObserver(&observer);
            nsFTP::LogonSettings logon = MemoryFtpServer::Logon();
            logon.port = peer.Port();
            const bool ok = client.LogOn(logon) && client.UploadFromFile(dir / "up", "f", kImage) == 0 &&
                            client.DownloadToFile("f", dir / "down", kImage);
            EXPECT_EQ(ok, cut == steps.size());
            if (!ok) {
                EXPECT_FALSE(client.IsConnected());
                EXPECT_FALSE(observer.errors.empty()) << "the reason is reported";
            }
            EXPECT_FALSE(observer.HasError("timeout")) << "a closed connection must not be waited for";
            EXPECT_TRUE(IsPrefixOfContent(ReadFile(dir / "down")));
            peer.Finish();
        }
        EXPECT_EQ(OpenHandles(), baseline);
    }
}

}  // namespace
