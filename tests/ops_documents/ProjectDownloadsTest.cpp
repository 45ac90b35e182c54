// The drawing and acceptance downloads end to end: the web platform prepares a project's
// package in "/temp" of a real FTP server under a name with the user's UID, and the run saves
// it in the output folder under the project's name.
#include "ops/documents/ProjectDownloads.h"

#include <gtest/gtest.h>

#include "DocumentServerFixture.h"
#include "LaunchRecorder.h"

namespace fendrel::test {
namespace {

using Lines = std::vector<std::string>;
// Logged right after each successful fetch, pointing at the saved path printed on the line above
// it.
const std::string kPointer = "■■■■■■■■■■■■■■■■■■■■■↑点击上方路径直接打开文件↑■■■■■■■■■■■■■■■■■■■■■";
// The last line of every failed fetch in these tests, after the failure line and its cause.
const std::string kHint = "  @温馨提示：请先在中台系统点击下载按钮，系统提示超限时才能使用本功能按钮";

class ProjectDownloads : public DocumentServerTest {
protected:
    // The project number goes in code; kind defaults to -1, no kind chosen, which operation 23
    // accepts.
    ops::OperationInputs Asking(int operation, const std::string& project, int kind = -1) const {
        auto in = Inputs(operation);
        in.code = project;
        in.typeIndex = kind;
        return in;
    }
    RecordingRunContext run;
};

TEST_F(ProjectDownloads, HarnessDrawingsOfAProject) {
    // The platform's package name carries the UID 9901; the saved name drops it and keeps the
    // kind's prefix, wire for kind 1.
    platform.Prepare("wire_P2024001_9901.zip", 70000);

    ops::documents::RunProjectDownload(Asking(5, "P2024001", 1), run);

    const std::string path = Out("wire_P2024001.zip");
    EXPECT_EQ(Body(run), (Lines{"  @保存文件【" + Out("P2024001.zip") + "】", "  @开始连接...", "  @登录FTP成功",
                                "  @下载中，请稍后...", "  @获取文件成功【" + path + "】", kPointer}));
    // fetched pairs the success line with the path it names, one entry per saved file.
    EXPECT_EQ(run.fetched, (std::vector<std::pair<std::string, std::string>>{{"  @获取文件成功【" + path + "】", path}}));
    EXPECT_EQ(OutputNames(), Lines{"wire_P2024001.zip"});
    EXPECT_EQ(ReadFile(path), WebPlatform::Content("wire_P2024001_9901.zip", 70000));
    EXPECT_FALSE(run.failed);
}

TEST_F(ProjectDownloads, EachPackageByItsNames) {
    struct Case {
        int op;
        int kind;
        const char* project;
        const char* prepared;
        const char* saved;
    };
    // Operation 5 takes its prefix from the kind (0 mechanism, 1 wire, 2 ui); operation 23 uses
    // the bare project number whatever the kind.
    const Case cases[] = {
        {5, 0, "P2024001", "mechanism_P2024001_9901.zip", "mechanism_P2024001.zip"},
        {5, 2, "P2024001", "ui_P2024001_9901.zip", "ui_P2024001.zip"},
        {5, 0, "项目甲乙丙", "mechanism_项目甲乙丙_9901.zip", "mechanism_项目甲乙丙.zip"},
        {23, -1, "P2024001", "P2024001_9901.zip", "P2024001.zip"},
        {23, 1, "P2024001", "P2024001_9901.zip", "P2024001.zip"},  // the kind plays no part here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prepared);
        // The output folder is rebuilt so each case's listing holds only its own file.
        std::filesystem::remove_all(U8Path(OutputFolder()));
        std::filesystem::create_directories(U8Path(OutputFolder()));
        platform.Prepare(c.prepared);
        RecordingRunContext one;
        ops::documents::RunProjectDownload(Asking(c.op, c.project, c.kind), one);
        EXPECT_EQ(OutputNames(), Lines{c.saved});
        EXPECT_EQ(ReadFile(Out(c.saved)), WebPlatform::Content(c.prepared));
        EXPECT_FALSE(one.failed) << ::testing::PrintToString(one.log);
    }
}

TEST_F(ProjectDownloads, APackageNotPreparedLeavesNoFileAtAll) {
    // Yesterday's package must not pass for today's when today's cannot be fetched.
    WriteFile(Out("P2024001.zip"), "yesterday's package");
    WriteFile(Out("mechanism_P2024001.zip"), "yesterday's drawings");

    ops::documents::RunProjectDownload(Asking(23, "P2024001"), run);
    RecordingRunContext drawings;
    ops::documents::RunProjectDownload(Asking(5, "P2024001", 0), drawings);

    for (const auto* one : {&run, &drawings}) {
        const Lines body = Body(*one);
        ASSERT_GE(body.size(), 2u);
        EXPECT_EQ(body.back(), kHint);
        // The cause line quotes the server's 550 reply to the missing package.
        EXPECT_TRUE(body[body.size() - 2].starts_with("  @★★★失败原因【550 ")) << body[body.size() - 2];
        EXPECT_TRUE(one->failed);
        EXPECT_TRUE(one->fetched.empty());
    }
    // For operation 23 the line third from the end is the failure naming the announced path.
    EXPECT_EQ(Body(run)[Body(run).size() - 3], "  @★★★获取文件失败【" + Out("P2024001.zip") + "】");
    EXPECT_TRUE(OutputNames().empty());
}

TEST_F(ProjectDownloads, AProjectNumberThatLeadsOutOfTheFolderIsRefusedBeforeConnecting) {
    platform.Prepare("x_9901.zip");
    WriteFile((local / "x.zip"), "outside");

    // ../x would save to local/x.zip, one level above the output folder, where the test put a file
    // of its own; the run fails without connecting and leaves that file as it was.
    ops::documents::RunProjectDownload(Asking(23, "../x"), run);

    EXPECT_TRUE(run.failed);
    EXPECT_FALSE(run.Logged("  @开始连接..."));
    EXPECT_EQ(ReadFile(local / "x.zip"), "outside");
    EXPECT_TRUE(OutputNames().empty());
}

TEST_F(ProjectDownloads, TheLauncherNeedsValidParametersAndAUid) {
    for (int op : {5, 23}) {
        SCOPED_TRACE(op);
        auto noUid = Asking(op, "P2024001", 0);
        // An empty UID is refused with one line; the parameters are valid here, so that line comes
        // from the launcher itself.
        noUid.identity.uid.clear();
        LaunchRecorder refused(noUid);
        EXPECT_FALSE(ops::documents::ProjectDownloadLauncher()(refused));
        EXPECT_EQ(refused.log.log, Lines{"用户ID为空不能使用"});

        // Invalid parameters refuse the launch with nothing logged by the launcher.
        LaunchRecorder invalid(Asking(op, "P2024001", 0), false);
        EXPECT_FALSE(ops::documents::ProjectDownloadLauncher()(invalid));
        EXPECT_TRUE(invalid.log.log.empty());

        LaunchRecorder allowed(Asking(op, "P2024001", 0));
        EXPECT_TRUE(ops::documents::ProjectDownloadLauncher()(allowed));
        EXPECT_TRUE(allowed.log.log.empty());
    }
}

}  // namespace
}  // namespace fendrel::test
