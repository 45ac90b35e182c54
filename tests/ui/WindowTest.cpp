// The window's initialisation, its buttons and lists, and the scrolling status text.
#include "DialogFixture.h"
#include "platform/FileSystem.h"
#include "ui/ActivityLog.h"
#include "ui/DialogTemplate.h"

namespace fendrel::test {
namespace {

using namespace ui::ids;
// Expected both as the first log line and as the title group's text.
const std::string kTitle = "Corvane智能※文件分发※获取※上传※下载※重命名※检索工具 版本：1.01.321-20250217";

class Window : public DialogTest {};

// Start must log these seven lines in this order. It also fills the identity fields, stores the
// CPU and disk ids, removes the old updater, fills the lists and starts three timers.
TEST_F(Window, InitialisationLogsAndFillsInItsOrder) {
    // An old updater file is put in the program directory so that its removal during start-up can
    // be checked at 563.
    WriteFile(dir / "VornUpdate.exe", "old updater");
    Start(personas::kMechanical);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              kTitle,
                              "当前电脑：【MECH-PC】",
                              "当前路径：【" + dir.path() + "】",
                              "相关按钮需要启用的请提交钉钉流程【文件开放权限】！",
                              "Fendrel启动时请勿插入U盘或者移动硬盘-保持和申请时的状态一致！←〓〓〓〓〓",
                              ui::SeparatorText(),
                              "启动完成",
                          }));
    EXPECT_EQ(Ctl(kTitleGroup).text, kTitle);
    EXPECT_EQ(Ctl(kRights).text, "6000");
    EXPECT_EQ(Ctl(kUserName).text, "机械师");
    EXPECT_EQ(Ctl(kDepartment).text, "机械部");
    // The ID text joins CPU, disk and computer name with arrow separators. The copy button puts
    // this same text on the clipboard.
    EXPECT_EQ(Ctl(kIdText).text, "CPU:BFEBFBFF000A0653←→HD:MECH-DISK-0001←→ID:MECH-PC");
    // CPU and CPU2 both get the same CPU id under "Info".
    EXPECT_EQ(Setting("Info", "CPU"), "BFEBFBFF000A0653");
    EXPECT_EQ(Setting("Info", "CPU2"), "BFEBFBFF000A0653");
    EXPECT_EQ(Setting("Info", "HD"), "MECH-DISK-0001");
    EXPECT_FALSE(platform::PathExists(dir / "VornUpdate.exe"));
    EXPECT_EQ(Ctl(kOperationList).items.size(), 35u);
    EXPECT_EQ(Ctl(kOperationList).items[13], "★【设计】ＰＣＢ上传●");
    EXPECT_EQ(Ctl(kFileType).items, (std::vector<std::string>{"PDF文件", "DXF文件", "ZIP文件"}));
    EXPECT_EQ(Ctl(kTypeSelector).items, (std::vector<std::string>{"PCB设计文件", "PCB制版文件", "PCB组装文件"}));
    EXPECT_EQ(Ctl(kMode).selection, 0);
    // The notes start with their heading line and end with CRLF, so the text is built from lines
    // each ending in CRLF.
    EXPECT_EQ(Ctl(kNotes).text.substr(0, Ctl(kNotes).text.find("\r\n")), "【老图纸导入中台步骤】");
    EXPECT_EQ(Ctl(kNotes).text.substr(Ctl(kNotes).text.size() - 2), "\r\n");
    // The mechanical department would start on 3, but the stored last operation wins, and no
    // selection update has run yet.
    EXPECT_EQ(dlg->SelectedOperation(), 16);
    EXPECT_FALSE(dlg->MayExecute());
    // Each timer id is mapped to the interval it was started with.
    EXPECT_EQ(host.timers, (std::map<int, int>{{ui::timers::kMarquee, 200},
                                               {ui::timers::kVersionCheck, 2000},
                                               {ui::timers::kLinkEvaluation, 950}}));
}

// The template's invisible controls must be exactly these ids with these initial texts. No
// selection update may show them or change their text.
TEST_F(Window, TheTemplatesHiddenControlsAreThereButNeverShown) {
    const std::map<int, std::string> hidden = {
        {1004, "PDF文件类型"}, {1005, "DXF文件类型"}, {1014, ""},   {1015, ""}, {1026, "源头的文件夹"},
        {1027, "输出的文件夹"}, {1028, "选择文件后缀名"}, {1034, ""}, {1040, ""}, {1041, ""},
    };
    std::map<int, std::string> inTemplate;
    for (const ui::ControlTemplate& t : ui::DialogTemplate())
        if (!t.visible) inTemplate[t.id] = t.initialText;
    EXPECT_EQ(inTemplate, hidden);
    Start(personas::kAdministrator);
    // Every operation's selection update runs once, so any update that showed a hidden control
    // would fail below.
    for (int op = 0; op < ui::kOperationCount; ++op) Select(op);
    for (const auto& [id, text] : hidden) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Ctl(id).visible);
        EXPECT_EQ(Ctl(id).text, text);
    }
}

// A workstation outside the roster gets rights text "00", empty name and department, and a notice
// in the log.
TEST_F(Window, WorkstationNotInTheRosterIsTold) {
    Start(personas::kStranger);
    EXPECT_EQ(Ctl(kRights).text, "00");
    EXPECT_EQ(Ctl(kUserName).text, "");
    EXPECT_EQ(Ctl(kDepartment).text, "");
    EXPECT_TRUE(LogContains("未在授信名单内容相关功能受限！"));
}

// The stored last operation is used as is when in range: "6" and "34", the last valid index. "35"
// is out of range and gives -1. A non-numeric value gives 0.
TEST_F(Window, StoredLastOperationIsShownAndJunkSelectsNothing) {
    struct Case {
        const char* stored;
        int selected;
    };
    for (const Case& c : {Case{"6", 6}, Case{"34", 34}, Case{"35", -1}, Case{"junk", 0}}) {
        SCOPED_TRACE(c.stored);
        Settings().WriteSetting("Info", "lastDo", c.stored);
        // The setting is written before Start, because Start reads it.
        Start(personas::kArchive);
        EXPECT_EQ(dlg->SelectedOperation(), c.selected);
    }
}

// F1 and the rights-request button open their links in that order. The copy button logs only when
// the clipboard opens. Esc closes as Cancel and keeps the marquee running, while the close button
// closes as Accept and stops it.
TEST_F(Window, LinksClipboardAndClosing) {
    Start(personas::kMechanical);
    dlg->OnKey(ui::Key::F1);
    dlg->OnButton(kRightsRequest);
    EXPECT_EQ(host.opened, (std::vector<std::string>{site.helpLink, site.rightsRequestLink}));

    host.clipboardWorks = false;
    std::size_t before = LogSize();
    dlg->OnButton(kCopyId);
    EXPECT_EQ(LogSize(), before) << "a clipboard that cannot be opened does nothing";
    host.clipboardWorks = true;
    dlg->OnButton(kCopyId);
    EXPECT_EQ(host.clipboard, dlg->IdText());
    EXPECT_EQ(LogLines().back(), "已复制到剪贴板-[" + dlg->IdText() + "]");

    dlg->OnKey(ui::Key::Escape);
    EXPECT_EQ(host.closed, ui::CloseKind::Cancel);
    EXPECT_TRUE(host.TimerRunning(ui::timers::kMarquee)) << "Esc does not stop the marquee";
    dlg->OnButton(kClose);
    EXPECT_EQ(host.closed, ui::CloseKind::Accept);
    EXPECT_FALSE(host.TimerRunning(ui::timers::kMarquee));
}

// A cancelled browse leaves the field alone. An answer fills both the field and the dialog's
// folder member.
TEST_F(Window, FolderButtonsFillFieldAndMember) {
    Start(personas::kMechanical);
    host.browseAnswer = std::nullopt;
    dlg->OnButton(kBrowseInput);
    EXPECT_EQ(host.browseTitles, std::vector<std::string>{"选择输入文件夹"});
    EXPECT_EQ(Ctl(kInputFolder).text, "") << "cancelled: unchanged";
    host.browseAnswer = dir.path();
    dlg->OnButton(kBrowseOutput);
    EXPECT_EQ(host.browseTitles.back(), "选择输出文件夹");
    EXPECT_EQ(Ctl(kOutputFolder).text, dir.path());
    EXPECT_EQ(dlg->OutputFolder(), dir.path());
    host.pickAnswer = dir / "in";
    dlg->OnButton(kPickInput);
    EXPECT_EQ(Ctl(kInputFolder).text, dir / "in");
    EXPECT_EQ(dlg->InputFolder(), dir / "in");
    // Both kinds of picker carry the window's own title and open where the field points.
    host.pickAnswer = std::nullopt;
    dlg->OnButton(kPickOutput);
    dlg->OnButton(kBrowseInput);
    EXPECT_EQ(host.pickTitles, (std::vector<std::string>{"选择输入文件夹", "选择输出文件夹"}));
    // One start folder per picker, in call order: browse input, browse output and pick input open
    // at the empty fields. Pick output opens at the output folder, and the last browse opens at
    // the input folder set by the pick.
    EXPECT_EQ(host.startFolders, (std::vector<std::string>{"", "", "", dir.path(), dir / "in"}));
}

// Opening a folder first checks that it exists. A missing input folder logs an error and opens
// nothing, while an existing output folder is logged and opened.
TEST_F(Window, OpenFolderButtonsCheckFirst) {
    Start(personas::kMechanical);
    dlg->OnFolderChosen(ops::FolderRole::Input, dir / "nowhere");
    dlg->OnKey(ui::Key::F11);
    EXPECT_EQ(LogLines().back(), "★★★选择的输入文件夹不存在[" + (dir / "nowhere") + "]");
    EXPECT_TRUE(host.opened.empty());
    dlg->OnFolderChosen(ops::FolderRole::Output, dir.path());
    dlg->OnButton(kOpenOutput);
    EXPECT_EQ(LogLines().back(), "文件夹存在[" + dir.path() + "]");
    EXPECT_EQ(host.opened, std::vector<std::string>{dir.path()});
}

// Only a line reported through ReportFetchedFile opens its file when selected. Plain lines show in
// the notes.
TEST_F(Window, SelectingALogLineShowsItAndOpensAFetchedFile) {
    auto catalogue = ops::BuiltInCatalogue();
    catalogue[6].work = [&](const ops::OperationInputs&, ops::RunContext& run) {
        run.ReportFetchedFile("  @获取文件成功【" + (dir / "下载/P1.zip") + "】", dir / "下载/P1.zip");
        run.AppendLog("plain line");
        run.AppendErrorLog("error line");
    };
    Start(personas::kMechanical, "", catalogue);
    // A line that only looks like a fetched file's opens nothing: the path is the run's report.
    dlg->AppendLog("  @获取文件成功【" + (dir / "other.zip") + "】");
    dlg->OnSelectionChanged(kActivityLog, static_cast<int>(LogSize()) - 1);
    EXPECT_TRUE(host.opened.empty());
    Select(6);
    dlg->OnFolderChosen(ops::FolderRole::Input, dir.path());
    dlg->OnFolderChosen(ops::FolderRole::Output, dir.path());
    dlg->Execute();
    WaitForWorker();
    // The run's last two activity lines are the fetched report and the plain line. The error line
    // goes to the error list instead.
    int fetched = static_cast<int>(LogSize()) - 2;

    dlg->OnSelectionChanged(kActivityLog, fetched + 1);
    // The notes show the selected line without its time prefix.
    EXPECT_EQ(WithoutTime(Ctl(kNotes).text), "plain line");
    EXPECT_TRUE(host.opened.empty());
    dlg->OnSelectionChanged(kActivityLog, fetched);
    EXPECT_EQ(host.opened, std::vector<std::string>{dir / "下载/P1.zip"});
    dlg->OnSelectionChanged(kErrorList, 0);
    EXPECT_EQ(WithoutTime(Ctl(kNotes).text), "error line");

    // A double-click empties only that list and clears the notes. The other list keeps its lines.
    dlg->OnDoubleClick(kErrorList);
    EXPECT_TRUE(Ctl(kErrorList).items.empty());
    EXPECT_EQ(Ctl(kNotes).text, "");
    EXPECT_FALSE(Ctl(kActivityLog).items.empty());
    dlg->OnDoubleClick(kActivityLog);
    EXPECT_TRUE(Ctl(kActivityLog).items.empty());
}

// A list is emptied only when a line arrives while it already holds more than 4000 lines. At
// exactly 4001 lines it is kept, and the next line empties it and is then added.
TEST_F(Window, EachListIsEmptiedOnlyWhenItHasMoreThan4000Lines) {
    struct Case {
        const char* name;
        int list;
        // Pointer to member, so the same body checks both append functions.
        void (ui::CFendrelDlg::*append)(std::string_view);
    };
    for (const Case& c : {Case{"activity log", kActivityLog, &ui::CFendrelDlg::AppendLog},
                          Case{"error list", kErrorList, &ui::CFendrelDlg::AppendErrorLog}}) {
        SCOPED_TRACE(c.name);
        Start(personas::kMechanical);
        auto size = [&] { return Ctl(c.list).items.size(); };
        while (size() < 4000) (dlg.get()->*c.append)("filler");
        (dlg.get()->*c.append)("line 4001");
        EXPECT_EQ(size(), 4001u);
        // The selection follows the newest line, index 4000 here.
        EXPECT_EQ(Ctl(c.list).selection, 4000);
        observed.changes.clear();
        (dlg.get()->*c.append)("after the limit");
        ASSERT_EQ(size(), 1u);
        EXPECT_EQ(WithoutTime(Ctl(c.list).items[0]), "after the limit");
        EXPECT_EQ(Ctl(c.list).selection, 0);
        // Observers first hear that the items changed, then get the new line as appended.
        EXPECT_EQ(observed.changes.front(), std::make_pair(c.list, ui::ControlAspect::Items));
        EXPECT_EQ(observed.appended.back(), std::make_pair(c.list, Ctl(c.list).items[0]));
    }
}

// Cnt 3 with CsvFile_2 missing shows three entries, the middle one empty. A double-click opens a
// file only inside the remembered output folder.
TEST_F(Window, ExportFileDoubleClickOpensItInTheRememberedFolder) {
    Settings().WriteSetting("His_11", "Cnt", "3");
    Settings().WriteSetting("His_11", "CsvFile_1", "导出图号清单-20250217-1.csv");
    Settings().WriteSetting("His_11", "CsvFile_3", "../outside.csv");
    Start(personas::kMechanical);
    Select(11);
    ASSERT_EQ(Ctl(kExportFiles).items,
              (std::vector<std::string>{"导出图号清单-20250217-1.csv", "", "../outside.csv"}));
    dlg->OnSelectionChanged(kExportFiles, 0);
    dlg->OnDoubleClick(kExportFiles);
    EXPECT_TRUE(host.opened.empty()) << "no remembered output folder";

    // Written after Start: the remembered output folder is read at double-click time, not when the
    // list was filled.
    Settings().WriteSetting("His_11", "IDC_TXT_FOLDERDES", dir.path());
    dlg->OnDoubleClick(kExportFiles);
    dlg->OnSelectionChanged(kExportFiles, 2);
    dlg->OnDoubleClick(kExportFiles);
    // Only entry 0 opened. The "../outside.csv" entry, pointing out of the folder, opened nothing.
    EXPECT_EQ(host.opened, std::vector<std::string>{dir / "导出图号清单-20250217-1.csv"});
}

TEST_F(Window, MarqueeScrollsOneCharacterPerTick) {
    Start(personas::kMechanical);
    Select(31);
    const std::string status = "当前选择执行操作：★【公用】清除日志●";
    EXPECT_EQ(Ctl(kMarquee).text, status);
    // The marquee text starts with the status, which is what the field shows before any tick.
    EXPECT_EQ(dlg->MarqueeText().rfind(status, 0), 0u);
    dlg->OnTimer(ui::timers::kMarquee);
    // One tick drops one whole character, so the byte offset is the size of the first character's
    // UTF-8 form, not 1.
    EXPECT_EQ(Ctl(kMarquee).text, dlg->MarqueeText().substr(std::string("当").size()));
    dlg->OnTimer(ui::timers::kMarquee);
    EXPECT_EQ(Ctl(kMarquee).text, dlg->MarqueeText().substr(std::string("当前").size()));
    // Scrolled out and past the pause, it starts over.
    for (int i = 0; i < 400 && Ctl(kMarquee).text != dlg->MarqueeText(); ++i) dlg->OnTimer(ui::timers::kMarquee);
    EXPECT_EQ(Ctl(kMarquee).text, dlg->MarqueeText());
}

// An edit to the same text notifies once, and an edit to the read-only help view changes nothing
// and notifies no one.
TEST_F(Window, ObserversHearOnlyRealChanges) {
    Start(personas::kMechanical);
    observed.changes.clear();
    dlg->OnTextEdited(kCode, "P1");
    dlg->OnTextEdited(kCode, "P1");
    EXPECT_EQ(observed.changes, (std::vector<std::pair<int, ui::ControlAspect>>{{kCode, ui::ControlAspect::Text}}));
    dlg->OnTextEdited(kHelp, "a view cannot write the help");
    EXPECT_EQ(observed.changes.size(), 1u);
}

}  // namespace
}  // namespace fendrel::test
