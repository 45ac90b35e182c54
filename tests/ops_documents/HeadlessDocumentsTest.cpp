// The document operations through the built program without a window, started by links like the
// web platform starts them, against the real FTP server as the document server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "DocumentServerFixture.h"
#include "support/ProgramRun.h"
#include "text/StringHelpers.h"

namespace fendrel::test {
namespace {

using Lines = std::vector<std::string>;

// The administrator's workstation of the site below; its UID enters the names.
constexpr const char* kWorkstation = "BFEBFBFF000A0650|ADMIN-DISK-0001|ADMIN-PC";
constexpr const char* kAdminUid = "1";

class HeadlessDocuments : public DocumentServerTest {
protected:
    struct Result {
        int status = -1;
        std::string output;
    };

    Result Run(const std::string& arguments) {
        WriteFile(local / "test.site", "[document-server]\nhost = 127.0.0.1\nport = " + std::to_string(server.Port()) +
                                           "\nuser = docs\npassword = docs-pw\n\n"
                                           "[laser-station]\nhost = 127.0.0.1\nport = 1\nuser = x\npassword = y\n\n"
                                           "[links]\nhelp = https://docs.example.invalid/help\n"
                                           "rights-request = https://docs.example.invalid/rights\n\n"
                                           "[roster]\n-1 | BFEBFBFF000A0650 | ADMIN-DISK-0001 | ADMIN-PC | 1 | 管理员 | 信息部\n");
        std::filesystem::create_directories(U8Path(local / "program"));
        std::vector<std::string> all = {"--headless", "--program-dir", local / "program", "--workstation",
                                        kWorkstation, "--site", local / "test.site"};
        for (std::string& argument : SplitArguments(arguments)) all.push_back(std::move(argument));
        const int status = RunProgram(FENDREL_BINARY, all, {.output = local / "stdout.txt", .errors = local / "stdout.txt"});
        return {status, ReadFile(local / "stdout.txt")};
    }
};

TEST_F(HeadlessDocuments, SingleFileByALinkIsSavedUnderTheLinksName) {
    WebPlatform admin(tree, kAdminUid);
    const std::string prepared = admin.PrepareSingleFile("88", 16, "png");

    // The link name is "现场" percent-encoded in UTF-8, as the browser passes it.
    const Result result =
        Run("--output-folder '" + OutputFolder() + "' 'fendrel://28,16,88,png,%E7%8E%B0%E5%9C%BA'");

    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(OutputNames(), Lines{"88_16_1_现场.png"});
    EXPECT_EQ(ReadFile(Out("88_16_1_现场.png")), WebPlatform::Content(prepared));
    EXPECT_NE(result.output.find("  @获取文件成功【" + Out("88_16_1_现场.png") + "】"), std::string::npos) << result.output;
}

TEST_F(HeadlessDocuments, ALinksTypeBeyondTheListIsRefusedBeforeAnyRequest) {
    // With no type chosen the run would ask for these names, which the platform never prepares;
    // they are there so that a run that asked would show.
    WebPlatform admin(tree, kAdminUid);
    admin.Prepare("pcb_AB12345678_0_1.zip");
    admin.Prepare("bid_15_0_1.pdf");
    for (const char* link : {"fendrel://14,3,AB12345678", "fendrel://22,4294967295,15"}) {
        SCOPED_TRACE(link);
        const Result result = Run("--output-folder '" + OutputFolder() + "' " + link);
        EXPECT_EQ(result.status, 3) << "parameters refused, nothing ran: " << result.output;
        EXPECT_NE(result.output.find("★★★文件类型非法【-1】，请在下拉框中选择类型"), std::string::npos) << result.output;
        EXPECT_EQ(result.output.find("  @开始连接..."), std::string::npos) << result.output;
        EXPECT_TRUE(OutputNames().empty());
    }
}

TEST_F(HeadlessDocuments, UploadThenAMissingDownloadFails) {
    WriteFile(In("AB12345678_1.zip"), "design");
    const Result upload = Run("--input-folder '" + InputFolder() + "' fendrel://13,0");
    EXPECT_EQ(upload.status, 0) << upload.output;
    EXPECT_EQ(tree.Get("pcb/AB12345678_1_1.zip"), "design");

    const Result download = Run("--output-folder '" + OutputFolder() + "' fendrel://14,0,AB12345678");
    EXPECT_EQ(download.status, 1) << download.output;
    EXPECT_NE(download.output.find("  @★★★获取文件失败【"), std::string::npos) << download.output;
    EXPECT_TRUE(OutputNames().empty());
}

TEST_F(HeadlessDocuments, ASoftwarePackageByItsRecordIdIntoAFolderWithAChineseName) {
    // The folder's name reaches the file calls as UTF-8 on Linux and as UTF-16 on Windows; a
    // code-page path anywhere between would not find it.
    const std::string folder = local / "软件下载";
    std::filesystem::create_directories(U8Path(folder));
    WebPlatform admin(tree, kAdminUid);
    const std::string prepared = admin.PrepareSoftware(16);

    const Result result = Run("--output-folder '" + folder + "' fendrel://18,16");

    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(ReadFile(Native(folder + "/software_16_1.zip")), WebPlatform::Content(prepared)) << result.output;
    EXPECT_NE(result.output.find("  @获取文件成功【" + Native(folder + "/software_16_1.zip") + "】"), std::string::npos) << result.output;
}

TEST_F(HeadlessDocuments, TaskAttachmentsAndAnAcceptancePackageByLinks) {
    tree.MakeFolder("task");
    WriteFile(In("plan.pdf"), "the plan");
    const Result upload = Run("--input-folder '" + InputFolder() + "' fendrel://29,0");
    EXPECT_EQ(upload.status, 0) << upload.output;
    EXPECT_EQ(tree.Names("task"), (Lines{"file_0_1.pdf", "task_cnt_1.ini"}));
    EXPECT_EQ(tree.Get("task/file_0_1.pdf"), "the plan");

    WebPlatform admin(tree, kAdminUid);
    const std::string prepared = admin.Prepare("P2024001_1.zip");
    const Result download = Run("--output-folder '" + OutputFolder() + "' --code ' p2024001 ' fendrel://23,0");
    EXPECT_EQ(download.status, 0) << download.output;
    EXPECT_EQ(OutputNames(), Lines{"P2024001.zip"});
    EXPECT_EQ(ReadFile(Out("P2024001.zip")), WebPlatform::Content(prepared));
}

}  // namespace
}  // namespace fendrel::test
