// The progress of a transfer: its text in the status field, and the client's counts turned into
// a few reports a second.
#include <gtest/gtest.h>

#include "ops/common/ProgressObserver.h"
#include "ops/common/RunFtpClient.h"
#include "support/RealFtpServer.h"
#include "support/RecordingLogSink.h"

namespace fendrel::test {
namespace {

using ops::TransferProgress;
// Binary mebibyte; the text scales by 1024 as well, so 5 * kMiB / 2 prints as 2.5 MB and 2048 B/s
// as 2.0 KB/s.
constexpr std::int64_t kMiB = 1024 * 1024;

// The percent is floored (999 of 1000 is 99%, 1 of 3 is 33%) and the time left is rounded up: 55
// MiB at 12.3 MiB/s is about 4.5 s, shown as 00:05. A speed under 1024 B/s prints as a whole
// number of B/s; larger speeds get one decimal in KB, MB or GB. With no speed there is neither
// speed nor time left; with nothing left there is no time; with total -1, bytes so far replace the
// percent.
TEST(TransferProgress, Text) {
    struct Case {
        const char* name;
        TransferProgress progress;
        const char* text;
    };
    // The k/n prefix is left out for 1/1, 0/0 and 4/3, and an empty file (total 0) counts as 100%.
    // 10862 seconds left print as 3:01:02, shorter times as mm:ss. The 30-character name keeps its
    // first 24 characters and an ellipsis, counted in characters rather than UTF-8 bytes. Control
    // characters in names appear as \xHH escapes.
    const Case cases[] = {
        {"file k of n", {.fileNumber = 3, .fileCount = 12, .name = "名称.zip", .done = 45 * kMiB, .total = 100 * kMiB,
                         .bytesPerSecond = 12.3 * kMiB},
         "3/12 名称.zip 45% 12.3 MB/s 剩余 00:05"},
        {"one file: no k/n", {.fileNumber = 1, .fileCount = 1, .name = "a.dxf", .done = 1, .total = 3, .bytesPerSecond = 1},
         "a.dxf 33% 1 B/s 剩余 00:02"},
        {"not planned", {.fileNumber = 0, .fileCount = 0, .name = "a.dxf", .done = 512, .total = 1024, .bytesPerSecond = 2048},
         "a.dxf 50% 2.0 KB/s 剩余 00:01"},
        {"k past n is not shown", {.fileNumber = 4, .fileCount = 3, .name = "a", .done = 0, .total = 10}, "a 0%"},
        {"nothing measured yet", {.name = "a", .done = 0, .total = 10}, "a 0%"},
        {"size unknown: bytes so far, no time left", {.name = "a", .done = 5 * kMiB / 2, .total = -1, .bytesPerSecond = 1024},
         "a 2.5 MB 1.0 KB/s"},
        {"last byte in", {.name = "a", .done = 10, .total = 10, .bytesPerSecond = 5}, "a 100% 5 B/s"},
        {"one byte short stays 99%", {.name = "a", .done = 999, .total = 1000, .bytesPerSecond = 1000},
         "a 99% 1000 B/s 剩余 00:01"},
        {"empty file", {.name = "a", .done = 0, .total = 0}, "a 100%"},
        {"an hour and more", {.name = "a", .done = 0, .total = 3 * 3600 + 62, .bytesPerSecond = 1},
         "a 0% 1 B/s 剩余 3:01:02"},
        {"gigabytes", {.name = "a", .done = 0, .total = 10 * 1024 * kMiB, .bytesPerSecond = 1.5 * 1024 * kMiB},
         "a 0% 1.5 GB/s 剩余 00:07"},
        {"long name shortened", {.name = "一二三四五六七八九十一二三四五六七八九十一二三四五六.pdf", .done = 0, .total = 1},
         "一二三四五六七八九十一二三四五六七八九十一二三四… 0%"},
        {"name from outside escaped", {.name = "a\r\nb\x1b[2J", .done = 0, .total = 1}, "a\\x0D\\x0Ab\\x1B[2J 0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ops::ProgressText(c.progress), c.text);
    }
}

// A clock the test moves.
struct TestClock {
    // Starts at the clock's epoch; Function captures this, so the TestClock must outlive the
    // observer that calls it.
    ops::ProgressObserver::Clock::time_point now{};
    ops::ProgressObserver::Now Function() {
        return [this] { return now; };
    }
    void Advance(std::chrono::milliseconds step) { now += step; }
};

// Counts are reported only between OnPre…File and OnPost…File: the first at once, then at most one
// per 250 ms. Tracing the loop gives reports at 50 ms (200 bytes), 300 ms (1200), 550 ms (2200)
// and 800 ms (3200). Speed is bytes over the time since OnPreSendFile at clock 0: 3200 / 0.8 s =
// 4000 B/s.
TEST(ProgressObserver, AFewReportsASecondOfFilesOnly) {
    RecordingRunContext run;
    TestClock clock;
    ops::ProgressObserver observer(run, clock.Function());
    EXPECT_FALSE(observer.ReadsTransferBytes()) << "progress must keep the fast path";

    // A listing's bytes are no file's progress.
    observer.OnTransferProgress(4096);
    // No file has begun, so the count is dropped rather than reported.
    EXPECT_TRUE(run.progress.empty());

    // SetFileCount then NextFile number this file 1 of 2, and the size given to OnPreSendFile
    // becomes each report's total.
    observer.SetFileCount(2);
    observer.NextFile();
    observer.OnPreSendFile("/home/u/in/图纸.pdf", "图纸.pdf.tmp", 4000);
    // Every 50 ms for a second: the first count at once, then one every 250 ms.
    for (int i = 1; i <= 20; ++i) {
        clock.Advance(std::chrono::milliseconds(50));
        observer.OnTransferProgress(i * 200);
    }
    ASSERT_EQ(run.progress.size(), 4u);
    EXPECT_EQ(run.progress[0].done, 200);
    EXPECT_EQ(run.progress[1].done, 1200);
    const TransferProgress& last = run.progress.back();
    EXPECT_EQ(last.name, "图纸.pdf") << "the local name, not the temporary remote one";
    EXPECT_EQ(last.total, 4000);
    EXPECT_EQ(last.fileNumber, 1);
    EXPECT_EQ(last.fileCount, 2);
    EXPECT_DOUBLE_EQ(last.bytesPerSecond, 3200 / 0.8);
    observer.OnPostSendFile("", "", 4000);
    clock.Advance(std::chrono::seconds(1));
    observer.OnTransferProgress(8192);
    EXPECT_EQ(run.progress.size(), 4u) << "the bytes of what follows the file are not its";

    // A download whose size the server did not tell: the client hands 0.
    observer.NextFile();
    // A size of 0 becomes total -1, the unknown size that ProgressText prints as bytes so far.
    // This count comes 1300 ms after the last report, so it is reported, and the second NextFile
    // makes it file 2.
    observer.OnPreReceiveFile("/temp/pcb_1_104.zip", "/out/pcb_1_104.zip.part", 0);
    clock.Advance(std::chrono::milliseconds(300));
    observer.OnTransferProgress(100);
    ASSERT_EQ(run.progress.size(), 5u);
    EXPECT_EQ(run.progress.back().name, "pcb_1_104.zip");
    EXPECT_EQ(run.progress.back().total, -1);
    EXPECT_EQ(run.progress.back().fileNumber, 2);
}

// Copies the server's logon settings into a profile in host, port, user, password order.
app::ServerProfile ProfileOf(const RealFtpServer& server) {
    nsFTP::LogonSettings logon = server.Logon();
    return {logon.host, logon.port, logon.user, logon.password};
}

// The counts come on every path of the client, the one where the system moves the bytes too.
TEST(ProgressObserver, RealTransfersReportTheirCountsBothWays) {
    RealFtpServer server;
    ASSERT_TRUE(server.Started()) << server.Error();
    const std::string payload(24 * kMiB + 5, 'p');
    WriteFile(server.Root() + "/down.bin", payload);
    TempDir local;
    WriteFile(local / "up.bin", payload);

    // A client each: reports are a few a second for the whole run, so a quick second file of
    // the same run may pass without one.
    enum class Way { Down, Up };
    for (Way way : {Way::Down, Way::Up}) {
        SCOPED_TRACE(way == Way::Down ? "download" : "upload");
        RecordingRunContext run;
        ops::FtpOptions options;
        options.timeoutSeconds = 10;
        ops::RunFtpClient client(options, run);
        ASSERT_TRUE(client.LogOn(ProfileOf(server)));
        // PlanFiles(3) and then two NextFile calls make this transfer file 2 of 3, which every
        // report must carry.
        client.PlanFiles(3);
        client.NextFile();
        client.NextFile();
        if (way == Way::Down) {
            ASSERT_TRUE(client->DownloadToFile("down.bin", local / "down.bin", nsFTP::TransferRepresentation::Image()));
        } else {
            ASSERT_EQ(client->UploadFromFile(local / "up.bin", "up.bin", nsFTP::TransferRepresentation::Image()), 0);
        }
        ASSERT_GE(run.progress.size(), 1u);
        // Each report must hold 0 < done <= total, with total equal to the 24 MiB + 5 byte payload
        // in both directions.
        for (const TransferProgress& p : run.progress) {
            EXPECT_EQ(p.total, static_cast<std::int64_t>(payload.size()));
            EXPECT_GT(p.done, 0);
            EXPECT_LE(p.done, p.total);
            EXPECT_EQ(p.fileNumber, 2);
            EXPECT_EQ(p.fileCount, 3);
            EXPECT_EQ(p.name, way == Way::Down ? "down.bin" : "up.bin");
        }
    }
}

}  // namespace
}  // namespace fendrel::test
