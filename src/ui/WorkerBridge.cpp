#include "ui/WorkerBridge.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>

#include "ui/ActivityLog.h"

namespace fendrel::ui {

// Shared by the bridge, the workers and the calls waiting in the host's queue, so that each of
// them can find out whether the model is still there to be told.
struct WorkerBridge::Channel : std::enable_shared_from_this<Channel> {
    explicit Channel(IHostServices& h) : host(h) {}

    bool Closed() {
        std::lock_guard lock(mutex);
        return closed;
    }

    void Close() {
        {
            std::lock_guard lock(mutex);
            closed = true;
        }
        changed.notify_all();
    }

    // Posts `call` to the UI thread without waiting; it runs only while the channel is open.
    // The lock is held while posting, so once Close has returned no worker touches the host.
    void Post(std::function<void()> call) {
        std::lock_guard lock(mutex);
        if (closed) return;
        host.PostToUiThread([self = shared_from_this(), call = std::move(call)] {
            if (!self->Closed()) call();
        });
    }

    // Runs `call` on the UI thread and waits until it has run or the channel is closed.
    void RunAndWait(std::function<void()> call) {
        auto done = std::make_shared<bool>(false);
        std::unique_lock lock(mutex);
        if (closed) return;
        host.PostToUiThread([self = shared_from_this(), call = std::move(call), done] {
            if (!self->Closed()) call();
            {
                std::lock_guard inner(self->mutex);
                *done = true;
            }
            self->changed.notify_all();
        });
        changed.wait(lock, [&] { return *done || closed; });
    }

    IHostServices& host;
    std::mutex mutex;
    std::condition_variable changed;
    bool closed = false;
};

struct WorkerBridge::ReturnSignal {
    void Set() {
        {
            std::lock_guard lock(mutex);
            returned = true;
        }
        changed.notify_all();
    }
    bool WaitUntil(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(mutex);
        return changed.wait_until(lock, deadline, [&] { return returned; });
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool returned = false;
};

namespace {

// How long a closing window waits for its runs once their reports go nowhere and their
// transfers are cancelled; a run stuck longer in a wait of its own is left behind.
constexpr std::chrono::seconds kReturnWait{5};

// The worker's side of a run: every report travels to the UI thread and waits there. The
// banners name the operation the worker runs, from its snapshot: by the time a banner reaches
// the UI thread the operation list may show another entry.
class WorkerRunContext : public ops::RunContext {
public:
    using RunOnUi = std::function<void(std::function<void()>)>;
    /// `postToUi` hands a call over without waiting for it; empty for a run whose progress is
    /// not shown.
    WorkerRunContext(RunOnUi runOnUi, RunOnUi postToUi, IRunView& view, std::string label, std::stop_token stop)
        : runOnUi_(std::move(runOnUi)), postToUi_(std::move(postToUi)), view_(view), label_(std::move(label)),
          stop_(std::move(stop)) {}

    void AppendLog(std::string_view text) override {
        runOnUi_([&view = view_, line = std::string(text)] { view.AppendLog(line); });
    }
    void AppendErrorLog(std::string_view text) override {
        runOnUi_([&view = view_, line = std::string(text)] { view.AppendErrorLog(line); });
    }
    void WriteStartBanner() override {
        runOnUi_([&view = view_, line = StartBannerText(label_)] { view.AppendLog(line); });
    }
    void WriteEndBanner() override {
        // One call, so no other writer's line comes between the banner and its separator.
        runOnUi_([&view = view_, line = EndBannerText(label_)] {
            view.AppendLog(line);
            view.WriteSeparator();
        });
    }
    void WriteSeparator() override {
        runOnUi_([&view = view_] { view.WriteSeparator(); });
    }
    void MarkFailed() override { failed_ = true; }
    void SetStatus(std::string_view text) override {
        runOnUi_([&view = view_, status = std::string(text)] { view.SetStatus(status); });
    }
    void ReportFetchedFile(std::string_view line, const std::string& path) override {
        runOnUi_([&view = view_, line = std::string(line), path] { view.AppendFetchedFile(line, path); });
    }
    void ReportCounts(const ops::RunCounts& counts) override {
        runOnUi_([&view = view_, counts] { view.ReportCounts(counts); });
    }
    void SetFileType(int item) override {
        runOnUi_([&view = view_, item] { view.SetFileType(item); });
    }
    void ReportProgress(const ops::TransferProgress& progress) override {
        // Not waited for: the transfer goes on while the window catches up.
        if (postToUi_) postToUi_([&view = view_, progress] { view.ShowProgress(progress); });
    }
    std::stop_token StopToken() const override { return stop_; }

    bool Failed() const { return failed_; }

private:
    RunOnUi runOnUi_;
    RunOnUi postToUi_;
    IRunView& view_;
    std::string label_;
    std::stop_token stop_;
    bool failed_ = false;
};

}  // namespace

WorkerBridge::WorkerBridge(IHostServices& host) : channel_(std::make_shared<Channel>(host)) {}

WorkerBridge::~WorkerBridge() {
    Close();
    RequestStop();
    // With the channel closed every report returns at once, so a run ends at its next check.
    auto deadline = std::chrono::steady_clock::now() + kReturnWait;
    for (Run& run : runs_) {
        if (!run.thread.joinable()) continue;
        if (run.returned->WaitUntil(deadline)) run.thread.join();
        else run.thread.detach();
    }
}

void WorkerBridge::Close() { channel_->Close(); }

void WorkerBridge::RequestStop() {
    for (Run& run : runs_) run.stop.request_stop();
}

bool WorkerBridge::UserRunUnderWay() const {
    for (const Run& run : runs_)
        if (run.kind == RunKind::User) return true;
    return false;
}

bool WorkerBridge::VersionCheckUnderWay() const {
    for (const Run& run : runs_)
        if (run.versionCheck) return true;
    return false;
}

bool WorkerBridge::Start(RunKind kind, bool versionCheck, ops::OperationInputs inputs, ops::OperationWork work,
                         IRunView& view, std::function<void(ops::Outcome)> onFinished) {
    if (channel_->Closed()) return false;
    Run& run = runs_.emplace_back();
    run.kind = kind;
    run.versionCheck = versionCheck;
    run.returned = std::make_shared<ReturnSignal>();
    auto channel = channel_;
    auto returned = run.returned;
    const bool showsProgress = kind == RunKind::User;
    auto body = [this, channel, returned, showsProgress, run = &run, stop = run.stop.get_token(), inputs = std::move(inputs),
                 work = std::move(work), &view, onFinished = std::move(onFinished)]() {
        // Only the user's run shows its progress: the start-up check beside it must not take
        // the status field from it.
        WorkerRunContext::RunOnUi postToUi;
        if (showsProgress) postToUi = [channel](std::function<void()> call) { channel->Post(std::move(call)); };
        WorkerRunContext context([channel](std::function<void()> call) { channel->RunAndWait(std::move(call)); },
                                 std::move(postToUi), view, inputs.operationLabel, stop);
        bool threw = false;
        try {
            work(inputs, context);
        } catch (const std::exception& e) {
            threw = true;
            context.AppendLog(std::string("★★★操作异常结束：") + e.what());
        } catch (...) {
            threw = true;
            context.AppendLog("★★★操作异常结束");
        }
        ops::Outcome outcome = ops::Outcome::Ran;
        if (stop.stop_requested()) outcome = ops::Outcome::Stopped;
        else if (threw || context.Failed()) outcome = ops::Outcome::Failed;
        returned->Set();
        // The bridge (this) is alive while the channel is open: it closes before it is destroyed.
        channel->Post([this, run, outcome, onFinished] { Finish(run, outcome, onFinished); });
    };
    try {
        run.thread = std::thread(std::move(body));
    } catch (const std::system_error&) {
        runs_.pop_back();
        return false;
    }
    return true;
}

void WorkerBridge::Finish(Run* run, ops::Outcome outcome, const std::function<void(ops::Outcome)>& onFinished) {
    // The worker posted this as its last act, so the join is at most a moment.
    if (run->thread.joinable()) run->thread.join();
    runs_.remove_if([run](const Run& r) { return &r == run; });
    onFinished(outcome);
}

}  // namespace fendrel::ui
