// What only POSIX systems have: the permission to run a file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "../UpdaterSupport.h"
#include "platform/FileSystem.h"

namespace fendrel::test {
namespace {

TEST(StartProgram, AFileWithoutTheRunPermissionIsRefused) {
    TempDir dir;
    // A readable script that lacks the run bit must be refused with permission_denied, not run.
    WriteFile(dir / "noexec", "#!/bin/sh\nexit 0\n");
    platform::StartedProgram started = platform::StartProgram(dir.path(), "noexec");
    EXPECT_TRUE(started.error == std::errc::permission_denied) << started.error.message();
    EXPECT_EQ(started.process, -1);
}

TEST(MarkExecutable, GivesTheRunBitToWhoeverMayRead) {
    TempDir dir;
    WriteFile(dir / "p", "x");
    ::chmod((dir / "p").c_str(), 0640);
    // Starting from 0640, owner and group may read, so both gain execute and the result is 0750.
    ASSERT_FALSE(platform::MarkExecutable(dir / "p"));
    struct stat st {};
    ::stat((dir / "p").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0750u);
    // For a missing file the returned error code is set, so it tests true.
    EXPECT_TRUE(platform::MarkExecutable(dir / "missing"));
}

}  // namespace
}  // namespace fendrel::test
