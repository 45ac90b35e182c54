/*
 * Checks collecting paper drawings into the 纸质图纸文件夹 sub-folder of the output folder. Every loose
 * file at the top of the input folder is copied, plus the PDFs exactly one folder down. The
 * fixture lays out files at three depths, and tests compare the target's names, contents and dates
 * and the log after one or two runs. A second run copies only new names and silently passes
 * identical files. It reports a different file under a taken name as an error that fails the run.
 * An unreadable sub-folder fails the run while the other folders are still collected.
 */
#include "ops/local/PaperDrawings.h"

#include <chrono>

#include "LocalOpsFixture.h"
#include "support/UnreadableFolder.h"

namespace fendrel::test {
namespace {

class PaperDrawingsTest : public LocalOpsTest {
protected:
    // Top level holds a DWG and a PDF; S holds a PDF, a text file and a deeper folder; T holds a
    // PDF with a lower-case extension.
    PaperDrawingsTest() {
        AddInput("X.dwg");
        AddInput("Y.PDF");
        AddInput("S/S1.PDF");
        AddInput("S/S2.txt");
        AddInput("S/deeper/D.PDF");  // two levels down: not visited
        AddInput("T/T1.pdf");
    }
    // The trailing separator lets tests append a file name directly.
    std::string Target() const { return Native(inputs.outputFolder + "/纸质图纸文件夹/"); }
};

TEST_F(PaperDrawingsTest, GathersLooseFilesAndPdfsOneLevelDown) {
    ops::CollectPaperDrawings(inputs, log);

    // X.dwg shows loose files are taken whatever their type, while S2.txt and deeper/D.PDF are
    // left out.
    EXPECT_EQ(NamesIn(Target()), (std::vector<std::string>{"S1.PDF", "T1.pdf", "X.dwg", "Y.PDF"}));
    // Each sub-folder gets its own line with the number of PDFs found in it, and the total counts
    // all four copies though the type line names PDF.
    EXPECT_EQ(log.log, (std::vector<std::string>{
                           "[start]", "  @复制文件【" + Target() + "】", "  @遍历文件类型：【PDF】",
                           "  @检索文件夹【1】个【" + Native(inputs.inputFolder + "/S") + "】",
                           "  @检索文件夹【1】个【" + Native(inputs.inputFolder + "/T") + "】",
                           "  @复制文件4个【" + Target() + "】", "  @共计个数【4】个【PDF】", "[end]", "[separator]"}));
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(PaperDrawingsTest, SecondRunCollectsOnlyWhatIsNewAndReportsADifferentFileUnderAName) {
    ops::CollectPaperDrawings(inputs, log);
    log = RecordingLogSink();
    // Z.PDF is a new name; T1.pdf keeps its name but changes content, which the run must tell
    // apart from the three unchanged files.
    WriteFile(Native(inputs.inputFolder + "/Z.PDF"), "new");
    WriteFile(Native(inputs.inputFolder + "/T/T1.pdf"), "changed since the first run");

    ops::CollectPaperDrawings(inputs, log);

    // Four from the first run plus Z.PDF.
    EXPECT_EQ(NamesIn(Target()).size(), 5u);
    EXPECT_EQ(ReadFile(Target() + "Z.PDF"), "new");
    EXPECT_EQ(ReadFile(Target() + "T1.pdf"), "T/T1.pdf") << "a collected drawing is never replaced";
    // The three unchanged files are collected already: no line, and not counted as copies.
    const std::string taken = "  @★★★文件已存在未复制【" + Native(inputs.inputFolder + "/T/T1.pdf") + "】→【" + Target() + "T1.pdf】";
    EXPECT_EQ(log.errors, std::vector<std::string>{taken});
    EXPECT_TRUE(log.failed) << "a different file under a collected name still needs the user";
    // S now logs 0 because S1.PDF is already there, and T's conflict line comes before T's own
    // line, so a folder's line is written after its files are handled.
    EXPECT_EQ(log.log, (std::vector<std::string>{
                           "[start]", "  @复制文件【" + Target() + "】", "  @遍历文件类型：【PDF】",
                           "  @检索文件夹【0】个【" + Native(inputs.inputFolder + "/S") + "】", taken,
                           "  @检索文件夹【1】个【" + Native(inputs.inputFolder + "/T") + "】", "  @复制文件2个【" + Target() + "】",
                           "  @已存在相同文件3个，未重复复制", "  @共计个数【2】个【PDF】", "[end]", "[separator]"}));
}

// Each spelling resolves to the input folder itself, so the target lies inside the input; the run
// must neither walk into it nor treat the drawings it holds as conflicts.
TEST_F(PaperDrawingsTest, TheTargetInsideTheInputIsKnownHoweverItIsSpelled) {
    // "in/." is the input folder; its target folder is one of the sub-folders the run walks.
    for (const char* output : {"", "/.", "/./", "/../in"}) {
        SCOPED_TRACE(output);
        inputs.outputFolder = inputs.inputFolder + output;
        log = RecordingLogSink();
        ops::CollectPaperDrawings(inputs, log);
        EXPECT_TRUE(log.errors.empty());
        EXPECT_FALSE(log.failed) << "running again over collected drawings is no failure";
        // S and T are walked, the target folder is not.
        EXPECT_EQ(std::count_if(log.log.begin(), log.log.end(),
                                [](const std::string& line) { return line.starts_with("  @检索文件夹"); }),
                  2);
    }
    // After all four runs the target holds the four drawings once each.
    EXPECT_EQ(NamesIn(Native(inputs.inputFolder + "/纸质图纸文件夹")), (std::vector<std::string>{"S1.PDF", "T1.pdf", "X.dwg", "Y.PDF"}));
}

// The copy must carry the source's modification time over, not the time of copying.
TEST_F(PaperDrawingsTest, ACopyKeepsTheDrawingsDate) {
    const auto source = U8Path(Native(inputs.inputFolder + "/S/S1.PDF"));
    // Compared with the date the file system kept, which may be coarser than the one asked for
    // (whole seconds through the Windows C library).
    std::filesystem::last_write_time(source, std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    const auto date = std::filesystem::last_write_time(source);
    // Confirms the back-dating took effect, so a copy stamped with the current time couldn't pass
    // by chance.
    ASSERT_LT(date, std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 399));
    ops::CollectPaperDrawings(inputs, log);
    EXPECT_EQ(std::filesystem::last_write_time(U8Path(Target() + "S1.PDF")), date);
}

TEST_F(PaperDrawingsTest, AnUnreadableSubFolderFailsTheRunAndTheOthersAreCollected) {
    // Skipped where the file system can't withhold read rights on a folder.
    if (!UnreadableFolder::Possible()) GTEST_SKIP() << "Wine keeps no access rights on folders";
    // The guard keeps S unreadable while it lives; Holds confirms the rights were really
    // withdrawn.
    UnreadableFolder guard(Native(inputs.inputFolder + "/S"), temp.path());
    ASSERT_TRUE(guard.Holds());

    ops::CollectPaperDrawings(inputs, log);

    const std::string line = "  @★★★文件夹无法读取【" + Native(inputs.inputFolder + "/S") + "】：" +
                             std::make_error_code(std::errc::permission_denied).message();
    EXPECT_EQ(log.errors, std::vector<std::string>{line});
    EXPECT_TRUE(log.Logged("  @检索文件夹【0】个【" + Native(inputs.inputFolder + "/S") + "】"));
    // S gives 0; Y.PDF, X.dwg and T1.pdf give 3.
    EXPECT_TRUE(log.Logged("  @共计个数【3】个【PDF】"));
}

}  // namespace
}  // namespace fendrel::test
