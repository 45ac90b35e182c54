// A run whose connection drops part-way through a file, against the real server killed (and
// restarted) while the transfer is under way: the file completes after one reconnect, or the
// run gives up after its attempts, at a refused logon, at a stop, or at once when the profile
// switches reconnecting off.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ops/common/RunFtpClient.h"
#include "ops/common/WholeDownload.h"
#include "support/MemorySocket.h"
#include "support/RealFtpServer.h"
#include "support/RecordingLogSink.h"
#include "support/TempDir.h"

namespace nsFTP {
// Test names and failures show the mode by name.
inline void PrintTo(DataConnectionMode mode, std::ostream* out) {
    *out << (mode == DataConnectionMode::Active ? "active" : "passive");
}
}  // namespace nsFTP

namespace fendrel::test {
namespace {

using nsFTP::TransferRepresentation;
using Clock = std::chrono::steady_clock;
using ops::Reconnection;

// Slow enough that the server can be killed part-way, fast enough for a short test. The server
// lets a second's worth through at once before it first holds back, so the file is several
// seconds' worth, and the kill comes after that first burst.
constexpr std::size_t kBytesPerSecond = 256 * 1024;
constexpr std::size_t kFileBytes = 1024 * 1024;
constexpr std::uintmax_t kKillAfterBytes = 300 * 1024;
constexpr std::uint32_t kTimeoutSeconds = 5;

std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(generator());
    return bytes;
}

app::ServerProfile ProfileOf(const RealFtpServer& server) {
    const nsFTP::LogonSettings logon = server.Logon();
    return {.host = logon.host, .port = logon.port, .user = logon.user, .password = logon.password};
}

int ReconnectLines(const RecordingRunContext& run) {
    return static_cast<int>(std::count_if(run.log.begin(), run.log.end(), [](const std::string& line) {
        return line.starts_with("  @连接中断，第") && line.ends_with("次重新连接…");
    }));
}

std::uintmax_t SizeOf(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(U8Path(path), error);
    return error ? 0 : size;
}

// Kills the server once `grown` has more than kKillAfterBytes, then runs `after` (the
// successor's take-over, or nothing for a server gone for good).
class KillPartWay {
public:
    KillPartWay(RealFtpServer& server, std::string grown, std::function<void()> after)
        : thread_([&server, grown = std::move(grown), after = std::move(after), this](std::stop_token stop) {
              while (!stop.stop_requested() && SizeOf(grown) <= kKillAfterBytes)
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              if (stop.stop_requested()) return;
              server.Kill();
              killed_ = true;
              if (after) after();
          }) {}
    bool Killed() const { return killed_; }

private:
    std::atomic<bool> killed_{false};
    std::jthread thread_;
};

// Whether the client asked the server to restart part-way, without taking the transfer's
// blocks through the client (the path the runs take).
class RestartSeen : public nsFTP::ClientObserver {
public:
    void OnSendCommand(nsFTP::CCommand::Id command, const std::vector<std::string>&) override {
        if (command == nsFTP::CCommand::Id::REST) seen = true;
    }
    bool ReadsTransferBytes() const override { return false; }
    bool seen = false;
};

class ReconnectBase : public ::testing::Test {
protected:
    void SetUp() override {
        if (!RealFtpServer::CanSignal()) GTEST_SKIP() << "this system cannot kill the server's process";
        ASSERT_TRUE(server_.Started()) << server_.Error();
        WriteFile(server_.Root() + "/big.bin", content_);
        std::filesystem::create_directories(U8Path(server_.Root() + "/sub"));
        WriteFile(server_.Root() + "/sub/big.bin", content_);
        WriteFile(local_ / "up.bin", content_);
        profile_ = ProfileOf(server_);
        profile_.passive = mode_ == nsFTP::DataConnectionMode::Passive;
        options_.timeoutSeconds = kTimeoutSeconds;
    }

    std::string Part() const { return local_ / ("got.bin" + std::string(ops::kPartialSuffix)); }

    nsFTP::DataConnectionMode mode_ = nsFTP::DataConnectionMode::Active;
    RealFtpServer server_{{RealFtpServer::DefaultAccount()}, 15, {.bytesPerSecond = kBytesPerSecond}};
    const std::string content_ = RandomBytes(kFileBytes, 7);
    TempDir local_;
    app::ServerProfile profile_;
    ops::FtpOptions options_;
};

// How the transfer goes on depends on who opens its data connection, so both modes run.
class Reconnect : public ReconnectBase, public ::testing::WithParamInterface<nsFTP::DataConnectionMode> {
protected:
    void SetUp() override {
        mode_ = GetParam();
        ReconnectBase::SetUp();
    }
};

// The reconnect policy is the same in both modes.
using GivingUp = ReconnectBase;

TEST_P(Reconnect, TheFileCompletesAfterTheServerCameBack) {
    struct Case {
        const char* name;
        std::string grows;  ///< the file whose size shows the transfer under way
        std::function<bool(ops::RunFtpClient&)> transfer;
        std::string result;  ///< where the whole file must be afterwards
        bool continued;      ///< the bytes that had arrived were kept (REST), not sent again
    };
    const std::string uploaded = server_.Root() + "/sub/up.bin.tmp";
    const std::vector<Case> cases = {
        {.name = "a download continues its .part",
         .grows = Part(),
         .transfer = [&](ops::RunFtpClient& client) { return ops::DownloadWhole(*client, "big.bin", local_ / "got.bin").done; },
         .result = local_ / "got.bin",
         .continued = true},
        {.name = "a download into a file the client opens",
         .grows = local_ / "direct.bin",
         .transfer =
             [&](ops::RunFtpClient& client) {
                 return client->DownloadToFile("big.bin", local_ / "direct.bin", TransferRepresentation::Image());
             },
         .result = local_ / "direct.bin",
         .continued = true},
        {.name = "an upload continues at the size the server holds",
         .grows = uploaded,
         .transfer =
             [&](ops::RunFtpClient& client) {
                 return client->UploadFromFile(local_ / "up.bin", "up.bin.tmp", TransferRepresentation::Image()) == 0;
             },
         .result = uploaded,
         .continued = true},
        {.name = "an upload without resume is sent again",
         .grows = uploaded,
         .transfer =
             [&](ops::RunFtpClient& client) {
                 client->SetResume(false);
                 return client->UploadFromFile(local_ / "up.bin", "up.bin.tmp", TransferRepresentation::Image()) == 0;
             },
         .result = uploaded,
         .continued = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(U8Path(uploaded));
        RecordingRunContext run;
        RestartSeen restart;  // outlives the client
        ops::RunFtpClient client(options_, run);
        client->AttachObserver(&restart);
        ASSERT_TRUE(client.LogOn(profile_));
        // Names relative to a folder of the session: the new logon must find its way back.
        ASSERT_EQ(client->ChangeDirectory("sub"), 0);
        ASSERT_TRUE(server_.StandBy()) << server_.Error();
        std::optional<KillPartWay> killer;
        killer.emplace(server_, c.grows, [this] { EXPECT_TRUE(server_.TakeOver()) << server_.Error(); });

        EXPECT_TRUE(c.transfer(client));
        const bool killed = killer->Killed();
        killer.reset();
        EXPECT_TRUE(killed) << "the transfer ended before the server could be killed";
        EXPECT_TRUE(ReadFile(c.result) == content_) << "bit-identical after the reconnect";
        EXPECT_EQ(ReconnectLines(run), 1) << ::testing::PrintToString(run.log);
        EXPECT_EQ(restart.seen, c.continued);
        EXPECT_FALSE(std::filesystem::exists(U8Path(Part())));
        std::filesystem::remove(U8Path(c.result));
    }
}

TEST_F(GivingUp, AtARefusedLogonAStopOrWhenSwitchedOff) {
    struct Case {
        const char* name;
        bool reconnect = true;
        std::optional<std::vector<RealFtpServer::Account>> restartWith;  ///< none: the server stays gone
        bool stopDuringWait = false;
        int reconnectLines;
    };
    const Case cases[] = {
        {.name = "reconnecting switched off", .reconnect = false, .reconnectLines = 0},
        {.name = "a refused logon is not tried again",
         .restartWith = std::vector<RealFtpServer::Account>{{"fendrel", "changed", ""}},
         .reconnectLines = 1},
        {.name = "a stop ends the wait", .stopDuringWait = true, .reconnectLines = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stops the run once it says it is about to wait, from another thread as the window does.
        class StoppingRun : public RecordingRunContext {
        public:
            bool armed = false;
            std::jthread stopper;
            void AppendLog(std::string_view text) override {
                RecordingRunContext::AppendLog(text);
                if (armed && text.starts_with("  @连接中断")) stopper = std::jthread([this] { stop.request_stop(); });
            }
        } run;
        run.armed = c.stopDuringWait;
        app::ServerProfile profile = profile_;
        profile.reconnect = c.reconnect;
        if (c.restartWith) {
            ASSERT_TRUE(server_.StandBy(*c.restartWith)) << server_.Error();
        }
        Clock::time_point killedAt;
        {
            ops::RunFtpClient client(options_, run);
            ASSERT_TRUE(client.LogOn(profile));
            KillPartWay killer(server_, Part(), [&] {
                killedAt = Clock::now();
                if (c.restartWith) {
                    EXPECT_TRUE(server_.TakeOver()) << server_.Error();
                }
            });
            const ops::WholeDownload download = ops::DownloadWhole(*client, "big.bin", local_ / "got.bin");
            EXPECT_FALSE(download.done);
            EXPECT_TRUE(download.cause.starts_with("【连接已断开")) << download.cause;
            EXPECT_FALSE(std::filesystem::exists(U8Path(Part()))) << "no partial file stays";
            EXPECT_FALSE(client->IsConnected());
        }
        EXPECT_EQ(ReconnectLines(run), c.reconnectLines) << ::testing::PrintToString(run.log);
        // At once: the first wait alone is longer than this.
        if (c.stopDuringWait) {
            EXPECT_LT(Clock::now() - killedAt, Reconnection::kFirstWait);
        }
        server_.Kill();
        ASSERT_TRUE(server_.Restart({RealFtpServer::DefaultAccount()})) << server_.Error();
    }
}

// The bound for a server gone for good: the three waits and one time-out at most.
TEST_F(GivingUp, AfterThreeAttemptsWithinTheWaitsAndOneTimeOut) {
    RecordingRunContext run;
    ops::RunFtpClient client(options_, run);
    ASSERT_TRUE(client.LogOn(profile_));
    Clock::time_point killedAt;
    {
        KillPartWay killer(server_, Part(), [&] { killedAt = Clock::now(); });
        EXPECT_FALSE(ops::DownloadWhole(*client, "big.bin", local_ / "got.bin").done);
    }
    const auto took = Clock::now() - killedAt;
    EXPECT_EQ(ReconnectLines(run), 3) << ::testing::PrintToString(run.log);
    EXPECT_LE(took, std::chrono::seconds(2 + 4 + 8 + kTimeoutSeconds));
}

INSTANTIATE_TEST_SUITE_P(Modes, Reconnect,
                         ::testing::Values(nsFTP::DataConnectionMode::Active, nsFTP::DataConnectionMode::Passive),
                         [](const auto& info) {
                             return info.param == nsFTP::DataConnectionMode::Active ? "Active" : "Passive";
                         });

// An active-mode data connection that never arrives is the network's setup, not a blip: the
// run does not reconnect for it, and says once what would help.
TEST(MissingDataConnection, TheRunSuggestsPassiveModeOnce) {
    struct Case {
        const char* name;
        FtpScript script;
        bool passive;
        int hints;
    };
    const auto twice425 = [] {
        FtpScript script = FtpScript().LoggedOn();
        script.On("TYPE I", "200 binary");
        for (const char* name : {"a", "b"})
            script.On(std::string("SIZE ") + name, "213 4")
                .On("PORT 127,0,0,1,*", "200 ok")
                .On(std::string("RETR ") + name, "150 sending")
                .Reply("425 cannot open data connection");
        return script;
    };
    const Case cases[] = {
        {"425 twice", twice425(), false, 1},
        {"the wait runs out",
         FtpScript().LoggedOn().On("TYPE I", "200 binary").On("SIZE a", "213 4").On("PORT 127,0,0,1,*", "200 ok")
             .On("RETR a", "150 sending").ExpectHangUp(),
         false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir local;
        MemoryFtpServer server(c.script);
        RecordingRunContext run;
        {
            ops::FtpOptions options;
            options.makeControlSocket = [&server] { return server.ControlSocket(); };
            ops::RunFtpClient client(options, run);
            const nsFTP::LogonSettings logon = MemoryFtpServer::Logon();
            ASSERT_TRUE(client.LogOn({.host = logon.host, .port = logon.port, .user = logon.user, .password = logon.password}));
            for (const char* name : {"a", "b"}) {
                const ops::WholeDownload download = ops::DownloadWhole(*client, name, local / name);
                EXPECT_FALSE(download.done);
                if (!client->IsConnected()) {
                    EXPECT_NE(download.cause.find("No data connection from the server"), std::string::npos) << download.cause;
                    break;
                }
            }
        }
        EXPECT_EQ(ReconnectLines(run), 0) << ::testing::PrintToString(run.log);
        EXPECT_EQ(std::count(run.log.begin(), run.log.end(), std::string(ops::kPassiveModeHint)), c.hints)
            << ::testing::PrintToString(run.log);
        EXPECT_EQ(run.log.back(), ops::kPassiveModeHint) << "after the failures it explains";
        for (const std::string& mismatch : server.Mismatches()) ADD_FAILURE() << mismatch;
    }
}

}  // namespace
}  // namespace fendrel::test
