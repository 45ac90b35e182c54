// Operations 7 and 8 through the built program, as a link starts them, against a real store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/Settings.h"
#include "platform/FileSystem.h"
#include "support/ProgramRun.h"
#include "support/RealFtpServer.h"
#include "support/SigningKey.h"
#include "support/TempDir.h"

namespace fendrel::test {
namespace {

using ::testing::HasSubstr;

// Runs the built program headless with a link as its last argument, against a real FTP server
// acting as the document server. Output and errors both go to one file, which the tests read back.
class HeadlessVersionCheck : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Started()) << server.Error();
        // The site text points the document server at the fixture's port, with the user and
        // password the fixture accepts.
        const std::string site = "[document-server]\nhost = 127.0.0.1\nport = " + std::to_string(server.Port()) +
                                 "\nuser = fendrel\npassword = secret\n"
                                 "[laser-station]\nhost = 127.0.0.1\nport = 1\nuser = laser\npassword = laser\n"
                                 "[links]\nhelp = https://help.invalid/\nrights-request = https://rights.invalid/\n"
                                 "[roster]\n-1 | 0000000000000001 | ADMIN-DISK | ADMIN-PC | 1 | 管理员 | 信息部\n";
        WriteFile(dir / "test.site", site);
        std::filesystem::create_directories(U8Path(server.Root() + "/upload"));
        WriteFile(server.Root() + "/update/FendrelFtp.ini", "[Info]\r\nVer=321\r\n");
        WriteFile(server.Root() + "/update/Fendrel.exe", "new program");
        // The updater is a shell script that leaves "updater.ran" in its own directory, so a test
        // can see that it was started.
        WriteFile(server.Root() + "/update/VornUpdate.exe",
                  "#!/bin/sh\necho ran > \"$(dirname \"$0\")/updater.ran\"\n");
        settings.WriteSetting("Info", "Ver", "321");
    }

    // Keeps the program's exit code in `status` and returns everything it printed.
    std::string RunLink(const std::string& link) {
        status = RunProgram(FENDREL_BINARY,
                            {"--headless", "--program-dir", dir.path(), "--workstation", "BFEBFBFF000A0654|D1|ELEC-PC",
                             "--site", dir / "test.site", link},
                            {.output = dir / "out.txt", .errors = dir / "out.txt"});
        return ReadFile(dir / "out.txt");
    }

    RealFtpServer server;
    TempDir dir;
    app::Settings settings{dir / "Fendrel.ini", dir / "FendrelFtp.ini"};
    int status = -1;
};

// Link "7,0" runs the version check. With equal versions it prints its start and end banners,
// downloads no program and uploads the main settings file unchanged as the workstation report.
TEST_F(HeadlessVersionCheck, VersionCheckWithEqualVersionsEndsWithItsBanner) {
    std::string out = RunLink("fendrel://7,0");
    EXPECT_EQ(status, 0) << out;
    EXPECT_THAT(out, HasSubstr("●★【公用】版本检查●←＃＃＃＃＃＃＃＃＃＃＃＃＃＃＃开始"));
    EXPECT_THAT(out, HasSubstr("  @已经是最新版本！"));
    EXPECT_THAT(out, HasSubstr("●★【公用】版本检查●←＃＃＃＃＃＃＃＃＃＃＃＃＃＃＃结束"));
    EXPECT_FALSE(platform::PathExists(dir / "FendrelNew.exe"));
    EXPECT_EQ(ReadFile(server.Root() + "/upload/0803#BFEBFBFF000A0654##ELEC-PC.ini"), ReadFile(dir / "Fendrel.ini"));
}

// Link "8,0" updates even at equal versions. The installed version stays 321 because that is what
// is published.
TEST_F(HeadlessVersionCheck, ForcedUpdateWithEqualVersionsStillUpdates) {
    std::string out = RunLink("fendrel://8,0");
    EXPECT_EQ(status, 0) << out;
    EXPECT_THAT(out, HasSubstr("  @版本更新中，请稍后..."));
    EXPECT_EQ(settings.ReadSetting("Info", "Ver"), "321");
    EXPECT_EQ(ReadFile(dir / "FendrelNew.exe"), "new program");
    // The updater runs on its own after the program ends, so its note is polled for up to 30 s.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!platform::PathExists(dir / "updater.ran") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(platform::PathExists(dir / "updater.ran")) << "the updater was started";
}

// Installed 320 against published 321 starts an update. The missing program file gives a 550 reply
// and exit code 1, leaves the version at 320 and never fetches the updater.
TEST_F(HeadlessVersionCheck, AFailedProgramDownloadFailsTheRun) {
    std::filesystem::remove(U8Path(server.Root() + "/update/Fendrel.exe"));
    settings.WriteSetting("Info", "Ver", "320");
    std::string out = RunLink("fendrel://7,0");
    EXPECT_EQ(status, 1) << out;
    EXPECT_THAT(out, HasSubstr("  @★★★新程序下载失败【Fendrel.exe】【550 "));
    EXPECT_EQ(settings.ReadSetting("Info", "Ver"), "320");
    EXPECT_FALSE(platform::PathExists(dir / "VornUpdate.exe"));
}

// Once the site names a key, the unsigned store is refused. After both files are signed, the same
// link installs 321.
TEST_F(HeadlessVersionCheck, ASiteWithAKeyInstallsOnlyWhatThePublisherSigned) {
    SigningKey publisher;
    std::string site = ReadFile(dir / "test.site");
    WriteFile(dir / "test.site", site + "[update]\nkey = " + publisher.PublicKeyBase64() + "\n");
    settings.WriteSetting("Info", "Ver", "320");
    // A program of this system as the updater, so the run ends the same on every system.
    WriteFile(server.Root() + "/update/VornUpdate.exe", ReadFile(FENDREL_UPDATER_STANDIN));

    std::string out = RunLink("fendrel://7,0");
    EXPECT_EQ(status, 1) << out;
    EXPECT_THAT(out, HasSubstr("  @★★★新程序签名无效【Fendrel.exe】，拒绝更新"));
    EXPECT_EQ(settings.ReadSetting("Info", "Ver"), "320");
    EXPECT_FALSE(platform::PathExists(dir / "FendrelNew.exe"));

    for (const char* name : {"Fendrel.exe", "VornUpdate.exe"}) {
        const std::string path = server.Root() + "/update/" + name;
        // Each signature is written beside its file as "<name>.sig".
        WriteFile(path + ".sig", publisher.Sign(ReadFile(path)));
    }
    out = RunLink("fendrel://7,0");
    EXPECT_EQ(status, 0) << out;
    EXPECT_THAT(out, HasSubstr("  @新程序签名核对通过【Fendrel.exe】"));
    EXPECT_THAT(out, HasSubstr("  @更新程序签名核对通过【VornUpdate.exe】"));
    EXPECT_EQ(settings.ReadSetting("Info", "Ver"), "321");
    EXPECT_EQ(ReadFile(dir / "FendrelNew.exe"), "new program");
}

}  // namespace
}  // namespace fendrel::test
