/*
 * Appends time-stamped lines to a file opened in append mode, so lines from earlier runs are kept.
 * When the file cannot be opened, every Line call does nothing.
 */
#include "UpdaterLog.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include "platform/Clock.h"

namespace fendrel::updater {

UpdaterLog::UpdaterLog(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

UpdaterLog::~UpdaterLog() {
    if (file_) std::fclose(file_);
}

void UpdaterLog::Line(std::string_view text) {
    if (!file_) return;
    platform::LocalTime t = platform::NowLocal();
    // The prefix is local time: zero-padded year, month, day, hour, minute and second, a
    // three-digit millisecond part, then a space.
    std::string line = fmt::sprintf("%04d-%02d-%02d %02d:%02d:%02d.%03d ", t.year, t.month, t.day, t.hour, t.minute,
                                    t.second, t.millisecond);
    line.append(text);
    line += '\n';
    std::fputs(line.c_str(), file_);
    std::fflush(file_);
}

}  // namespace fendrel::updater
