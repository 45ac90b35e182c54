/*
 * Checks finding files by a typed list of drawing or material numbers. MatchesWantedNumber decides
 * whether one file name answers one typed number, and WantedNumberKeys gives the keys the search
 * looks numbers up in. The two are checked to agree on every case. SplitNumberList turns the typed
 * text into one entry per line. The full search copies into 获取指定文件 the first file in folder order
 * for each number and logs each number without a match as an error. It stops with a single line
 * when the list holds no number.
 */
#include "ops/local/SearchFilesByNumbers.h"

#include <algorithm>

#include "LocalOpsFixture.h"
#include "text/StringHelpers.h"
#include "support/SystemTraits.h"

namespace fendrel::test {
namespace {

using ops::NumberTypeFlag;

// Per the table, a name split by "_", or by "##" when that doesn't start the name, into at least
// five fields matches on fields 0 to 3. Any name also matches whole, or without the extension of
// the chosen type. Typed numbers are trimmed, case is ignored, and an empty number never matches.
TEST(MatchesWantedNumber, MatchesWholeFieldsAndNamesOnly) {
    struct Case {
        const char* name;
        const char* wanted;
        NumberTypeFlag flag;
        bool expected;
    };
    const Case cases[] = {
        {"P12345_7_ZX-0815_Q235_3.PDF", "zx-0815", NumberTypeFlag::Pdf, true},   // field 2
        {"P12345_7_ZX-0815_Q235_3.PDF", " ZX-0815\t", NumberTypeFlag::Pdf, true},
        {"P12345_7_ZX-0815_Q235_3.PDF", "P12345", NumberTypeFlag::Pdf, true},    // field 0
        {"P12345_7_ZX-0815_Q235_3.PDF", "Q235", NumberTypeFlag::Pdf, true},      // field 3
        {"P12345_7_ZX-0815_Q235_3.PDF", "3", NumberTypeFlag::Pdf, false},        // field 4 is not compared
        {"P12345_7_ZX-0815_Q235_3.PDF", "ZX-08", NumberTypeFlag::Pdf, false},    // no substrings
        {"P12345_7_ZX-0815.PDF", "ZX-0815", NumberTypeFlag::Pdf, false},         // three fields only
        {"P12345_7_ZX-0815.PDF", "p12345_7_zx-0815", NumberTypeFlag::Pdf, true}, // name less ".PDF"
        {"ZX-0815.PDF", "ZX-0815", NumberTypeFlag::Pdf, true},
        {"ZX-0815.pdf", "zx-0815.pdf", NumberTypeFlag::Pdf, true},               // the whole name
        {"ZX-0815.DXF", "ZX-0815", NumberTypeFlag::Dxf, true},
        {"ZX-0815.DXF", "ZX-0815", NumberTypeFlag::Pdf, false},
        {"ZX-0815.ZIP", "ZX-0815", NumberTypeFlag::Pdf, false},                  // ZIP: fields or whole name
        {"P1##ZX_0815##B##C##D.PDF", "ZX_0815", NumberTypeFlag::Pdf, true},      // "##" fields
        {"P1##ZX_0815##B##C##D.PDF", "ZX", NumberTypeFlag::Pdf, false},
        {"P1_7_支架-01_Q235_3.PDF", "支架-01", NumberTypeFlag::Pdf, true},
        {"支架-01.pdf", "支架-01", NumberTypeFlag::Pdf, true},
        {"支架-01.pdf", "支架", NumberTypeFlag::Pdf, false},
        {"P12345_7_ZX-0815_Q235_3.PDF", "", NumberTypeFlag::Pdf, false},
        {"P12345_7_ZX-0815_Q235_3.PDF", "  ", NumberTypeFlag::Pdf, false},
        {"P12345__ZX-0815_Q235_3.PDF", "", NumberTypeFlag::Pdf, false},          // empty field, empty number
        {"##A##B##C##D_1_2_3_4.PDF", "1", NumberTypeFlag::Pdf, true},           // "##" at 0: "_" fields
        {"##A##B##C##D_1_2_3_4.PDF", "A", NumberTypeFlag::Pdf, false},
        {"##A##B##C##D_1_2_3_4.PDF", "##a##b##c##d", NumberTypeFlag::Pdf, true},
        {"P12345_7_ZX-0815.PDF", "P12345", NumberTypeFlag::Pdf, false},          // project number, 3 fields
        {"P12345_7_ZX-0815_Q235_", "ZX-0815", NumberTypeFlag::Pdf, false},       // the empty rest is no field
        {"P12345_7_ZX-0815_Q235_.PDF", "ZX-0815", NumberTypeFlag::Pdf, true},    // ".PDF" is field 4
        {"ZX-0815.zip", "zx-0815.ZIP", NumberTypeFlag::Pdf, true},               // a ZIP by its whole name
        {"ZX-0815.PDF", "ZX-0815 ", NumberTypeFlag::Pdf, true},                  // trimmed before ".PDF"
        {"ZX-0815.DXF", "\tzx-0815 ", NumberTypeFlag::Dxf, true},
        {"ZX-0815 .PDF", "ZX-0815", NumberTypeFlag::Pdf, false},                 // the blank is inside the name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.wanted);
        EXPECT_EQ(ops::MatchesWantedNumber(c.name, c.wanted, c.flag), c.expected);
        // The search looks numbers up in the file's keys; it must agree with the rule.
        const std::string key = text::AsciiUpper(text::Trim(c.wanted));
        const auto keys = ops::WantedNumberKeys(c.name, c.flag);
        const bool inKeys = !key.empty() && std::find(keys.begin(), keys.end(), key) != keys.end();
        EXPECT_EQ(inKeys, c.expected);
    }
}

// Lines end at "\n" or "\r\n", a final line end adds no entry, inner empty lines stay as empty
// entries, and a leading byte-order mark is dropped.
TEST(SplitNumberList, OneEntryPerLine) {
    struct Case {
        const char* text;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"A\r\n\r\nB\r\n", {"A", "", "B"}},
        {"A\n\nB", {"A", "", "B"}},
        {"\r\nA", {"", "A"}},
        {"A", {"A"}},
        {"", {}},
        {"\xEF\xBB\xBF" "A\r\nB", {"A", "B"}},  // saved by a Windows editor with a byte-order mark
        {"\xEF\xBB\xBF", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ops::SplitNumberList(c.text), c.entries);
    }
}

class SearchFilesByNumbersTest : public LocalOpsTest {
protected:
    // The trailing separator lets tests append a file name directly.
    std::string Target() const { return Native(inputs.outputFolder + "/获取指定文件/"); }
};

// The blank line is skipped, the second ZX-0815 copies nothing new, "zx-08" finds no substring
// match, and ZX-0901 exists only as a DXF, so it is missed under PDF. Not-found numbers are logged
// upper-cased.
TEST_F(SearchFilesByNumbersTest, CopiesTheFirstMatchPerNumberAndReportsTheRest) {
    AddInput("P12345_7_ZX-0815_Q235_3.PDF");
    AddInput("P12345_8_ZX-0816_Q235_1.pdf");
    AddInput("P12345_9_ZX-0815_Q345_2.PDF");  // same number, later in folder order
    AddInput("ZX-0900.PDF");
    AddInput("P1_7_支架-01_Q235_3.PDF");
    AddInput("ZX-0901.DXF");
    WriteFile(Target() + "stale.PDF", "old");
    // The stale file must be gone afterwards, so the target is emptied before copying.
    inputs.numberList = "zx-0815\r\n\r\nzx-08\r\n 支架-01 \r\nZX-0900\r\nZX-0815\r\nzx-0901\r\n";

    ops::SearchFilesByNumbers(inputs, log);

    EXPECT_EQ(NamesIn(Target()),
              (std::vector<std::string>{"P12345_7_ZX-0815_Q235_3.PDF", "P1_7_支架-01_Q235_3.PDF", "ZX-0900.PDF"}));
    EXPECT_EQ(log.log, (std::vector<std::string>{"[start]", "  @复制文件【" + Target() + "】", "  @遍历文件类型：【PDF】",
                                                 "  @【ZX-08】未找到", "  @【ZX-0901】未找到",
                                                 "  @复制文件4个【" + Target() + "】", "  @共计个数【7】个【PDF】",
                                                 "[end]", "[separator]"}));
    EXPECT_EQ(log.errors, (std::vector<std::string>{"  @【ZX-08】未找到", "  @【ZX-0901】未找到"}));
}

// Without dropping the mark, the first entry would carry extra bytes and miss ZX-0815.PDF.
TEST_F(SearchFilesByNumbersTest, AByteOrderMarkDoesNotHideTheFirstNumber) {
    AddInput("ZX-0815.PDF");
    inputs.numberList = "\xEF\xBB\xBF" "ZX-0815\r\n";
    ops::SearchFilesByNumbers(inputs, log);
    EXPECT_EQ(NamesIn(Target()), std::vector<std::string>{"ZX-0815.PDF"});
    EXPECT_TRUE(log.errors.empty());

    // A mark followed only by a blank is an empty list.
    inputs.numberList = "\xEF\xBB\xBF \r\n";
    log = RecordingLogSink();
    ops::SearchFilesByNumbers(inputs, log);
    EXPECT_EQ(log.log, std::vector<std::string>{"图号或物料号为空不能检索"});
}

// Byte order would put "B_1…" before "a_1…", so the expected winner shows folder order here
// ignores case.
TEST_F(SearchFilesByNumbersTest, TheFirstFileInFolderOrderKeepsANumber) {
    // Created in an order unlike the folder order, so the stored order differs from it.
    for (const char* name : {"c_1_ZX-1_Q_1.PDF", "B_1_ZX-1_Q_1.PDF", "a_1_ZX-1_Q_1.pdf", "b_2_ZX-1_Q_1.PDF"})
        AddInput(name);
    inputs.numberList = "ZX-1";
    ops::SearchFilesByNumbers(inputs, log);
    EXPECT_EQ(NamesIn(Target()), std::vector<std::string>{"a_1_ZX-1_Q_1.pdf"});
}

// The DXF type matches "ZX-0815.dxf" without its extension, and the PDF isn't considered at all.
TEST_F(SearchFilesByNumbersTest, DxfTypeMatchesNamesWithoutDxf) {
    inputs.fileTypeIndex = 1;
    AddInput("ZX-0815.dxf");
    AddInput("ZX-0816.PDF");
    inputs.numberList = "ZX-0815\r\nZX-0816";

    ops::SearchFilesByNumbers(inputs, log);

    EXPECT_EQ(NamesIn(Target()), std::vector<std::string>{"ZX-0815.dxf"});
    EXPECT_EQ(log.errors, std::vector<std::string>{"  @【ZX-0816】未找到"});
    EXPECT_TRUE(log.Logged("  @共计个数【2】个【DXF】"));
}

// With an empty input folder the number is trimmed but keeps its typed case, unlike the
// upper-cased lines when files were examined.
TEST_F(SearchFilesByNumbersTest, NotFoundKeepsTheTypedCaseWhenNoFileWasExamined) {
    inputs.numberList = " zx-1 \r\n";
    ops::SearchFilesByNumbers(inputs, log);
    EXPECT_EQ(log.errors, std::vector<std::string>{"  @【zx-1】未找到"});
    EXPECT_TRUE(log.Logged("  @复制文件0个【" + Target() + "】"));
}

// The empty-list check runs before the target is emptied, so kept.PDF survives.
TEST_F(SearchFilesByNumbersTest, EmptyListStopsBeforeTouchingTheTarget) {
    WriteFile(Target() + "kept.PDF", "old");
    inputs.numberList = " \r\n\r\n";
    ops::SearchFilesByNumbers(inputs, log);
    EXPECT_EQ(log.log, std::vector<std::string>{"图号或物料号为空不能检索"});
    EXPECT_EQ(NamesIn(Target()), std::vector<std::string>{"kept.PDF"});
}

// A dangling link matches by name but its copy fails: the error carries the system's reason, the
// copy counter still counts it, and the target stays empty.
TEST_F(SearchFilesByNumbersTest, ReportsACopyThatFails) {
    if (!CanMakeSymlinks()) GTEST_SKIP() << kNoSymlinks;
    std::filesystem::create_symlink(U8Path(temp / "nowhere.pdf"), U8Path(Native(inputs.inputFolder + "/ZX-1.PDF")));
    inputs.numberList = "ZX-1";
    ops::SearchFilesByNumbers(inputs, log);
    EXPECT_EQ(log.errors, std::vector<std::string>{"  @★★★复制文件失败【" + Native(inputs.inputFolder + "/ZX-1.PDF") + "】→【" +
                                                   Target() + "ZX-1.PDF】" + MissingReason()});
    EXPECT_TRUE(log.Logged("  @复制文件1个【" + Target() + "】"));
    EXPECT_TRUE(NamesIn(Target()).empty());
}

}  // namespace
}  // namespace fendrel::test
