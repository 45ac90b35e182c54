#include "ui/WorkerBridge.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>

#include "ui/ActivityLog.h"

namespace fendrel::ui {

// Shared by the bridge, the worker and the calls waiting in the host's queue, so that each of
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

namespace {

// The worker's side of the log: every call travels to the UI thread and waits there. The
// banners name the operation the worker runs, from its snapshot: by the time a banner reaches the
// UI thread the operation list may show another entry.
class WorkerLogSink : public ops::ILogSink {
public:
    using RunOnUi = std::function<void(std::function<void()>)>;
    WorkerLogSink(RunOnUi runOnUi, ops::ILogSink& ui, std::string label)
        : runOnUi_(std::move(runOnUi)), ui_(ui), label_(std::move(label)) {}

    void AppendLog(std::string_view text) override {
        runOnUi_([&ui = ui_, line = std::string(text)] { ui.AppendLog(line); });
    }
    void AppendErrorLog(std::string_view text) override {
        runOnUi_([&ui = ui_, line = std::string(text)] { ui.AppendErrorLog(line); });
    }
    void WriteStartBanner() override {
        runOnUi_([&ui = ui_, line = StartBannerText(label_)] { ui.AppendLog(line); });
    }
    void WriteEndBanner() override {
        // One call, so no other writer's line comes between the banner and its separator.
        runOnUi_([&ui = ui_, line = EndBannerText(label_)] {
            ui.AppendLog(line);
            ui.WriteSeparator();
        });
    }
    void WriteSeparator() override {
        runOnUi_([&ui = ui_] { ui.WriteSeparator(); });
    }

private:
    RunOnUi runOnUi_;
    ops::ILogSink& ui_;
    std::string label_;
};

}  // namespace

WorkerBridge::WorkerBridge(IHostServices& host) : channel_(std::make_shared<Channel>(host)) {}

WorkerBridge::~WorkerBridge() {
    Close();
    if (thread_.joinable()) thread_.join();
}

void WorkerBridge::Close() { channel_->Close(); }

bool WorkerBridge::Start(ops::OperationInputs inputs, OperationWork work, ops::ILogSink& uiSink,
                         std::function<void()> onFinished) {
    if (running_ || channel_->Closed()) return false;
    if (thread_.joinable()) thread_.join();
    auto channel = channel_;
    auto body = [this, channel, inputs = std::move(inputs), work = std::move(work), &uiSink,
                 onFinished = std::move(onFinished)]() {
        WorkerLogSink sink([channel](std::function<void()> call) { channel->RunAndWait(std::move(call)); }, uiSink,
                           inputs.operationLabel);
        try {
            work(inputs, sink);
        } catch (const std::exception& e) {
            sink.AppendLog(std::string("★★★操作异常结束：") + e.what());
        } catch (...) {
            sink.AppendLog("★★★操作异常结束");
        }
        // The bridge (this) is alive while the channel is open: it closes before it is destroyed.
        channel->Post([this, onFinished] { Finish(onFinished); });
    };
    try {
        thread_ = std::thread(std::move(body));
    } catch (const std::system_error&) {
        return false;
    }
    running_ = true;
    return true;
}

void WorkerBridge::Finish(const std::function<void()>& onFinished) {
    // The worker posted this as its last act, so the join is at most a moment.
    if (thread_.joinable()) thread_.join();
    running_ = false;
    onFinished();
}

}  // namespace fendrel::ui
