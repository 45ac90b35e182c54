#include "ops/station/LaserDistribution.h"

#include <fmt/printf.h>

#include "ops/common/FileNameRules.h"
#include "ops/common/RunFtpClient.h"
#include "ops/station/DrawingNumberGroups.h"
#include "ops/station/StationRun.h"
#include "platform/FileSystem.h"

namespace fendrel::ops::station {
namespace {

// An upload goes to this name and is renamed when complete, so the station never holds part of
// a drawing under the drawing's name, not even when the connection drops mid-transfer.
constexpr std::string_view kPartialUploadSuffix = ".tmp";

struct Distribution {
    const OperationInputs& inputs;
    RunContext& run;
    nsFTP::CFTPClient& client;
    const LastClientError& error;
    const std::vector<LocalFile>& files;
    DrawingNumberReader& numberOf;

    const std::string& project() const { return inputs.code; }
    bool Lost() { return ConnectionLost(client, error, run); }

    // Deletes every station file of the project folder and removes the folder. False when the
    // run has to end.
    bool ClearStationFolder() {
        const std::string folder = StationFolder(project());
        std::vector<std::string> entries;
        if (!client.ListLines(folder, entries)) return !Lost();  // no folder yet: nothing to clear
        run.AppendLog(fmt::sprintf("  @目录下有【%d】个文件", static_cast<int>(entries.size())));
        if (client.ChangeDirectory(folder) != 0) {
            if (Lost()) return false;
            LogFailureLine(run, "  @★★★切换目录失败-" + folder);
            return true;
        }
        for (const std::string& entry : entries) {
            if (StoppedHere(run)) return false;
            ListingEntry read = ReadListingEntry(entry);
            if (read.kind == ListingEntryKind::NotAFile) continue;
            if (read.kind == ListingEntryKind::Unreadable) {
                LogFailure(run, fmt::sprintf("文件分发@★★★获取文件名失败【%s】", entry));
                continue;
            }
            run.AppendLog(fmt::sprintf("  @删除文件夹【%s】", read.name));
            client.DeleteRemoteFile(read.name);
        }
        client.ChangeToParent();
        int removed = client.RemoveRemoteDirectory("/" + project());
        client.ChangeToParent();
        run.AppendLog(fmt::sprintf("  @删除文件夹【%d】", removed));
        return !Lost();
    }

    // Deletes the station files whose drawing number a local file carries too.
    bool ClearReplacedFiles() {
        const std::string folder = StationFolder(project());
        std::vector<std::string> entries;
        if (!client.ListLines(folder, entries)) return !Lost();
        run.AppendLog(fmt::sprintf("  @目录下有【%d】个文件", static_cast<int>(entries.size())));
        client.ChangeDirectory(folder);
        std::vector<std::string> names;
        for (const std::string& entry : entries) {
            ListingEntry read = ReadListingEntry(entry);
            if (read.kind == ListingEntryKind::File) names.push_back(std::move(read.name));
        }
        // Numbers are read in the order the comparison meets them: the first station file,
        // then the local files, then the other station files.
        std::vector<std::string> stationNumbers;
        std::vector<std::string> localNumbers;
        for (const std::string& name : names) {
            stationNumbers.push_back(numberOf(name));
            if (localNumbers.empty())
                for (const LocalFile& file : files) localNumbers.push_back(numberOf(file.name));
        }
        std::vector<IndexPair> matches = StationFilesReplacedByLocal(stationNumbers, localNumbers);
        for (std::size_t k = 0; k < matches.size(); ++k) {
            const std::string& stationName = names[matches[k].first];
            run.AppendLog(fmt::sprintf("  @FTP端文件【%s】与本地文件【%s】图号一样", stationName, files[matches[k].second].name));
            // One delete after the station file's last match: further ones could only fail.
            if (k + 1 == matches.size() || matches[k + 1].first != matches[k].first) {
                if (StoppedHere(run)) return false;
                client.DeleteRemoteFile(stationName);
            }
        }
        client.ChangeDirectory("/");
        return !Lost();
    }

    void ReportDuplicates() {
        std::vector<std::string> numbers;
        for (const LocalFile& file : files) numbers.push_back(numberOf(file.name));
        for (const IndexPair& pair : PairsWithEqualNumbers(numbers)) {
            std::string line = fmt::sprintf("  @文件【%s】图号重复-【%s】【%s】", numbers[pair.first], files[pair.first].name,
                                            files[pair.second].name);
            run.AppendLog(line);
            run.AppendErrorLog(line);
        }
    }

    void Upload() {
        int made = client.MakeRemoteDirectory(project() + "/");
        run.AppendLog(fmt::sprintf("  @创建文件夹【%s】-%d", project(), made));
        if (Lost()) return;
        client.ChangeDirectory(project());
        run.AppendLog("  @切换目录成功-" + project());
        run.AppendLog(fmt::sprintf("  @计划上传【%d】个文件", static_cast<int>(files.size())));
        RunCounts counts;
        for (const LocalFile& file : files) {
            if (StoppedHere(run)) break;
            // The client resumes uploads, so a station file of either name would be appended to.
            const std::string partial = file.name + std::string(kPartialUploadSuffix);
            client.DeleteRemoteFile(file.name);
            client.DeleteRemoteFile(partial);
            int result = client.UploadFromFile(file.path, partial, nsFTP::TransferRepresentation::Image());
            if (result == 0 && client.RenameRemote(partial, file.name) != 0) result = -2;
            if (result == 0) {
                ++counts.succeeded;
                run.AppendLog(fmt::sprintf("  @[%d]上传成功-%s", counts.succeeded, file.name));
                continue;
            }
            ++counts.failed;
            LogFailure(run, fmt::sprintf("文件分发@★★★[%d]上传失败,错误代码[%d]-[%s]", counts.failed, result, file.name));
            if (StoppedHere(run) || Lost()) break;
            client.DeleteRemoteFile(partial);
        }
        run.ReportCounts(counts);
        LogOffIfConnected(client);
        run.AppendLog(fmt::sprintf("  @共计【%d】个文件，成功【%d】个文件", static_cast<int>(files.size()), counts.succeeded));
    }
};

}  // namespace

void RunLaserDistribution(const OperationInputs& inputs, RunContext& run) {
    const std::string localFolder = platform::JoinPath(inputs.inputFolder, inputs.code);
    RunBanners banners(run);
    run.AppendLog("  @遍历文件类型：【" + std::string(kFileType) + "】");
    const std::vector<LocalFile> files = LocalFiles(localFolder, inputs.code + "*." + std::string(kFileType));
    if (files.empty()) {
        run.AppendLog(fmt::sprintf("  @【%s】下无激光文件", localFolder));
        return;
    }
    run.AppendLog(fmt::sprintf("  @【%s】下有【%d】个激光文件", localFolder, static_cast<int>(files.size())));

    RunFtpClient client(inputs.ftp, run);
    LastClientError error(*client);
    if (!LogOnToStation(client, inputs, run)) return;

    DrawingNumberReader numberOf(run);
    Distribution distribution{inputs, run, *client, error, files, numberOf};
    bool goOn = inputs.modeIndex == 0 ? distribution.ClearStationFolder() : distribution.ClearReplacedFiles();
    if (!goOn) return;
    distribution.ReportDuplicates();
    distribution.Upload();
}

Launcher LaserDistributionLauncher() {
    return StationLauncher("档案室", ProjectFolder::Used, RunLaserDistribution);
}

}  // namespace fendrel::ops::station
