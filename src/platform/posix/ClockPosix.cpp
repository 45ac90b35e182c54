/*
 * Reads the wall clock and splits it into local calendar fields to the millisecond.
 */
#include "platform/Clock.h"

#include <sys/time.h>
#include <time.h>

namespace fendrel::platform {

LocalTime NowLocal() {
    timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local {};
    localtime_r(&ts.tv_sec, &local);
    // tm counts years from 1900 and months from zero; nanoseconds are truncated, so 999999999 ns
    // gives 999.
    return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                     local.tm_min,         local.tm_sec,     static_cast<int>(ts.tv_nsec / 1000000)};
}

}  // namespace fendrel::platform
