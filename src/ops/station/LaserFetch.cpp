#include "ops/station/LaserFetch.h"

#include <unordered_map>

#include <fmt/printf.h>

#include "ops/common/ClearFolderFiles.h"
#include "ops/common/FileNameRules.h"
#include "ops/common/RunFtpClient.h"
#include "ops/common/TransferCause.h"
#include "ops/station/DrawingNumberGroups.h"
#include "ops/station/StationListing.h"
#include "ops/station/StationRun.h"
#include "platform/FileSystem.h"
#include "platform/StorableName.h"

namespace fendrel::ops::station {
namespace {

// A download is written under this name and renamed when complete, so an interrupted or failed
// one never leaves a partial drawing under a drawing's name. Final names end in ".dxf", so no
// final name is ever a temporary one.
constexpr std::string_view kPartialSuffix = ".part";

struct Fetch {
    RunContext& run;
    nsFTP::CFTPClient& client;
    const std::string& localFolder;
    DrawingNumberReader numberOf;
    RunCounts counts;
    // The station file that claimed each drawing number: two files of one number would make one
    // local file.
    std::unordered_map<std::string, std::string> claimedBy;

    void Failed(const std::string& entry) {
        ++counts.failed;
        LogFailure(run, fmt::sprintf("激光文件@★★★[%d]获取失败【%s】", counts.failed, entry));
    }

    void FetchEntry(const nsFTP::ListedLine& listed) {
        const std::string& entry = listed.text;
        ListingEntry read = ReadStationEntry(listed);
        if (read.kind == ListingEntryKind::NotAFile) return;
        if (read.kind == ListingEntryKind::Unreadable) {
            Failed(entry);
            return;
        }
        if (IsPartialUpload(read.name)) {
            // Part of a drawing whose upload was cut off: sent to the cutter it would cut a
            // part of the part.
            ++counts.skipped;
            run.AppendLog(fmt::sprintf("  @跳过未完成的上传【%s】", read.name));
            return;
        }
        const std::string number = numberOf(read.name);
        if (number.empty()) {
            Failed(entry);
            return;
        }
        // A number such as "ZX-1001:evil" would save into a stream of "ZX-1001" on NTFS, and
        // "CON" into the console: such a file is not fetched at all.
        if (platform::CheckStorableName(number + ".dxf") != platform::NameFault::None) {
            Failed(entry);
            return;
        }
        auto [claim, first] = claimedBy.emplace(number, read.name);
        if (!first) {
            ++counts.failed;
            LogFailure(run, fmt::sprintf("激光文件@★★★[%d]获取失败【%s】与【%s】图号【%s】相同", counts.failed, read.name,
                                         claim->second, number));
            return;
        }
        const std::string target = platform::JoinPath(localFolder, number + ".dxf");
        const std::string partial = target + std::string(kPartialSuffix);
        // The client resumes into an existing file; a leftover of an earlier run must go.
        platform::DeleteOneFile(partial);
        if (client.DownloadToFile(read.name, partial, nsFTP::TransferRepresentation::Image()) &&
            !platform::RenamePath(partial, target)) {  // an empty error_code is success
            ++counts.succeeded;
            run.ReportFetchedFile(fmt::sprintf("  @[%d]获取成功【%s】", counts.succeeded, target), target);
            return;
        }
        platform::DeleteOneFile(partial);
        Failed(entry);
    }
};

}  // namespace

void RunLaserFetch(const OperationInputs& inputs, RunContext& run) {
    const std::string project = inputs.code;
    const std::string folder = StationFolder(project);
    const std::string localFolder = platform::JoinPath(inputs.outputFolder, project);
    RunBanners banners(run);
    run.AppendLog("  @保存激光文件【" + localFolder + "】");
    run.AppendLog("  @遍历文件类型【" + std::string(kFileType) + "】");

    RunFtpClient client(inputs.ftp, run);
    LastClientError error(*client);
    if (!LogOnToStation(client, inputs, run)) return;
    std::vector<nsFTP::ListedLine> entries;
    if (ListStationFolder(*client, folder, entries) != ListingResult::Listed) {
        if (!StoppedHere(run) && !ConnectionLost(*client, error, run))
            LogFailureLine(run, "  @★★★获取列表失败-" + folder + ServerCause(*client));
        LogOffIfConnected(*client);
        return;
    }
    run.AppendLog(fmt::sprintf("  @计划获取【%d】个文件", static_cast<int>(entries.size())));
    if (client->ChangeDirectory(folder) != 0) {
        if (!StoppedHere(run) && !ConnectionLost(*client, error, run)) LogFailureLine(run, "  @★★★切换目录失败-" + folder);
        LogOffIfConnected(*client);
        return;
    }
    run.AppendLog("  @下载中，请稍后...");
    if (platform::CreateOneFolder(localFolder) || !platform::IsDirectory(localFolder)) {  // a set error_code is a failure
        LogFailure(run, "激光文件@★★★创建文件夹失败【" + localFolder + "】");
        LogOffIfConnected(*client);
        return;
    }
    ClearFolderFiles(localFolder);

    Fetch fetch{run, *client, localFolder, DrawingNumberReader(run), {}, {}};
    for (const nsFTP::ListedLine& entry : entries) {
        if (StoppedHere(run)) break;
        fetch.FetchEntry(entry);
        if (StoppedHere(run) || ConnectionLost(*client, error, run)) break;
    }
    run.ReportCounts(fetch.counts);
    run.AppendLog(fmt::sprintf("  @已获取【%d】个文件【%s】", fetch.counts.succeeded,
                               localFolder + platform::kPathSeparator));
    LogOffIfConnected(*client);
}

Launcher LaserFetchLauncher() { return StationLauncher("激光组", ProjectFolder::Used, RunLaserFetch); }

}  // namespace fendrel::ops::station
