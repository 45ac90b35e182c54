#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "UpdaterSupport.h"
#include "platform/FileSystem.h"
#include "support/SigningKey.h"

namespace fendrel::test {
namespace {

using namespace ops::update;

class UpdaterEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(dir / kInstalledProgramName, StandInTagged("OLD"));
        ASSERT_FALSE(platform::MarkExecutable(dir / kInstalledProgramName));
        WriteFile(dir / kUpdaterName, ReadFile(FENDREL_UPDATER_BINARY));
        ASSERT_FALSE(platform::MarkExecutable(dir / kUpdaterName));
    }
    void TearDown() override { EndStandIns(dir.path()); }

    std::vector<std::string> StandInLog() const { return Lines(ReadFile(dir / "standin.log")); }
    std::string UpdaterLog() const { return ReadFile(dir / kUpdaterLogName); }

    void StartOldProgram() {
        platform::StartedProgram old = platform::StartProgram(dir.path(), kInstalledProgramName);
        ASSERT_FALSE(old.error) << old.error.message();
        // One line means the old copy has logged "started OLD"; this assumes the log was empty
        // before.
        ASSERT_TRUE(WaitUntil([&] { return StandInLog().size() == 1; }));
    }

    // Starts the updater as the version check does and waits until it has finished.
    void RunUpdater(const std::vector<std::string>& arguments = {}) {
        platform::StartedProgram updater = platform::StartProgram(dir.path(), kUpdaterName, arguments);
        ASSERT_FALSE(updater.error) << updater.error.message();
        // Sixty seconds, since the updater closes the old program and starts a new one before it
        // exits.
        ASSERT_TRUE(WaitUntil([&] { return !platform::IsProcessRunning(updater.process); }, std::chrono::seconds(60)));
    }

    TempDir dir;
};

TEST_F(UpdaterEndToEnd, ClosesTheRunningProgramReplacesItAndStartsTheNewOne) {
    // As downloaded: no run bit yet, the updater gives it one.
    WriteFile(dir / kNewProgramName, StandInTagged("NEW"));
    StartOldProgram();
    RunUpdater();

    // The new program may log its start after the updater has exited, so the test waits for the
    // third line.
    EXPECT_TRUE(WaitUntil([&] { return StandInLog().size() == 3; })) << UpdaterLog();
    EXPECT_EQ(StandInLog(), (std::vector<std::string>{"started OLD", "stopped OLD", "started NEW"}));
    EXPECT_EQ(ReadFile(dir / kInstalledProgramName), StandInTagged("NEW"));
    EXPECT_FALSE(platform::PathExists(dir / kNewProgramName));
    EXPECT_FALSE(platform::PathExists(dir / kBackupProgramName)) << "the backup goes once the new one runs";
    // Exactly one instance is running from the folder, so the old one was closed and not left
    // beside the new one.
    EXPECT_EQ(platform::FindProcessesByName(kInstalledProgramName, dir.path()).size(), 1u);
    EXPECT_NE(UpdaterLog().find("update done"), std::string::npos) << UpdaterLog();
}

TEST_F(UpdaterEndToEnd, ANewProgramThatCannotStartLeavesTheOldOneWorking) {
    // A file that cannot run makes the updater put the old program back and start it again, hence
    // "started OLD" twice.
    WriteFile(dir / kNewProgramName, "this is not a program\n");
    StartOldProgram();
    RunUpdater();

    EXPECT_TRUE(WaitUntil([&] { return StandInLog().size() == 3; })) << UpdaterLog();
    EXPECT_EQ(StandInLog(), (std::vector<std::string>{"started OLD", "stopped OLD", "started OLD"}));
    EXPECT_EQ(ReadFile(dir / kInstalledProgramName), StandInTagged("OLD"));
    EXPECT_FALSE(platform::PathExists(dir / kBackupProgramName));
    std::string log = UpdaterLog();
    EXPECT_NE(log.find("the new program did not start"), std::string::npos) << log;
    EXPECT_NE(log.find("the old program is back in place"), std::string::npos) << log;
}

TEST_F(UpdaterEndToEnd, ANewProgramThatCannotBeMovedInTouchesNothing) {
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> prepare;
    };
    // Three forms of an unusable new program: absent, zero bytes, and a directory that is not
    // empty because it holds "x".
    const Case cases[] = {
        {"missing", [](const TempDir&) {}},
        {"empty", [](const TempDir& d) { WriteFile(d / kNewProgramName, ""); }},
        {"a folder", [](const TempDir& d) { std::filesystem::create_directories(U8Path(d / kNewProgramName + "/x")); }},
    };
    StartOldProgram();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no leftover from the one before. The old program keeps running
        // throughout, so its log must stay at one line.
        std::filesystem::remove_all(U8Path(dir / kNewProgramName));
        c.prepare(dir);
        RunUpdater();
        EXPECT_EQ(StandInLog(), std::vector<std::string>{"started OLD"}) << "the running program is left alone";
        EXPECT_EQ(ReadFile(dir / kInstalledProgramName), StandInTagged("OLD"));
        EXPECT_NE(UpdaterLog().find("no new program to install"), std::string::npos) << UpdaterLog();
    }
}

TEST_F(UpdaterEndToEnd, WithTheKeyThePublishersSignedProgramIsInstalled) {
    test::SigningKey publisher;
    const std::string newProgram = StandInTagged("NEW");
    WriteFile(dir / kNewProgramName, newProgram);
    // The signature is a file named after the new program with ".sig" appended, and the updater
    // removes it after installing.
    WriteFile(dir / "FendrelNew.exe.sig", publisher.Sign(newProgram));
    StartOldProgram();
    RunUpdater({"--key", publisher.PublicKeyBase64()});

    EXPECT_TRUE(WaitUntil([&] { return StandInLog().size() == 3; })) << UpdaterLog();
    EXPECT_EQ(StandInLog(), (std::vector<std::string>{"started OLD", "stopped OLD", "started NEW"}));
    EXPECT_EQ(ReadFile(dir / kInstalledProgramName), newProgram);
    EXPECT_FALSE(platform::PathExists(dir / "FendrelNew.exe.sig"));
    EXPECT_NE(UpdaterLog().find("holds"), std::string::npos) << UpdaterLog();
}

TEST_F(UpdaterEndToEnd, WithTheKeyAProgramThePublisherDidNotSignIsRemovedAndTheOldOneRuns) {
    test::SigningKey publisher, stranger;
    const std::string newProgram = StandInTagged("NEW");
    const std::string signature = publisher.Sign(newProgram);
    struct Case {
        const char* name;
        std::string program;
        std::optional<std::string> signature;
        const char* logged;
    };
    // Each case must end in a rollback: a program with one byte added after signing, a signature
    // by another key, a signature short by three characters, or no signature at all.
    const Case cases[] = {
        {"changed after the check", newProgram + "x", signature, "does not hold"},
        {"signed by another key", newProgram, stranger.Sign(newProgram), "does not hold"},
        {"signature truncated", newProgram, signature.substr(0, signature.size() - 3), "does not hold"},
        {"signature missing", newProgram, std::nullopt, "no signature of the new program"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EndStandIns(dir.path());
        platform::DeleteOneFile(dir / "standin.log");
        platform::DeleteOneFile(dir / kUpdaterLogName);
        WriteFile(dir / kNewProgramName, c.program);
        // The signature is written only when the case has one; the updater removed the previous
        // case's signature, as checked below.
        if (c.signature) WriteFile(dir / "FendrelNew.exe.sig", *c.signature);
        StartOldProgram();
        RunUpdater({"--key", publisher.PublicKeyBase64()});

        EXPECT_TRUE(WaitUntil([&] { return StandInLog().size() == 3; })) << UpdaterLog();
        EXPECT_EQ(StandInLog(), (std::vector<std::string>{"started OLD", "stopped OLD", "started OLD"}));
        EXPECT_EQ(ReadFile(dir / kInstalledProgramName), StandInTagged("OLD"));
        EXPECT_FALSE(platform::PathExists(dir / kNewProgramName)) << "no later run may install it";
        EXPECT_FALSE(platform::PathExists(dir / "FendrelNew.exe.sig"));
        EXPECT_FALSE(platform::PathExists(dir / kBackupProgramName));
        EXPECT_NE(UpdaterLog().find(c.logged), std::string::npos) << UpdaterLog();
    }
}

TEST_F(UpdaterEndToEnd, AnUnusableCommandLineTouchesNothing) {
    WriteFile(dir / kNewProgramName, StandInTagged("NEW"));
    StartOldProgram();
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--key"}, {"--key", "not base64!"}, {"--keys", "AAAA"}}) {
        SCOPED_TRACE(arguments.back());
        RunUpdater(arguments);
        EXPECT_EQ(StandInLog(), std::vector<std::string>{"started OLD"}) << "the running program is left alone";
        EXPECT_EQ(ReadFile(dir / kInstalledProgramName), StandInTagged("OLD"));
        EXPECT_NE(UpdaterLog().find("nothing was replaced"), std::string::npos) << UpdaterLog();
    }
}

TEST_F(UpdaterEndToEnd, ProgramLeftUnderTheBackupNameIsRestoredFirst) {
    // An updater ended between its two renames: only the backup is there.
    std::filesystem::rename(U8Path(dir / kInstalledProgramName), U8Path(dir / kBackupProgramName));
    RunUpdater();
    EXPECT_EQ(ReadFile(dir / kInstalledProgramName), StandInTagged("OLD"));
    EXPECT_NE(UpdaterLog().find("restored"), std::string::npos) << UpdaterLog();
}

}  // namespace
}  // namespace fendrel::test
