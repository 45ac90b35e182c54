#include "ops/station/DrawingNumberCheck.h"
#include "ops/station/StationFileCheck.h"

#include <fmt/format.h>

#include "StationFixture.h"

namespace fendrel::test {
namespace {

using Names = std::vector<std::string>;

class StationChecksTest : public StationFixture {};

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
    int project = 100000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string code = "P" + std::to_string(++project);
        for (const std::string& file : c.files) PutRemoteFile(server, code + "/" + file, "x");
        MakeRemoteFolder(server, code + "/P0_0_ZX-1_D_0");  // a folder, no file: never paired
        RecordingRunContext run;
        ops::station::RunStationFileCheck(Inputs(33, code), run);
        EXPECT_TRUE(run.Logged(fmt::format("  @目录下有【{}】个文件", c.files.size() + 1)));
        EXPECT_EQ(LinesWith(run, "】一样"), c.pairs);
        EXPECT_EQ(run.errors, c.pairs);
        EXPECT_EQ(run.Logged("  @FTP端文件图号未发现一样的！"), c.pairs.empty());
        EXPECT_FALSE(run.failed);
    }
}

TEST_F(StationChecksTest, StationFileCheckOfAnUnknownProjectFails) {
    RecordingRunContext run;
    ops::station::RunStationFileCheck(Inputs(33, "P99999"), run);
    EXPECT_EQ(LinesWith(run, "★★★"), (Names{"★★★@获取列表失败-/P99999/"}));
    EXPECT_TRUE(run.failed);
}

TEST_F(StationChecksTest, DrawingNumberCheckPairsFilesOfOneTypeOnly) {
    for (const char* name : {"A_1_ZX-1_X_1.DXF", "B_1_ZX-1_Y_1.DXF", "A_1_ZX-1_X_1.PDF", "C_1_ZX-1_X_1.ZIP"})
        WriteFile(local / ("in/" + std::string(name)), "x");
    WriteFile(local / "in/D_1_ZX-1_X_1.DXF/inside.txt", "a folder, not a file");
    RecordingRunContext run;
    ops::station::RunDrawingNumberCheck(Inputs(34, ""), run);
    const std::string pair = "  @【DXF】文件图号【ZX-1】文件名【A_1_ZX-1_X_1.DXF】【B_1_ZX-1_Y_1.DXF】一样";
    EXPECT_EQ(run.log, (Names{"[start]", "  @遍历文件类型：【DXF】", "  @目录下有【2】个DXF文件", pair, "  @遍历文件类型：【PDF】",
                              "  @目录下有【1】个DXF文件", "  @【PDF】文件图号未发现一样的！", "[end]", "[separator]"}));
    EXPECT_EQ(run.errors, (Names{pair}));
    EXPECT_FALSE(run.failed);
}

TEST_F(StationChecksTest, DrawingNumberCheckSaysWhenATypeIsMissing) {
    WriteFile(local / "in/A_1_ZX-1_X_1.DXF", "x");
    RecordingRunContext run;
    ops::station::RunDrawingNumberCheck(Inputs(34, ""), run);
    EXPECT_TRUE(run.Logged("  @【DXF】文件图号未发现一样的！"));
    EXPECT_TRUE(run.Logged("  @【" + (local / "in") + "】没有发现【PDF】文件！"));
}

}  // namespace
}  // namespace fendrel::test
