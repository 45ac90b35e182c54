/*
 * Tests the local step that copies files of the chosen type from the input folder into batch
 * folders of fifty under the output folder. Each test sets the fixture's inputs, runs DivideFiles
 * once against a recording log sink, and checks the folders made, the files in them and the exact
 * log lines. The cases cover the batch bounds, the clearing of files an earlier run left, a failed
 * copy, a folder that cannot be made, and a batch folder that is the input folder itself. Tests
 * that need symbolic links are skipped where the system cannot make them.
 */
#include "ops/local/DivideFiles.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include "LocalOpsFixture.h"
#include "support/SystemTraits.h"

namespace fendrel::test {
namespace {

using DivideFilesTest = LocalOpsTest;

// Exactly 50 files still make a second, empty folder. The created-folder count leaves out the
// first folder: 120 files give 50, 50 and 20 with "created 2", and 49 files give no count at all.
TEST_F(DivideFilesTest, FillsFoldersOfFiftyAtTheBounds) {
    struct Case {
        int files;
        std::vector<std::pair<std::string, int>> folders;  // name, files inside
        std::string lastLine;                               // the count line of the last folder
        std::string subtotal;
    };
    const Case cases[] = {
        {49, {{"文件分类工具第1到50文件夹", 49}}, "  @复制文件49个【%s/文件分类工具第1到50文件夹/】",
         "  @执行复制PDF文件小计数【49】个"},
        {50, {{"文件分类工具第1到50文件夹", 50}, {"文件分类工具第50到100文件夹", 0}},
         "  @复制文件0个【%s/文件分类工具第50到100文件夹/】", "  @执行复制PDF文件小计数【50】个创建文件夹【1】个"},
        {51, {{"文件分类工具第1到50文件夹", 50}, {"文件分类工具第50到100文件夹", 1}},
         "  @复制文件1个【%s/文件分类工具第50到100文件夹/】", "  @执行复制PDF文件小计数【51】个创建文件夹【1】个"},
        {120,
         {{"文件分类工具第1到50文件夹", 50}, {"文件分类工具第50到100文件夹", 50}, {"文件分类工具第100到150文件夹", 20}},
         "  @复制文件20个【%s/文件分类工具第100到150文件夹/】", "  @执行复制PDF文件小计数【120】个创建文件夹【2】个"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files);
        TempDir run;
        inputs.inputFolder = run / "in";
        inputs.outputFolder = run / "out";
        // Zero-padded names D000 to D048 keep the inputs apart and in a fixed order.
        for (int i = 0; i < c.files; ++i) WriteFile(run / fmt::format("in/D{:03}.pdf", i), "x");
        std::filesystem::create_directories(U8Path(inputs.outputFolder));
        // The .dxf file and the folder with a PDF-like name must both be ignored, so only the
        // numbered PDFs are counted.
        WriteFile(run / "in/other.dxf", "x");
        WriteFile(run / "in/sub.pdf/inner.pdf", "x");  // a folder, even with a PDF-like name
        // The sink is reset so each case's log holds only its own run.
        log = RecordingLogSink();

        ops::DivideFiles(inputs, log);

        std::vector<std::string> expectedFolders;
        for (const auto& [name, count] : c.folders) {
            expectedFolders.push_back(name);
            EXPECT_EQ(NamesIn(Out(name)).size(), static_cast<std::size_t>(count)) << name;
        }
        std::sort(expectedFolders.begin(), expectedFolders.end());
        EXPECT_EQ(NamesIn(inputs.outputFolder), expectedFolders);
        ASSERT_GE(log.log.size(), 5u);
        // The last folder's count line sits fourth from the end and the subtotal third, followed
        // by [end] and [separator]. sprintf puts the output folder into the %s.
        EXPECT_EQ(log.log.end()[-4], Native(fmt::sprintf(c.lastLine, inputs.outputFolder)));
        EXPECT_EQ(log.log.end()[-3], c.subtotal);
        EXPECT_TRUE(log.errors.empty());
    }
}

TEST_F(DivideFilesTest, LogsInOrderAndReplacesAnEarlierRunsFiles) {
    // Type index 2 selects ZIP, as the traversal line shows. Matching ignores case, so B.ZIP is
    // copied and C.pdf is not.
    inputs.fileTypeIndex = 2;
    AddInput("A.zip");
    AddInput("B.ZIP");
    AddInput("C.pdf");
    // A file left by an earlier run must be gone after this run, since only A.zip and B.ZIP
    // remain.
    WriteFile(Out("文件分类工具第1到50文件夹/stale.zip"), "old");

    ops::DivideFiles(inputs, log);

    const std::string folder = Out("文件分类工具第1到50文件夹/");
    EXPECT_EQ(log.log, (std::vector<std::string>{"[start]", "  @复制文件【" + folder + "】", "  @遍历文件类型：【ZIP】",
                                                 "  @复制文件2个【" + folder + "】",
                                                 "  @执行复制ZIP文件小计数【2】个", "[end]", "[separator]"}));
    EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"A.zip", "B.ZIP"}));
    EXPECT_EQ(ReadFile(folder + "B.ZIP"), "B.ZIP");
}

TEST_F(DivideFilesTest, ReportsACopyThatFails) {
    if (!CanMakeSymlinks()) GTEST_SKIP() << kNoSymlinks;
    // A link to a missing target cannot be copied, so the failure line includes the reason the
    // system gives for a missing file.
    std::filesystem::create_symlink(U8Path(temp / "nowhere.pdf"), U8Path(Native(inputs.inputFolder + "/broken.pdf")));
    AddInput("good.pdf");

    ops::DivideFiles(inputs, log);

    const std::string folder = Out("文件分类工具第1到50文件夹/");
    const std::string line =
        "  @★★★复制文件失败【" + Native(inputs.inputFolder + "/broken.pdf") + "】→【" + folder + "broken.pdf】" + MissingReason();
    EXPECT_EQ(log.errors, std::vector<std::string>{line});
    EXPECT_TRUE(log.Logged(line));
    EXPECT_TRUE(log.Logged("  @执行复制PDF文件小计数【2】个"));  // the count still counts files found
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"good.pdf"});
}

TEST_F(DivideFilesTest, AFolderThatCannotBeMadeEndsTheRunWithOneLine) {
    AddInput("A.pdf");
    // The output folder is removed, so making the first batch folder fails. The run then logs only
    // that error between [start] and [end].
    std::filesystem::remove(U8Path(inputs.outputFolder));  // gone between the check and the run

    ops::DivideFiles(inputs, log);

    const std::string line = "  @★★★创建文件夹失败【" + Out("文件分类工具第1到50文件夹/") + "】" + MissingReason();
    EXPECT_EQ(log.errors, std::vector<std::string>{line});
    EXPECT_EQ(log.log, (std::vector<std::string>{"[start]", "  @复制文件【" + Out("文件分类工具第1到50文件夹/") + "】",
                                                 line, "[end]", "[separator]"}));
}

TEST_F(DivideFilesTest, ABatchFolderThatIsTheInputIsRefusedWhenTheRunReachesIt) {
    // The files to divide sit in the folder the second batch would use; emptying it there would
    // delete the eleven files not yet copied.
    inputs.inputFolder = Out("文件分类工具第50到100文件夹");
    // 61 inputs fill the first batch of 50. The run stops when it reaches the second batch folder,
    // which is the input, so all 61 files stay where they are.
    for (int i = 0; i < 61; ++i) WriteFile(inputs.inputFolder + fmt::format("/D{:02}.pdf", i), "x");

    ops::DivideFiles(inputs, log);

    const std::string first = Out("文件分类工具第1到50文件夹/");
    const std::string line = "  @★★★输出文件夹与输入文件夹相同【" + Out("文件分类工具第50到100文件夹/") + "】";
    EXPECT_EQ(log.log, (std::vector<std::string>{"[start]", "  @复制文件【" + first + "】", "  @遍历文件类型：【PDF】",
                                                 "  @复制文件50个【" + first + "】", line, "[end]", "[separator]"}));
    EXPECT_EQ(log.errors, std::vector<std::string>{line});
    EXPECT_EQ(NamesIn(inputs.inputFolder).size(), 61u);
    EXPECT_EQ(NamesIn(first).size(), 50u);
}

}  // namespace
}  // namespace fendrel::test
