// The typed downloads end to end: the web platform prepares a file in "/temp" on a real FTP
// server, the user runs the download with the same code or ID.
#include "ops/documents/TypedDownloads.h"

#include <gtest/gtest.h>


#include <filesystem>
#include <optional>
#include <thread>

#include "DocumentServerFixture.h"
#include "support/LimitedFolder.h"

namespace fendrel::test {
namespace {

using Lines = std::vector<std::string>;
// Logged after each successful fetch, below the success line.
const std::string kPointer = "■■■■■■■■■■■■■■■■■■■■■↑点击上方路径直接打开文件↑■■■■■■■■■■■■■■■■■■■■■";
// Closes every failed fetch, after the failure line and its cause.
const std::string kHint = "  @温馨提示：请先在中台系统点击下载按钮，系统提示超限时才能使用本功能按钮";

class TypedDownloads : public DocumentServerTest {
protected:
    // code holds the single code or ID; type -1 means nothing chosen in the type box.
    ops::OperationInputs Asking(int operation, const std::string& code, int type = -1) const {
        auto in = Inputs(operation);
        in.code = code;
        in.typeIndex = type;
        return in;
    }
    // Runs into the fixture's shared run; tests that need a second run make their own context.
    void Download(const ops::OperationInputs& inputs) { ops::documents::RunTypedDownload(inputs, run); }
    RecordingRunContext run;
};

TEST_F(TypedDownloads, PcbFileThePlatformPrepared) {
    // Unlike the project downloads, the saved name here is the prepared name itself, UID included.
    const std::string name = platform.PreparePcb("AB12345678", 1);

    Download(Asking(14, "AB12345678", 1));

    const std::string path = Out(name);
    // The save line comes before connecting, and the success line repeats the same path.
    EXPECT_EQ(Body(run), (Lines{"  @保存文件【" + path + "】", "  @开始连接...", "  @登录FTP成功",
                                 "  @下载中，请稍后...", "  @获取文件成功【" + path + "】", kPointer}));
    EXPECT_EQ(run.fetched, (std::vector<std::pair<std::string, std::string>>{{"  @获取文件成功【" + path + "】", path}}));
    EXPECT_EQ(ReadFile(path), WebPlatform::Content(name));
    EXPECT_EQ(OutputNames(), Lines{name});
    EXPECT_FALSE(run.failed);
}

TEST_F(TypedDownloads, EachKindFetchesItsPreparedFile) {
    struct Case {
        const char* what;
        int op;
        std::string code;
        int type;
        std::string prepared;
    };
    // Each prepared name is made while the array is built, so every file is on the server before
    // the first download; the expected saved name is that prepared name.
    const Case cases[] = {
        {"data sheet tools", 16, "AB12345678", 2, platform.PrepareDataSheet("AB12345678", 2)},
        {"data sheet english", 16, "AB12345678", 1, platform.PrepareDataSheet("AB12345678", 1)},
        {"ui by a GBK code", 20, "甲乙丙丁戊", 0, platform.PrepareUi("甲乙丙丁戊", 0)},
        {"software", 18, "15", -1, platform.PrepareSoftware(15)},
        {"bid price book", 22, "15", 1, platform.PrepareBid(15, 1)},
        {"interview", 25, "7", -1, platform.PrepareInterview(7)},
        {"certificate", 27, "8", -1, platform.PrepareCertificate(8)},
        {"single file by hand", 28, "88", 6, platform.PrepareSingleFile("88", 6, "xlsx")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilding the output folder keeps each case's listing to its own file.
        std::filesystem::remove_all(U8Path(OutputFolder()));
        std::filesystem::create_directories(U8Path(OutputFolder()));
        RecordingRunContext one;
        ops::documents::RunTypedDownload(Asking(c.op, c.code, c.type), one);
        EXPECT_EQ(OutputNames(), Lines{c.prepared});
        EXPECT_EQ(ReadFile(Out(c.prepared)), WebPlatform::Content(c.prepared));
        EXPECT_TRUE(one.Logged("  @获取文件成功【" + Out(c.prepared) + "】"));
        EXPECT_FALSE(one.failed);
    }
}

TEST_F(TypedDownloads, AFileNotPreparedLeavesNoFileAtAll) {
    // An earlier download of the same name must not pass for the one asked for: it goes before
    // the transfer, by the code entry and by a line of the number list alike.
    struct Case {
        const char* what;
        int op;
        std::string code;
        std::string numberList;
        std::string saved;
    };
    // None of these names is prepared; the first two ask by code, the third by a number list with
    // an empty code, and each must still remove the earlier copy.
    const Case cases[] = {
        {"by material code", 14, "AB12345678", "", "pcb_AB12345678_1_9901.zip"},
        {"by the code entry", 18, "16", "", "software_16_9901.zip"},
        {"by a line of the list", 25, "", "7", "interview_7_9901.zip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(Out(c.saved), "earlier copy");
        RecordingRunContext one;
        auto in = Asking(c.op, c.code, 0);
        in.numberList = c.numberList;

        ops::documents::RunTypedDownload(in, one);

        const Lines body = Body(one);
        // The exact failure line names the full path of the earlier copy; the two lines after it
        // are the 550 cause and the hint.
        const auto failure = std::find(body.begin(), body.end(), "  @★★★获取文件失败【" + Out(c.saved) + "】");
        ASSERT_NE(failure, body.end()) << ::testing::PrintToString(body);
        ASSERT_GE(body.end() - failure, 3);
        EXPECT_TRUE(failure[1].starts_with("  @★★★失败原因【550 ")) << failure[1];
        EXPECT_EQ(failure[2], kHint);
        EXPECT_TRUE(OutputNames().empty());
        EXPECT_TRUE(one.failed);
        EXPECT_TRUE(one.fetched.empty());
    }
}

TEST_F(TypedDownloads, TheFailureLineNamesItsCause) {
    // Each cause needs its own remedy, so each reads differently; none leaves a file behind.
    platform.Prepare("software_15_9901.zip", 1024 * 1024);
    auto serverDies = std::make_shared<SocketFaults>();
    // The hook sees each command line the client sends on the control socket and kills the server
    // as RETR goes out, so the connection is lost during the download.
    serverDies->onCommand = [this](std::string_view line) -> std::optional<std::string> {
        if (line.starts_with("RETR ")) server.Kill();
        return std::nullopt;
    };
    struct Case {
        const char* what;
        std::string id;
        std::shared_ptr<SocketFaults> faults;
        std::optional<LimitedFolder::Limit> limit;
        std::string cause;  // how the cause line begins
    };
    // The server's death ends every later case, so it comes last.
    const Case cases[] = {
        {"not prepared", "16", nullptr, std::nullopt, "  @★★★失败原因【550 "},
        {"disk full", "15", nullptr, LimitedFolder::Limit::Full, "  @★★★失败原因【本地文件写入失败：No space left on device】"},
        {"folder read-only", "15", nullptr, LimitedFolder::Limit::ReadOnly, "  @★★★失败原因【本地文件写入失败："},
        {"server dead", "15", serverDies, std::nullopt, "  @★★★失败原因【连接已断开"},
    };
    std::vector<std::string> skipped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases that cannot run here are recorded and reported as one skip after the loop, so the
        // remaining cases still run.
        if (c.faults == serverDies && !RealFtpServer::CanSignal()) {
            skipped.push_back("the server cannot be killed from a Windows test under Wine");
            continue;
        }
        std::optional<LimitedFolder> folder;
        if (c.limit) {
            // The case's limit is put on the output folder; when that cannot be done, the reason
            // joins the skipped list.
            folder.emplace(OutputFolder(), *c.limit);
            if (!folder->Ready()) {
                skipped.push_back(folder->Why());
                continue;
            }
        }
        auto in = Asking(18, c.id);
        // Only the dead-server case wraps the control socket; the others talk to the server
        // directly.
        if (c.faults) in.ftp.makeControlSocket = DecoratedControlSockets(c.faults);
        // The line of a connection that stays lost is under test; reconnecting has tests of its own.
        in.documentServer.reconnect = false;
        RecordingRunContext one;

        ops::documents::RunTypedDownload(in, one);

        const Lines body = Body(one);
        // The failure line is found by its prefix, whatever path it names.
        const auto failure = std::find_if(body.begin(), body.end(), [](const std::string& line) {
            return line.starts_with("  @★★★获取文件失败【");
        });
        ASSERT_NE(failure, body.end()) << ::testing::PrintToString(body);
        ASSERT_GE(body.end() - failure, 3);
        // Each cause line begins differently: the server's 550, a local write failure with the
        // system's message, or a lost connection.
        EXPECT_TRUE(failure[1].starts_with(c.cause)) << failure[1];
        EXPECT_EQ(failure[2], kHint) << "the hint stays";
        EXPECT_TRUE(one.failed);
        // The limited folder is destroyed before the output folder is listed.
        folder.reset();
        EXPECT_TRUE(OutputNames().empty()) << "no part of the file is left";
    }
    // Skipping comes after the loop so the checks of the cases that ran still count.
    if (!skipped.empty()) GTEST_SKIP() << ::testing::PrintToString(skipped);
}

TEST_F(TypedDownloads, ARejectedCodeMakesNoConnection) {
    // A nine-character material code fails the length-10 rule and leaves nothing to fetch; these
    // two lines are the whole log, with no connection.
    Download(Asking(14, "AB1234567", 0));
    EXPECT_EQ(Body(run), (Lines{"  @★★★【AB1234567】物料代码非法——长度不等于10", "  @★★★文件为空不能执行"}));
    EXPECT_TRUE(run.failed);

    RecordingRunContext ui;
    auto in = Asking(20, "AB12345678", 2);
    // With these rights and type 2 the UI download is refused in one line before any connection.
    in.identity.rights = 0x1FFFF;
    ops::documents::RunTypedDownload(in, ui);
    EXPECT_EQ(Body(ui), Lines{"  @★★★无法下载UI源文件！"});
    EXPECT_TRUE(ui.failed);
}

TEST_F(TypedDownloads, SoftwareIdListFetchesEveryValidLine) {
    platform.PrepareSoftware(15);
    platform.PrepareSoftware(16);
    auto in = Asking(18, "");
    // Three IDs with CRLF endings: the trailing line break adds no fourth entry, and abc is
    // rejected in place between the two fetches.
    in.numberList = "15\r\nabc\r\n16\r\n";

    Download(in);

    // One connection serves the whole list, made before the first save line.
    EXPECT_EQ(Body(run), (Lines{
                              "  @开始连接...",
                              "  @登录FTP成功",
                              "  @保存文件【" + Out("software_15_9901.zip") + "】",
                              "  @下载中，请稍后...",
                              "  @获取文件成功【" + Out("software_15_9901.zip") + "】",
                              kPointer,
                              "  @★★★【abc】版本管理ID非法——是数字切大于0",
                              "  @保存文件【" + Out("software_16_9901.zip") + "】",
                              "  @下载中，请稍后...",
                              "  @获取文件成功【" + Out("software_16_9901.zip") + "】",
                              kPointer,
                              "  @文件成功【2】个，失败【0】个",
                          }));
    EXPECT_EQ(OutputNames(), (Lines{"software_15_9901.zip", "software_16_9901.zip"}));
    // abc counts as skipped, not failed, so the summary reads 2 and 0, yet the run is still marked
    // failed.
    EXPECT_EQ(run.counts.succeeded, 2);
    EXPECT_EQ(run.counts.skipped, 1);
    EXPECT_TRUE(run.failed) << "the line abc was asked for and not fetched";
}

TEST_F(TypedDownloads, ListLinesUseTheNamesOfTheCodeEntry) {
    platform.PrepareCertificate(8);
    platform.PrepareBid(15, 2);
    platform.PrepareInterview(7);

    auto certificates = Asking(27, "");
    // The empty middle line is rejected with empty brackets and, like abc above, is not counted as
    // a failure; 9 is not prepared, so the summary reads one success and one failure.
    certificates.numberList = "8\n\n9";
    RecordingRunContext certificateRun;
    ops::documents::RunTypedDownload(certificates, certificateRun);
    EXPECT_TRUE(certificateRun.Logged("  @★★★【】证书管理ID非法——是数字切大于0"));
    EXPECT_TRUE(certificateRun.Logged("  @文件成功【1】个，失败【1】个"));

    auto bids = Asking(22, "", 2);
    bids.numberList = "15";
    RecordingRunContext bidRun;
    ops::documents::RunTypedDownload(bids, bidRun);
    EXPECT_TRUE(bidRun.Logged("  @文件成功【1】个，失败【0】个"));
    EXPECT_FALSE(bidRun.failed);

    auto interviews = Asking(25, "");
    // A trailing CRLF still yields a single entry.
    interviews.numberList = "7\r\n";
    RecordingRunContext interviewRun;
    ops::documents::RunTypedDownload(interviews, interviewRun);
    EXPECT_TRUE(interviewRun.Logged("  @文件成功【1】个，失败【0】个"));

    // Certificates save with the server prefix, and bid type index 2 appears as 3 in its name, as
    // the code entry would name them.
    EXPECT_EQ(OutputNames(), (Lines{"bid_15_3_9901.zip", "interview_7_9901.zip", "server_8_9901.zip"}));
}

TEST_F(TypedDownloads, SingleFileByLinkSavesUnderTheLinksName) {
    const std::string prepared = platform.PrepareSingleFile("88", 16, "png");
    auto in = Asking(28, "88", 16);
    // Setting linkExtension and linkName makes this a link download: the remote name stays
    // 88_16_9901.png while the saved name adds the link name and takes the link's extension.
    in.linkExtension = "png";
    in.linkName = "现场照片";

    Download(in);

    const std::string saved = Out("88_16_9901_现场照片.png");
    // The save line still shows the prepared name; the success line shows where the file really
    // went.
    EXPECT_EQ(Body(run), (Lines{"  @保存文件【" + Out(prepared) + "】", "  @开始连接...", "  @登录FTP成功",
                                 "  @下载中，请稍后...", "  @获取文件【88_16_9901.png】", "  @获取文件成功【" + saved + "】",
                                 kPointer}));
    EXPECT_EQ(ReadFile(saved), WebPlatform::Content(prepared));
    EXPECT_EQ(OutputNames(), Lines{"88_16_9901_现场照片.png"});
}

TEST_F(TypedDownloads, ALinkNameThatLeavesTheFolderSavesNothing) {
    platform.PrepareSingleFile("88", 16, "png");
    // Each pair would lead out of the output folder, break the line, or make a name NTFS would
    // alter or reject.
    const std::pair<const char*, const char*> links[] = {
        {"../escape", "png"}, {"a/b", "png"}, {"a\\b", "png"},   {"C:photo", "png"},
        {"..", "png"},        {"line\nbreak", "png"}, {"photo", "p/ng"}, {"photo", ".."},
        // Names NTFS would store under another name or not as a file at all.
        {"photo", "png."},    {"photo", "png "},      {"a|b", "png"},    {"photo", "p*g"},
        {"a<b>", "png"},      {"say\"hi\"", "png"},
    };
    for (const auto& [linkName, linkExtension] : links) {
        SCOPED_TRACE(std::string(linkName) + " " + linkExtension);
        RecordingRunContext one;
        auto in = Asking(28, "88", 16);
        in.linkExtension = linkExtension;
        in.linkName = linkName;
        ops::documents::RunTypedDownload(in, one);
        const Lines body = Body(one);
        // Exactly two lines, the second being the refusal with the built file name, so no
        // connection is made.
        ASSERT_EQ(body.size(), 2u);
        EXPECT_TRUE(body[1].starts_with("  @★★★文件名非法，不能保存【88_16_9901_")) << body[1];
        EXPECT_TRUE(one.failed);
    }
    EXPECT_TRUE(OutputNames().empty());
    Lines besideOutput;
    for (const auto& e : std::filesystem::directory_iterator(U8Path(local.path()))) besideOutput.push_back(EntryName(e));
    std::sort(besideOutput.begin(), besideOutput.end());
    // Nothing appears beside the output folder either: only the fixture's in and out folders
    // exist.
    EXPECT_EQ(besideOutput, (Lines{"in", "out"}));
}

TEST_F(TypedDownloads, AStoppedDownloadLeavesNoPartialFile) {
    // Slow data receives keep the transfer going long enough to be stopped in the middle.
    const std::string name = "software_15_9901.zip";
    platform.Prepare(name, 4 * 1024 * 1024);
    auto faults = std::make_shared<SocketFaults>();
    // Each data receive waits 20 ms, so a 4 MiB transfer lasts long enough to be stopped partway.
    faults->dataDelay = std::chrono::milliseconds(20);
    auto in = Asking(18, "15");
    in.ftp.makeControlSocket = DecoratedControlSockets(faults);

    // WatchedRun locks every log write, so the test thread can wait on lines while the worker
    // writes them; its members are read only after join.
    WatchedRun run;
    std::thread worker([&] { ops::documents::RunTypedDownload(in, run); });
    ASSERT_TRUE(run.WaitForLine("  @下载中，请稍后..."));
    // A short pause lets the stop land during the transfer rather than before it begins.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    run.stop.request_stop();
    worker.join();

    EXPECT_TRUE(run.Logged("  @★★★获取文件失败【" + Out(name) + "】"));
    // Stopping must remove the partly written file as well as end the transfer.
    EXPECT_TRUE(OutputNames().empty());
    EXPECT_TRUE(run.failed);
}

}  // namespace
}  // namespace fendrel::test
