#include "ops/documents/DocumentFetch.h"

#include <fmt/printf.h>

#include "app/LinkLaunch.h"
#include "ops/common/WholeDownload.h"
#include "platform/FileSystem.h"
#include "platform/StorableName.h"

namespace fendrel::ops::documents {

void RefuseLocalName(std::string_view localName, RunContext& run) {
    LogFailureLine(run, fmt::sprintf("  @★★★文件名非法，不能保存【%s】", app::PrintableForLog(localName)));
}

std::optional<std::string> LocalPathInFolder(const std::string& outputFolder, std::string_view localName,
                                             RunContext& run) {
    // A name NTFS would read as a stream, a device or a shorter name is refused like one that
    // leaves the folder: the file would not be where the log says.
    if (localName.empty() || app::CheckLinkFileNamePart(localName) != app::LinkValueFault::None ||
        platform::CheckStorableName(localName) != platform::NameFault::None) {
        RefuseLocalName(localName, run);
        return std::nullopt;
    }
    return platform::JoinPath(outputFolder, localName);
}

bool FetchDocument(nsFTP::CFTPClient& client, const std::string& remoteName, const std::string& localPath,
                   RunContext& run) {
    const WholeDownload download = DownloadWhole(client, remoteName, localPath);
    if (download.done) {
        run.ReportFetchedFile(fmt::sprintf("  @获取文件成功【%s】", localPath), localPath);
        run.AppendLog("■■■■■■■■■■■■■■■■■■■■■↑点击上方路径直接打开文件↑■■■■■■■■■■■■■■■■■■■■■");
        return true;
    }
    LogFailureLine(run, fmt::sprintf("  @★★★获取文件失败【%s】", localPath));
    // The hint below fits a file the platform has not prepared; a dead server, a full disk or a
    // folder that cannot be written need another remedy, so the cause has a line of its own.
    run.AppendLog("  @★★★失败原因" + download.cause);
    run.AppendLog("  @温馨提示：请先在中台系统点击下载按钮，系统提示超限时才能使用本功能按钮");
    return false;
}

}  // namespace fendrel::ops::documents
