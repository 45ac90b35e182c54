#pragma once
// The deadline of a socket wait, shared by the POSIX and the Winsock socket: a wait that moved
// some bytes starts a new time-out period, and each system wait gets the time that is left.
#include <chrono>
#include <climits>
#include <cstdint>

namespace nsSocket {

using DeadlineClock = std::chrono::steady_clock;

inline DeadlineClock::time_point DeadlineAfter(std::uint32_t seconds) {
    return DeadlineClock::now() + std::chrono::seconds(seconds);
}

/// What is left of the time until `deadline`, in whole milliseconds rounded up, as the system
/// waits take it (0 once it has passed).
inline int MillisecondsUntil(DeadlineClock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - DeadlineClock::now()).count();
    return left <= 0 ? 0 : left >= INT_MAX ? INT_MAX : static_cast<int>(left);
}

}  // namespace nsSocket
