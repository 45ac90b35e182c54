#include "ops/common/Reconnection.h"

#include <condition_variable>
#include <mutex>

#include <fmt/printf.h>

namespace fendrel::ops {

bool Reconnection::operator()() {
    using Result = nsFTP::CFTPClient::ReconnectResult;
    while (attempts_ < kMaxAttempts) {
        ++attempts_;
        run_.AppendLog(fmt::sprintf("  @连接中断，第%d次重新连接…", attempts_));
        if (!Wait(kFirstWait * (1 << (attempts_ - 1)))) return false;
        switch (client_.Reconnect()) {
            case Result::LoggedOn:
                return true;
            case Result::Refused:
                // The server is there and says no; asking again would only repeat the logon
                // it refused, which some servers count against the account.
                attempts_ = kMaxAttempts;
                return false;
            case Result::Unreachable:
                break;
        }
    }
    return false;
}

bool Reconnection::Wait(std::chrono::seconds length) const {
    // Nothing notifies this variable: the wait ends when the time is up or the stop token's
    // request wakes it.
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    return !wake.wait_for(lock, run_.StopToken(), length, [] { return false; }) && !run_.StopRequested();
}

}  // namespace fendrel::ops
