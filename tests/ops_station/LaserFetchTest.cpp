/*
 * Runs RunLaserFetch against the fixture's server and checks what lands in out/P12345. Each
 * drawing is saved under its number as .dxf, the first file of a number wins, and a name that
 * cannot be fetched fails only its own entry. Other cases cover foreign listing shapes, numbers
 * NTFS cannot hold as names, an empty station folder, and a station that cannot be read, where the
 * local folder keeps its old files.
 */
#include "ops/station/LaserFetch.h"

#include <filesystem>

#include "StationFixture.h"
#include "support/SystemTraits.h"

namespace fendrel::test {
namespace {

using Names = std::vector<std::string>;

// Sorted names of the folder's direct entries; std::filesystem throws if the folder is missing.
Names LocalNames(const std::string& folder) {
    Names names;
    for (const auto& entry : std::filesystem::directory_iterator(U8Path(folder))) names.push_back(EntryName(entry));
    std::sort(names.begin(), names.end());
    return names;
}

class LaserFetchTest : public StationFixture {};

// The whole fetch with the data connections in active and in passive mode.
class LaserFetchModes : public LaserFetchTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LaserFetchModes, FetchesEachDrawingOnceUnderItsNumber) {
    PutRemoteFile(server, "P12345/P12345_3_ZX-0815_Q235_2.DXF", "first 0815");
    // Same number as the file above. Only the first is fetched, and this one fails with a
    // shared-number error.
    PutRemoteFile(server, "P12345/P12345_4_ZX-0815_Q235_9.DXF", "second 0815, longer");
    PutRemoteFile(server, "P12345/P12345_5_支架-甲_Q:235_1.DXF", "old", std::time_t{1262304000});  // listed with a year
    PutRemoteFile(server, "P12345/P12345_nodn.DXF", "no number");
    MakeRemoteFolder(server, "P12345/sub");
    // The fetch removes loose files from the local folder, while sub-folders stay.
    WriteFile(local / "out/P12345/old.dxf", "from an earlier run");
    WriteFile(local / "out/P12345/keep/inner.txt", "sub-folders stay");
    RecordingRunContext run;
    ops::OperationInputs inputs = Inputs(1, "P12345");
    inputs.laserStation.passive = GetParam();
    ops::station::RunLaserFetch(inputs, run);

    const std::string folder = local / "out/P12345";
    // The plan counts 5 entries: the four files and the sub folder.
    for (const std::string& line :
         {"  @保存激光文件【" + folder + "】", std::string("  @遍历文件类型【DXF】"), std::string("  @计划获取【5】个文件"),
          std::string("  @下载中，请稍后..."), "  @[1]获取成功【" + Native(folder + "/ZX-0815.dxf") + "】",
          "  @[2]获取成功【" + Native(folder + "/支架-甲.dxf") + "】", "  @已获取【2】个文件【" + Native(folder + "/") + "】"})
        EXPECT_TRUE(run.Logged(line)) << line;
    const std::string shared = "激光文件@★★★[1]获取失败【P12345_4_ZX-0815_Q235_9.DXF】与【P12345_3_ZX-0815_Q235_2.DXF】图号【ZX-0815】相同";
    // Successes and failures are numbered apart, so [1] and [2] appear in each list.
    ASSERT_EQ(run.errors.size(), 2u);
    EXPECT_EQ(run.errors[0], shared);
    // The numberless file fails, and its listing line is quoted.
    EXPECT_TRUE(run.errors[1].starts_with("激光文件@★★★[2]获取失败【/P12345/-rw")) << run.errors[1];
    EXPECT_TRUE(run.errors[1].ends_with(" P12345_nodn.DXF】")) << run.errors[1];
    EXPECT_EQ(LinesWith(run, "-无效"), (Names{"-无效2【P12345_nodn.DXF】"}));
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(run.counts.succeeded, 2);
    EXPECT_EQ(run.counts.failed, 2);
    // fetched holds one pair per saved drawing; the second element is the local path.
    ASSERT_EQ(run.fetched.size(), 2u);
    EXPECT_EQ(run.fetched[0].second, Native(folder + "/ZX-0815.dxf"));
    EXPECT_EQ(run.fetched[1].second, Native(folder + "/支架-甲.dxf"));

    // old.dxf is gone, and keep with its file remains.
    EXPECT_EQ(LocalNames(folder), (Names{"ZX-0815.dxf", "keep", "支架-甲.dxf"}));
    EXPECT_EQ(ReadFile(Native(folder + "/ZX-0815.dxf")), "first 0815");
    EXPECT_EQ(ReadFile(Native(folder + "/keep/inner.txt")), "sub-folders stay");
}

INSTANTIATE_TEST_SUITE_P(Modes, LaserFetchModes, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Passive" : "Active"; });

TEST_F(LaserFetchTest, AnUnreadableNameOrACutUploadFailsOnlyItsEntry) {
    if (!CanWriteNonTextNames()) GTEST_SKIP() << kNoNonTextNames;
    PutRemoteFile(server, "P12345/P12345_1_ZX-1_Q235_1.DXF", "one");
    // Not valid text, so reading this name fails.
    PutRawRemoteFile(server, "P12345", "P12345_2_\xff\xfe_Q235_1.DXF", "not GBK");
    // The .tmp of a cut upload is skipped and counted under skipped, not failed.
    PutRemoteFile(server, "P12345/P12345_3_ZX-3_Q235_1.DXF.tmp", "part of thr");
    PutRemoteFile(server, "P12345/P12345_4_ZX-4_Q235_1.DXF", "four");
    RecordingRunContext run;
    ops::station::RunLaserFetch(Inputs(1, "P12345"), run);

    ASSERT_EQ(run.errors.size(), 1u) << ::testing::PrintToString(run.log);
    EXPECT_TRUE(run.errors[0].starts_with("激光文件@★★★[1]获取失败【/P12345/-rw")) << run.errors[0];
    EXPECT_TRUE(run.errors[0].ends_with(" P12345_2_\\xFF\\xFE_Q235_1.DXF】")) << run.errors[0];
    EXPECT_TRUE(run.Logged("  @跳过未完成的上传【P12345_3_ZX-3_Q235_1.DXF.tmp】"));
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(run.counts.succeeded, 2);
    EXPECT_EQ(run.counts.failed, 1);
    EXPECT_EQ(run.counts.skipped, 1);
    // The numbers of the readable files decide the local names.
    EXPECT_EQ(LocalNames(local / "out/P12345"), (Names{"ZX-1.dxf", "ZX-4.dxf"}));
}

TEST_F(LaserFetchTest, ReadsTheListingShapesOfOtherServers) {
    for (const char* name : {"P12345_1_ZX-1_Q235_1.DXF", "P12345_2_ZX-2_Q235_1.DXF", "P12345_3_ZX-3_Q235_1.DXF"})
        PutRemoteFile(server, std::string("P12345/") + name, name);
    // The listing is replaced by three lines in date shapes other than the server's own. Each
    // file's content is its own name, so reading ZX-3.dxf shows that the third line matched the
    // right file.
    ScriptListing(server, "P12345",
                  {"-rw-r--r-- 1 u g 24 12月 13 00:21 P12345_1_ZX-1_Q235_1.DXF",  // a Chinese locale
                   "-rw-r--r-- 1 u g 24 2025-03-05 14:07 P12345_2_ZX-2_Q235_1.DXF",  // long ISO
                   "-rw-r--r-- 1 u g 24 5 Mar 14:07 P12345_3_ZX-3_Q235_1.DXF"});  // unknown: the colon rule
    RecordingRunContext run;
    ops::station::RunLaserFetch(Inputs(1, "P12345"), run);
    EXPECT_TRUE(run.errors.empty()) << ::testing::PrintToString(run.errors);
    EXPECT_EQ(run.counts.succeeded, 3);
    EXPECT_EQ(ReadFile(local / "out/P12345/ZX-3.dxf"), "P12345_3_ZX-3_Q235_1.DXF");
}

TEST_F(LaserFetchTest, ANumberNtfsWouldReadAsAStreamOrADeviceIsNotFetched) {
    PutRemoteFile(server, "P12345/P12345_1_ZX-1001_Q235_1.DXF", "the drawing");
    // The number contains a colon, so it is refused, though it begins like ZX-1001.
    PutRemoteFile(server, "P12345/P12345_2_ZX-1001:evil_Q235_1.DXF", "into a stream");
    PutRemoteFile(server, "P12345/P12345_3_CON_Q235_1.DXF", "to the console");
    PutRemoteFile(server, "P12345/P12345_4_ZX<1002>_Q235_1.DXF", "a name NTFS refuses");
    PutRemoteFile(server, "P12345/ZX-1001:evil.DXF", "no fields");
    RecordingRunContext run;
    ops::station::RunLaserFetch(Inputs(1, "P12345"), run);

    const std::string folder = local / "out/P12345";
    EXPECT_EQ(LocalNames(folder), (Names{"ZX-1001.dxf"}));
    EXPECT_EQ(ReadFile(Native(folder + "/ZX-1001.dxf")), "the drawing");
    EXPECT_EQ(run.counts.succeeded, 1);
    EXPECT_EQ(run.counts.failed, 4);
    // The order of the errors is not checked: the part after the last space of each line is sorted
    // and compared.
    ASSERT_EQ(run.errors.size(), 4u);
    Names refused;
    for (const std::string& line : run.errors) {
        EXPECT_TRUE(line.starts_with("激光文件@★★★[")) << line;
        refused.push_back(line.substr(line.rfind(' ') + 1));
    }
    std::sort(refused.begin(), refused.end());
    EXPECT_EQ(refused, (Names{"P12345_2_ZX-1001:evil_Q235_1.DXF】", "P12345_3_CON_Q235_1.DXF】",
                              "P12345_4_ZX<1002>_Q235_1.DXF】", "ZX-1001:evil.DXF】"}));
}

TEST_F(LaserFetchTest, AnEmptyStationFolderEmptiesTheLocalOne) {
    // An empty folder exists on the station, so its listing succeeds with no entries.
    MakeRemoteFolder(server, "P12345");
    WriteFile(local / "out/P12345/old.dxf", "x");
    RecordingRunContext run;
    ops::station::RunLaserFetch(Inputs(1, "P12345"), run);
    EXPECT_TRUE(run.Logged("  @计划获取【0】个文件"));
    EXPECT_TRUE(run.Logged("  @已获取【0】个文件【" + (local / "out/P12345/") + "】"));
    EXPECT_FALSE(run.failed);
    // old.dxf was removed, though nothing was fetched.
    EXPECT_TRUE(LocalNames(local / "out/P12345").empty());
}

TEST_F(LaserFetchTest, AStationThatCannotBeReadLeavesTheLocalFolderAlone) {
    WriteFile(local / "out/P12345/old.dxf", "x");
    struct Case {
        const char* name;
        const char* password;
        const char* project;
        const char* failure;
    };
    // Both cases use P12345, which is never put on the server. The second case logs on and reaches
    // the listing, which fails with 550.
    const Case cases[] = {
        {.name = "logon", .password = "wrong", .project = "P12345", .failure = "  @★★★连接失败"},
        {.name = "unknown project",
         .password = "secret",
         .project = "P12345",
         .failure = "  @★★★获取列表失败-/P12345/【550 No such file or directory.】"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ops::OperationInputs inputs = Inputs(1, c.project);
        inputs.laserStation.password = c.password;
        RecordingRunContext run;
        ops::station::RunLaserFetch(inputs, run);
        EXPECT_EQ(LinesWith(run, "★★★"), (Names{c.failure}));
        EXPECT_TRUE(run.failed);
        // The failure ends the run before the local folder is emptied.
        EXPECT_EQ(LocalNames(local / "out/P12345"), (Names{"old.dxf"}));
    }
}

}  // namespace
}  // namespace fendrel::test
