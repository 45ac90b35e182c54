/*
 * Runs the remote station file check against a real FTP server and the local drawing-number check
 * against a temp folder, then inspects what each check recorded. Each test first lays out files,
 * either in a remote folder named by a fresh project code or in the fixture's local "in" folder.
 * It then runs one check with Inputs from StationFixture into a RecordingRunContext and compares
 * the log, the error list and the failed flag. Pair lines are collected with LinesWith by their
 * closing marker, so the expected vectors also fix the order in which pairs are reported.
 */
#include "ops/station/DrawingNumberCheck.h"
#include "ops/station/StationFileCheck.h"

#include <functional>

#include <fmt/format.h>

#include "StationFixture.h"
#include "support/SystemTraits.h"

namespace fendrel::test {
namespace {

using Names = std::vector<std::string>;

// Adds nothing, so that TEST_F can reach the fixture's FTP server, its local temp folder and its
// Inputs helper.
class StationChecksTest : public StationFixture {};

// Each case's files go into a fresh remote folder. The test expects one pair line per two files
// sharing a drawing number: three files of ZX-1 give the three pairs 1-2, 1-3 and 2-3, in that
// order.
TEST_F(StationChecksTest, StationFileCheckReportsEachPairOnce) {
    struct Case {
        const char* name;
        Names files;
        Names pairs;
    };
    const Case cases[] = {
        {.name = "one pair",
         .files = {"P12345_1_ZX-0815_A_1.DXF", "P12345_2_ZX-0815_B_1.DXF", "P12345_3_ZX-0816_A_1.DXF"},
         .pairs = {"  @FTP端文件图号【ZX-0815】文件名【P12345_1_ZX-0815_A_1.DXF】【P12345_2_ZX-0815_B_1.DXF】一样"}},
        {.name = "three of one number",
         .files = {"P12345_1_ZX-1_A_1.DXF", "P12345_2_ZX-1_B_1.DXF", "P12345_3_ZX-1_C_1.DXF"},
         .pairs = {"  @FTP端文件图号【ZX-1】文件名【P12345_1_ZX-1_A_1.DXF】【P12345_2_ZX-1_B_1.DXF】一样",
                   "  @FTP端文件图号【ZX-1】文件名【P12345_1_ZX-1_A_1.DXF】【P12345_3_ZX-1_C_1.DXF】一样",
                   "  @FTP端文件图号【ZX-1】文件名【P12345_2_ZX-1_B_1.DXF】【P12345_3_ZX-1_C_1.DXF】一样"}},
        {.name = "none", .files = {"P12345_1_ZX-1_A_1.DXF", "P12345_2_ZX-2_A_1.DXF"}, .pairs = {}},
    };
    // The code is bumped before use, so the first case gets P100001 and the next P100002; no
    // folder holds files left by an earlier case.
    int project = 100000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string code = "P" + std::to_string(++project);
        for (const std::string& file : c.files) PutRemoteFile(server, code + "/" + file, "x");
        // The folder's name parses like a ZX-1 drawing, the number used by the last two cases, so
        // a pair with it would show up there.
        MakeRemoteFolder(server, code + "/P0_0_ZX-1_D_0");  // a folder, no file: never paired
        RecordingRunContext run;
        ops::station::RunStationFileCheck(Inputs(33, code), run);
        // The count includes the folder: "one pair" lays out 3 files plus 1 folder and expects 4.
        EXPECT_TRUE(run.Logged(fmt::format("  @目录下有【{}】个文件", c.files.size() + 1)));
        EXPECT_EQ(LinesWith(run, "】一样"), c.pairs);
        // Every pair line is also an error line, and no other line is.
        EXPECT_EQ(run.errors, c.pairs);
        // The all-clear line appears exactly when no pair was found.
        EXPECT_EQ(run.Logged("  @FTP端文件图号未发现一样的！"), c.pairs.empty());
        // Duplicate numbers are reported but do not fail the run.
        EXPECT_FALSE(run.failed);
    }
}

// With no folder for the project, listing fails with the server's 550 reply quoted after the path
// "/P99999/", and the run is marked failed.
TEST_F(StationChecksTest, StationFileCheckOfAnUnknownProjectFails) {
    RecordingRunContext run;
    ops::station::RunStationFileCheck(Inputs(33, "P99999"), run);
    EXPECT_EQ(LinesWith(run, "★★★"), (Names{"★★★@获取列表失败-/P99999/【550 No such file or directory.】"}));
    EXPECT_TRUE(run.failed);
}

// The check clears a folder only when it has read every name in it, and reads names in the
// shapes other servers write.
TEST_F(StationChecksTest, StationFileCheckGivesAnAllClearOnlyForAFolderItRead) {
    // `layOut` builds the case's remote folder. `lines` must each appear somewhere in the log,
    // `allClear` says whether the all-clear line is expected, and `nonTextName` marks a case that
    // needs a file name holding raw bytes.
    struct Case {
        const char* name;
        std::function<void(const RealFtpServer&, const std::string& folder)> layOut;
        Names pairs;
        Names lines;  // also logged
        bool allClear;
        bool nonTextName = false;
    };
    // The one pair line the first case expects, built from its two 0815 names.
    const std::string pairOf0815 =
        "  @FTP端文件图号【ZX-0815】文件名【P12345_1_ZX-0815_A_1.DXF】【P12345_2_ZX-0815_B_1.DXF】一样";
    const Case cases[] = {
        {.name = "long ISO and Chinese-locale lines",
         .layOut =
             [](const RealFtpServer& s, const std::string& folder) {
                 // The server sends these two lines in place of a real listing: one with an ISO
                 // date and time, one with a month-day form. Each name is still read, so the pair
                 // is found.
                 ScriptListing(s, folder,
                               {"-rw-r--r-- 1 u g 29 2025-03-05 14:07 P12345_1_ZX-0815_A_1.DXF",
                                "-rw-r--r-- 1 u g 29 12月 13 00:21 P12345_2_ZX-0815_B_1.DXF"});
             },
         .pairs = {pairOf0815},
         .lines = {},
         .allClear = false},
        {.name = "a name that is not GBK",
         .layOut =
             [](const RealFtpServer& s, const std::string& folder) {
                 PutRemoteFile(s, folder + "/P12345_1_ZX-0815_A_1.DXF", "x");
                 // The byte 0xFF in this name is not GBK, so the name cannot be read. The case
                 // expects no pair, no all-clear and a failed run.
                 PutRawRemoteFile(s, folder, "P12345_2_ZX-0815_\xff_1.DXF", "x");
             },
         .pairs = {},
         .lines = {"  @★★★FTP端有【1】个文件名未能读取，未能确认图号无重复！"},
         .allClear = false,
         .nonTextName = true},
        {.name = "a cut upload beside its drawing",
         .layOut =
             [](const RealFtpServer& s, const std::string& folder) {
                 PutRemoteFile(s, folder + "/P12345_1_ZX-0815_A_1.DXF", "x");
                 // A ".tmp" name beside its drawing is skipped with its own line rather than read
                 // as a second drawing of 0815. The all-clear is still given.
                 PutRemoteFile(s, folder + "/P12345_1_ZX-0815_A_1.DXF.tmp", "x");
             },
         .pairs = {},
         .lines = {"  @跳过未完成的上传【P12345_1_ZX-0815_A_1.DXF.tmp】"},
         .allClear = true},
    };
    int project = 200000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Skipped on systems where a file name of raw bytes cannot be written.
        if (c.nonTextName && !CanWriteNonTextNames()) continue;  // kNoNonTextNames
        const std::string code = "P" + std::to_string(++project);
        // The folder is passed as the bare code, with no leading slash.
        c.layOut(server, code);
        RecordingRunContext run;
        ops::station::RunStationFileCheck(Inputs(33, code), run);
        EXPECT_EQ(LinesWith(run, "】一样"), c.pairs);
        for (const std::string& line : c.lines) EXPECT_TRUE(run.Logged(line)) << line;
        EXPECT_EQ(run.Logged("  @FTP端文件图号未发现一样的！"), c.allClear);
        const Names unread = LinesWith(run, "获取文件名失败");
        // The run fails exactly when some name could not be read.
        EXPECT_EQ(run.failed, !unread.empty());
        for (const std::string& line : unread) {
            // The failure line quotes the folder and the raw listing line, which begins with its
            // "-rw" permissions.
            EXPECT_TRUE(line.starts_with("文件检查@★★★获取文件名失败【/" + code + "/-rw")) << line;
            // The unreadable byte is shown escaped as "\xFF", so the logged line stays text.
            EXPECT_TRUE(line.ends_with(" P12345_2_ZX-0815_\\xFF_1.DXF】")) << line;
        }
    }
}

// Only files of one type are paired. The DXF and PDF files share number ZX-1, the ZIP file is
// never walked, and a folder named like a DXF file is not counted.
TEST_F(StationChecksTest, DrawingNumberCheckPairsFilesOfOneTypeOnly) {
    for (const char* name : {"A_1_ZX-1_X_1.DXF", "B_1_ZX-1_Y_1.DXF", "A_1_ZX-1_X_1.PDF", "C_1_ZX-1_X_1.ZIP"})
        WriteFile(local / ("in/" + std::string(name)), "x");
    // Writing inside it makes "D_1_ZX-1_X_1.DXF" a folder, so the DXF count below stays 2.
    WriteFile(local / "in/D_1_ZX-1_X_1.DXF/inside.txt", "a folder, not a file");
    RecordingRunContext run;
    // This check reads only the local input folder, so the project code is empty.
    ops::station::RunDrawingNumberCheck(Inputs(34, ""), run);
    const std::string pair = "  @【DXF】文件图号【ZX-1】文件名【A_1_ZX-1_X_1.DXF】【B_1_ZX-1_Y_1.DXF】一样";
    // The whole log in order: banner, the DXF walk with its count and pair, the PDF walk with one
    // file and its all-clear, then end banner and separator.
    EXPECT_EQ(run.log, (Names{"[start]", "  @遍历文件类型：【DXF】", "  @目录下有【2】个DXF文件", pair, "  @遍历文件类型：【PDF】",
                              "  @目录下有【1】个DXF文件", "  @【PDF】文件图号未发现一样的！", "[end]", "[separator]"}));
    // Only the pair line reaches the error list.
    EXPECT_EQ(run.errors, (Names{pair}));
    EXPECT_FALSE(run.failed);
}

TEST_F(StationChecksTest, DrawingNumberCheckSaysWhenATypeIsMissing) {
    WriteFile(local / "in/A_1_ZX-1_X_1.DXF", "x");
    RecordingRunContext run;
    ops::station::RunDrawingNumberCheck(Inputs(34, ""), run);
    EXPECT_TRUE(run.Logged("  @【DXF】文件图号未发现一样的！"));
    // With no PDF file, the message names the local "in" folder and the missing type.
    EXPECT_TRUE(run.Logged("  @【" + (local / "in") + "】没有发现【PDF】文件！"));
}

}  // namespace
}  // namespace fendrel::test
