/*
 * Posting appends under the mutex; running swaps the whole queue out under the lock and calls each
 * entry unlocked, so a call may post again without blocking.
 */
#include "ui/UiCallQueue.h"

#include <utility>

namespace fendrel::ui {

void UiCallQueue::Post(std::function<void()> call) {
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    posted_.notify_all();
}

std::size_t UiCallQueue::RunPending() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(calls_);
    }
    for (auto& call : batch) call();
    return batch.size();
}

bool UiCallQueue::WaitAndRun(std::chrono::milliseconds timeout) {
    {
        std::unique_lock lock(mutex_);
        // The predicate returns at once when calls are already queued.
        if (!posted_.wait_for(lock, timeout, [this] { return !calls_.empty(); })) return false;
    }
    RunPending();
    return true;
}

}  // namespace fendrel::ui
