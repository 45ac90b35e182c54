// The version check end to end against a real FTP server holding an update store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "support/RecordingLogSink.h"
#include "app/Settings.h"
#include "ops/update/ChecksumLine.h"
#include "ops/update/UpdateFiles.h"
#include "ops/update/VersionCheck.h"
#include "platform/Digest.h"
#include "platform/FileSystem.h"
#include "support/ControlSocketDecorator.h"
#include "support/RealFtpServer.h"
#include "support/SigningKey.h"
#include "support/SystemTraits.h"
#include "support/TempDir.h"

namespace fendrel::test {
namespace {

using namespace ops::update;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The marker RecordingRunContext logs for a separator.
constexpr const char* kSeparator = "[separator]";
const std::string kProgramBytes = "the new program\n";
// Started by the check in place of the updater: it leaves a note beside itself and ends.
// A program of this system that leaves "updater.ran" beside itself when it runs.
const std::string kUpdaterProgram = ReadFile(FENDREL_UPDATER_STANDIN);

// If hashing fails, the EXPECT records a failure and the returned string is empty.
std::string Sha256Hex(std::string_view bytes) {
    std::string hex;
    EXPECT_EQ(platform::Sha256OfBytes(bytes, hex), std::error_code{});
    return hex;
}

// Polls every 20 ms for up to 30 s. It returns false at the deadline, so a test reports an updater
// that never ran instead of hanging.
bool WaitForFile(const std::string& path) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!platform::PathExists(path)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// By default the store publishes 321 with a program and an updater beside it, and 321 is
// installed, so versions start out equal. The inputs point the check at the temp program directory
// and the fixture server.
class VersionCheck : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Started()) << server.Error();
        std::filesystem::create_directories(U8Path(store("upload")));
        Publish("321");
        WriteFile(store("update/" + std::string(kPublishedProgramName)), kProgramBytes);
        WriteFile(store("update/" + std::string(kUpdaterName)), kUpdaterProgram);
        SetInstalled("321");

        inputs.programDirectory = program.path();
        inputs.mainSettingsPath = program / "Fendrel.ini";
        inputs.versionCheckPath = program / "FendrelFtp.ini";
        inputs.cpuId = "BFEBFBFF000A0654";
        inputs.computerName = "ELEC-PC";
        nsFTP::LogonSettings logon = server.Logon();
        inputs.documentServer = {logon.host, logon.port, logon.user, logon.password};
        inputs.ftp.timeoutSeconds = 5;
        // Tests that need a run started by hand clear this flag.
        inputs.automaticCheck = true;
    }

    std::string store(const std::string& path) const { return server.Root() + "/" + path; }
    void Publish(const std::string& version) { WriteFile(store("update/FendrelFtp.ini"), "[Info]\r\nVer=" + version + "\r\n"); }
    // Writes to the main settings file; ReadSetting with SettingsFile::VersionCheck reads the
    // other one.
    void SetInstalled(const std::string& version) const { Settings().WriteSetting("Info", "Ver", version); }
    std::string Installed() const { return Settings().ReadSetting("Info", "Ver"); }
    // Built fresh on each call, so every read sees what the check left on disk.
    app::Settings Settings() const { return app::Settings(program / "Fendrel.ini", program / "FendrelFtp.ini"); }

    void Run() { ops::update::RunVersionCheck(inputs, run); }

    bool UpdaterStarted() const { return platform::PathExists(program / "updater.ran"); }

    RealFtpServer server;
    TempDir program;
    ops::OperationInputs inputs;
    RecordingRunContext run;
};

// With equal versions the check fetches only the version file. It records VerLocal as 321 and
// keeps a copy of the published version file, and the status goes from start to online.
TEST_F(VersionCheck, EqualVersionsStayOnlineAndFetchNothing) {
    Run();
    EXPECT_THAT(run.log, ElementsAre("版本检查中...", "  @登录成功，版本核对，请稍后...", "  @下载版本核对文件，请稍后...",
                                     "  @已经是最新版本！", kSeparator));
    EXPECT_THAT(run.statuses, ElementsAre("启动", "在线"));
    EXPECT_FALSE(run.failed);
    EXPECT_FALSE(platform::PathExists(program / kNewProgramName));
    EXPECT_FALSE(platform::PathExists(program / kUpdaterName));
    EXPECT_EQ(Settings().ReadSetting("Info", "VerLocal"), "321");
    EXPECT_EQ(Settings().ReadSetting("Info", "Ver", app::SettingsFile::VersionCheck), "321");
}

// With the flag cleared, the log gains "[end]" and a second separator after the same progress
// lines.
TEST_F(VersionCheck, EndBannerOnlyOnceTheAutomaticFlagIsCleared) {
    inputs.automaticCheck = false;
    Run();
    EXPECT_THAT(run.log, ElementsAre("版本检查中...", "  @登录成功，版本核对，请稍后...", "  @下载版本核对文件，请稍后...",
                                     "  @已经是最新版本！", "[end]", kSeparator, kSeparator));
}

// A newer, a lower or a never-installed version all install. Each case deletes the previous note
// and resets the run, so it waits only for its own updater start.
TEST_F(VersionCheck, AnyDifferentPublishedVersionInstallsIt) {
    struct Case { const char* name; const char* published; const char* installed; };
    for (Case c : {Case{"newer", "322", "321"}, Case{"lower", "320", "321"}, Case{"never installed", "321", ""}}) {
        SCOPED_TRACE(c.name);
        Publish(c.published);
        SetInstalled(c.installed);
        platform::DeleteOneFile(program / "updater.ran");
        run = RecordingRunContext();
        Run();
        EXPECT_THAT(run.log, ElementsAre("版本检查中...", "  @登录成功，版本核对，请稍后...", "  @下载版本核对文件，请稍后...",
                                         "  @版本更新中，请稍后...", kSeparator));
        EXPECT_THAT(run.statuses, ElementsAre("启动", "在线", "更新"));
        EXPECT_FALSE(run.failed);
        EXPECT_EQ(ReadFile(program / kNewProgramName), kProgramBytes);
        EXPECT_EQ(ReadFile(program / kUpdaterName), kUpdaterProgram);
        EXPECT_EQ(Installed(), c.published);
        EXPECT_TRUE(WaitForFile(program / "updater.ran")) << "the updater was started from the program directory";
        // Without a site key, no arguments are handed to the updater.
        EXPECT_EQ(ReadFile(program / "updater.args"), "") << "a site without a key hands none over";
        EXPECT_TRUE(MayRun(program / kNewProgramName)) << "a downloaded program gets its run bit";
    }
}

// A missing version file reads as an empty version. Empty installed equals empty published, and no
// version file is left in the program directory. Against installed 321, the empty version differs,
// so it installs and records "".
TEST_F(VersionCheck, MissingVersionFileReadsAsAnEmptyPublishedVersion) {
    std::filesystem::remove(U8Path(store("update/FendrelFtp.ini")));
    SetInstalled("");
    Run();
    EXPECT_TRUE(run.Logged("  @已经是最新版本！")) << "empty equals empty";
    EXPECT_FALSE(platform::PathExists(program / "FendrelFtp.ini")) << "no file is left under the final name";

    SetInstalled("321");
    run = RecordingRunContext();
    Run();
    EXPECT_TRUE(run.Logged("  @版本更新中，请稍后..."));
    EXPECT_EQ(Installed(), "");
    EXPECT_TRUE(WaitForFile(program / "updater.ran"));
}

TEST_F(VersionCheck, AVersionFileThatCouldNotBeFetchedIsAFailedCheck) {
    // Only the server's "no such file" reads as an empty published version. Taken the same way,
    // any other failure would install the program on every workstation that saw it, and empty
    // "Ver" so the next start installs again.
    const auto atVersionFile = [](std::function<std::optional<std::string>()> act) {
        // Makes socket faults that answer the RETR of the version file with whatever `act`
        // returns. Every other command, and `act` returning nullopt, goes through unchanged.
        auto faults = std::make_shared<SocketFaults>();
        faults->onCommand = [act](std::string_view line) -> std::optional<std::string> {
            // `act` runs at the moment the download is asked for, so Freeze or Kill hits the
            // server mid-check.
            if (line.starts_with("RETR FendrelFtp.ini")) return act();
            return std::nullopt;
        };
        return faults;
    };
    const RealFtpServer& fixture = server;
    struct Case {
        const char* name;
        std::shared_ptr<SocketFaults> faults;
        bool unwritable;  // the local copy cannot be written
        const char* cause;  // how the cause in the failure line begins
        // Set for cases that need Freeze or Kill on the server process.
        bool signalsServer = false;
    };
    // The server's death ends every later case, so it comes last.
    const Case cases[] = {
        {"server refuses", atVersionFile([] { return std::string("451 Requested action aborted.\r\n"); }), false, "【451 "},
        {"local file cannot be written", nullptr, true, "【本地文件写入失败："},
        {"time-out", atVersionFile([&fixture] { fixture.Freeze(); return std::nullopt; }), false, "【连接已断开", true},
        {"connection drops", atVersionFile([&fixture] { fixture.Kill(); return std::nullopt; }), false, "【连接已断开", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Skipped where the server cannot be signalled.
        if (c.signalsServer && !RealFtpServer::CanSignal()) continue;  // the other cases still run
        // Published 322 differs from installed 321, so any path past the failure would install.
        // The checks below show that none does.
        Publish("322");
        // One second keeps the frozen-server case short.
        inputs.ftp.timeoutSeconds = 1;
        // The failure line is under test; reconnecting has tests of its own.
        inputs.documentServer.reconnect = false;
        // nullptr leaves the check's normal control sockets.
        inputs.ftp.makeControlSocket = c.faults ? DecoratedControlSockets(c.faults) : nullptr;
        // The "missing" subfolder does not exist, so writing the local copy fails.
        inputs.versionCheckPath = c.unwritable ? program / "missing/FendrelFtp.ini" : program / "FendrelFtp.ini";
        run = RecordingRunContext();
        Run();
        // Thawed right after the run, so the next case finds the server answering again.
        if (c.signalsServer) fixture.Thaw();

        const std::string failure = "  @★★★版本核对文件下载失败【FendrelFtp.ini】";
        // Nine lines: three progress lines, the failure line, four advice lines and the separator.
        ASSERT_EQ(run.log.size(), 9u) << ::testing::PrintToString(run.log);
        EXPECT_THAT(std::vector<std::string>(run.log.begin(), run.log.begin() + 3),
                    ElementsAre("版本检查中...", "  @登录成功，版本核对，请稍后...", "  @下载版本核对文件，请稍后..."));
        EXPECT_TRUE(run.log[3].starts_with(failure + c.cause)) << run.log[3];
        EXPECT_THAT(std::vector<std::string>(run.log.begin() + 4, run.log.end()),
                    ElementsAre("  @版本失败确认以下事宜：", "  ①公司内网是否访问正常（OA内网可否正常）",
                                "  ②如果是外网访问，VPN是否正常", "  ③防火墙是否设置放行，参考下面帮助", kSeparator));
        EXPECT_THAT(run.errors, ElementsAre(run.log[3]));
        // A failed version file download takes the status from online to offline.
        EXPECT_THAT(run.statuses, ElementsAre("启动", "在线", "离线"));
        EXPECT_TRUE(run.failed);
        EXPECT_EQ(Installed(), "321");
        EXPECT_FALSE(platform::PathExists(program / kNewProgramName));
        EXPECT_FALSE(platform::PathExists(program / kUpdaterName));
        // No partial download is left beside the version file.
        EXPECT_FALSE(platform::PathExists(program / "FendrelFtp.ini.part"));
    }
    // Gives a mistakenly started updater time to leave its note before the check below.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(UpdaterStarted());
}

// With no store folder, the check ends after the logon line without failing.
TEST_F(VersionCheck, WithoutTheStoreFolderTheRunLogsOffSilently) {
    std::filesystem::remove_all(U8Path(store("update")));
    Run();
    EXPECT_THAT(run.log, ElementsAre("版本检查中...", "  @登录成功，版本核对，请稍后...", kSeparator));
    EXPECT_FALSE(run.failed);
}

// A wrong password skips straight to the advice lines and goes offline. VerLocal is still written.
TEST_F(VersionCheck, FailedLogonGoesOfflineWithTheAdvice) {
    inputs.documentServer.password = "wrong";
    Run();
    EXPECT_THAT(run.log, ElementsAre("版本检查中...", "  @版本失败确认以下事宜：", "  ①公司内网是否访问正常（OA内网可否正常）",
                                     "  ②如果是外网访问，VPN是否正常", "  ③防火墙是否设置放行，参考下面帮助", kSeparator));
    EXPECT_THAT(run.statuses, ElementsAre("启动", "离线"));
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(Settings().ReadSetting("Info", "VerLocal"), "321") << "written before the logon";
}

TEST_F(VersionCheck, ForcedUpdateInstallsEvenEqualVersions) {
    // What Execute does for operation 8 before the check starts.
    SetInstalled("");
    // Removing the local copy of the version file as well as the installed version makes the
    // published 321 read as different.
    platform::DeleteOneFile(inputs.versionCheckPath);
    Run();
    EXPECT_TRUE(run.Logged("  @版本更新中，请稍后..."));
    EXPECT_EQ(Installed(), "321");
    EXPECT_TRUE(WaitForFile(program / "updater.ran"));
}

// A failed program or updater download, an empty program, or a digest that does not match each
// leave the installed version, the program directory and the updater as they were.
TEST_F(VersionCheck, NoUpdaterStartsAndTheVersionStaysWhenADownloadFails) {
    struct Case {
        const char* name;
        std::function<void(const std::string& update)> breakStore;
        const char* line;
    };
    const Case cases[] = {
        {"program missing", [](const std::string& u) { std::filesystem::remove(U8Path(u + "Fendrel.exe")); },
         "  @★★★新程序下载失败【Fendrel.exe】【550 "},
        {"program empty", [](const std::string& u) { WriteFile(u + "Fendrel.exe", ""); },
         "  @★★★新程序为空文件【Fendrel.exe】，未更新"},
        {"updater missing", [](const std::string& u) { std::filesystem::remove(U8Path(u + "VornUpdate.exe")); },
         "  @★★★更新程序下载失败【VornUpdate.exe】【550 "},
        {"digest differs",
         [](const std::string& u) { WriteFile(u + "Fendrel.exe.sha256", Sha256Hex("another program") + "  Fendrel.exe\n"); },
         "  @★★★新程序与校验值不符【Fendrel.exe.sha256】，拒绝更新"},
        {"digest unreadable", [](const std::string& u) { WriteFile(u + "Fendrel.exe.sha256", "not a digest\n"); },
         "  @★★★新程序与校验值不符【Fendrel.exe.sha256】，拒绝更新"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.breakStore(store("update/"));
        Publish("322");
        // A left-over from an earlier run must not pass for this run's download.
        WriteFile(program / kNewProgramName, "old leftover");
        run = RecordingRunContext();
        Run();
        // Each line begins like the check's other progress lines, and ends saying nothing changed.
        ASSERT_EQ(run.errors.size(), 1u) << ::testing::PrintToString(run.log);
        EXPECT_TRUE(run.errors[0].starts_with(c.line)) << run.errors[0];
        EXPECT_TRUE(run.errors[0].ends_with("，未更新") || run.errors[0].ends_with("，拒绝更新")) << run.errors[0];
        EXPECT_TRUE(run.Logged(run.errors[0]));
        EXPECT_TRUE(run.failed);
        // Download failures keep the status online; only connection failures go offline.
        EXPECT_EQ(run.statuses.back(), "在线");
        EXPECT_EQ(Installed(), "321");
        EXPECT_FALSE(platform::PathExists(program / kNewProgramName));
        EXPECT_FALSE(platform::PathExists(program / kUpdaterName));
        // Also no partial download of the new program.
        EXPECT_FALSE(platform::PathExists(program / (std::string(kNewProgramName) + ".part")));
        EXPECT_EQ(run.log.back(), kSeparator);
        // Clears the store so the next SetUp rebuilds it from scratch.
        std::filesystem::remove_all(U8Path(store("update")));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(UpdaterStarted());
}

// A sha256sum line with the program's real digest lets version 322 install. The digest file is not
// copied into the program directory.
TEST_F(VersionCheck, AMatchingDigestLetsTheUpdateThrough) {
    WriteFile(store("update/Fendrel.exe.sha256"), Sha256Hex(kProgramBytes) + "  Fendrel.exe\n");
    Publish("322");
    Run();
    EXPECT_FALSE(run.failed) << ::testing::PrintToString(run.log);
    EXPECT_EQ(Installed(), "322");
    EXPECT_TRUE(WaitForFile(program / "updater.ran"));
    EXPECT_FALSE(platform::PathExists(program / "FendrelNew.exe.sha256"));
}

// Gives the check the publisher's public key in DER form, signs both published programs and
// publishes 322, so by default a signed update is waiting.
class SignedVersionCheck : public VersionCheck {
protected:
    void SetUp() override {
        VersionCheck::SetUp();
        inputs.updateKey = publisher.PublicKeyDer();
        SignStore(publisher);
        Publish("322");
    }

    // What the publishing script leaves in the store: each program's signature beside it.
    void SignStore(const test::SigningKey& key) {
        // Each signature covers the file's bytes exactly as stored.
        for (const char* name : {kPublishedProgramName, kUpdaterName})
            WriteFile(store("update/" + std::string(name) + ".sig"), key.Sign(ReadFile(store("update/" + std::string(name)))));
    }

    test::SigningKey publisher;
};

// Both signatures are reported as checked. The updater gets "--key" and the key in base64 on
// separate lines. The program's signature is kept as FendrelNew.exe.sig, but the updater's is not.
TEST_F(SignedVersionCheck, ASignedUpdateInstallsAndTheUpdaterGetsTheKey) {
    Run();
    EXPECT_THAT(run.log, ElementsAre("版本检查中...", "  @登录成功，版本核对，请稍后...", "  @下载版本核对文件，请稍后...",
                                     "  @版本更新中，请稍后...", "  @新程序签名核对通过【Fendrel.exe】",
                                     "  @更新程序签名核对通过【VornUpdate.exe】", kSeparator));
    EXPECT_FALSE(run.failed);
    EXPECT_EQ(Installed(), "322");
    ASSERT_TRUE(WaitForFile(program / "updater.ran"));
    EXPECT_EQ(ReadFile(program / "updater.args"), "--key\n" + publisher.PublicKeyBase64() + "\n");
    EXPECT_EQ(ReadFile(program / "FendrelNew.exe.sig"), ReadFile(store("update/Fendrel.exe.sig")))
        << "left for the updater's own check";
    EXPECT_FALSE(platform::PathExists(program / "VornUpdate.exe.sig"));
}

TEST_F(SignedVersionCheck, AnUpdateThePublisherDidNotSignIsRefusedAndNothingChanges) {
    test::SigningKey stranger;
    // Answers the RETR of the program's signature with `reply`, so the server refuses that one
    // download.
    const auto atSignature = [](std::string reply) {
        auto faults = std::make_shared<SocketFaults>();
        faults->onCommand = [reply](std::string_view line) -> std::optional<std::string> {
            if (line.starts_with("RETR Fendrel.exe.sig")) return reply;
            return std::nullopt;
        };
        return faults;
    };
    struct Case {
        const char* name;
        std::function<void(const std::string& update)> breakStore;
        std::string line;  // how the one failure line begins
        std::shared_ptr<SocketFaults> faults = nullptr;
        std::string key = "";  // in place of the publisher's
    };
    const Case cases[] = {
        {"program changed after signing", [](const std::string& u) { WriteFile(u + "Fendrel.exe", "another program\n"); },
         "  @★★★新程序签名无效【Fendrel.exe】，拒绝更新"},
        {"signed by another key",
         [&](const std::string& u) { WriteFile(u + "Fendrel.exe.sig", stranger.Sign(ReadFile(u + "Fendrel.exe"))); },
         "  @★★★新程序签名无效【Fendrel.exe】，拒绝更新"},
        {"signature missing", [](const std::string& u) { std::filesystem::remove(U8Path(u + "Fendrel.exe.sig")); },
         "  @★★★新程序签名无效【Fendrel.exe】，拒绝更新"},
        {"signature truncated",
         [](const std::string& u) { WriteFile(u + "Fendrel.exe.sig", ReadFile(u + "Fendrel.exe.sig").substr(0, 40)); },
         "  @★★★新程序签名无效【Fendrel.exe】，拒绝更新"},
        {"signature far too long",
         [](const std::string& u) { WriteFile(u + "Fendrel.exe.sig", ReadFile(u + "Fendrel.exe.sig") + std::string(4096, 'x')); },
         "  @★★★新程序签名无效【Fendrel.exe】，拒绝更新"},
        {"updater changed after signing",
         [](const std::string& u) { WriteFile(u + "VornUpdate.exe", ReadFile(u + "VornUpdate.exe") + "x"); },
         "  @★★★更新程序签名无效【VornUpdate.exe】，拒绝更新"},
        {"updater signature missing", [](const std::string& u) { std::filesystem::remove(U8Path(u + "VornUpdate.exe.sig")); },
         "  @★★★更新程序签名无效【VornUpdate.exe】，拒绝更新"},
        {"signature download refused", [](const std::string&) {}, "  @★★★签名文件下载失败【Fendrel.exe.sig】【451 ",
         atSignature("451 Requested action aborted.\r\n")},
        {"a key that cannot verify", [](const std::string&) {}, "  @★★★无法验证新程序的签名【" + program / kNewProgramName + "】",
         nullptr, "not a key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.breakStore(store("update/"));
        // A non-empty `key` replaces the publisher's key for this case.
        if (!c.key.empty()) inputs.updateKey = c.key;
        inputs.ftp.makeControlSocket = c.faults ? DecoratedControlSockets(c.faults) : nullptr;
        // Left-overs of an earlier run must not pass for this run's files.
        WriteFile(program / kNewProgramName, "old leftover");
        // A stale signature beside a stale program must not pass either.
        WriteFile(program / "FendrelNew.exe.sig", "old leftover");
        run = RecordingRunContext();
        Run();
        ASSERT_EQ(run.errors.size(), 1u) << ::testing::PrintToString(run.log);
        EXPECT_TRUE(run.errors[0].starts_with(c.line)) << run.errors[0];
        EXPECT_TRUE(run.errors[0].ends_with("，未更新") || run.errors[0].ends_with("，拒绝更新")) << run.errors[0];
        EXPECT_TRUE(run.Logged(run.errors[0]));
        EXPECT_TRUE(run.failed);
        EXPECT_EQ(Installed(), "321");
        // None of the four files may remain after a refusal: neither program nor either signature.
        for (const char* left : {kNewProgramName, "FendrelNew.exe.sig", kUpdaterName, "VornUpdate.exe.sig"})
            EXPECT_FALSE(platform::PathExists(program / left)) << left;
        EXPECT_EQ(run.log.back(), kSeparator);
        std::filesystem::remove_all(U8Path(store("update")));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(UpdaterStarted());
}

// An older, longer report is replaced whole by the main settings file, which holds VerLocal=321.
// ReportName joins the two parts as "0803#X##Y.ini".
TEST_F(VersionCheck, ReportIsTheSettingsFileUnderTheWorkstationsName) {
    WriteFile(store("upload/0803#BFEBFBFF000A0654##ELEC-PC.ini"), "an older report that is much longer than the new one");
    Run();
    EXPECT_EQ(ReportName("X", "Y"), "0803#X##Y.ini");
    std::string report = ReadFile(store("upload/0803#BFEBFBFF000A0654##ELEC-PC.ini"));
    EXPECT_EQ(report, ReadFile(program / "Fendrel.ini")) << "replaced whole, not resumed";
    EXPECT_THAT(report, HasSubstr("VerLocal=321"));
}

// A computer name with "/" would put the report outside the upload folder. It is logged and not
// uploaded, and the check carries on.
TEST_F(VersionCheck, AReportNameThatWouldLeaveItsFolderIsNotUploaded) {
    inputs.computerName = "../update/x";
    Run();
    EXPECT_TRUE(run.Logged("  @工作站报告未上传，名称含路径分隔符【0803#BFEBFBFF000A0654##../update/x.ini】"));
    EXPECT_FALSE(platform::PathExists(store("update/x.ini")));
    EXPECT_TRUE(run.Logged("  @已经是最新版本！")) << "the check goes on";
}

// Reads the digest from sha256sum text. A "*" binary mark, upper case hex, a leading backslash for
// an escaped name and a leading blank line are all accepted, and upper case comes back as lower
// case. Sixty-three hex digits, a non-hex digit or empty text give nullopt.
TEST(ChecksumLine, NamesTheDigestOfASha256sumLine) {
    const std::string d = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    struct Case { const char* name; std::string text; std::optional<std::string> digest; };
    const Case cases[] = {
        {"sha256sum line", d + "  Fendrel.exe\n", d},
        {"binary mark", d + " *Fendrel.exe\n", d},
        {"upper case", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD", d},
        {"escaped name", "\\" + d + "  a\\nb\n", d},
        {"leading blank line", "\n" + d + "\n", d},
        {"too short", d.substr(1) + "  Fendrel.exe", std::nullopt},
        {"not hex", "g" + d.substr(1), std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DigestFromChecksumText(c.text), c.digest);
    }
}

}  // namespace
}  // namespace fendrel::test
