#pragma once
// CFendrelDlg: the main window as a model without a toolkit. It holds every control's state by
// id, the window's members (identity, folders, code, flags, link values) and one handler per user
// action. It runs on one thread, the UI thread: a view or a test drives it only through the
// handlers below and follows it through IDialogObserver. Desktop services, timers and the way
// onto the UI thread come from the host (IHostServices).
//
// How a view uses it:
//   1. construct it with the application object, the site data, the workstation and the host;
//   2. AddObserver(view), build the widgets from DialogTemplate() and Control(id);
//   3. OnInitDialog() (fills everything, starts the timers through the host);
//   4. forward user actions: OnButton, OnKey, OnSelectionChanged, OnDoubleClick, OnTextEdited,
//      and timer ticks: OnTimer. Never forward a change the view made itself to mirror the
//      model (a list selected by an append, a text set from Control(id)).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/DailyLogFile.h"
#include "app/SiteData.h"
#include "identity/Roster.h"
#include "ops/Catalogue.h"
#include "ops/common/OperationContext.h"
#include "platform/Workstation.h"
#include "ui/ActivityLog.h"
#include "ui/ControlIds.h"
#include "ui/Controls.h"
#include "ui/HostServices.h"
#include "ui/RememberedFields.h"
#include "ui/WorkerBridge.h"

namespace fendrel::ui {

/// What the window works with; everything must outlive the window.
struct DialogContext {
    app::CFendrelApp& app;
    const app::SiteData& site;
    const platform::IWorkstation& workstation;
    IHostServices& host;
};

using ops::FolderRole;
using ops::OperationRow;

/// What the last Execute did, for hosts that report it.
enum class ExecuteOutcome {
    None,          ///< Execute has not run
    Refused,       ///< may-execute flag clear, or the launcher refused
    CheckFailed,   ///< the parameter check failed
    NotAvailable,  ///< the operation's work is not in this build
    NotStarted,    ///< its worker thread could not be started
    Ran,           ///< the work ran (or, on a worker, was started); LastRunOutcome tells how it ended
};

class CFendrelDlg {
public:
    /// `catalogue`: the rows in index order (tests may replace handlers).
    CFendrelDlg(DialogContext context, std::vector<OperationRow> catalogue = ops::BuiltInCatalogue());
    /// Closes the way back from running workers and asks them to stop (see StopRuns).
    ~CFendrelDlg();
    CFendrelDlg(const CFendrelDlg&) = delete;
    CFendrelDlg& operator=(const CFendrelDlg&) = delete;

    // ---- following the model
    void AddObserver(IDialogObserver* observer) { controls_.AddObserver(observer); }
    void RemoveObserver(IDialogObserver* observer) { controls_.RemoveObserver(observer); }
    const Control& GetControl(int id) const { return controls_.Get(id); }

    // ---- driving the model (UI thread)
    /// The window's initialisation, in the order the users know it.
    void OnInitDialog();
    /// A click on a button (ids::k...).
    void OnButton(int id);
    /// A shortcut key. Enter is the default button: a view sends it only when the focus is not in
    /// the multi-line number list or on a push button (which takes Enter itself), and it does
    /// nothing while Execute is disabled.
    void OnKey(Key key);
    /// The user changed the selection of a list or drop-down.
    void OnSelectionChanged(int id, int index);
    void OnDoubleClick(int id);
    /// The user edited an edit field (1007, 1008, 1033). The number list keeps its lines ended
    /// by CR LF (as the operations split it), so a view may hand in "\n" line ends.
    void OnTextEdited(int id, const std::string& text);
    /// A timer the model started through the host has ticked.
    void OnTimer(int timerId);
    /// A folder chosen outside the pickers (the headless host's options): into field and member.
    void OnFolderChosen(FolderRole role, const std::string& folder);

    // ---- the window's operations
    void SetControlsEnabled(bool on);
    void UpdateSelection(int typeIndex);
    void Execute();
    /// True when the check failed (its message is logged).
    bool CheckFolder(FolderRole role);
    /// True when the selected operation may start.
    bool CheckParameters();
    void AppendLog(std::string_view text);
    void AppendErrorLog(std::string_view text);
    void WriteBanner(BannerKind kind);
    void ClearLogs();
    void LoadRememberedFields(int operationIndex);
    void SaveRememberedFields(int operationIndex);

    /// The link evaluation up to the selection (steps 1 to 10); true when the link asks for an
    /// automatic execution. OnTimer(timers::kLinkEvaluation) runs it, then AutoExecuteFromLink.
    bool ApplyLinkSelection();
    /// When the may-execute flag is set: the notice, Execute, and no start-up version check.
    void AutoExecuteFromLink();

    /// The sink for lines written on the UI thread (launchers).
    ops::ILogSink& UiLog() { return uiLog_; }
    /// Asks every run to stop (closing the window). The host then keeps the UI thread turning
    /// until AnyRunUnderWay is false or StopWaitSeconds have passed, and destroys the window.
    void StopRuns();
    bool AnyRunUnderWay() const { return worker_.AnyRunUnderWay(); }
    /// How long a closing host waits for the runs: the FTP client's time-out.
    int StopWaitSeconds() const;
    /// The values an operation reads, as they are now.
    ops::OperationInputs TakeSnapshot() const;

    // ---- members other parts read
    int SelectedOperation() const { return controls_.Get(ids::kOperationList).selection; }
    bool MayExecute() const { return mayExecute_; }
    bool AutomaticCheck() const { return automaticCheck_; }
    /// A run the user started is under way.
    bool WorkerRunning() const { return worker_.UserRunUnderWay(); }
    ExecuteOutcome LastOutcome() const { return lastOutcome_; }
    /// How the last run the user started ended; nullopt while none has ended.
    std::optional<ops::Outcome> LastRunOutcome() const { return lastRunOutcome_; }
    /// The figures the last run reported, if any.
    const ops::RunCounts& LastRunCounts() const { return lastRunCounts_; }
    /// Options of the FTP clients of every run (tests shorten the time-out, inject sockets).
    void SetFtpOptions(ops::FtpOptions options) { ftpOptions_ = std::move(options); }
    const identity::Identity& Identity() const { return identity_; }
    const std::string& InputFolder() const { return inputFolder_; }
    const std::string& OutputFolder() const { return outputFolder_; }
    const std::string& Code() const { return code_; }
    const std::string& LinkExtension() const { return linkExtension_; }
    const std::string& LinkName() const { return linkName_; }
    const std::string& IdText() const { return idText_; }
    const std::string& MarqueeText() const { return marqueeText_; }
    /// The progress of the user's running transfer, while the status field shows it.
    const std::optional<ops::TransferProgress>& Progress() const { return progress_; }

private:
    // Lines a launcher writes on the UI thread. A launcher that refuses says why and returns
    // no work; the refusal is its outcome, so a failure mark has nothing to add.
    class UiLogSink : public ops::ILogSink {
    public:
        explicit UiLogSink(CFendrelDlg& dlg) : dlg_(dlg) {}
        void AppendLog(std::string_view text) override { dlg_.AppendLog(text); }
        void AppendErrorLog(std::string_view text) override { dlg_.AppendErrorLog(text); }
        void WriteStartBanner() override { dlg_.WriteBanner(BannerKind::Start); }
        void WriteEndBanner() override { dlg_.WriteBanner(BannerKind::End); }
        void WriteSeparator() override { dlg_.WriteBanner(BannerKind::SeparatorOnly); }
        void MarkFailed() override {}

    private:
        CFendrelDlg& dlg_;
    };
    // What the UI thread does with the reports of the runs.
    class RunView : public IRunView {
    public:
        explicit RunView(CFendrelDlg& dlg) : dlg_(dlg) {}
        void AppendLog(std::string_view text) override { dlg_.AppendLog(text); }
        void AppendErrorLog(std::string_view text) override { dlg_.AppendErrorLog(text); }
        void WriteSeparator() override { dlg_.WriteBanner(BannerKind::SeparatorOnly); }
        void SetStatus(std::string_view text) override;
        void AppendFetchedFile(std::string_view line, const std::string& path) override;
        void ReportCounts(const ops::RunCounts& counts) override { dlg_.lastRunCounts_ = counts; }
        void SetFileType(int item) override { dlg_.controls_.SetSelection(ids::kFileType, item); }
        void ShowProgress(const ops::TransferProgress& progress) override { dlg_.ShowProgress(progress); }

    private:
        CFendrelDlg& dlg_;
    };
    class LaunchContext;

    void AppendTo(int listId, std::string_view text);
    void RunSelectionUpdate(int typeIndex, bool refillTypeSelector);
    void FillTypeSelector(int typeIndex);
    void EnableFieldGroups(unsigned groups);
    void ApplyPresets(const OperationRow& row, ops::Notices& notices);
    void Dispatch(const OperationRow& row);
    void StartWorker(const OperationRow& row, ops::OperationWork work);
    /// The check the start-up timer runs beside whatever the user starts.
    void StartStartupVersionCheck();
    void FinishRun(int operationIndex, ops::Outcome outcome);
    void ReportNotAvailable(int index);
    void GiveControlsBack();
    void ForcedUpdate();
    void MoveSelection(int step);
    void OpenFolderChecked(FolderRole role);
    void ChooseFolder(FolderRole role, bool systemBrowser);
    void CopyIdText();
    void OpenExportFile();
    void OnLogSelection(int index);
    void MarqueeStep();
    /// The status field shows the transfer's progress in place of the scrolling text, which
    /// comes back when the run ends.
    void ShowProgress(const ops::TransferProgress& progress);
    void ClearProgress();
    void RestartMarquee(const std::string& text);
    void ReloadExportList();
    const OperationRow* RowOf(int index) const;
    bool RunUnderWay() const { return worker_.UserRunUnderWay(); }

    DialogContext context_;
    std::vector<OperationRow> catalogue_;
    ControlSet controls_;
    UiLogSink uiLog_{*this};
    RunView runView_{*this};
    WorkerBridge worker_;
    ops::FtpOptions ftpOptions_;
    /// The path each fetched-file line of the activity log opens, by line; empty for others.
    std::vector<std::string> logLinePaths_;
    /// The day files of both lists, when the site data or the settings ask for them.
    std::unique_ptr<app::DailyLogFile> logFile_;

    bool initialised_ = false;
    bool mayExecute_ = false;
    bool automaticCheck_ = true;
    bool marqueeStopped_ = false;
    int marqueePosition_ = 0;
    std::string marqueeText_;
    std::optional<ops::TransferProgress> progress_;
    std::string inputFolder_, outputFolder_, code_;
    std::string cpuId_, processorId_, diskSerials_, idText_;
    identity::Identity identity_;
    std::string programDirectory_;
    app::ServerProfile documentServer_, laserStation_;
    std::string linkExtension_, linkName_;
    ExecuteOutcome lastOutcome_ = ExecuteOutcome::None;
    std::optional<ops::Outcome> lastRunOutcome_;
    ops::RunCounts lastRunCounts_;
};

}  // namespace fendrel::ui
