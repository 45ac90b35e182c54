#include "ops/documents/DocumentFetch.h"

#include <fmt/printf.h>

#include "app/LinkLaunch.h"
#include "platform/FileSystem.h"
#include "platform/StorableName.h"

namespace fendrel::ops::documents {
namespace {

constexpr const char* kPartialSuffix = ".part";

}  // namespace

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

bool DownloadReplacing(nsFTP::CFTPClient& client, const std::string& remoteName, const std::string& localPath) {
    const std::string partial = localPath + kPartialSuffix;
    // The client resumes into an existing file, so a left-over part must go first.
    if (platform::PathExists(partial) && platform::DeleteOneFile(partial)) return false;  // a set error_code fails
    if (!client.DownloadToFile(remoteName, partial, nsFTP::TransferRepresentation::Image())) {
        platform::DeleteOneFile(partial);
        return false;
    }
    if (platform::RenamePath(partial, localPath)) {  // a set error_code is a failure
        platform::DeleteOneFile(partial);
        return false;
    }
    return true;
}

void ReportFetch(bool fetched, const std::string& localPath, RunContext& run) {
    if (fetched) {
        run.ReportFetchedFile(fmt::sprintf("  @获取文件成功【%s】", localPath), localPath);
        run.AppendLog("■■■■■■■■■■■■■■■■■■■■■↑点击上方路径直接打开文件↑■■■■■■■■■■■■■■■■■■■■■");
        return;
    }
    LogFailureLine(run, fmt::sprintf("  @★★★获取文件失败【%s】", localPath));
    run.AppendLog("  @温馨提示：请先在中台系统点击下载按钮，系统提示超限时才能使用本功能按钮");
}

}  // namespace fendrel::ops::documents
