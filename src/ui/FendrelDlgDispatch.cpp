// The selection update, Execute and the dispatch by the catalogue; the parameter checks and the
// remembered fields as the window applies them.
#include <fmt/printf.h>

#include "platform/FileSystem.h"
#include "text/StringHelpers.h"
#include "ui/FendrelDlg.h"
#include "ui/HelpTexts.h"

namespace fendrel::ui {

// What a launcher sees while it decides: the window's check, its values and its log.
class CFendrelDlg::LaunchContext : public ops::ILaunchContext {
public:
    // Launchers reach the window only through this context. CheckParameters here is the window's
    // own check, so it logs its lines and updates code_ and the folder members. Inputs takes a
    // fresh snapshot on each call, so a launcher that checks first and then reads sees the values
    // the check stored.
    explicit LaunchContext(CFendrelDlg& dlg) : dlg_(dlg) {}
    bool CheckParameters() override { return dlg_.CheckParameters(); }
    ops::OperationInputs Inputs() const override { return dlg_.TakeSnapshot(); }
    ops::ILogSink& Log() override { return dlg_.UiLog(); }

private:
    CFendrelDlg& dlg_;
};

// Only the Execute button and the operation list are switched here. The field groups follow
// EnableFieldGroups, and GiveControlsBack is this call with true.
void CFendrelDlg::SetControlsEnabled(bool on) {
    controls_.SetEnabled(ids::kExecute, on);
    controls_.SetEnabled(ids::kOperationList, on);
}

void CFendrelDlg::EnableFieldGroups(unsigned groups) {
    namespace fields = ops::fields;
    // `groups` is a bit mask of ops::fields flags, and each control of a group is enabled exactly
    // when that group's bit is set. For example, kCode|kCount enables the code field, its caption
    // and the count field, and disables every other listed control. Passing 0 disables them all.
    auto set = [&](unsigned group, std::initializer_list<int> members) {
        for (int id : members) controls_.SetEnabled(id, (groups & group) != 0);
    };
    set(fields::kInputFolder, {ids::kInputFolder, ids::kBrowseInput, ids::kPickInput});
    set(fields::kOutputFolder, {ids::kOutputFolder, ids::kBrowseOutput, ids::kPickOutput});
    set(fields::kCode, {ids::kCode, ids::kCodeCaption});
    set(fields::kNumberList, {ids::kNumberList, ids::kNumberListCaption});
    set(fields::kCount, {ids::kCount});
    set(fields::kFileType, {ids::kFileType});
    set(fields::kMode, {ids::kMode});
    set(fields::kTypeSelector, {ids::kTypeSelector});
}

void CFendrelDlg::FillTypeSelector(int typeIndex) {
    // Before OnInitDialog sets initialised_, the type selector is left untouched.
    if (!initialised_) return;
    const OperationRow* row = RowOf(SelectedOperation());
    // With no row, or a row without type items, the selector is hidden but keeps its old items and
    // selection.
    if (!row || row->typeItems.empty()) {
        controls_.SetVisible(ids::kTypeSelector, false);
        return;
    }
    controls_.SetItems(ids::kTypeSelector, row->typeItems);
    controls_.SetSelection(ids::kTypeSelector, typeIndex);
    controls_.SetVisible(ids::kTypeSelector, true);
}

void CFendrelDlg::ApplyPresets(const OperationRow& row, ops::Notices& notices) {
    // A negative fileTypeShown leaves the file type as it is. A null codeCaption keeps the default
    // caption that RunSelectionUpdate set just before.
    if (row.fileTypeShown >= 0) controls_.SetSelection(ids::kFileType, row.fileTypeShown);
    if (row.codeCaption) controls_.SetText(ids::kCodeCaption, row.codeCaption);
    if (row.drawingKindByRole) {
        // Mechanical staff and the administrator upload mechanical drawings, harness designers
        // harness drawings; the later choice wins.
        if (identity_.department == identity::departments::kMechanical || identity_.administratorWorkstation)
            controls_.SetSelection(ids::kTypeSelector, 0);
        // HarnessDesignerNoting may add lines to `notices`, which the caller logs after the rights
        // check.
        if (ops::HarnessDesignerNoting(identity_, notices)) controls_.SetSelection(ids::kTypeSelector, 1);
    }
}

void CFendrelDlg::UpdateSelection(int typeIndex) { RunSelectionUpdate(typeIndex, true); }

void CFendrelDlg::RunSelectionUpdate(int typeIndex, bool refillTypeSelector) {
    int index = SelectedOperation();
    std::string status = "当前选择执行操作：" + ops::OperationLabel(index);
    RestartMarquee(status);

    // Everything is first reset to disabled, with the default caption, so nothing enabled or
    // renamed for the previous operation survives. The row then enables only its own groups.
    EnableFieldGroups(0);
    controls_.SetText(ids::kCodeCaption, "项目编号");
    SetControlsEnabled(false);

    // When false, the selector keeps the items and selection it already has, which
    // RunSelectionUpdate's other callers rely on.
    if (refillTypeSelector) FillTypeSelector(typeIndex);

    const OperationRow* row = RowOf(index);
    bool allowed = false;
    if (row) {
        ops::Notices notices;
        EnableFieldGroups(row->fieldGroups);
        ApplyPresets(*row, notices);
        // The rights check reads the type selection after the presets, so a preset choice decides
        // the outcome. A row without an `allowed` predicate is never allowed.
        allowed = row->allowed && row->allowed(identity_, controls_.Get(ids::kTypeSelector).selection, notices);
        for (const std::string& notice : notices) AppendLog(notice);
    }
    SetControlsEnabled(allowed);
    // With no row, HelpText gives the common tail alone.
    controls_.SetText(ids::kHelp, HelpText(row));
    // This replaces whatever was typed in the folder, code and count fields with the values stored
    // for this operation.
    LoadRememberedFields(index);
    // Re-enabled after SetControlsEnabled(allowed), so a user refused one operation can still pick
    // another.
    controls_.SetEnabled(ids::kOperationList, true);
    // While a worker runs, nothing may open the way to a second run.
    if (RunUnderWay()) SetControlsEnabled(false);

    // This comes after the controls were set, so on an administrator workstation only mayExecute_
    // changes; a refused row's Execute button stays disabled.
    if (identity_.administratorWorkstation) allowed = true;
    mayExecute_ = allowed;
    if (!allowed) AppendLog(fmt::sprintf("无权限操作！【%d】", index));
}

void CFendrelDlg::Execute() {
    // F5, Enter, F4 and the link reach here even while the button is disabled; a second run
    // must not start beside a running worker.
    if (RunUnderWay()) return;
    int index = SelectedOperation();
    // A refusal leaves the controls exactly as the selection update set them.
    if (!mayExecute_) {
        AppendLog(fmt::sprintf("不能执行！【%d】", index));
        lastOutcome_ = ExecuteOutcome::Refused;
        return;
    }
    const OperationRow* row = RowOf(index);
    if (!row) {
        // The administrator may execute with nothing selected; there is nothing to run, so the
        // controls stay usable.
        SetControlsEnabled(true);
        lastOutcome_ = ExecuteOutcome::Refused;
        return;
    }
    // lastDo is written before the dispatch, so it is recorded even when the check or the start
    // fails afterwards.
    context_.app.settings().WriteSettingInt("Info", "lastDo", index);
    // The controls stay disabled until a branch that starts nothing calls GiveControlsBack, or
    // until FinishRun when a worker ends.
    SetControlsEnabled(false);
    // Saved before the parameter check, so values that fail the check are still remembered.
    SaveRememberedFields(index);
    Dispatch(*row);
}

void CFendrelDlg::Dispatch(const OperationRow& row) {
    using ops::RunsOn;
    switch (row.runs) {
    case RunsOn::Worker:
        if (!row.work) return ReportNotAvailable(row.index);
        // Worker rows are checked here. Launcher rows run the check themselves through
        // LaunchContext when they choose to.
        if (!CheckParameters()) {
            lastOutcome_ = ExecuteOutcome::CheckFailed;
            return GiveControlsBack();
        }
        StartWorker(row, row.work);
        break;
    case RunsOn::Launcher: {
        if (!row.launcher) return ReportNotAvailable(row.index);
        LaunchContext launch(*this);
        ops::OperationWork work = row.launcher(launch);
        if (!work) {
            // Refused or invalid parameters (the launcher said why): the controls come back.
            lastOutcome_ = ExecuteOutcome::Refused;
            return GiveControlsBack();
        }
        StartWorker(row, std::move(work));
        break;
    }
    case RunsOn::VersionCheck:
        if (!row.work) return ReportNotAvailable(row.index);
        // Two checks would fetch the same files into the same paths.
        if (worker_.VersionCheckUnderWay()) {
            AppendLog("★★★版本检查正在进行中，请稍后再试");
            lastOutcome_ = ExecuteOutcome::Refused;
            return GiveControlsBack();
        }
        // Row 7, the user's version check, stops the automatic check and opens a banner. Other
        // version-check rows, such as 8 which ForcedUpdate selects, first clear the stored "Ver"
        // setting and delete the file at versionCheckPath.
        if (row.index == 7) {
            automaticCheck_ = false;
            WriteBanner(BannerKind::Start);
        } else {
            context_.app.settings().WriteSetting("Info", "Ver", "");
            platform::DeleteOneFile(context_.app.versionCheckPath);
        }
        controls_.SetText(ids::kStatus, "检查");
        StartWorker(row, row.work);
        break;
    // The two clearing rows run at once on the UI thread, so both outcomes are set here and no
    // worker is involved.
    case RunsOn::ClearLog:
        ClearLogs();
        lastOutcome_ = ExecuteOutcome::Ran;
        lastRunOutcome_ = ops::Outcome::Ran;
        GiveControlsBack();
        break;
    case RunsOn::ClearNumbers:
        controls_.SetText(ids::kNumberList, "");
        controls_.RequestFocus(ids::kNumberList);
        lastOutcome_ = ExecuteOutcome::Ran;
        lastRunOutcome_ = ops::Outcome::Ran;
        GiveControlsBack();
        break;
    }
}

void CFendrelDlg::StartWorker(const OperationRow& row, ops::OperationWork work) {
    int index = row.index;
    bool versionCheck = row.runs == ops::RunsOn::VersionCheck;
    // These are reset before the start, so LastRunOutcome stays nullopt until FinishRun records
    // this run.
    lastRunOutcome_.reset();
    lastRunCounts_ = {};
    // The snapshot is taken after CheckParameters or the launcher updated code_ and the folder
    // members. The index is captured so that FinishRun knows which operation ended.
    bool started = worker_.Start(RunKind::User, versionCheck, TakeSnapshot(), std::move(work), runView_,
                                 [this, index](ops::Outcome outcome) { FinishRun(index, outcome); });
    if (!started) {
        AppendLog("★★★无法启动工作线程");
        lastOutcome_ = ExecuteOutcome::NotStarted;
        return GiveControlsBack();
    }
    // Ran here means the worker was started, not that it has finished.
    lastOutcome_ = ExecuteOutcome::Ran;
}

void CFendrelDlg::FinishRun(int operationIndex, ops::Outcome outcome) {
    lastRunOutcome_ = outcome;
    // Dropping the progress lets the status field go back to the scrolling text.
    ClearProgress();
    // The list export records its files in the settings; show what it recorded.
    if (operationIndex == kListExportOperation) ReloadExportList();
    GiveControlsBack();
    controls_.AnnounceWorkerFinished();
}

void CFendrelDlg::StartStartupVersionCheck() {
    const OperationRow* row = RowOf(7);
    // This does nothing when row 7 is missing or has no work, or when a version check is already
    // running. Start's result is not looked at.
    if (!row || !row->work || worker_.VersionCheckUnderWay()) return;
    ops::OperationInputs inputs = TakeSnapshot();
    // The snapshot carries the user's current selection, so the index and label are replaced with
    // row 7's.
    inputs.operationIndex = 7;
    inputs.operationLabel = row->label;
    // The start-up check gives the controls back when it ends, unless a user's run holds them.
    worker_.Start(RunKind::Background, true, std::move(inputs), row->work, runView_, [this](ops::Outcome) {
        // This callback leaves lastRunOutcome_ and lastOutcome_ alone; those describe only runs
        // the user started.
        if (!RunUnderWay()) GiveControlsBack();
    });
}

void CFendrelDlg::ReportNotAvailable(int index) {
    AppendLog(fmt::sprintf("★★★此版本尚未包含该操作【%d】%s", index, ops::OperationLabel(index)));
    lastOutcome_ = ExecuteOutcome::NotAvailable;
    GiveControlsBack();
}

void CFendrelDlg::GiveControlsBack() { SetControlsEnabled(true); }

void CFendrelDlg::ForcedUpdate() {
    if (RunUnderWay()) return;
    // Execute then runs operation 8 only if this selection update left mayExecute_ set.
    controls_.SetSelection(ids::kOperationList, 8);
    UpdateSelection(0);
    Execute();
}

void CFendrelDlg::MoveSelection(int step) {
    if (RunUnderWay()) return;
    // The index wraps at both ends: a step of -1 from 0 gives kOperationCount - 1, and a step of
    // +1 from the last index gives 0. With nothing selected (-1), +1 selects 0.
    int index = SelectedOperation() + step;
    if (index < 0) index = kOperationCount - 1;
    if (index >= kOperationCount) index = 0;
    controls_.SetSelection(ids::kOperationList, index);
    UpdateSelection(0);
}

// ---------------------------------------------------------------- checks

bool CFendrelDlg::CheckFolder(FolderRole role) {
    std::string& member = role == FolderRole::Input ? inputFolder_ : outputFolder_;
    // The member takes the field text before the check, so it holds that text even when the check
    // fails.
    member = controls_.Get(role == FolderRole::Input ? ids::kInputFolder : ids::kOutputFolder).text;
    ops::FolderCheck check = ops::CheckFolder(role, member);
    AppendLog(check.logLine);
    // Unlike CheckParameters, true here means failure.
    return check.failed;
}

bool CFendrelDlg::CheckParameters() {
    ops::ParameterFields f;
    f.inputFolder = controls_.Get(ids::kInputFolder).text;
    f.outputFolder = controls_.Get(ids::kOutputFolder).text;
    f.code = controls_.Get(ids::kCode).text;
    f.numberList = controls_.Get(ids::kNumberList).text;
    f.countText = controls_.Get(ids::kCount).text;
    f.uid = identity_.uid;
    f.typeIndex = controls_.Get(ids::kTypeSelector).selection;
    const OperationRow* row = RowOf(SelectedOperation());
    // With no row selected, the check runs with nullptr for the row's checks.
    ops::ParameterCheck check = ops::RunParameterCheck(row ? row->checks : nullptr, f);
    // code_ is always replaced, but a folder member changes only when the check returns a value
    // for it.
    code_ = check.code;
    if (check.inputFolder) inputFolder_ = *check.inputFolder;
    if (check.outputFolder) outputFolder_ = *check.outputFolder;
    for (const std::string& line : check.lines) AppendLog(line);
    if (check.focusField == ops::fields::kCount) controls_.RequestFocus(ids::kCount);
    return check.passed;
}

// ---------------------------------------------------------------- remembered fields

void CFendrelDlg::LoadRememberedFields(int operationIndex) {
    // Stored values are shown per operation index; the number list and the type selector are not
    // among them.
    RememberedFields f = ui::LoadRememberedFields(context_.app.settings(), operationIndex);
    controls_.SetText(ids::kInputFolder, f.inputFolder);
    controls_.SetText(ids::kOutputFolder, f.outputFolder);
    controls_.SetText(ids::kCode, f.code);
    controls_.SetText(ids::kCount, f.count);
    if (operationIndex == kListExportOperation) ReloadExportList();
}

void CFendrelDlg::SaveRememberedFields(int operationIndex) {
    RememberedFields f;
    f.inputFolder = controls_.Get(ids::kInputFolder).text;
    f.outputFolder = controls_.Get(ids::kOutputFolder).text;
    f.code = controls_.Get(ids::kCode).text;
    f.count = controls_.Get(ids::kCount).text;
    // The run goes on: only the values shown next time are lost.
    if (!ui::SaveRememberedFields(context_.app.settings(), operationIndex, f))
        AppendLog(fmt::sprintf("★★★保存输入记录失败【%s】", context_.app.settings().MainPath()));
}

void CFendrelDlg::ReloadExportList() {
    // The export file list is replaced as a whole with what the settings hold now.
    controls_.SetItems(ids::kExportFiles, LoadExportFileList(context_.app.settings()));
}

}  // namespace fendrel::ui
