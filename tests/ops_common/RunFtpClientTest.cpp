// The client of a run against the real server: a stop request cancels the transfer under way,
// and every later one, without a command from the stopping thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ops/common/RunFtpClient.h"
#include "support/RealFtpServer.h"
#include "support/RecordingLogSink.h"

namespace fendrel::test {
namespace {

app::ServerProfile ProfileOf(const RealFtpServer& server) {
    nsFTP::LogonSettings logon = server.Logon();
    return {logon.host, logon.port, logon.user, logon.password};
}

// Asks the run to stop as soon as the first block has arrived.
class StopAfterFirstBlock : public nsFTP::ClientObserver {
public:
    explicit StopAfterFirstBlock(std::stop_source& stop) : stop_(stop) {}
    void OnBytesReceived(const unsigned char*, std::size_t) override { stop_.request_stop(); }

private:
    std::stop_source& stop_;
};

TEST(RunFtpClient, AStopCancelsTheRunningTransferAndEveryLaterOne) {
    RealFtpServer server;
    ASSERT_TRUE(server.Started()) << server.Error();
    const std::string big(16 * 1024 * 1024, 'x');
    WriteFile(server.Root() + "/big.bin", big);
    TempDir local;

    RecordingRunContext run;
    StopAfterFirstBlock stopper(run.stop);  // observers must outlive the client, which logs off last
    ops::FtpOptions options;
    options.timeoutSeconds = 5;
    ops::RunFtpClient client(options, run);
    ASSERT_TRUE(client.LogOn(ProfileOf(server)));
    client->AttachObserver(&stopper);

    EXPECT_FALSE(client->DownloadToFile("big.bin", local / "big.bin", nsFTP::TransferRepresentation::Image()));
    EXPECT_LT(std::filesystem::file_size(U8Path(local / "big.bin")), big.size()) << "stopped after its first blocks";
    EXPECT_EQ(client->ChangeDirectory("/"), 0) << "the control connection is still usable";
    EXPECT_FALSE(client->DownloadToFile("big.bin", local / "again.bin", nsFTP::TransferRepresentation::Image()))
        << "a transfer after the stop does not run";
}

}  // namespace
}  // namespace fendrel::test
