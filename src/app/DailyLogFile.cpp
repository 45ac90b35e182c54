/*
 * Writes the window's lines to one file per day in a log folder and removes old day files. Append
 * opens the day's file on first use, switches files when the day's name changes, and flushes every
 * line. The first failure closes the file, sets gaveUp_ and returns the line for the user; after
 * that, Append does nothing. RemoveOldLogFiles works on its own: it lists matching names, reads
 * the date each one carries and deletes those dated before a cutoff.
 */
#include "app/DailyLogFile.h"

#include <cerrno>
#include <chrono>
#include <system_error>

#include <fmt/printf.h>

#include "platform/File.h"
#include "platform/FileSystem.h"

namespace fendrel::app {
namespace {

constexpr std::string_view kPrefix = "Fendrel-";
constexpr std::string_view kSuffix = ".log";
// The support desk opens the files with the workstation's editor, which wants CR LF.
constexpr std::string_view kLineEnd = "\r\n";

std::chrono::sys_days DayOf(int year, int month, int day) {
    return std::chrono::sys_days(std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) /
                                 std::chrono::day(static_cast<unsigned>(day)));
}

// The date a day file's name carries; nullopt for any other name, a date that does not exist
// included, so a user's "Fendrel-20251399.log" is never taken for ours.
std::optional<std::chrono::sys_days> DateInName(std::string_view name) {
    // Eight prefix characters, eight digits and the four-character suffix: exactly 20 characters.
    if (name.size() != kPrefix.size() + 8 + kSuffix.size()) return std::nullopt;
    if (name.substr(0, kPrefix.size()) != kPrefix || name.substr(name.size() - kSuffix.size()) != kSuffix)
        return std::nullopt;
    int digits[8];
    for (int i = 0; i < 8; ++i) {
        const char c = name[kPrefix.size() + static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') return std::nullopt;
        digits[i] = c - '0';
    }
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const unsigned month = static_cast<unsigned>(digits[4] * 10 + digits[5]);
    const unsigned day = static_cast<unsigned>(digits[6] * 10 + digits[7]);
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    // Rejects dates that do not exist, such as month 13 or day 00, even though all eight
    // characters are digits.
    if (!date.ok()) return std::nullopt;
    return std::chrono::sys_days(date);
}

}  // namespace

std::string LogFolderOf(std::string_view programDirectory) { return platform::JoinPath(programDirectory, "logs"); }

std::string LogFileNameOf(const platform::LocalTime& time) {
    return fmt::sprintf("Fendrel-%04d%02d%02d.log", time.year, time.month, time.day);
}

void RemoveOldLogFiles(std::string_view folder, const platform::LocalTime& today) {
    // The cutoff is today minus kLogFileKeepDays, and only files dated strictly earlier are
    // removed. With 30, the file dated exactly 30 days ago stays and the one dated 31 days ago
    // goes.
    const std::chrono::sys_days oldestKept = DayOf(today.year, today.month, today.day) - std::chrono::days(kLogFileKeepDays);
    for (const platform::FolderEntry& entry :
         platform::EnumerateFolder(folder, "Fendrel-*.log", platform::EntryDetails::KindOnly)) {
        // A folder whose name looks like a day file is left alone.
        if (entry.isDirectory) continue;
        const auto date = DateInName(entry.name);
        // A file that cannot be removed (open in an editor, say) is tried again next start.
        if (date && *date < oldestKept) platform::DeleteOneFile(platform::JoinPath(folder, entry.name));
    }
}

std::string LogFileFailureLine(std::string_view path, std::string_view reason) {
    return fmt::sprintf("★★★日志文件写入失败【%s】【%s】，不再写入日志文件", std::string(path), std::string(reason));
}

DailyLogFile::DailyLogFile(std::string folder) : folder_(std::move(folder)) {}

DailyLogFile::~DailyLogFile() {
    if (file_) std::fclose(file_);
}

std::optional<std::string> DailyLogFile::Fail(const std::string& path, const std::string& reason) {
    gaveUp_ = true;
    // file_ is cleared after closing so the destructor does not close it a second time.
    if (file_) std::fclose(file_);
    file_ = nullptr;
    return LogFileFailureLine(path, reason);
}

std::optional<std::string> DailyLogFile::Append(const platform::LocalTime& time, std::string_view line) {
    if (gaveUp_) return std::nullopt;
    const std::string name = LogFileNameOf(time);
    const std::string path = platform::JoinPath(folder_, name);
    // Reopening happens only on the first line or when the day's file name changes; every other
    // line reuses the open file.
    if (!file_ || name != openName_) {
        // Past midnight the lines go on in the new day's file.
        if (file_) std::fclose(file_);
        file_ = nullptr;
        // The folder is created only when a file is opened, so a run that logs nothing leaves no
        // folder behind.
        if (!platform::IsDirectory(folder_)) {
            if (std::error_code made = platform::CreateOneFolder(folder_)) return Fail(path, made.message());
        }
        // Opening in append mode keeps earlier lines of the same day across restarts. Binary mode
        // writes the CR LF exactly as given.
        file_ = platform::OpenStdioFile(path, "ab");
        if (!file_) return Fail(path, std::generic_category().message(errno));
        openName_ = name;
    }
    std::string bytes(line);
    bytes += kLineEnd;
    // errno is cleared so a stale value is not reported. A failure that sets no errno is reported
    // as EIO.
    errno = 0;
    // Flushing after each line hands it to the system at once. A failed write or a failed flush
    // both count as failure.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size() && std::fflush(file_) == 0;
    if (!written) return Fail(path, std::generic_category().message(errno != 0 ? errno : EIO));
    return std::nullopt;
}

}  // namespace fendrel::app
