/*
 * Reads the local wall-clock time, down to milliseconds, through GetLocalTime.
 */
#include "platform/Clock.h"

#include <windows.h>

namespace fendrel::platform {

LocalTime NowLocal() {
    SYSTEMTIME t {};
    GetLocalTime(&t);
    return LocalTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

}  // namespace fendrel::platform
