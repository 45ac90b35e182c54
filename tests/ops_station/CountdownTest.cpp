// Every socket call of a distribution and of a fetch failing in turn: each failure ends the run
// with one clear line (or does no harm at all), the run always ends with its end banner, and no
// partial file stays under a final name on either side.
#include <filesystem>

#include "StationFixture.h"
#include "ops/station/LaserDistribution.h"
#include "ops/station/LaserFetch.h"
#include "ftp/socket/BlockingSocket.h"
#include "support/MemorySocket.h"

namespace fendrel::test {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

const std::string kBig(300 * 1024, 'b');  // several blocks of a transfer
const std::string kSmall = "small drawing";

class CountdownTest : public StationFixture {
protected:
    ops::OperationInputs CountingInputs(int operation, std::shared_ptr<FailureCountdown> countdown) const {
        ops::OperationInputs inputs = Inputs(operation, "P12345");
        // Long enough that a busy machine's server still answers in time: only the failures the
        // countdown makes may end a step.
        inputs.ftp.timeoutSeconds = 5;
        // Each break is to end in its own line; a reconnect would mend it (ReconnectionTest shows
        // that against the real server) after seconds of waiting per step.
        inputs.laserStation.reconnect = false;
        inputs.ftp.makeControlSocket = [countdown] {
            return CountdownSocket::Wrap(nsSocket::CreateBlockingSocket(), countdown);
        };
        return inputs;
    }

    template <class Work, class Check>
    void FailEachStep(int operation, Work work, Check check) {
        auto clean = std::make_shared<FailureCountdown>();
        {
            RecordingRunContext run;
            work(CountingInputs(operation, clean), run);
            ASSERT_FALSE(run.failed) << ::testing::PrintToString(run.log);
        }
        const std::size_t calls = clean->Calls();
        ASSERT_GT(calls, 10u);
        std::printf("failing each of %zu socket calls in turn\n", calls);
        for (std::size_t step = 1; step <= calls; ++step) {
            SCOPED_TRACE("failing call " + std::to_string(step) + " of " + std::to_string(calls));
            auto countdown = std::make_shared<FailureCountdown>(step);
            RecordingRunContext run;
            work(CountingInputs(operation, countdown), run);
            ASSERT_EQ(run.log.back(), "[separator]");
            const Names failures = LinesWith(run, "★★★");
            EXPECT_EQ(run.failed, !failures.empty());
            EXPECT_LE(failures.size(), 2u) << ::testing::PrintToString(failures);
            check(run);
        }
    }
};

TEST_F(CountdownTest, Distribution) {
    WriteFile(local / "in/P12345/P12345_1_ZX-1_Q235_1.DXF", kBig);
    WriteFile(local / "in/P12345/P12345_2_ZX-2_Q235_1.DXF", kSmall);
    FailEachStep(0, ops::station::RunLaserDistribution, [&](const RecordingRunContext& run) {
        // What is on the station under a drawing's name is the whole drawing.
        for (const std::string& name : RemoteNames(server, "P12345")) {
            if (name.ends_with(".tmp")) continue;  // an upload cut off before its rename
            const std::string bytes = ReadRemoteFile(server, "P12345/" + name);
            EXPECT_TRUE(bytes == (name.find("ZX-1") != std::string::npos ? kBig : kSmall)) << name;
        }
        if (!run.failed) {
            EXPECT_EQ(RemoteNames(server, "P12345"), (Names{"P12345_1_ZX-1_Q235_1.DXF", "P12345_2_ZX-2_Q235_1.DXF"}));
        }
    });
}

TEST_F(CountdownTest, Fetch) {
    PutRemoteFile(server, "P12345/P12345_1_ZX-1_Q235_1.DXF", kBig);
    PutRemoteFile(server, "P12345/P12345_2_ZX-2_Q235_1.DXF", kSmall);
    FailEachStep(1, ops::station::RunLaserFetch, [&](const RecordingRunContext& run) {
        const std::string folder = local / "out/P12345";
        if (!fs::exists(U8Path(folder))) return;
        for (const auto& entry : fs::directory_iterator(U8Path(folder))) {
            const std::string name = EntryName(entry);
            ASSERT_TRUE(name == "ZX-1.dxf" || name == "ZX-2.dxf") << name;  // no partial name left
            EXPECT_TRUE(ReadFile(U8String(entry.path())) == (name == "ZX-1.dxf" ? kBig : kSmall)) << name;
        }
        if (!run.failed) {
            EXPECT_TRUE(fs::exists(U8Path(folder + "/ZX-1.dxf")) && fs::exists(U8Path(folder + "/ZX-2.dxf")));
        }
    });
}

TEST_F(CountdownTest, AStopDuringAFetchLeavesNoPartialFile) {
    PutRemoteFile(server, "P12345/P12345_1_ZX-1_Q235_1.DXF", std::string(8 * 1024 * 1024, 'x'));
    auto countdown = std::make_shared<FailureCountdown>();
    RecordingRunContext run;
    int callsWhileDownloading = 0;
    countdown->beforeEachCall = [&] {
        if (run.Logged("  @下载中，请稍后...") && ++callsWhileDownloading == 10) run.stop.request_stop();
    };
    ops::station::RunLaserFetch(CountingInputs(1, countdown), run);
    EXPECT_TRUE(run.Logged(ops::kStoppedLine));
    EXPECT_TRUE(fs::is_empty(U8Path(local / "out/P12345")));
    EXPECT_EQ(run.log.back(), "[separator]");
}

}  // namespace
}  // namespace fendrel::test
