// The publishing script run as a publisher runs it, and the store it writes taken by the
// version check of a workstation whose site holds the key the script printed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/Settings.h"
#include "ops/update/VersionCheck.h"
#include "platform/FileSystem.h"
#include "support/ProgramRun.h"
#include "support/RealFtpServer.h"
#include "support/RecordingLogSink.h"
#include "support/TempDir.h"
#include "text/Base64.h"

namespace fendrel::test {
namespace {

// The repository root, found two levels above the fixtures folder and resolved by canonical, which
// throws if the path does not exist; tests run the script from it and check that no store appears
// under it.
const std::string kRepository = std::filesystem::canonical(FENDREL_FIXTURES_DIR "/../..").string();
const std::string kProgramBytes = "the published program\n";
// The six files a publication signed with a key leaves in the store; the test without a key
// expects only the four without a .sig suffix.
constexpr const char* kStoreFiles[] = {"Fendrel.exe", "VornUpdate.exe", "Fendrel.exe.sha256", "Fendrel.exe.sig",
                                       "VornUpdate.exe.sig", "FendrelFtp.ini"};

class PublishScript : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(build / "src/fendrel", kProgramBytes);
        WriteFile(build / "VornUpdate.exe", ReadFile(FENDREL_UPDATER_STANDIN));
        ASSERT_EQ(RunProgram("/usr/bin/openssl",
                             {"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", key}, {}),
                  0);
    }

    // Prepends the script path and "--from" with the build folder, so callers pass only options,
    // store and version; the {output, output} pair points the run's output at output.txt, which
    // the tests read for the printed key and for each failure message.
    int Publish(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {kRepository + "/tools/publish-update.sh", "--from", build.path()});
        return RunProgram("/bin/bash", arguments, {output, output});
    }

    // Sorted file names in the store, or an empty list when the store does not exist, so a failed
    // run that never created it compares equal to an empty vector.
    std::vector<std::string> StoreFiles() const {
        std::vector<std::string> names;
        if (!std::filesystem::exists(store)) return names;
        for (const auto& entry : std::filesystem::directory_iterator(store)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // build holds the publisher's build output, and work holds the store, the key and the captured
    // output, so the store is never inside the build the script reads.
    TempDir build, work;
    const std::string store = work / "store";
    const std::string key = work / "publisher.pem";
    const std::string output = work / "output.txt";
};

TEST_F(PublishScript, ASignedStoreIsInstalledByAWorkstationWithThePrintedKey) {
    ASSERT_EQ(Publish({"--key", key, store, "2.0"}), 0) << ReadFile(output);
    for (const char* name : kStoreFiles) EXPECT_TRUE(platform::PathExists(store + "/" + name)) << name;
    // The version file is written with CRLF line ends and holds exactly the version given on the
    // command line.
    EXPECT_EQ(ReadFile(store + "/FendrelFtp.ini"), "[Info]\r\nVer=2.0\r\n");
    const std::string printed = ReadFile(output);
    EXPECT_THAT(printed, ::testing::HasSubstr("/tmp/fendrel-demo/document-server/update/"));
    const std::size_t at = printed.find("key = ");
    ASSERT_NE(at, std::string::npos) << printed;
    // The key runs from just past "key = " (6 characters) to the end of its line: with "key = " at
    // 10 and the newline at 20, the substring starts at 16 and is 4 characters long.
    const std::optional<std::string> siteKey = text::DecodeBase64(printed.substr(at + 6, printed.find('\n', at) - at - 6));
    ASSERT_TRUE(siteKey.has_value()) << printed;

    RealFtpServer server;
    ASSERT_TRUE(server.Started()) << server.Error();
    // The store files go under the server's update folder, as a publisher's upload would place
    // them, before the workstation checks for a new version.
    for (const char* name : kStoreFiles) WriteFile(server.Root() + "/update/" + name, ReadFile(store + "/" + name));
    TempDir program;
    ops::OperationInputs inputs;
    inputs.programDirectory = program.path();
    inputs.mainSettingsPath = program / "Fendrel.ini";
    inputs.versionCheckPath = program / "FendrelFtp.ini";
    nsFTP::LogonSettings logon = server.Logon();
    inputs.documentServer = {logon.host, logon.port, logon.user, logon.password};
    inputs.ftp.timeoutSeconds = 5;
    // The workstation trusts only the decoded key the script printed, so passing the check shows
    // the signatures match that key.
    inputs.updateKey = *siteKey;
    RecordingRunContext run;
    ops::update::RunVersionCheck(inputs, run);
    EXPECT_FALSE(run.failed) << ::testing::PrintToString(run.log);
    EXPECT_TRUE(run.Logged("  @新程序签名核对通过【Fendrel.exe】"));
    EXPECT_TRUE(run.Logged("  @更新程序签名核对通过【VornUpdate.exe】"));
    // The downloaded program is saved as FendrelNew.exe with exactly the published bytes.
    EXPECT_EQ(ReadFile(program / "FendrelNew.exe"), kProgramBytes);
    EXPECT_EQ(app::Settings(inputs.mainSettingsPath, inputs.versionCheckPath).ReadSetting("Info", "Ver"), "2.0");
}

TEST_F(PublishScript, WithoutAKeyTheStoreHasNoSignatureAndEarlierOnesGo) {
    // A signature left by an earlier publication must not outlive a publication without a key.
    WriteFile(store + "/Fendrel.exe.sig", "an earlier publication's signature");
    ASSERT_EQ(Publish({store, "2.1"}), 0) << ReadFile(output);
    // Only the two programs, the digest and the version file remain; the planted signature is
    // gone.
    EXPECT_EQ(StoreFiles(),
              (std::vector<std::string>{"Fendrel.exe", "Fendrel.exe.sha256", "FendrelFtp.ini", "VornUpdate.exe"}));
    EXPECT_EQ(ReadFile(store + "/Fendrel.exe"), kProgramBytes);
}

TEST_F(PublishScript, StopsAtTheFirstFailureAndLeavesTheStoreAsItWas) {
    const std::string otherKey = work / "ed25519.pem";
    // An Ed25519 key, readable by openssl but not P-256, for the case where the key is of the
    // wrong kind.
    ASSERT_EQ(RunProgram("/usr/bin/openssl", {"genpkey", "-algorithm", "ED25519", "-out", otherKey}, {}), 0);
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::vector<std::string> arguments;
        const char* says;
    };
    // Each case names the failure, an optional step that breaks the build, the arguments, and a
    // phrase the script must print.
    const Case cases[] = {
        {"program not built", [&] { platform::DeleteOneFile(build / "src/fendrel"); }, {store, "2.0"}, "missing or empty"},
        {"program empty", [&] { WriteFile(build / "src/fendrel", ""); }, {store, "2.0"}, "missing or empty"},
        {"updater not built", [&] { platform::DeleteOneFile(build / "VornUpdate.exe"); }, {store, "2.0"}, "missing or empty"},
        {"empty version", [] {}, {store, ""}, "the version is empty"},
        {"version with a line break", [] {}, {store, "2.0\nVer=9"}, "control character"},
        {"key missing", [] {}, {"--key", "/nonexistent/key.pem", store, "2.0"}, "cannot read the key"},
        {"key of another kind", [] {}, {"--key", otherKey, store, "2.0"}, "not an ECDSA P-256 private key"},
        {"store inside the repository", [] {}, {kRepository + "/store", "2.0"}, "inside the repository"},
        {"no version", [] {}, {store}, "usage:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp is run again so every case starts from a whole build and a fresh key, whatever the
        // previous case's prepare step deleted or emptied.
        SetUp();
        c.prepare();
        EXPECT_NE(Publish(c.arguments), 0);
        EXPECT_THAT(ReadFile(output), ::testing::HasSubstr(c.says));
        // Every failing case leaves no store files at all.
        EXPECT_EQ(StoreFiles(), std::vector<std::string>{}) << "no digest of a missing file, nothing half written";
        // Even the case that names a store inside the repository must not create it there.
        EXPECT_FALSE(std::filesystem::exists(kRepository + "/store"));
        // Clears anything the case left so the next case starts without a store.
        std::filesystem::remove_all(store);
    }
}

}  // namespace
}  // namespace fendrel::test
