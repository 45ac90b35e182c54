/*
 * Runs RunLaserDistribution against the fixture's server and checks the log lines, the error list,
 * the failed flag and what ends up in the station folder. Inputs(0, project) gives a full upload,
 * and a third argument of 1 gives an incremental one, as in kModes. Cases cover a new and an
 * existing folder, the replace rule of incremental mode, names that cannot be read, a refused
 * listing, a folder that cannot be entered, uploads that cannot complete and runs that end before
 * any upload.
 */
#include "ops/station/LaserDistribution.h"

#include "StationFixture.h"
#include "support/SystemTraits.h"

namespace fendrel::test {
namespace {

using Names = std::vector<std::string>;

class LaserDistributionTest : public StationFixture {
protected:
    void PutLocal(const std::string& name, const std::string& bytes) { WriteFile(local / ("in/P12345/" + name), bytes); }
};

// The whole distribution with the data connections in active and in passive mode.
class LaserDistributionModes : public LaserDistributionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LaserDistributionModes, FullUploadCreatesANewStationFolder) {
    PutLocal("P12345_1_ZX-0815_Q235_1.DXF", "drawing one");
    PutLocal("p12345_2_支架-01_Q235_1.dxf", "drawing two");  // the pattern ignores case
    // Not of project P12345, so it is neither counted nor uploaded, and the log says 2 files.
    PutLocal("Q99999_3_ZX-1_Q235_1.DXF", "another project");
    RecordingRunContext run;
    ops::OperationInputs inputs = Inputs(0, "P12345");
    inputs.laserStation.passive = GetParam();
    ops::station::RunLaserDistribution(inputs, run);

    const std::string folder = local / "in/P12345";
    // The whole log in order. Compare the -0 on the folder creation line with the -1 the
    // incremental test expects when the folder already exists.
    EXPECT_EQ(run.log, (Names{"[start]", "  @遍历文件类型：【DXF】", "  @【" + folder + "】下有【2】个激光文件", "  @开始连接...",
                              "  @登录FTP成功", "  @创建文件夹【P12345】-0", "  @切换目录成功-P12345", "  @计划上传【2】个文件",
                              "  @[1]上传成功-P12345_1_ZX-0815_Q235_1.DXF", "  @[2]上传成功-p12345_2_支架-01_Q235_1.dxf",
                              "  @共计【2】个文件，成功【2】个文件", "[end]", "[separator]"}));
    EXPECT_TRUE(run.errors.empty());
    EXPECT_FALSE(run.failed);
    EXPECT_EQ(RemoteNames(server, "P12345"), (Names{"P12345_1_ZX-0815_Q235_1.DXF", "p12345_2_支架-01_Q235_1.dxf"}));
    EXPECT_EQ(ReadRemoteFile(server, "P12345/p12345_2_支架-01_Q235_1.dxf"), "drawing two");
    EXPECT_EQ(run.counts.succeeded, 2);
}

INSTANTIATE_TEST_SUITE_P(Modes, LaserDistributionModes, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Passive" : "Active"; });

TEST_F(LaserDistributionTest, FullUploadEmptiesAnExistingFolderFirst) {
    PutLocal("P12345_1_ZX-0815_Q235_1.DXF", "new");
    // Longer than the new bytes, so any old bytes left over would show when the file is read back.
    PutRemoteFile(server, "P12345/P12345_1_ZX-0815_Q235_1.DXF", "old and longer");
    PutRemoteFile(server, "P12345/旧图 1:2.DXF", "old");
    PutRemoteFile(server, "P12345/P12345_9_ZX-1_Q235_1.DXF", "from long ago", std::time_t{1262304000});  // listed with a year
    PutRemoteFile(server, "P99999/P99999_1_ZX-1_Q235_1.DXF", "another project");
    RecordingRunContext run;
    ops::station::RunLaserDistribution(Inputs(0, "P12345"), run);

    // Full mode lists the three old files, logs each deletion and then the folder's own line, and
    // recreates the folder. The name with a space and a colon is handled like any other.
    for (const char* line : {"  @目录下有【3】个文件", "  @删除文件夹【P12345_1_ZX-0815_Q235_1.DXF】",
                             "  @删除文件夹【P12345_9_ZX-1_Q235_1.DXF】", "  @删除文件夹【旧图 1:2.DXF】", "  @删除文件夹【0】",
                             "  @创建文件夹【P12345】-0", "  @共计【1】个文件，成功【1】个文件"})
        EXPECT_TRUE(run.Logged(line)) << line;
    EXPECT_FALSE(run.failed);
    EXPECT_EQ(RemoteNames(server, "P12345"), (Names{"P12345_1_ZX-0815_Q235_1.DXF"}));
    EXPECT_EQ(ReadRemoteFile(server, "P12345/P12345_1_ZX-0815_Q235_1.DXF"), "new");
    // Another project's folder is not touched.
    EXPECT_EQ(RemoteNames(server, "P99999"), (Names{"P99999_1_ZX-1_Q235_1.DXF"}));
}

TEST_F(LaserDistributionTest, IncrementalUploadReplacesOnlyFilesOfALocalDrawingNumber) {
    PutLocal("P12345_1_ZX-0815_Q235_1.DXF", "new 0815");
    PutLocal("P12345_2_ZX-0816_Q235_1.DXF", "new 0816");
    // Shares ZX-0815 with the first local file, which gives the one duplicate line.
    PutLocal("P12345_3_ZX-0815_B_1.DXF", "new 0815 b");
    PutLocal("P12345_nodn.DXF", "no number");
    PutRemoteFile(server, "P12345/P12345_1_ZX-0815_OLD_1.DXF", "old 0815");
    PutRemoteFile(server, "P12345/P12345_2_ZX-0816_Q235_1.DXF", "old 0816, longer than the new one");
    PutRemoteFile(server, "P12345/P12345_5_ZX-9999_Q235_1.DXF", "kept");
    PutRemoteFile(server, "P12345/P12345_keep.DXF", "kept: no number");
    MakeRemoteFolder(server, "P12345/sub");
    RecordingRunContext run;
    ops::station::RunLaserDistribution(Inputs(0, "P12345", 1), run);

    const std::string duplicate = "  @文件【ZX-0815】图号重复-【P12345_1_ZX-0815_Q235_1.DXF】【P12345_3_ZX-0815_B_1.DXF】";
    // Each station file is compared with each local file of the same number: OLD 0815 matches both
    // local 0815 files, and 0816 matches its namesake.
    EXPECT_EQ(LinesWith(run, "图号一样"),
              (Names{"  @FTP端文件【P12345_1_ZX-0815_OLD_1.DXF】与本地文件【P12345_1_ZX-0815_Q235_1.DXF】图号一样",
                     "  @FTP端文件【P12345_1_ZX-0815_OLD_1.DXF】与本地文件【P12345_3_ZX-0815_B_1.DXF】图号一样",
                     "  @FTP端文件【P12345_2_ZX-0816_Q235_1.DXF】与本地文件【P12345_2_ZX-0816_Q235_1.DXF】图号一样"}));
    EXPECT_EQ(LinesWith(run, "图号重复"), (Names{duplicate}));
    // The duplicate is reported as an error, yet run.failed stays false below, so it does not fail
    // the run by itself.
    EXPECT_EQ(run.errors, (Names{duplicate}));
    // Each name without a drawing number is named once, however often it is compared.
    EXPECT_EQ(LinesWith(run, "-无效"), (Names{"-无效2【P12345_nodn.DXF】", "-无效2【P12345_keep.DXF】"}));
    EXPECT_TRUE(run.Logged("  @创建文件夹【P12345】-1"));  // it exists: not an error
    EXPECT_TRUE(run.Logged("  @共计【4】个文件，成功【4】个文件"));
    EXPECT_FALSE(run.failed);
    // OLD 0815 is gone because a local file shares its number. ZX-9999, the numberless keep file
    // and the sub folder stay, and all four local files are added.
    EXPECT_EQ(RemoteNames(server, "P12345"),
              (Names{"P12345_1_ZX-0815_Q235_1.DXF", "P12345_2_ZX-0816_Q235_1.DXF", "P12345_3_ZX-0815_B_1.DXF",
                     "P12345_5_ZX-9999_Q235_1.DXF", "P12345_keep.DXF", "P12345_nodn.DXF", "sub"}));
    // The new content is shorter, so this shows the replace left none of the old bytes.
    EXPECT_EQ(ReadRemoteFile(server, "P12345/P12345_2_ZX-0816_Q235_1.DXF"), "new 0816");
}

struct ModeCase {
    const char* name;
    int mode;
};
constexpr ModeCase kModes[] = {{.name = "full", .mode = 0}, {.name = "incremental", .mode = 1}};

TEST_F(LaserDistributionTest, AnUnreadableNameFailsOnlyItsEntryAndCutUploadsGo) {
    // Needs a file system that can hold a name that is not valid text.
    if (!CanWriteNonTextNames()) GTEST_SKIP() << kNoNonTextNames;
    PutLocal("P12345_1_ZX-1_Q235_1.DXF", "new");
    // The station files are put back each round, since the previous run changed them.
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(c.name);
        PutRemoteFile(server, "P12345/P12345_1_ZX-1_Q235_1.DXF", "old, longer than the new one");
        PutRawRemoteFile(server, "P12345", "P12345_2_\xff_Q235_1.DXF", "not GBK");
        PutRemoteFile(server, "P12345/P12345_3_ZX-3_Q235_1.DXF.tmp", "part of a cut upload");
        RecordingRunContext run;
        ops::station::RunLaserDistribution(Inputs(0, "P12345", c.mode), run);

        ASSERT_EQ(run.errors.size(), 1u) << ::testing::PrintToString(run.log);
        // The error quotes the listing line of the unread entry and shows the byte in escaped
        // form.
        EXPECT_TRUE(run.errors[0].starts_with("文件分发@★★★获取文件名失败【/P12345/-rw")) << run.errors[0];
        EXPECT_TRUE(run.errors[0].ends_with(" P12345_2_\\xFF_Q235_1.DXF】")) << run.errors[0];
        EXPECT_TRUE(run.failed);
        EXPECT_TRUE(run.Logged("  @[1]上传成功-P12345_1_ZX-1_Q235_1.DXF"));
        EXPECT_EQ(ReadRemoteFile(server, "P12345/P12345_1_ZX-1_Q235_1.DXF"), "new");
        EXPECT_FALSE(RemoteExists(server, "P12345/P12345_3_ZX-3_Q235_1.DXF.tmp"));
        // Full mode deletes every readable name; the unread file keeps the folder.
        EXPECT_EQ(run.Logged("  @删除未完成的上传【P12345_3_ZX-3_Q235_1.DXF.tmp】"), c.mode == 1);
        EXPECT_EQ(run.Logged("  @删除文件夹【1】"), c.mode == 0);
    }
}

TEST_F(LaserDistributionTest, AListingTheServerRefusesEndsTheRunBeforeAnyUpload) {
    PutLocal("P12345_1_ZX-1_Q235_1.DXF", "new");
    PutRemoteFile(server, "P12345/P12345_1_ZX-1_OLD_1.DXF", "old revision");
    // Every listing of P12345 now gets a 450 reply.
    ScriptListReply(server, "P12345", "450 Listing is busy.");
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(c.name);
        RecordingRunContext run;
        ops::station::RunLaserDistribution(Inputs(0, "P12345", c.mode), run);
        EXPECT_EQ(LinesWith(run, "★★★"), (Names{"  @★★★获取列表失败-/P12345/【450 Listing is busy.】"}));
        EXPECT_TRUE(run.failed);
        EXPECT_TRUE(LinesWith(run, "上传").empty()) << ::testing::PrintToString(run.log);
        EXPECT_EQ(run.log.back(), "[separator]");
        // Nothing was deleted or uploaded in either mode; the expected names hold the
        // .fendrel-list-reply entry beside the untouched old revision.
        EXPECT_EQ(RemoteNames(server, "P12345"), (Names{".fendrel-list-reply", "P12345_1_ZX-1_OLD_1.DXF"}));
    }
}

TEST_F(LaserDistributionTest, AProjectFolderThatCannotBeEnteredGetsNoUpload) {
    PutLocal("P12345_1_ZX-1_Q235_1.DXF", "new");
    // A plain file named P12345, so changing into P12345 fails.
    PutRemoteFile(server, "P12345", "a plain file where the folder should be");
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(c.name);
        RecordingRunContext run;
        ops::station::RunLaserDistribution(Inputs(0, "P12345", c.mode), run);
        const std::string failure = "  @★★★切换目录失败-P12345";
        EXPECT_TRUE(run.Logged(failure));
        EXPECT_EQ(run.errors, (Names{failure}));
        EXPECT_TRUE(run.failed);
        EXPECT_FALSE(run.Logged("  @切换目录成功-P12345"));
        EXPECT_TRUE(LinesWith(run, "上传").empty()) << ::testing::PrintToString(run.log);
        // The server root still holds only that file.
        EXPECT_EQ(RemoteNames(server, ""), (Names{"P12345"}));
    }
}

// The drawing on the station is given up only for a complete successor; a successor that cannot
// take its name says so in a line of its own.
TEST_F(LaserDistributionTest, AnUploadThatCannotCompleteLeavesTheOldDrawing) {
    PutLocal("P12345_1_ZX-1_Q235_1.DXF", "new one");
    PutLocal("P12345_nodn.DXF", "new, no drawing number");  // so the clean-up leaves its old copy
    MakeRemoteFolder(server, "P12345/P12345_1_ZX-1_Q235_1.DXF");      // no file can be renamed onto it
    PutRemoteFile(server, "P12345/P12345_nodn.DXF", "old copy");
    MakeRemoteFolder(server, "P12345/P12345_nodn.DXF.tmp");           // no upload can go there
    RecordingRunContext run;
    ops::station::RunLaserDistribution(Inputs(0, "P12345", 1), run);

    // The first upload fails at its rename with code 1, and the second fails at its upload with
    // code -2; the bracketed numbers follow the upload order.
    EXPECT_EQ(run.errors, (Names{"文件分发@★★★[1]改名失败,错误代码[1]-[P12345_1_ZX-1_Q235_1.DXF]",
                                 "文件分发@★★★[2]上传失败,错误代码[-2]-[P12345_nodn.DXF]"}));
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(ReadRemoteFile(server, "P12345/P12345_nodn.DXF"), "old copy");
    // A failed rename leaves no uploaded .tmp behind.
    EXPECT_FALSE(RemoteExists(server, "P12345/P12345_1_ZX-1_Q235_1.DXF.tmp"));
}

TEST_F(LaserDistributionTest, EndsEarlyWithoutLocalFilesOrLogon) {
    {
        RecordingRunContext run;
        ops::station::RunLaserDistribution(Inputs(0, "P12345"), run);
        // Without matching local files, the run stops after the count line, before any connection.
        EXPECT_EQ(run.log, (Names{"[start]", "  @遍历文件类型：【DXF】", "  @【" + (local / "in/P12345") + "】下无激光文件",
                                  "[end]", "[separator]"}));
    }
    PutLocal("P12345_1_ZX-0815_Q235_1.DXF", "x");
    ops::OperationInputs inputs = Inputs(0, "P12345");
    inputs.laserStation.password = "wrong";
    RecordingRunContext run;
    ops::station::RunLaserDistribution(inputs, run);
    EXPECT_EQ(LinesWith(run, "★★★"), (Names{"  @★★★连接失败"}));
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(run.log.back(), "[separator]");
    // A failed logon leaves the station untouched.
    EXPECT_FALSE(RemoteExists(server, "P12345"));
}

}  // namespace
}  // namespace fendrel::test
