// A day file on a full disk: the write itself fails, after the file opened fine.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/DailyLogFile.h"
#include "support/TempDir.h"

namespace fendrel::test {
namespace {

TEST(DailyLogFileFullDisk, AFailedWriteIsSaidWithItsCause) {
    TempDir dir;
    std::filesystem::create_directories(dir / "logs");
    // /dev/full opens for appending and fails every write with ENOSPC, as a full disk does.
    std::filesystem::create_symlink("/dev/full", dir / "logs/Fendrel-20250309.log");
    app::DailyLogFile log(dir / "logs");
    const auto failure = log.Append(platform::LocalTime{.year = 2025, .month = 3, .day = 9}, "[08:00:00.000]一");
    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, app::LogFileFailureLine(dir / "logs/Fendrel-20250309.log", "No space left on device"));
    EXPECT_FALSE(log.Append(platform::LocalTime{.year = 2025, .month = 3, .day = 9}, "[08:00:00.001]二"));
}

}  // namespace
}  // namespace fendrel::test
