#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "UpdaterSupport.h"
#include "platform/FileSystem.h"

namespace fendrel::test {
namespace {

using namespace std::chrono_literals;

// A stand-in under a name of our choosing, started detached from a temporary folder.
class RunningStandIn : public ::testing::Test {
protected:
    platform::ProcessId Start(const std::string& name) {
        WriteFile(dir / name, StandInTagged(name));
        EXPECT_FALSE(platform::MarkExecutable(dir / name));
        platform::StartedProgram started = platform::StartProgram(dir.path(), name);
        EXPECT_FALSE(started.error) << started.error.message();
        EXPECT_TRUE(WaitUntil([&] { return ReadFile(dir / "standin.log").find(name) != std::string::npos; }));
        return started.process;
    }
    void TearDown() override {
        for (platform::ProcessId p : started_) platform::CloseProcess(p, 5s);
    }

    TempDir dir;
    TempDir otherDir;
    std::vector<platform::ProcessId> started_;
};

TEST_F(RunningStandIn, FoundByNameWithoutRegardToCaseAndOnlyInItsFolder) {
    platform::ProcessId p = Start("VornUpdate.exe");
    started_.push_back(p);
    EXPECT_EQ(platform::FindProcessesByName("vornupdate.EXE", dir.path()), std::vector<platform::ProcessId>{p});
    EXPECT_THAT(platform::FindProcessesByName("VornUpdate.exe"), ::testing::Contains(p)) << "every folder counts";
    EXPECT_TRUE(platform::FindProcessesByName("VornUpdate.exe", otherDir.path()).empty());
    EXPECT_TRUE(platform::FindProcessesByName("VornUpdate", dir.path()).empty()) << "the whole name counts";
}

TEST_F(RunningStandIn, CloseAsksFirstAndEndEndsAtOnce) {
    platform::ProcessId asked = Start("FendrelNew.exe");
    EXPECT_TRUE(platform::CloseProgramByName("FENDRELNEW.exe", dir.path(), 5s));
    EXPECT_FALSE(platform::IsProcessRunning(asked));
    EXPECT_NE(ReadFile(dir / "standin.log").find("stopped FendrelNew.exe"), std::string::npos) << "it was asked to close";

    platform::ProcessId ended = Start("VornUpdate.exe");
    EXPECT_EQ(platform::EndProcessesByName("vornupdate.exe", dir.path()), 1);
    EXPECT_FALSE(platform::IsProcessRunning(ended));
    EXPECT_EQ(ReadFile(dir / "standin.log").find("stopped VornUpdate.exe"), std::string::npos) << "it was not asked";
}

TEST_F(RunningStandIn, AProgramThatIgnoresTheRequestIsEndedAfterTheGraceTime) {
    // A shell that ignores SIGTERM stands in for a hung program.
    WriteFile(dir / "hung", "#!/bin/sh\ntrap '' TERM\necho ignoring > \"$(dirname \"$0\")/hung.log\"\n"
                            "while :; do sleep 1; done\n");
    ASSERT_FALSE(platform::MarkExecutable(dir / "hung"));
    platform::StartedProgram hung = platform::StartProgram(dir.path(), "hung");
    ASSERT_FALSE(hung.error);
    started_.push_back(hung.process);
    ASSERT_TRUE(WaitUntil([&] { return platform::PathExists(dir / "hung.log"); }));
    EXPECT_TRUE(platform::CloseProcess(hung.process, 300ms));
    EXPECT_FALSE(platform::IsProcessRunning(hung.process));
}

TEST(StartProgram, SaysWhyAProgramDidNotStart) {
    TempDir dir;
    WriteFile(dir / "text", "not a program\n");
    WriteFile(dir / "noexec", "#!/bin/sh\nexit 0\n");
    ASSERT_FALSE(platform::MarkExecutable(dir / "text"));
    struct Case { const char* name; std::errc error; };
    for (Case c : {Case{"missing", std::errc::no_such_file_or_directory}, Case{"text", std::errc::executable_format_error},
                   Case{"noexec", std::errc::permission_denied}}) {
        SCOPED_TRACE(c.name);
        platform::StartedProgram started = platform::StartProgram(dir.path(), c.name);
        EXPECT_EQ(started.error, std::make_error_code(c.error));
        EXPECT_EQ(started.process, -1);
    }
}

TEST(MarkExecutable, GivesTheRunBitToWhoeverMayRead) {
    TempDir dir;
    WriteFile(dir / "p", "x");
    ::chmod((dir / "p").c_str(), 0640);
    ASSERT_FALSE(platform::MarkExecutable(dir / "p"));
    struct stat st {};
    ::stat((dir / "p").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0750u);
    EXPECT_TRUE(platform::MarkExecutable(dir / "missing"));
}

}  // namespace
}  // namespace fendrel::test
