#pragma once
// A queue of calls for the UI thread: any thread posts, the UI thread runs them in order. The
// headless host and the tests use it as their event loop.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace fendrel::ui {

class UiCallQueue {
public:
    /// Thread-safe; never runs the call itself.
    void Post(std::function<void()> call);

    /// Runs the calls posted so far, in order (calls they post wait for the next round).
    /// Returns how many ran. UI thread only.
    std::size_t RunPending();

    /// Waits up to `timeout` until a call is posted, then runs what is pending. False when the
    /// time ran out with nothing to run. UI thread only.
    bool WaitAndRun(std::chrono::milliseconds timeout);

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> calls_;
};

}  // namespace fendrel::ui
