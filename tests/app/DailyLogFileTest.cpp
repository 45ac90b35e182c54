// The day files of the window's lists: where lines go, which old files go, and a log that cannot
// be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/DailyLogFile.h"
#include "support/TempDir.h"

namespace fendrel::test {
namespace {

platform::LocalTime Day(int year, int month, int day, int hour = 12) {
    return platform::LocalTime{.year = year, .month = month, .day = day, .hour = hour};
}

std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(U8Path(folder))) names.insert(EntryName(entry));
    return names;
}

TEST(DailyLogFile, LinesGoToTheFileOfTheirDayAndTheFolderIsMade) {
    TempDir dir;
    const std::string folder = app::LogFolderOf(dir.path());
    EXPECT_EQ(folder, dir / "logs");
    app::DailyLogFile log(folder);
    EXPECT_FALSE(log.Append(Day(2025, 3, 9, 23), "[23:59:59.998]第一行"));
    EXPECT_FALSE(log.Append(Day(2025, 3, 9, 23), "ERROR [23:59:59.999]★★★失败"));
    // Past midnight the next line starts the new day's file.
    EXPECT_FALSE(log.Append(Day(2025, 3, 10, 0), "[00:00:00.001]新的一天"));
    EXPECT_EQ(ReadFile(folder + "/Fendrel-20250309.log"), "[23:59:59.998]第一行\r\nERROR [23:59:59.999]★★★失败\r\n");
    EXPECT_EQ(ReadFile(folder + "/Fendrel-20250310.log"), "[00:00:00.001]新的一天\r\n");

    // A later session appends to the day's file; it never starts it afresh.
    app::DailyLogFile again(folder);
    EXPECT_FALSE(again.Append(Day(2025, 3, 10), "[12:00:00.000]再次启动"));
    EXPECT_EQ(ReadFile(folder + "/Fendrel-20250310.log"), "[00:00:00.001]新的一天\r\n[12:00:00.000]再次启动\r\n");
}

TEST(DailyLogFile, StartUpRemovesOnlyDayFilesOlderThanThirtyDays) {
    TempDir dir;
    const std::string folder = dir / "logs";
    const std::set<std::string> kept = {
        "Fendrel-20250331.log",      // today
        "Fendrel-20250301.log",      // thirty days ago: still kept
        "Fendrel-20250405.log",      // a clock that was set wrong once; not ours to judge
        "Fendrel-20250230.log",      // no such day: a user's file
        "Fendrel-2025030.log",       // seven digits
        "Fendrel-2024010a.log",
        "Fendrel-20240101.log.bak",
        "Fendrel-20240101.txt",
        "xFendrel-20240101.log",
        "fendrel-20240101.log",      // another name on a system that tells case apart
        "notes.txt",
    };
    const std::set<std::string> removed = {"Fendrel-20250228.log", "Fendrel-20240101.log", "Fendrel-19991231.log"};
    for (const auto& name : kept) WriteFile(folder + "/" + name, "x");
    for (const auto& name : removed) WriteFile(folder + "/" + name, "x");
    // A folder with a day file's name is not a day file.
    std::filesystem::create_directories(U8Path(folder + "/Fendrel-20240102.log"));

    app::RemoveOldLogFiles(folder, Day(2025, 3, 31));

    std::set<std::string> expected = kept;
    expected.insert("Fendrel-20240102.log");
    EXPECT_EQ(Names(folder), expected);
    // No folder yet: nothing to do, nothing made.
    app::RemoveOldLogFiles(dir / "missing", Day(2025, 3, 31));
    EXPECT_FALSE(std::filesystem::exists(U8Path(dir / "missing")));
}

TEST(DailyLogFile, AFileThatCannotBeWrittenIsSaidOnceThenLeftAlone) {
    TempDir dir;
    // A file where the folder should be: neither the folder nor the day file can be made.
    WriteFile(dir / "logs", "not a folder");
    app::DailyLogFile log(dir / "logs");
    const auto failure = log.Append(Day(2025, 3, 9), "[08:00:00.000]一");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->rfind("★★★日志文件写入失败【" + Native(dir.path() + "/logs/Fendrel-20250309.log") + "】【", 0), 0u)
        << *failure;
    EXPECT_TRUE(log.GaveUp());
    EXPECT_FALSE(log.Append(Day(2025, 3, 9), "[08:00:00.001]二"));
    EXPECT_FALSE(log.Append(Day(2025, 3, 10), "[08:00:00.002]三"));
    EXPECT_EQ(ReadFile(dir / "logs"), "not a folder");
}

}  // namespace
}  // namespace fendrel::test
