#include "ops/documents/ProjectDownloads.h"

#include <array>

#include <fmt/printf.h>

#include "ops/common/RunFtpClient.h"
#include "ops/documents/DocumentFetch.h"
#include "platform/FileSystem.h"

namespace fendrel::ops::documents {
namespace {

constexpr int kAcceptanceDownload = 23;
constexpr const char* kPreparedFolder = "/temp";
constexpr std::array<const char*, 3> kDrawingPrefixes = {"mechanism", "wire", "ui"};

}  // namespace

ProjectPackageNames DrawingPackageNames(int kind, const std::string& project, const std::string& uid) {
    if (kind < 0 || kind >= static_cast<int>(kDrawingPrefixes.size())) return {};
    const char* prefix = kDrawingPrefixes[static_cast<std::size_t>(kind)];
    return {fmt::sprintf("%s_%s_%s.zip", prefix, project, uid), fmt::sprintf("%s_%s.zip", prefix, project)};
}

ProjectPackageNames AcceptancePackageNames(const std::string& project, const std::string& uid) {
    return {fmt::sprintf("%s_%s.zip", project, uid), project + ".zip"};
}

Launcher ProjectDownloadLauncher() {
    return [](ILaunchContext& launch) -> OperationWork {
        if (!launch.CheckParameters()) return {};
        if (launch.Inputs().identity.uid.empty()) {
            launch.Log().AppendLog("用户ID为空不能使用");
            return {};
        }
        return RunProjectDownload;
    };
}

void RunProjectDownload(const OperationInputs& inputs, RunContext& run) {
    RunBanners banners(run);
    // The line names the acceptance file for both operations, as the users know it.
    run.AppendLog(fmt::sprintf("  @保存文件【%s】", platform::JoinPath(inputs.outputFolder, inputs.code + ".zip")));

    const ProjectPackageNames names = inputs.operationIndex == kAcceptanceDownload
                                          ? AcceptancePackageNames(inputs.code, inputs.identity.uid)
                                          : DrawingPackageNames(inputs.typeIndex, inputs.code, inputs.identity.uid);
    if (names.remote.empty()) {
        LogFailureLine(run, fmt::sprintf("  @★★★图纸类型非法【%d】", inputs.typeIndex));
        return;
    }
    // The project number comes from an entry or a link: it must not lead out of the folder.
    const auto localPath = LocalPathInFolder(inputs.outputFolder, names.local, run);
    if (!localPath) return;

    RunFtpClient client(inputs.ftp, run);
    run.AppendLog("  @开始连接...");
    if (!client.LogOn(inputs.documentServer)) {
        LogFailureLine(run, "  @★★★连接失败");
        run.ReportCounts({.failed = 1});
        return;
    }
    run.AppendLog("  @登录FTP成功");
    // A missing "/temp" shows as the download failing, with the hint to prepare the package.
    client->ChangeDirectory(kPreparedFolder);
    run.AppendLog("  @下载中，请稍后...");
    // The local package is replaced by the fetch, never merged with it: the old copy goes
    // first, and a fetch that fails leaves no file that could pass for the package.
    const bool fetched = FetchDocument(*client, names.remote, *localPath, run);
    if (!run.StopRequested()) client->LogOff();
    StoppedHere(run);
    run.ReportCounts({.succeeded = fetched ? 1 : 0, .failed = fetched ? 0 : 1});
}

}  // namespace fendrel::ops::documents
