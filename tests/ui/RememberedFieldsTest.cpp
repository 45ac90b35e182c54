// Remembered fields per operation, their fall-backs, and the export-file list, through the window.
#include "DialogFixture.h"
#include "ui/RememberedFields.h"

namespace fendrel::test {
namespace {

using namespace ui::ids;

// Fixture helpers for per-operation remembered fields. Each test starts the dialog itself, so the
// stored settings can be written before the window reads them.
class Remembered : public DialogTest {
protected:
    // The order is input folder, output folder, code, count. Every expected vector below is
    // written in that order.
    auto Fields() const {
        return std::vector<std::string>{Ctl(kInputFolder).text, Ctl(kOutputFolder).text, Ctl(kCode).text,
                                        Ctl(kCount).text};
    }
    // What Execute does before the operation runs.
    void RememberFolders(int op, const std::string& in, const std::string& out) {
        // Selecting first loads the operation's own values. The chosen folders then overwrite
        // them, and SaveRememberedFields writes them under that operation's section, as "His_1"
        // holds operation 1's values below.
        Select(op);
        dlg->OnFolderChosen(ops::FolderRole::Input, in);
        dlg->OnFolderChosen(ops::FolderRole::Output, out);
        dlg->SaveRememberedFields(op);
    }
};

// Operation 6 has no section of its own, so the input folder comes from the shared "His" section.
// The count shows 500 when nothing at all is stored.
TEST_F(Remembered, FirstStartShowsFallBacksAndCount500) {
    Settings().WriteSetting("His", "IDC_TXT_FOLDERSRC", "/fallback/in");
    Start(personas::kMechanical);
    Select(6);
    EXPECT_EQ(Fields(), (std::vector<std::string>{"/fallback/in", "", "", "500"}));
}

TEST_F(Remembered, EachOperationGetsItsOwnValuesBack) {
    Start(personas::kMechanical);
    // Operations 6 and 4 are saved one after the other. Each must get back only its own pair,
    // which shows the two sections are kept apart.
    RememberFolders(6, "/a", "/b");
    RememberFolders(4, "/c", "/d");
    Select(6);
    EXPECT_EQ(Fields(), (std::vector<std::string>{"/a", "/b", "", "500"}));
    Select(4);
    EXPECT_EQ(Fields(), (std::vector<std::string>{"/c", "/d", "", "500"}));
    // Saving through an operation never touches "His". It is only read, as a fall-back.
    EXPECT_EQ(Setting("His", "IDC_TXT_FOLDERSRC"), "") << "the fall-back section is never written";
}

// "His_1" beats "His" while it holds a value.
TEST_F(Remembered, ClearingAFieldFallsBackNextTime) {
    Settings().WriteSetting("His", "IDC_TXT_PNO", "P00001");
    Settings().WriteSetting("His_1", "IDC_TXT_PNO", "P77777");
    Start(personas::kLaser);
    Select(1);
    EXPECT_EQ(Ctl(kCode).text, "P77777");
    dlg->OnTextEdited(kCode, "");
    dlg->SaveRememberedFields(1);
    // After the cleared code is saved, the key is still in the file. The next selection still
    // shows the fall-back, so an empty stored value counts as no value.
    EXPECT_TRUE(app::HasIniValue("His_1", "IDC_TXT_PNO", dir / "Fendrel.ini"));
    Select(1);
    EXPECT_EQ(Ctl(kCode).text, "P00001");
}

TEST_F(Remembered, OnlyChangedValuesAreWritten) {
    Start(personas::kMechanical);
    Select(9);
    // Nothing is edited here, so this save shows which unchanged defaults still get written.
    dlg->SaveRememberedFields(9);
    // The shown count is 500 against a missing key, so that one is written; empty fields against
    // missing keys are not.
    EXPECT_TRUE(app::HasIniValue("His_9", "IDC_TXT_CNT", dir / "Fendrel.ini"));
    EXPECT_FALSE(app::HasIniValue("His_9", "IDC_TXT_FOLDERSRC", dir / "Fendrel.ini"));
}

// One failing key must not stop the rest of the save. The failure is logged once with the settings
// file path.
TEST_F(Remembered, AValueThatCannotBeSavedIsReportedAndTheOthersAreStillSaved) {
    Start(personas::kLaser);
    Select(1);
    dlg->OnTextEdited(kCode, "P😀1");  // no GBK form, so the settings file cannot take it
    dlg->SaveRememberedFields(1);
    EXPECT_EQ(LogLines().back(), "★★★保存输入记录失败【" + (dir / "Fendrel.ini") + "】");
    EXPECT_FALSE(app::HasIniValue("His_1", "IDC_TXT_PNO", dir / "Fendrel.ini"));
    // The count in the same save is written as usual.
    EXPECT_EQ(Setting("His_1", "IDC_TXT_CNT"), "500");

    // The log size is taken before a save that works, to prove such a save adds no line.
    std::size_t before = LogSize();
    dlg->OnTextEdited(kCode, "P00001");
    dlg->SaveRememberedFields(1);
    EXPECT_EQ(LogSize(), before) << "a save that works says nothing";
}

// LoadExportFileList reads Cnt from "His_11" and returns that many entries, CsvFile_1 up to
// CsvFile_Cnt. A missing, non-numeric or negative count gives an empty list.
TEST_F(Remembered, ExportListShowsExactlyCntEntries) {
    struct Case {
        const char* name;
        const char* cnt;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"missing", nullptr, {}},
        {"two", "2", {"a-1.csv", "a-2.csv"}},
        {"a missing key is an empty line", "4", {"a-1.csv", "a-2.csv", "", ""}},
        {"junk", "many", {}},
        {"negative", "-3", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh directory and settings object, so one case's Cnt does not leak
        // into the next.
        TempDir fresh;
        app::Settings s(fresh / "Fendrel.ini", fresh / "FendrelFtp.ini");
        s.WriteSetting("His_11", "CsvFile_1", "a-1.csv");
        s.WriteSetting("His_11", "CsvFile_2", "a-2.csv");
        if (c.cnt) s.WriteSetting("His_11", "Cnt", c.cnt);
        EXPECT_EQ(ui::LoadExportFileList(s), c.expected);
    }
}

// A stored count of two thousand million still yields only kMaxListedExportFiles entries, so the
// list size is capped whatever the file holds.
TEST_F(Remembered, AHugeStoredCountIsBounded) {
    Settings().WriteSetting("His_11", "Cnt", "2000000000");
    EXPECT_EQ(ui::LoadExportFileList(Settings()).size(), static_cast<std::size_t>(ui::kMaxListedExportFiles));
}

}  // namespace
}  // namespace fendrel::test
