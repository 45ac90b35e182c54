#pragma once
// Runs operations on worker threads without letting a worker touch the window model: each run
// gets a snapshot of its inputs and a run context whose every report is carried to the UI
// thread (the worker waits until it is applied), and ends with a completion call on the UI
// thread that carries its outcome. Several runs may exist at once (the start-up version check
// beside a user's run); each can be asked to stop.
#include <functional>
#include <list>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

#include "ops/common/OperationRow.h"
#include "ui/HostServices.h"

namespace fendrel::ui {

/// What the UI thread does with a run's reports.
class IRunView {
public:
    virtual ~IRunView() = default;
    virtual void AppendLog(std::string_view text) = 0;
    virtual void AppendErrorLog(std::string_view text) = 0;
    virtual void WriteSeparator() = 0;
    virtual void SetStatus(std::string_view text) = 0;
    virtual void AppendFetchedFile(std::string_view line, const std::string& path) = 0;
    virtual void ReportCounts(const ops::RunCounts& counts) = 0;
    virtual void SetFileType(int item) = 0;
    /// How far the running transfer of a user's run has come.
    virtual void ShowProgress(const ops::TransferProgress& /*progress*/) {}
};

/// Who started a run.
enum class RunKind {
    User,        ///< Execute: gated by Execute and the operation list
    Background,  ///< the start-up version check
};

class WorkerBridge {
public:
    /// `host` must outlive the bridge; its PostToUiThread carries every call to the UI thread.
    explicit WorkerBridge(IHostServices& host);
    /// Closes the bridge, asks every run to stop and waits a few seconds for them to return; a
    /// run still busy after that is left to end on its own (it can no longer reach the model).
    ~WorkerBridge();
    WorkerBridge(const WorkerBridge&) = delete;
    WorkerBridge& operator=(const WorkerBridge&) = delete;

    /// Starts `work` on a new thread with its own copy of `inputs`. Every report goes to `view`
    /// on the UI thread, its banners as lines that name `inputs.operationLabel` (not whatever
    /// the window selects meanwhile); when the work has returned, `onFinished` runs on the UI
    /// thread with the run's outcome. `versionCheck` marks the runs of which only one may
    /// exist. False when no thread could be started (nothing runs then). UI thread only.
    bool Start(RunKind kind, bool versionCheck, ops::OperationInputs inputs, ops::OperationWork work,
               IRunView& view, std::function<void(ops::Outcome)> onFinished);

    /// UI thread only.
    bool UserRunUnderWay() const;
    bool VersionCheckUnderWay() const;
    bool AnyRunUnderWay() const { return !runs_.empty(); }

    /// Asks every run to stop: their transfers are cancelled and they end at the next check.
    void RequestStop();

    /// From now on the workers' reports are dropped at once and no posted call reaches the
    /// model, so a worker still busy can never wait for a UI thread that has stopped.
    void Close();

private:
    struct Channel;
    struct ReturnSignal;
    struct Run {
        RunKind kind;
        bool versionCheck;
        std::stop_source stop;
        std::thread thread;
        /// Set by the worker when its work has returned.
        std::shared_ptr<ReturnSignal> returned;
    };
    void Finish(Run* run, ops::Outcome outcome, const std::function<void(ops::Outcome)>& onFinished);

    std::shared_ptr<Channel> channel_;
    std::list<Run> runs_;
};

}  // namespace fendrel::ui
