// The task and knowledge attachments end to end: numbered names on a real FTP server, the
// manifest in the input folder read back as the platform reads it, and a manifest that never
// announces a file the server does not hold.
#include "ops/documents/Attachments.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "DocumentServerFixture.h"
#include "LaunchRecorder.h"
#include "app/Settings.h"
#include "support/SystemTraits.h"

namespace fendrel::test {
namespace {

using Lines = std::vector<std::string>;

// The fixture's server tree starts with empty task and knowledge folders, the targets of
// operations 29 and 30. run collects the log, errors, counts and failure flag of a test's first
// upload.
class Attachments : public DocumentServerTest {
protected:
    Attachments() {
        tree.MakeFolder("task");
        tree.MakeFolder("knowledge");
    }
    /// Runs operation 29 or 30 through its launcher, as Execute does.
    void Upload(int operation, RecordingRunContext& into) {
        // The launcher reads the inputs through LaunchRecorder and returns the work to run. An
        // empty work, or any log line at launch, fails the test before anything is uploaded.
        LaunchRecorder launch(Inputs(operation));
        ops::OperationWork work = ops::documents::AttachmentUploadLauncher()(launch);
        ASSERT_TRUE(work);
        EXPECT_TRUE(launch.log.log.empty());
        work(Inputs(operation), into);
    }
    // Reads a key from the [file] section of a manifest in the input folder; the task manifest is
    // the default, and the knowledge one is passed by name.
    std::string Manifest(const std::string& key, const char* name = "task_cnt_9901.ini") const {
        return app::ReadIniValue("file", key, In(name));
    }
    void PutExampleFolder() {
        // Three files have accepted extensions (DOCX, jpg, png); notes.txt is named by the scan
        // but not uploaded.
        WriteFile(In("report.DOCX"), "the report");
        WriteFile(In("a.jpg"), "picture a");
        WriteFile(In("b.png"), "picture b");
        WriteFile(In("notes.txt"), "notes");
    }
    RecordingRunContext run;
};

TEST_F(Attachments, TheExampleFolderOfATask) {
    // The scan order is A.JPG, B.PNG, NOTES.TXT, REPORT.DOCX, TASK_CNT_9901.INI. So the docx
    // becomes file_2, and extensions are lower-cased in the remote names. The manifest is listed
    // but not numbered, and it is uploaded last, after the three attachments, for four successes.
    PutExampleFolder();

    Upload(29, run);

    // The folder order is the one of an NTFS folder: upper-cased names, ordinal.
    EXPECT_EQ(Body(run), (Lines{
                             "  @遍历文件类型：【*】",
                             "  ini文件：【" + In("task_cnt_9901.ini") + "】",
                             "  3文件：【file_0_9901.jpg】",
                             "  3文件：【file_1_9901.png】",
                             "  2文件：【TXT】",
                             "  3文件：【file_2_9901.docx】",
                             "  2文件：【INI】",
                             "  @开始连接...",
                             "  @登录FTP成功",
                             "  @切换目录成功-task",
                             "  @计划上传【4】个文件",
                             "  @[1]上传成功-file_0_9901.jpg",
                             "  @[2]上传成功-file_1_9901.png",
                             "  @[3]上传成功-file_2_9901.docx",
                             "  @[4]上传成功-task_cnt_9901.ini",
                             "  @共计【4】个文件，成功【4】个文件",
                         }));
    // cnt holds the number of attachments, and fileN holds the extension of file_N.
    EXPECT_EQ(Manifest("cnt"), "3");
    EXPECT_EQ(Manifest("file0"), "jpg");
    EXPECT_EQ(Manifest("file1"), "png");
    EXPECT_EQ(Manifest("file2"), "docx");
    EXPECT_EQ(tree.Names("task"),
              (Lines{"file_0_9901.jpg", "file_1_9901.png", "file_2_9901.docx", "task_cnt_9901.ini"}));
    EXPECT_EQ(tree.Get("task/file_0_9901.jpg"), "picture a");
    EXPECT_EQ(tree.Get("task/file_2_9901.docx"), "the report");
    EXPECT_EQ(tree.Get("task/task_cnt_9901.ini"), ReadFile(In("task_cnt_9901.ini")));
    EXPECT_FALSE(run.failed);
    EXPECT_EQ(run.counts.succeeded, 4);
}

TEST_F(Attachments, KeysOfAnEarlierLongerRunStayAndCntSaysHowManyAreValid) {
    for (const auto& [key, value] : {std::pair{"cnt", "5"}, {"file0", "pdf"}, {"file3", "mp4"}, {"file4", "zip"}})
        ASSERT_TRUE(app::WriteIniValue("file", key, value, In("task_cnt_9901.ini")));
    PutExampleFolder();

    Upload(29, run);

    // cnt drops from 5 to 3 and file0 is overwritten, while file3 and file4 stay as the earlier
    // run wrote them.
    EXPECT_EQ(Manifest("cnt"), "3");
    EXPECT_EQ(Manifest("file0"), "jpg");
    EXPECT_EQ(Manifest("file3"), "mp4");
    EXPECT_EQ(Manifest("file4"), "zip");
}

TEST_F(Attachments, NamesWithoutAnAcceptedExtensionAreSkipped) {
    WriteFile(In("README"), "no dot");
    WriteFile(In("odd."), "ends with a dot");
    WriteFile(In("clip.Mp4"), "video");
    WriteFile(In("sub/c.jpg"), "in a sub-folder");

    Upload(29, run);

    const Lines body = Body(run);
    const Lines scan(body.begin() + 2, body.begin() + 6);
    // Where the system drops the trailing dot, "odd." is a name without a dot like README.
    const std::string odd = NamesKeepATrailingDot() ? "  2文件：【】" : "  1文件：【odd】";
    // Only clip.Mp4 has an accepted extension: its case does not matter, and the remote name uses
    // mp4.
    EXPECT_EQ(scan, (Lines{"  3文件：【file_0_9901.mp4】", odd, "  1文件：【README】", "  2文件：【INI】"}));
    EXPECT_EQ(tree.Names("task"), (Lines{"file_0_9901.mp4", "task_cnt_9901.ini"}));
}

TEST_F(Attachments, AFolderWithOnlyASubFolderConnectsNowhere) {
    WriteFile(In("pictures/a.jpg"), "picture");

    Upload(29, run);

    EXPECT_EQ(Body(run), (Lines{"  @遍历文件类型：【*】", "  ini文件：【" + In("task_cnt_9901.ini") + "】",
                                "  2文件：【INI】", "无任何文件，请确认选择输入的文件夹"}));
    // Even with nothing to upload, the manifest is written with cnt 0. The body ends at the
    // empty-folder line, with no connect line.
    EXPECT_EQ(Manifest("cnt"), "0");
    EXPECT_TRUE(tree.Names("task").empty());
    EXPECT_TRUE(run.failed);
}

// The task run goes first, so a manifest is already in the folder; the knowledge run logs it as a
// skipped INI. A, B, D, NOTES, REPORT in upper-cased order give jpg, png, pdf, docx as file_0 to
// file_3.
TEST_F(Attachments, KnowledgeUsesItsOwnDirectoryAndLeavesTheTaskManifestAlone) {
    PutExampleFolder();
    Upload(29, run);
    const std::string taskManifest = ReadFile(In("task_cnt_9901.ini"));
    WriteFile(In("d.pdf"), "a fourth");

    RecordingRunContext knowledge;
    Upload(30, knowledge);

    EXPECT_TRUE(knowledge.Logged("  @切换目录成功-knowledge"));
    EXPECT_TRUE(knowledge.Logged("  2文件：【INI】"));
    EXPECT_EQ(ReadFile(In("task_cnt_9901.ini")), taskManifest);
    EXPECT_EQ(Manifest("cnt", "knowledge_cnt_9901.ini"), "4");
    EXPECT_EQ(tree.Names("knowledge"), (Lines{"file_0_9901.jpg", "file_1_9901.png", "file_2_9901.pdf",
                                              "file_3_9901.docx", "knowledge_cnt_9901.ini"}));
    EXPECT_EQ(tree.Names("task").size(), 4u);
    EXPECT_FALSE(knowledge.failed);
}

// Each case sets up the previous run's remote files, then blocks the second attachment's temporary
// name with a folder so its store fails with code -2. The manifest is then held back and counted
// as the one skipped file, beside 2 succeeded and 1 failed. Any old manifest and its .tmp are
// deleted.
TEST_F(Attachments, AFailedAttachmentHoldsTheManifestBackAndWithdrawsTheOldOne) {
    // The previous run's manifest would have the platform attach by the old list.
    struct Case {
        const char* what;
        std::function<void(const RemoteTree&)> previousRun;
        Lines withdrawal;  // the lines after the held-back line
        Lines errors;      // beyond the failed attachment and the held-back line
    };
    // In every case this line is both logged and recorded as an error, right after the failed
    // attachment's error.
    const std::string held = "  @★★★附件上传失败【1】个，未上传清单文件【task_cnt_9901.ini】";
    const Case cases[] = {
        {.what = "no manifest on the server",
         .previousRun = [](const RemoteTree&) {},
         .withdrawal = {"  @服务器上无旧清单文件【task_cnt_9901.ini】"}},
        {.what = "a manifest and a cut upload of one",
         .previousRun =
             [](const RemoteTree& tree) {
                 tree.Put("task/task_cnt_9901.ini", "[file]\r\ncnt=2\r\nfile0=jpg\r\nfile1=png\r\n");
                 tree.Put("task/task_cnt_9901.ini.tmp", "[file]\r\n");
             },
         .withdrawal = {"  @已删除服务器上的旧清单文件【task_cnt_9901.ini】",
                        "  @已删除服务器上的旧清单文件【task_cnt_9901.ini.tmp】"}},
        {.what = "a manifest the server will not delete",
         .previousRun = [](const RemoteTree& tree) { tree.MakeFolder("task/task_cnt_9901.ini"); },
         .withdrawal = {"  @★★★服务器上的旧清单文件删除失败【task_cnt_9901.ini】【550 Is a directory.】"},
         .errors = {"  @★★★服务器上的旧清单文件删除失败【task_cnt_9901.ini】【550 Is a directory.】"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The input folder is removed whole and rebuilt by PutExampleFolder, so each case writes
        // its manifest fresh.
        std::filesystem::remove_all(U8Path(InputFolder()));
        std::filesystem::remove_all(U8Path(tree.DiskPath("task")));
        PutExampleFolder();
        c.previousRun(tree);
        // A folder under the second attachment's temporary name: the server refuses to store it.
        tree.MakeFolder("task/file_1_9901.png.tmp");
        RecordingRunContext one;

        Upload(29, one);

        const Lines body = Body(one);
        Lines tail{held};
        tail.insert(tail.end(), c.withdrawal.begin(), c.withdrawal.end());
        tail.push_back("  @共计【4】个文件，成功【2】个文件");
        ASSERT_GE(body.size(), tail.size());
        // Only the last tail.size() lines are compared: the held-back line, this case's withdrawal
        // lines and the closing total, in that order.
        EXPECT_EQ(Lines(body.end() - static_cast<std::ptrdiff_t>(tail.size()), body.end()), tail);
        Lines errors{"文件上传@★★★[1]上传失败-错误代码[-2]file_1_9901.png", held};
        errors.insert(errors.end(), c.errors.begin(), c.errors.end());
        EXPECT_EQ(one.errors, errors);
        // Whether the old manifest was deleted, absent or a folder the server would not delete, no
        // file is left under the manifest's name or its .tmp name.
        EXPECT_FALSE(tree.Get("task/task_cnt_9901.ini"));
        EXPECT_FALSE(tree.Exists("task/task_cnt_9901.ini.tmp"));
        EXPECT_FALSE(tree.Exists("task/file_1_9901.png"));
        EXPECT_TRUE(one.failed);
        EXPECT_EQ(one.counts.succeeded, 2);
        EXPECT_EQ(one.counts.failed, 1);
        EXPECT_EQ(one.counts.skipped, 1);
    }
}

TEST_F(Attachments, AManifestThatCannotBeWrittenEndsTheRunBeforeConnecting) {
    PutExampleFolder();
    // Something that is not a file already holds the manifest's name.
    std::filesystem::create_directories(U8Path(In("task_cnt_9901.ini")));

    Upload(29, run);

    // The body holds only the type line and this line: no ini path line, no scan and no connection
    // follow.
    const std::string line = "  @★★★ini文件写入失败【" + In("task_cnt_9901.ini") + "】";
    EXPECT_EQ(Body(run), (Lines{"  @遍历文件类型：【*】", line}));
    EXPECT_EQ(run.errors, Lines{line});
    EXPECT_TRUE(run.failed);
    EXPECT_TRUE(tree.Names("task").empty());
}

TEST_F(Attachments, InvalidParametersStartNothing) {
    // With LaunchRecorder's second argument false, the launcher returns an empty work and writes
    // no manifest.
    LaunchRecorder launch(Inputs(29), false);
    EXPECT_FALSE(ops::documents::AttachmentUploadLauncher()(launch));
    EXPECT_FALSE(std::filesystem::exists(U8Path(In("task_cnt_9901.ini"))));
}

}  // namespace
}  // namespace fendrel::test
