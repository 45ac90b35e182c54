// Execute and its dispatch, the shortcuts of the operation list, and the two operations the
// window runs itself.
#include <fmt/format.h>

#include "DialogFixture.h"
#include "ui/ActivityLog.h"

namespace fendrel::test {
namespace {

using namespace ui::ids;

class Dispatch : public DialogTest {};

TEST_F(Dispatch, ExecuteBeforeTheFirstSelectionUpdateIsRefused) {
    Start(personas::kAdministrator);
    EXPECT_EQ(dlg->SelectedOperation(), 16) << "lastDo defaults to 16";
    EXPECT_TRUE(Ctl(kExecute).enabled);
    // Execute is enabled, but no selection update has run yet, so it refuses and logs the default
    // index 16.
    dlg->OnButton(kExecute);
    EXPECT_EQ(LogLines().back(), "不能执行！【16】");
    EXPECT_EQ(Setting("Info", "lastDo"), "") << "a refused Execute writes nothing";
    EXPECT_EQ(dlg->LastOutcome(), ui::ExecuteOutcome::Refused);
}

TEST_F(Dispatch, DoubleClickOnARefusedOperationLogsWithoutIndex) {
    Start(personas::kStranger);
    Select(13);
    // A refusal reached by double-click logs no index, while the F5 shortcut logs the selected
    // one, here 13.
    dlg->OnDoubleClick(kOperationList);
    EXPECT_EQ(LogLines().back(), "不能执行！");
    dlg->OnKey(ui::Key::F5);
    EXPECT_EQ(LogLines().back(), "不能执行！【13】");
}

TEST_F(Dispatch, EnterPressesExecuteOnlyWhileItIsEnabled) {
    Start(personas::kStranger);
    dlg->OnKey(ui::Key::Enter);  // before the first update Execute is enabled: refused aloud
    EXPECT_EQ(LogLines().back(), "不能执行！【16】");
    Select(13);
    // After the selection update a stranger may not run 13, so Execute is disabled and the Enter
    // below must leave the log length unchanged.
    ASSERT_FALSE(Ctl(kExecute).enabled);
    std::size_t before = LogSize();
    dlg->OnKey(ui::Key::Enter);
    EXPECT_EQ(LogSize(), before) << "a disabled default button is not pressed";
    dlg->OnKey(ui::Key::F5);  // the shortcut still reaches Execute, which says no
    EXPECT_EQ(LogLines().back(), "不能执行！【13】");
}

TEST_F(Dispatch, ClearLogEmptiesBothListsAndTheNotes) {
    Start(personas::kStranger);
    dlg->AppendErrorLog("missing file");
    Select(31);
    // Selecting a log line fills the notes, so that their clearing can be checked below.
    dlg->OnSelectionChanged(kActivityLog, 0);
    EXPECT_FALSE(Ctl(kNotes).text.empty());
    // Double-clicking runs 31 at once. It empties both lists and the notes, and 31 is still
    // remembered as lastDo.
    dlg->OnDoubleClick(kOperationList);
    EXPECT_TRUE(Ctl(kActivityLog).items.empty());
    EXPECT_TRUE(Ctl(kErrorList).items.empty());
    EXPECT_EQ(Ctl(kNotes).text, "");
    EXPECT_TRUE(ControlsEnabled());
    EXPECT_EQ(Setting("Info", "lastDo"), "31");
}

TEST_F(Dispatch, ClearNumbersEmptiesTheListAndFocusesIt) {
    Start(personas::kMechanical);
    Select(32);
    // Typed bare line feeds are stored as CR LF. Enter then runs 32, which empties the list and
    // asks for focus on it exactly once.
    dlg->OnTextEdited(kNumberList, "A1\nA2");
    EXPECT_EQ(Ctl(kNumberList).text, "A1\r\nA2");
    dlg->OnKey(ui::Key::Enter);
    EXPECT_EQ(Ctl(kNumberList).text, "");
    EXPECT_EQ(observed.focus, std::vector<int>{kNumberList});
    EXPECT_TRUE(ControlsEnabled());
}

TEST_F(Dispatch, OperationsNotInThisBuildSayItAndGiveTheControlsBack) {
    struct Case {
        Persona persona;
        int op;
    };
    // Every operation is built; a catalogue without some of the works stands for a build that
    // lacks them.
    auto catalogue = ops::BuiltInCatalogue();
    // Without a launcher, 29, 3 and 5 count as absent from this build. Execute adds exactly one
    // line naming the index and label, and starts no worker.
    for (int op : {29, 3, 5}) catalogue[static_cast<std::size_t>(op)].launcher = nullptr;
    for (const Case& c : {Case{personas::kAdministrator, 29}, Case{personas::kAdministrator, 3},
                          Case{personas::kMechanical, 5}}) {
        SCOPED_TRACE(c.op);
        // Start is called again for each case; it drops the previous dialog before building a new
        // app and window.
        Start(c.persona, "", catalogue);
        Select(c.op);
        std::size_t before = LogSize();
        dlg->Execute();
        ASSERT_EQ(LogSize(), before + 1);
        EXPECT_EQ(LogLines(before)[0], fmt::format("★★★此版本尚未包含该操作【{}】{}", c.op, ops::OperationLabel(c.op)));
        EXPECT_EQ(dlg->LastOutcome(), ui::ExecuteOutcome::NotAvailable);
        EXPECT_TRUE(ControlsEnabled());
        EXPECT_FALSE(dlg->WorkerRunning());
    }
}

TEST_F(Dispatch, ALaunchersRefusalGivesTheControlsBack) {
    auto catalogue = ops::BuiltInCatalogue();
    bool checked = false;
    // A launcher that returns an empty work refuses. What it logged stays the last line, the
    // outcome is Refused and the controls come back.
    catalogue[0].launcher = [&](ops::ILaunchContext& launch) -> ops::OperationWork {
        launch.Log().AppendLog("非授权电脑，请与Quenby联系！");
        checked = true;
        return {};
    };
    Start(personas::kAdministrator, "", catalogue);
    Select(0);
    dlg->Execute();
    EXPECT_TRUE(checked);
    EXPECT_EQ(LogLines().back(), "非授权电脑，请与Quenby联系！");
    EXPECT_TRUE(ControlsEnabled());
    EXPECT_EQ(dlg->LastOutcome(), ui::ExecuteOutcome::Refused);
}

TEST_F(Dispatch, LocalOperationRunsAfterItsCheckWithTheCheckedMembers) {
    auto catalogue = ops::BuiltInCatalogue();
    ops::OperationInputs seen;
    int runs = 0;
    // The work records its inputs and counts its calls. This shows that the failed check keeps it
    // from running, and what the passing check hands on.
    catalogue[6].work = [&](const ops::OperationInputs& in, ops::RunContext& log) {
        seen = in;
        ++runs;
        log.WriteStartBanner();
        log.WriteEndBanner();
    };
    Start(personas::kMechanical, "", catalogue);
    Select(6);
    dlg->OnFolderChosen(ops::FolderRole::Input, dir.path());
    dlg->OnFolderChosen(ops::FolderRole::Output, dir / "missing");
    dlg->Execute();
    EXPECT_EQ(runs, 0) << "a failed check stops the operation";
    EXPECT_EQ(LogLines().back(), "★★★选择的输出文件夹不存在[" + (dir / "missing") + "]");
    EXPECT_EQ(dlg->LastOutcome(), ui::ExecuteOutcome::CheckFailed);
    EXPECT_TRUE(ControlsEnabled());

    dlg->OnFolderChosen(ops::FolderRole::Output, dir.path());
    // The code arrives trimmed and upper-cased, so "  ab12cd " becomes "AB12CD". The UID comes
    // from the mechanical persona's roster row.
    dlg->OnTextEdited(kCode, "  ab12cd ");
    std::size_t before = LogSize();
    dlg->Execute();
    WaitForWorker();
    ASSERT_EQ(runs, 1);
    EXPECT_EQ(seen.operationIndex, 6);
    EXPECT_EQ(seen.inputFolder, dir.path());
    EXPECT_EQ(seen.code, "AB12CD");
    EXPECT_EQ(seen.identity.uid, "103");
    // One existence line for each chosen folder, then the two banners the work wrote, then a
    // separator.
    EXPECT_EQ(LogLines(before), (std::vector<std::string>{
                                    "文件夹存在[" + dir.path() + "]",
                                    "文件夹存在[" + dir.path() + "]",
                                    "●★【公用】文件划分●←＃＃＃＃＃＃＃＃＃＃＃＃＃＃＃开始",
                                    "●★【公用】文件划分●←＃＃＃＃＃＃＃＃＃＃＃＃＃＃＃结束",
                                    ui::SeparatorText(),
                                }));
    EXPECT_TRUE(ControlsEnabled());
    // The run remembers its input folder in the operation's own settings section, His_6.
    EXPECT_EQ(Setting("His_6", "IDC_TXT_FOLDERSRC"), dir.path());
}

TEST_F(Dispatch, ListExportShowsTheFilesItRecorded) {
    auto catalogue = ops::BuiltInCatalogue();
    // The work writes the file list straight to the settings, Cnt then CsvFile_1 onward. After the
    // run the window reads them, in that order, into the export list.
    catalogue[11].work = [&](const ops::OperationInputs&, ops::RunContext&) {
        Settings().WriteSetting("His_11", "Cnt", "2");
        Settings().WriteSetting("His_11", "CsvFile_1", "a-1.csv");
        Settings().WriteSetting("His_11", "CsvFile_2", "a-2.csv");
    };
    Start(personas::kMechanical, "", catalogue);
    Select(11);
    EXPECT_TRUE(Ctl(kExportFiles).items.empty());
    dlg->OnFolderChosen(ops::FolderRole::Input, dir.path());
    dlg->OnFolderChosen(ops::FolderRole::Output, dir.path());
    dlg->Execute();
    WaitForWorker();
    EXPECT_EQ(Ctl(kExportFiles).items, (std::vector<std::string>{"a-1.csv", "a-2.csv"}));
}

TEST_F(Dispatch, CountAboveTheLimitFocusesTheCountEntry) {
    auto catalogue = ops::BuiltInCatalogue();
    catalogue[11].work = [](const ops::OperationInputs&, ops::RunContext&) {};
    Start(personas::kMechanical, "", catalogue);
    Select(11);
    dlg->OnFolderChosen(ops::FolderRole::Input, dir.path());
    dlg->OnFolderChosen(ops::FolderRole::Output, dir.path());
    // 65537 exceeds the limit of 500 named in the message. The check logs it and asks for focus on
    // the count entry only.
    dlg->OnTextEdited(kCount, "65537");
    dlg->Execute();
    EXPECT_EQ(LogLines().back(), "★★★数量不能大于500");
    EXPECT_EQ(observed.focus, std::vector<int>{kCount});
}

TEST_F(Dispatch, AdministratorExecutingWithNothingSelectedKeepsTheControls) {
    Start(personas::kAdministrator);
    // Index -1 means nothing is selected. The administrator may still execute, but nothing runs,
    // so lastDo stays unwritten.
    dlg->OnSelectionChanged(kOperationList, -1);
    EXPECT_TRUE(dlg->MayExecute());
    dlg->Execute();
    EXPECT_TRUE(ControlsEnabled());
    EXPECT_EQ(Setting("Info", "lastDo"), "");
}

TEST_F(Dispatch, F7AndF8WrapAround) {
    Start(personas::kStranger);
    struct Case {
        int from;
        ui::Key key;
        int to;
    };
    // F7 steps back and F8 forward over indexes 0 to 34, wrapping at both ends; from -1, F8 goes
    // to 0. Each step runs the selection update, which rewrites the marquee and adds log lines.
    for (const Case& c : {Case{0, ui::Key::F7, 34}, Case{34, ui::Key::F8, 0}, Case{-1, ui::Key::F8, 0},
                          Case{5, ui::Key::F7, 4}, Case{5, ui::Key::F8, 6}}) {
        SCOPED_TRACE(c.from);
        Select(c.from);
        std::size_t before = LogSize();
        dlg->OnKey(c.key);
        EXPECT_EQ(dlg->SelectedOperation(), c.to);
        EXPECT_EQ(Ctl(kMarquee).text, "当前选择执行操作：" + ops::OperationLabel(c.to)) << "the update ran";
        EXPECT_GT(LogSize(), before);
    }
}

TEST_F(Dispatch, ForcedUpdateSelectsEightAndExecutes) {
    auto catalogue = ops::BuiltInCatalogue();
    // With no work for 8, the forced update shows that it selects 8 and executes it: the
    // not-in-this-build line names 8, and lastDo becomes 8.
    catalogue[8].work = nullptr;
    Start(personas::kStranger, "", catalogue);
    Select(3);
    dlg->OnButton(kForceUpdate);
    EXPECT_EQ(dlg->SelectedOperation(), 8);
    EXPECT_EQ(LogLines().back(), fmt::format("★★★此版本尚未包含该操作【8】{}", ops::OperationLabel(8)));
    EXPECT_EQ(Setting("Info", "lastDo"), "8");
}

}  // namespace
}  // namespace fendrel::test
