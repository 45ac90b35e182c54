#include "ops/local/PaperDrawings.h"

#include "LocalOpsFixture.h"

namespace fendrel::test {
namespace {

class PaperDrawingsTest : public LocalOpsTest {
protected:
    PaperDrawingsTest() {
        AddInput("X.dwg");
        AddInput("Y.PDF");
        AddInput("S/S1.PDF");
        AddInput("S/S2.txt");
        AddInput("S/deeper/D.PDF");  // two levels down: not visited
        AddInput("T/T1.pdf");
    }
    std::string Target() const { return inputs.outputFolder + "/纸质图纸文件夹/"; }
};

TEST_F(PaperDrawingsTest, GathersLooseFilesAndPdfsOneLevelDown) {
    ops::CollectPaperDrawings(inputs, log);

    EXPECT_EQ(NamesIn(Target()), (std::vector<std::string>{"S1.PDF", "T1.pdf", "X.dwg", "Y.PDF"}));
    EXPECT_EQ(log.log, (std::vector<std::string>{
                           "[start]", "  @复制文件【" + Target() + "】", "  @遍历文件类型：【PDF】",
                           "  @检索文件夹【1】个【" + inputs.inputFolder + "/S】",
                           "  @检索文件夹【1】个【" + inputs.inputFolder + "/T】",
                           "  @复制文件4个【" + Target() + "】", "  @共计个数【4】个【PDF】", "[end]", "[separator]"}));
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(PaperDrawingsTest, SecondRunKeepsTheFilesAndReportsEachNameTaken) {
    ops::CollectPaperDrawings(inputs, log);
    log = RecordingLogSink();
    WriteFile(inputs.inputFolder + "/Z.PDF", "new");

    ops::CollectPaperDrawings(inputs, log);

    EXPECT_EQ(NamesIn(Target()).size(), 5u);
    EXPECT_EQ(log.errors.size(), 4u);
    EXPECT_EQ(log.errors[0], "  @★★★文件已存在未复制【" + inputs.inputFolder + "/S/S1.PDF】→【" + Target() + "S1.PDF】");
    EXPECT_TRUE(log.Logged("  @复制文件5个【" + Target() + "】"));  // every attempt counts
    EXPECT_TRUE(log.Logged("  @共计个数【5】个【PDF】"));
}

TEST_F(PaperDrawingsTest, OutputInsideTheInputDoesNotCopyTheTargetOntoItself) {
    inputs.outputFolder = inputs.inputFolder;
    ops::CollectPaperDrawings(inputs, log);
    log = RecordingLogSink();

    ops::CollectPaperDrawings(inputs, log);

    EXPECT_EQ(log.errors.size(), 4u);  // the four names of the first run, nothing from the target
    EXPECT_TRUE(log.Logged("  @共计个数【4】个【PDF】"));
}

}  // namespace
}  // namespace fendrel::test
