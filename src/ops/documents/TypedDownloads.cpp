#include "ops/documents/TypedDownloads.h"

#include <vector>

#include <fmt/printf.h>

#include "app/LinkLaunch.h"
#include "ops/common/RunFtpClient.h"
#include "ops/documents/DocumentFetch.h"
#include "ops/documents/DocumentNaming.h"
#include "platform/FileSystem.h"
#include "text/StringHelpers.h"

namespace fendrel::ops::documents {
namespace {

constexpr int kSingleFile = 28;
constexpr const char* kPreparedFolder = "/temp";

std::string SaveLine(const std::string& outputFolder, const std::string& remoteName) {
    return fmt::sprintf("  @保存文件【%s】", platform::JoinPath(outputFolder, remoteName));
}

bool Connect(RunFtpClient& client, const OperationInputs& inputs, RunContext& run) {
    run.AppendLog("  @开始连接...");
    if (!client.LogOn(inputs.documentServer)) {
        LogFailureLine(run, "  @★★★连接失败");
        return false;
    }
    run.AppendLog("  @登录FTP成功");
    // A missing "/temp" shows as the download failing, with the hint to prepare the file.
    client->ChangeDirectory(kPreparedFolder);
    return true;
}

/// The link's name and extension go into the single file's local name; either one that names
/// another place refuses the whole name, even where the joined name would happen to be plain.
bool LinkPartsArePlain(const OperationInputs& inputs) {
    for (const std::string* part : {&inputs.linkName, &inputs.linkExtension})
        if (!part->empty() && app::CheckLinkFileNamePart(*part) != app::LinkValueFault::None) return false;
    return true;
}

void FetchOneName(const OperationInputs& inputs, const std::string& remoteName, const std::string& localName,
                  RunContext& run) {
    run.AppendLog(SaveLine(inputs.outputFolder, remoteName));
    if (inputs.operationIndex == kSingleFile && !LinkPartsArePlain(inputs)) {
        RefuseLocalName(localName, run);
        return;
    }
    const auto localPath = LocalPathInFolder(inputs.outputFolder, localName, run);
    if (!localPath) return;

    RunFtpClient client(inputs.ftp, run);
    if (!Connect(client, inputs, run)) return;
    run.AppendLog("  @下载中，请稍后...");
    if (inputs.operationIndex == kSingleFile) run.AppendLog(fmt::sprintf("  @获取文件【%s】", remoteName));
    const bool fetched = FetchDocument(*client, remoteName, *localPath, run);
    if (!run.StopRequested()) client->LogOff();
    StoppedHere(run);
    run.ReportCounts({.succeeded = fetched ? 1 : 0, .failed = fetched ? 0 : 1});
}

/// The lines of the number list; a final line break adds no line, an empty line between others
/// is a line of its own. Line ends may be CR LF or LF alone.
std::vector<std::string> ListLines(const std::string& numberList) {
    std::vector<std::string> lines;
    text::SplitString(text::ReplaceAll(numberList, "\r\n", "\n"), lines, "\n", 1);
    return lines;
}

void FetchList(const OperationInputs& inputs, RunContext& run) {
    const std::vector<std::string> lines = ListLines(inputs.numberList);
    if (lines.empty()) {
        // Nothing was asked for that could be fetched; the entry's message, if any, is above.
        run.MarkFailed();
        return;
    }
    RunFtpClient client(inputs.ftp, run);
    if (!Connect(client, inputs, run)) return;

    const NamingInputs naming = NamingInputsOf(inputs);
    RunCounts counts;
    client.PlanFiles(lines.size());
    for (const std::string& line : lines) {
        if (StoppedHere(run)) break;
        client.NextFile();
        const auto name = NameForListLine(naming, line, run);
        if (!name) {
            // The line has been reported; it is neither fetched nor counted as a download.
            ++counts.skipped;
            run.MarkFailed();
            continue;
        }
        run.AppendLog(SaveLine(inputs.outputFolder, *name));
        const auto localPath = LocalPathInFolder(inputs.outputFolder, *name, run);
        if (!localPath) {
            ++counts.failed;
            continue;
        }
        run.AppendLog("  @下载中，请稍后...");
        const bool fetched = FetchDocument(*client, *name, *localPath, run);
        ++(fetched ? counts.succeeded : counts.failed);
    }
    run.AppendLog(fmt::sprintf("  @文件成功【%d】个，失败【%d】个", counts.succeeded, counts.failed));
    if (!run.StopRequested()) client->LogOff();
    run.ReportCounts(counts);
}

}  // namespace

void RunTypedDownload(const OperationInputs& inputs, RunContext& run) {
    RunBanners banners(run);
    std::string localName;
    const std::string remoteName = MakeRemoteName(NamingInputsOf(inputs), "", run, &localName);
    if (remoteName.empty()) {
        if (DownloadsByRecordId(inputs.operationIndex)) {
            FetchList(inputs, run);
            return;
        }
        if (inputs.operationIndex == 14) run.AppendLog("  @★★★文件为空不能执行");
        // The naming rule has said why, or the type had no name at all: nothing was fetched.
        run.MarkFailed();
        return;
    }
    FetchOneName(inputs, remoteName, inputs.operationIndex == kSingleFile ? localName : remoteName, run);
}

}  // namespace fendrel::ops::documents
