// One upload and one download whose connection breaks at its n-th socket call, for every n:
// each break is one clear failure, and neither the server nor the output folder is left with a
// partial file under the name the platform or the user reads.
#include <gtest/gtest.h>

#include <filesystem>

#include "DocumentServerFixture.h"
#include "ftp/socket/BlockingSocket.h"
#include "support/MemorySocket.h"
#include "ops/documents/TypedDownloads.h"
#include "ops/documents/TypedUploads.h"

namespace fendrel::test {
namespace {

using Lines = std::vector<std::string>;

class DocumentCountdown : public DocumentServerTest {
protected:
    /// Runs `work` without a fault and returns how many fallible socket calls it made.
    template <class Work>
    int CallsOfACleanRun(Work work) {
        auto countdown = std::make_shared<FailureCountdown>();
        RecordingRunContext run;
        work(countdown, run);
        EXPECT_FALSE(run.failed) << ::testing::PrintToString(run.log);
        return static_cast<int>(countdown->Calls());
    }

    static std::function<std::unique_ptr<nsSocket::IBlockingSocket>()> Counted(std::shared_ptr<FailureCountdown> countdown) {
        return [countdown] { return CountdownSocket::Wrap(nsSocket::CreateBlockingSocket(), countdown); };
    }
};

TEST_F(DocumentCountdown, EveryBrokenUploadIsAFailureAndNoPartialDocument) {
    const std::string content(100 * 1024, 'u');
    WriteFile(In("AB12345678_1.zip"), content);
    auto upload = [&](std::shared_ptr<FailureCountdown> countdown, RecordingRunContext& run) {
        auto in = Inputs(13);
        in.ftp.timeoutSeconds = 2;
        // Each break is to end in its own line; a reconnect would mend it (ReconnectionTest shows
        // that against the real server) after seconds of waiting per step.
        in.documentServer.reconnect = false;
        in.ftp.makeControlSocket = Counted(countdown);
        ops::documents::RunTypedUpload(in, run);
    };
    const int calls = CallsOfACleanRun(upload);
    ASSERT_GT(calls, 5);
    for (int n = 1; n <= calls; ++n) {
        SCOPED_TRACE("broken at call " + std::to_string(n));
        // The folder itself stays: a session of the server may still be inside it.
        for (const auto& e : std::filesystem::directory_iterator(U8Path(tree.DiskPath("pcb")))) std::filesystem::remove_all(e);
        RecordingRunContext run;
        upload(std::make_shared<FailureCountdown>(n), run);

        const auto document = tree.Get("pcb/AB12345678_1_9901.zip");
        // A break after the rename has been answered leaves a complete document and a run
        // whose only fault is the log-off; every earlier break is a failure.
        if (document) {
            EXPECT_EQ(*document, content);
        } else {
            EXPECT_TRUE(run.failed);
            const Lines log = run.log;
            const bool oneClearLine = run.Logged("  @★★★连接失败") || !run.errors.empty();
            EXPECT_TRUE(oneClearLine) << ::testing::PrintToString(log);
        }
        EXPECT_EQ(run.log.back(), "[separator]");
    }
}

TEST_F(DocumentCountdown, EveryBrokenDownloadLeavesNoLocalFile) {
    const std::string name = platform.Prepare("software_15_9901.zip", 100 * 1024);
    auto download = [&](std::shared_ptr<FailureCountdown> countdown, RecordingRunContext& run) {
        auto in = Inputs(18);
        in.code = "15";
        in.ftp.timeoutSeconds = 2;
        in.documentServer.reconnect = false;
        in.ftp.makeControlSocket = Counted(countdown);
        ops::documents::RunTypedDownload(in, run);
    };
    const int calls = CallsOfACleanRun(download);
    ASSERT_GT(calls, 5);
    for (int n = 1; n <= calls; ++n) {
        SCOPED_TRACE("broken at call " + std::to_string(n));
        std::filesystem::remove_all(U8Path(OutputFolder()));
        std::filesystem::create_directories(U8Path(OutputFolder()));
        RecordingRunContext run;
        download(std::make_shared<FailureCountdown>(n), run);

        const Lines names = OutputNames();
        if (names.empty()) {
            EXPECT_TRUE(run.failed);
            EXPECT_TRUE(run.Logged("  @★★★连接失败") || run.Logged("  @★★★获取文件失败【" + Out(name) + "】"));
        } else {
            EXPECT_EQ(names, Lines{name});
            EXPECT_EQ(ReadFile(Out(name)), WebPlatform::Content(name, 100 * 1024));
        }
        EXPECT_EQ(run.log.back(), "[separator]");
    }
}

}  // namespace
}  // namespace fendrel::test
