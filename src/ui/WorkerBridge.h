#pragma once
// Runs an operation on a worker thread without letting the worker touch the window model: the
// worker gets a snapshot of its inputs, writes through a sink that hands every line to the UI
// thread and waits until it is appended, and ends with a completion call on the UI thread.
#include <functional>
#include <memory>
#include <thread>

#include "ops/common/OperationContext.h"
#include "ui/HostServices.h"
#include "ui/OperationCatalogue.h"

namespace fendrel::ui {

class WorkerBridge {
public:
    /// `host` must outlive the bridge; its PostToUiThread carries every call to the UI thread.
    explicit WorkerBridge(IHostServices& host);
    /// Closes the bridge and waits for the worker to end.
    ~WorkerBridge();
    WorkerBridge(const WorkerBridge&) = delete;
    WorkerBridge& operator=(const WorkerBridge&) = delete;

    /// Starts `work` on a new thread with its own copy of `inputs`. Every line it writes is
    /// passed to `uiSink` on the UI thread, its banners as lines that name
    /// `inputs.operationLabel` (not whatever the window selects meanwhile); when the work has
    /// returned, `onFinished` runs on the UI thread. False when no thread could be started
    /// (nothing runs then). UI thread only; one run at a time.
    bool Start(ops::OperationInputs inputs, OperationWork work, ops::ILogSink& uiSink,
               std::function<void()> onFinished);

    /// True from Start until the worker's completion call has run. UI thread only.
    bool Running() const { return running_; }

    /// From now on the worker's lines are dropped at once and no posted call reaches the model,
    /// so a worker still busy can never wait for a UI thread that has stopped. UI thread only.
    void Close();

private:
    struct Channel;
    void Finish(const std::function<void()>& onFinished);

    std::shared_ptr<Channel> channel_;
    std::thread thread_;
    bool running_ = false;
};

}  // namespace fendrel::ui
