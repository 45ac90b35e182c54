/*
 * Checks the three renaming operations: the name rules alone, then each copy into its fixed
 * sub-folder. HarnessFileName upper-cases a name and swaps a "-Model" suffix before ".pdf" for
 * nothing. SerialFileName pads the second blank-separated part to three bytes, or gives no name
 * when there is none. RenameToDrawingNumbers copies each file of the chosen type under the third
 * underscore field of its name. A name already taken in the target is logged as an error and that
 * file isn't copied, and files left from an earlier run are removed first.
 */
#include <optional>

#include "LocalOpsFixture.h"
#include "ops/local/HarnessRenaming.h"
#include "ops/local/RenameToDrawingNumbers.h"

namespace fendrel::test {
namespace {

// Only a name ending in "-Model.pdf", in any case, loses the suffix; any other name is upper-cased
// whole and gets ".PDF" appended, as "ABC-Model.DXF" shows.
TEST(RenamingRules, HarnessRuleRemovesTheModelSuffix) {
    const std::pair<const char*, const char*> cases[] = {
        {"XYZ-Model.pdf", "XYZ.PDF"},
        {"xyz-model.PDF", "XYZ.PDF"},
        {"A -Model.PDF", "A.PDF"},            // the blank before the suffix is trimmed away
        {"ABC.PDF", "ABC.PDF.PDF"},           // no suffix: the whole upper-cased name
        {"ABC-Model.DXF", "ABC-MODEL.DXF.PDF"},
        {"线束-Model.pdf", "线束.PDF"},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ops::HarnessFileName(name), expected);
    }
}

// A second part shorter than three bytes is padded with leading '0's and a longer one stays; the
// result always ends in upper-case ".PDF".
TEST(RenamingRules, SerialRulePadsTheSecondPart) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"ABC 7.pdf", "ABC 007.PDF"},
        {"ABC 12.PDF", "ABC 012.PDF"},
        {"ABC 1234.PDF", "ABC 1234.PDF"},
        {"ABC.PDF", std::nullopt},
        {"ABC .PDF", std::nullopt},           // the empty rest after the blank is no part
        {"ABC X 5.PDF", "ABC 00X.PDF"},        // parts after the second are dropped
        {"ABC  5.PDF", "ABC 000.PDF"},         // two blanks: part 1 is empty
        {"线束 7.pdf", "线束 007.PDF"},
        {"ABC 甲.pdf", "ABC 0甲.PDF"},         // one Chinese character counts two bytes
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ops::SerialFileName(name), expected);
    }
}

// Index 1 selects DXF, as the "文件类型【DXF】" line shows.
TEST_F(LocalOpsTest, RenameToDrawingNumbersCopiesUnderTheNumber) {
    inputs.fileTypeIndex = 1;
    AddInput("P12345_7_ZX-0815_Q235_3.DXF");
    AddInput("P12345_8_ZX-0816_Q235_1.dxf");
    AddInput("P12345_9_ZX-0815_Q345_2.DXF");  // same number: the name is taken
    AddInput("P12345_1_支架-01_Q235_1.DXF");
    AddInput("NOTES.DXF");
    AddInput("P12345_5_ZX-0817_Q235_1.PDF");  // other type
    // The stale file shows the target is emptied before copying.
    const std::string target = Out("文件重命名指定文件/");
    WriteFile(target + "stale.dxf", "old");

    ops::RenameToDrawingNumbers(inputs, log);

    // Copies take a lower-case extension, the first ZX-0815 in folder order wins, and NOTES.DXF,
    // with no underscore fields, gets the invalid line.
    EXPECT_EQ(NamesIn(target), (std::vector<std::string>{"ZX-0815.dxf", "ZX-0816.dxf", "支架-01.dxf"}));
    EXPECT_EQ(ReadFile(target + "ZX-0815.dxf"), "P12345_7_ZX-0815_Q235_3.DXF");
    const std::string taken = "  @★★★文件已存在未复制【" + Native(inputs.inputFolder + "/P12345_9_ZX-0815_Q345_2.DXF") + "】→【" +
                              target + "ZX-0815.dxf】";
    EXPECT_EQ(log.log, (std::vector<std::string>{
                           "[start]", "  @遍历文件【" + inputs.inputFolder + "】", "  @保存文件【" + target + "】",
                           "  @文件类型【DXF】", "-无效2【NOTES.DXF】", taken, "  @共计[5]个文件，复制文件[4]个",
                           "[end]", "[separator]"}));
    EXPECT_EQ(log.errors, std::vector<std::string>{taken});
}

// With no inputs the log holds only the start, the three header lines, a zero total and the two
// end lines: seven in all, with PDF as the default type.
TEST_F(LocalOpsTest, RenameToDrawingNumbersWithoutFilesWritesHeaderAndZeros) {
    ops::RenameToDrawingNumbers(inputs, log);
    EXPECT_EQ(log.log.size(), 7u);
    EXPECT_TRUE(log.Logged("  @文件类型【PDF】"));
    EXPECT_TRUE(log.Logged("  @共计[0]个文件，复制文件[0]个"));
}

// Two names map to A.PDF and C-Model.DXF isn't a PDF, so three PDFs are counted.
TEST_F(LocalOpsTest, HarnessRenameReportsTheSecondFileOfOneName) {
    AddInput("A-Model.PDF");
    AddInput("A -Model.PDF");
    AddInput("B-model.pdf");
    AddInput("C-Model.DXF");

    ops::RenameHarnessFiles(inputs, log);

    const std::string target = Out("线束重命名指定文件/");
    EXPECT_EQ(NamesIn(target), (std::vector<std::string>{"A.PDF", "B.PDF"}));
    EXPECT_EQ(ReadFile(target + "A.PDF"), "A -Model.PDF");  // first in folder order: ' ' sorts before '-'
    EXPECT_EQ(log.errors, std::vector<std::string>{"  @★★★文件已存在未复制【" + Native(inputs.inputFolder + "/A-Model.PDF") +
                                                   "】→【" + target + "A.PDF】"});
    EXPECT_TRUE(log.Logged("  @共计[3]个文件，复制文件[3]个"));
    EXPECT_TRUE(log.Logged("  @保存文件【" + target + "】"));
}

// Neither a DXF nor a name that merely contains ".pdf" counts; the target folder is still made,
// empty.
TEST_F(LocalOpsTest, HarnessRenameWithoutPdfsWritesHeaderAndZeros) {
    AddInput("A-Model.DXF");
    AddInput("B.pdf.txt");

    ops::RenameHarnessFiles(inputs, log);

    const std::string target = Out("线束重命名指定文件/");
    EXPECT_EQ(log.log, (std::vector<std::string>{"[start]", "  @遍历文件【" + inputs.inputFolder + "】",
                                                 "  @保存文件【" + target + "】", "  @文件类型【PDF】",
                                                 "  @共计[0]个文件，复制文件[0]个", "[end]", "[separator]"}));
    EXPECT_TRUE(std::filesystem::is_directory(U8Path(target)));
    EXPECT_TRUE(NamesIn(target).empty());
}

// The total counts every PDF seen, three here, including ABC.PDF, which yields no name and is
// copied nowhere.
TEST_F(LocalOpsTest, SerialNumbersCopyOnlyNamesWithASerial) {
    inputs.fileTypeIndex = 1;  // the box is ignored: always PDF
    AddInput("ABC 1.PDF");
    AddInput("ABC 2.pdf");
    AddInput("ABC.PDF");
    AddInput("ABC 3.DXF");
    const std::string target = Out("批量序号指定文件/");
    WriteFile(target + "ABC 009.PDF", "old");

    ops::NumberSerialFiles(inputs, log);

    EXPECT_EQ(NamesIn(target), (std::vector<std::string>{"ABC 001.PDF", "ABC 002.PDF"}));
    // No line reports ABC.PDF or the DXF as skipped.
    EXPECT_EQ(log.log, (std::vector<std::string>{"[start]", "  @遍历文件【" + inputs.inputFolder + "】",
                                                 "  @保存文件【" + target + "】", "  @文件类型【PDF】",
                                                 "  @共计[3]个文件", "[end]", "[separator]"}));
    EXPECT_TRUE(log.errors.empty());
}

}  // namespace
}  // namespace fendrel::test
