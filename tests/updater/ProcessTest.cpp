#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UpdaterSupport.h"
#include "platform/FileSystem.h"

namespace fendrel::test {
namespace {

using namespace std::chrono_literals;

// A stand-in under a name of our choosing, started detached from a temporary folder.
class RunningStandIn : public ::testing::Test {
protected:
    platform::ProcessId Start(const std::string& name, const std::string& tag = {}) {
        // Without a tag the name itself is the tag, so the log reads "started VornUpdate.exe".
        WriteFile(dir / name, StandInTagged(tag.empty() ? name : tag));
        // MarkExecutable returns an error code, so false means it succeeded.
        EXPECT_FALSE(platform::MarkExecutable(dir / name));
        platform::StartedProgram started = platform::StartProgram(dir.path(), name);
        EXPECT_FALSE(started.error) << started.error.message();
        EXPECT_TRUE(WaitUntil([&] {
            return ReadFile(dir / "standin.log").find("started " + (tag.empty() ? name : tag)) != std::string::npos;
        }));
        return started.process;
    }
    void TearDown() override {
        // Only processes a test pushed are closed here; tests that end their own processes leave
        // them out.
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
    // Without a folder the search covers every folder, so other processes of that name may appear;
    // hence Contains, not equality.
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
    // Without a "stopped" line, the process was ended without being asked to close.
    EXPECT_EQ(ReadFile(dir / "standin.log").find("stopped VornUpdate.exe"), std::string::npos) << "it was not asked";
}

TEST_F(RunningStandIn, AProgramThatIgnoresTheRequestIsEndedAfterTheGraceTime) {
    platform::ProcessId hung = Start("hung.exe", "HUNG");
    started_.push_back(hung);
    EXPECT_TRUE(platform::CloseProcess(hung, 300ms));
    EXPECT_FALSE(platform::IsProcessRunning(hung));
    EXPECT_EQ(ReadFile(dir / "standin.log").find("stopped"), std::string::npos) << "it did not close by itself";
}

TEST(StartProgram, SaysWhyAProgramDidNotStart) {
    TempDir dir;
    WriteFile(dir / "text", "not a program\n");
    ASSERT_FALSE(platform::MarkExecutable(dir / "text"));
    struct Case { const char* name; std::errc error; };
    // A missing file and a runnable-marked file that is not a program must each give their own
    // error code.
    for (Case c : {Case{"missing", std::errc::no_such_file_or_directory}, Case{"text", std::errc::executable_format_error}}) {
        SCOPED_TRACE(c.name);
        platform::StartedProgram started = platform::StartProgram(dir.path(), c.name);
        EXPECT_TRUE(started.error == c.error) << started.error.message();
        // On failure no process id is given: the value is -1.
        EXPECT_EQ(started.process, -1);
    }
}

}  // namespace
}  // namespace fendrel::test
