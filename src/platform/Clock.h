#pragma once
// Local wall-clock time with milliseconds, as the log and the settings file show it.
namespace fendrel::platform {

struct LocalTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

LocalTime NowLocal();

}  // namespace fendrel::platform
