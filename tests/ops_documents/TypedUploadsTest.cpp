// The typed uploads end to end against a real FTP server whose names are GBK on disk.
#include "ops/documents/TypedUploads.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "DocumentServerFixture.h"
#include "support/SystemTraits.h"

namespace fendrel::test {
namespace {

using Lines = std::vector<std::string>;

class TypedUploads : public DocumentServerTest {
protected:
    void Upload(int operation) { ops::documents::RunTypedUpload(Inputs(operation), run); }
    RecordingRunContext run;
};

// The input folder mixes five entries: a lower-case name, a name with three parts, a
// GBK-representable name with an upper-case extension, a file of another extension, and a ZIP
// inside a sub-folder.
TEST_F(TypedUploads, PcbPackagesReplaceWhatIsThereAndSkipBadNames) {
    WriteFile(In("ab12345678_1.zip"), "new design");
    WriteFile(In("ab_2_x.zip"), "three pieces");
    WriteFile(In("甲乙丙丁戊_2.ZIP"), "gbk named");
    WriteFile(In("notes.txt"), "not listed");
    WriteFile(In("sub/CD12345678_1.zip"), "in a sub-folder");
    // The server already holds a longer document and a longer temporary file under the names this
    // upload uses, so the exact-content checks below catch any bytes left over from either.
    tree.Put("pcb/AB12345678_1_9901.zip", "an older and longer design");
    tree.Put("pcb/AB12345678_1_9901.zip.tmp", "a left-over part that is longer than the file");

    // Operation 13 sends its files to the pcb directory, as the change-directory line in the
    // expected log shows.
    Upload(13);

    // Only ZIP files in the top folder are looked at: notes.txt and the sub-folder's file get no
    // line at all. Each remote name is the upper-cased stem plus `_9901` and a lower-case
    // extension, so ab12345678_1.zip becomes AB12345678_1_9901.zip and 甲乙丙丁戊_2.ZIP becomes
    // 甲乙丙丁戊_2_9901.zip.
    EXPECT_EQ(Body(run), (Lines{
                              "  @遍历文件类型：【ZIP】",
                              "  @物料代码【AB12345678】类型【1】",
                              "  @★★★【AB_2_X】ZIP文件格式非法——不含2个下划线",
                              "  @物料代码【甲乙丙丁戊】类型【2】",
                              "  @有效文件数【2】",
                              "  @开始连接...",
                              "  @登录FTP成功",
                              "  @切换目录成功-pcb",
                              "  @计划上传【2】个文件",
                              "  @[1]上传成功-AB12345678_1_9901.zip",
                              "  @[2]上传成功-甲乙丙丁戊_2_9901.zip",
                              "  @共计【2】个文件，成功【2】个文件",
                          }));
    // Only the two uploaded names remain, so the stale `.tmp` file is gone as well.
    EXPECT_EQ(tree.Names("pcb"), (Lines{"AB12345678_1_9901.zip", "甲乙丙丁戊_2_9901.zip"}));
    EXPECT_EQ(tree.Get("pcb/AB12345678_1_9901.zip"), "new design");
    EXPECT_EQ(tree.Get("pcb/甲乙丙丁戊_2_9901.zip"), "gbk named");
    // The bad name is logged, but it is not recorded as an error; it only counts as skipped.
    EXPECT_TRUE(run.errors.empty());
    EXPECT_TRUE(run.failed) << "a file left out for its name is no success";
    EXPECT_EQ(run.counts.succeeded, 2);
    EXPECT_EQ(run.counts.skipped, 1);
}

// Each operation code has its own remote directory and its own name rule. Codes 15 and 19 take
// code_type names, while the others take plain numbers.
TEST_F(TypedUploads, EachKindGoesToItsDirectory) {
    struct Case {
        int op;
        const char* localName;
        const char* remotePath;
        std::uint32_t rights = 0xFFFFFFFF;
    };
    const Case cases[] = {
        {.op = 15, .localName = "AB12345678_1.docx", .remotePath = "spec/AB12345678_1_9901.docx"},
        {.op = 15, .localName = "AB12345678_3.zip", .remotePath = "spec/AB12345678_3_9901.zip"},
        {.op = 17, .localName = "12.zip", .remotePath = "soft/12_9901.zip"},
        {.op = 19, .localName = "ab12345678_2.zip", .remotePath = "ui/AB12345678_2_9901.zip"},
        {.op = 21, .localName = "15.zip", .remotePath = "bid/15_9901.zip"},
        {.op = 24, .localName = "7.zip", .remotePath = "interview/7_9901.zip"},
        {.op = 26, .localName = "8.zip", .remotePath = "server/8_9901.zip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remotePath);
        // The input folder is removed each round, so only this case's file is found and uploaded.
        std::filesystem::remove_all(U8Path(InputFolder()));
        WriteFile(In(c.localName), std::string("content of ") + c.localName);
        RecordingRunContext one;
        auto inputs = Inputs(c.op);
        inputs.identity.rights = c.rights;
        ops::documents::RunTypedUpload(inputs, one);
        EXPECT_EQ(tree.Get(c.remotePath), std::string("content of ") + c.localName);
        // A successful upload leaves no temporary file behind once the rename is done.
        EXPECT_FALSE(tree.Exists(std::string(c.remotePath) + ".tmp"));
        EXPECT_FALSE(one.failed);
        EXPECT_TRUE(one.Logged("  @共计【1】个文件，成功【1】个文件"));
    }
}

// A dangling symbolic link makes 2.zip impossible to open. The test is skipped where the system
// cannot make links.
TEST_F(TypedUploads, AFileThatCannotBeOpenedIsCountedAndTheRestGoOn) {
    if (!CanMakeSymlinks()) GTEST_SKIP() << kNoSymlinks;
    WriteFile(In("1.zip"), "one");
    std::filesystem::create_symlink(U8Path(local / "nowhere"), U8Path(In("2.zip")));
    WriteFile(In("3.zip"), "three");
    // The PDF does not match the ZIP filter, so it is passed over without a line and three files
    // are planned.
    WriteFile(In("datasheet.pdf"), "not a zip");

    Upload(17);

    // This line carries no indentation prefix and error code -1. It appears in the log and is also
    // the run's only recorded error.
    const std::string failure = "文件上传@★★★[1]上传失败-错误代码[-1]2_9901.zip";
    const Lines body = Body(run);
    // Successes and failures are numbered separately. Files 1 and 3 are successes [1] and [2],
    // while file 2 is failure [1], and the total counts all three.
    const Lines tail(body.end() - 4, body.end());
    EXPECT_EQ(tail, (Lines{"  @[1]上传成功-1_9901.zip", failure, "  @[2]上传成功-3_9901.zip",
                           "  @共计【3】个文件，成功【2】个文件"}));
    EXPECT_EQ(run.errors, Lines{failure});
    EXPECT_EQ(tree.Names("soft"), (Lines{"1_9901.zip", "3_9901.zip"}));
    EXPECT_TRUE(run.failed);
}

// In each case no valid file is found, so the expected body ends before any connection line.
TEST_F(TypedUploads, NothingToUploadMakesNoConnection) {
    struct Case {
        int op;
        const char* file;  // nullptr: an empty folder
        Lines body;
    };
    // This closing line names the input folder. Operation 24 ends with a different line when its
    // folder is empty.
    const std::string noFile = "  @★★★文件夹下未遍历到文件-" + InputFolder();
    // Operation 21 needs a number greater than zero as its name, so "x" is refused. Operation 15
    // accepts ZIP or DOCX, so a PDF is refused with its upper-cased name.
    const Case cases[] = {
        {13, nullptr, {"  @遍历文件类型：【ZIP】", "  @有效文件数【0】", noFile}},
        {21, "x.zip", {"  @遍历文件类型：【zip】", "  @★★★【X】文件名-招标信息对应的ID-是数字切大于0", "  @有效文件数【0】", noFile}},
        {15, "AB12345678_1.pdf",
         {"  @遍历文件类型：【ZIP】", "  @★★★文件后缀名非ZIP或者DOCX文件！【AB12345678_1.PDF】-AB12345678_1.PDF",
          "  @有效文件数【0】", noFile}},
        {24, nullptr, {"  @遍历文件类型：【ZIP】", "  @有效文件数【0】", "  @★★★文件名非法未执行上传操作"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        std::filesystem::remove_all(U8Path(InputFolder()));
        std::filesystem::create_directories(U8Path(InputFolder()));
        // A null file leaves the freshly created folder empty.
        if (c.file) WriteFile(In(c.file), "x");
        RecordingRunContext one;
        ops::documents::RunTypedUpload(Inputs(c.op), one);
        EXPECT_EQ(Body(one), c.body);
        EXPECT_TRUE(one.failed);
    }
}

TEST_F(TypedUploads, ARefusedRenameIsAFailureAndLeavesNoTemporaryFile) {
    WriteFile(In("AB12345678_1.zip"), "design");
    // A folder of the document's name cannot be deleted or renamed onto: the server refuses RNTO.
    tree.MakeFolder("pcb/AB12345678_1_9901.zip");

    Upload(13);

    // A refused rename is reported with code [1] and counts as one failed file.
    const std::string failure = "文件上传@★★★[1]改名失败-错误代码[1]AB12345678_1_9901.zip";
    EXPECT_TRUE(run.Logged(failure));
    EXPECT_EQ(run.errors, Lines{failure});
    EXPECT_TRUE(run.Logged("  @共计【1】个文件，成功【0】个文件"));
    // Only the blocking folder's name is left, and no temporary file remains after the refused
    // rename.
    EXPECT_EQ(tree.Names("pcb"), Lines{"AB12345678_1_9901.zip"});
    EXPECT_FALSE(tree.Exists("pcb/AB12345678_1_9901.zip.tmp"));
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(run.counts.failed, 1);
}

// Every SIZE answer is rewritten to report 3 bytes against the 10 that were sent. The size check
// must then fail before any rename happens.
TEST_F(TypedUploads, ATemporaryFileOfAnotherSizeIsNotRenamed) {
    WriteFile(In("AB12345678_1.zip"), "0123456789");
    auto faults = std::make_shared<SocketFaults>();
    faults->rewriteReply = [](std::string& chunk) {
        if (chunk.starts_with("213 ")) chunk = "213 3\r\n";
    };
    auto inputs = Inputs(13);
    inputs.ftp.makeControlSocket = DecoratedControlSockets(faults);

    ops::documents::RunTypedUpload(inputs, run);

    const std::string failure = "文件上传@★★★[1]上传失败-大小不符[本地10字节/服务器3字节]AB12345678_1_9901.zip";
    EXPECT_TRUE(run.Logged(failure));
    EXPECT_EQ(run.errors, Lines{failure});
    // The pcb folder stays empty: the mismatched temporary file is removed and the final name is
    // never made.
    EXPECT_TRUE(tree.Names("pcb").empty());
    EXPECT_TRUE(run.failed);
}

// Each 213 SIZE answer is replaced by 502, so the notice must appear once for the whole run, not
// once per file. Success then rests on the transfer alone.
TEST_F(TypedUploads, AServerWithoutSizeIsTrustedOnItsTransferAndSaidOnce) {
    WriteFile(In("AB12345678_1.zip"), "one");
    WriteFile(In("AB12345678_2.zip"), "two");
    auto faults = std::make_shared<SocketFaults>();
    faults->rewriteReply = [](std::string& chunk) {
        if (chunk.starts_with("213 ")) chunk = "502 Command SIZE not implemented.\r\n";
    };
    auto inputs = Inputs(13);
    inputs.ftp.makeControlSocket = DecoratedControlSockets(faults);

    ops::documents::RunTypedUpload(inputs, run);

    const Lines body = Body(run);
    EXPECT_EQ(std::count(body.begin(), body.end(), "  @服务器不支持SIZE命令，上传结果以传输结果为准"), 1);
    EXPECT_TRUE(run.Logged("  @共计【2】个文件，成功【2】个文件"));
    EXPECT_EQ(tree.Get("pcb/AB12345678_2_9901.zip"), "two");
    EXPECT_FALSE(run.failed);
}

// A wrong password fails the logon. The connection failure line ends the body, and the separator
// is still logged last.
TEST_F(TypedUploads, ARefusedLogonEndsTheRun) {
    WriteFile(In("AB12345678_1.zip"), "design");
    auto inputs = Inputs(13);
    inputs.documentServer.password = "wrong";
    ops::documents::RunTypedUpload(inputs, run);
    const Lines body = Body(run);
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(body.back(), "  @★★★连接失败");
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(run.log.back(), "[separator]");
}

}  // namespace
}  // namespace fendrel::test
