#pragma once
// A copy of the window's two lists on disk, for sending to the IT desk: one UTF-8 file per day,
// logs/Fendrel-YYYYMMDD.log in the program folder, each line as the window shows it. Only the
// UI thread writes it, as only the UI thread appends lines.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Clock.h"

namespace fendrel::app {

/// Day files dated this many days before today are still kept; older ones are removed.
inline constexpr int kLogFileKeepDays = 30;

/// The folder of the day files: "logs" in the program folder.
std::string LogFolderOf(std::string_view programDirectory);

/// "Fendrel-YYYYMMDD.log" for the day of `time`.
std::string LogFileNameOf(const platform::LocalTime& time);

/// Removes the day files of `folder` dated more than kLogFileKeepDays days before `today`. Only
/// regular files whose whole name is a day file's name with a real date are touched; anything
/// else a user keeps there stays. A folder that is missing or unreadable leaves nothing to do.
void RemoveOldLogFiles(std::string_view folder, const platform::LocalTime& today);

class DailyLogFile {
public:
    explicit DailyLogFile(std::string folder);
    ~DailyLogFile();
    DailyLogFile(const DailyLogFile&) = delete;
    DailyLogFile& operator=(const DailyLogFile&) = delete;

    /// Appends `line` and a line end to the file of the day of `time`, and hands it to the
    /// system at once, so a program that is killed loses no line. The first failure returns
    /// the line that tells the user; from then on nothing is written and nothing returned: a
    /// log that cannot be written must never stop a run, nor fill the window with complaints.
    std::optional<std::string> Append(const platform::LocalTime& time, std::string_view line);

    bool GaveUp() const { return gaveUp_; }

private:
    std::optional<std::string> Fail(const std::string& path, const std::string& reason);

    std::string folder_;
    std::string openName_;
    std::FILE* file_ = nullptr;
    bool gaveUp_ = false;
};

/// The line the window shows when the log file could not be written.
std::string LogFileFailureLine(std::string_view path, std::string_view reason);

}  // namespace fendrel::app
