#include <gtest/gtest.h>

#include "platform/Workstation.h"

namespace fendrel::platform {
namespace {

// The wide-character answers come back as UTF-8 and whole (no cut at a NUL or a size).
TEST(SystemWorkstation, AnswersFromTheWideCharacterCalls) {
    auto workstation = MakeSystemWorkstation();
    const std::string computer = workstation->ComputerName();
    const std::string user = workstation->UserName();
    EXPECT_FALSE(computer.empty());
    EXPECT_FALSE(user.empty());
    EXPECT_EQ(computer.find('\0'), std::string::npos);
    EXPECT_EQ(user.find('\0'), std::string::npos);
    EXPECT_TRUE(workstation->ReadCpuIdLeaf1().has_value());
    EXPECT_EQ(workstation->ReadProcessorId().value_or("").size(), 16u);
    // Drives may be hidden from the caller; the query must answer either way, without a crash.
    const auto serials = workstation->ReadDiskSerials();
    if (serials) RecordProperty("disks", static_cast<int>(serials->size()));
}

}  // namespace
}  // namespace fendrel::platform
