/*
 * Builds the fixed texts of the activity log with printf-style formatting: the time-stamped line,
 * and the start, end and separator banners.
 */
#include "ui/ActivityLog.h"

#include <fmt/printf.h>

namespace fendrel::ui {

std::string FormatLogLine(const platform::LocalTime& time, std::string_view text) {
    // Each field is zero-padded to its width; 9:05:03.007 gives "[09:05:03.007]", followed
    // directly by the text.
    return fmt::sprintf("[%02d:%02d:%02d.%03d]%s", time.hour, time.minute, time.second, time.millisecond,
                        std::string(text));
}

std::string StartBannerText(std::string_view label) {
    return fmt::sprintf("●%s←＃＃＃＃＃＃＃＃＃＃＃＃＃＃＃开始", std::string(label));
}

std::string EndBannerText(std::string_view label) {
    return fmt::sprintf("●%s←＃＃＃＃＃＃＃＃＃＃＃＃＃＃＃结束", std::string(label));
}

std::string SeparatorText() {
    std::string line;
    for (int i = 0; i < 40; ++i) line += "※";
    return line;
}

}  // namespace fendrel::ui
