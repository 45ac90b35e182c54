#include "ops/station/LaserDistribution.h"

#include <fmt/printf.h>

#include "ops/common/FileNameRules.h"
#include "ops/common/RunFtpClient.h"
#include "ops/common/TransferCause.h"
#include "ops/common/UploadedSize.h"
#include "ops/station/DrawingNumberGroups.h"
#include "ops/station/StationListing.h"
#include "ops/station/StationRun.h"
#include "platform/FileSystem.h"

namespace fendrel::ops::station {
namespace {

struct Distribution {
    const OperationInputs& inputs;
    RunContext& run;
    nsFTP::CFTPClient& client;
    const LastClientError& error;
    const std::vector<LocalFile>& files;
    DrawingNumberReader& numberOf;
    RunFtpClient& runClient;  ///< the same client, for the progress of the uploads
    bool sizeCheckUnavailableSaid = false;

    const std::string& project() const { return inputs.code; }
    bool Lost() { return ConnectionLost(client, error, run); }

    enum class Listing { Entries, NoFolder, RunEnds };

    // Lists the station folder. Only the server's word that the folder does not exist lets the
    // run go on without a clean-up: after any other failure the station may hold old revisions
    // that the new files would sit beside, so the run ends before it uploads anything.
    Listing ListFolder(const std::string& folder, std::vector<nsFTP::ListedLine>& entries) {
        switch (ListStationFolder(client, folder, entries)) {
            case ListingResult::Listed:
                return Listing::Entries;
            case ListingResult::NoFolder:
                return Listing::NoFolder;
            case ListingResult::Failed:
                break;
        }
        if (StoppedHere(run) || Lost()) return Listing::RunEnds;
        LogFailureLine(run, "  @★★★获取列表失败-" + folder + ServerCause(client));
        LogOffIfConnected(client);
        return Listing::RunEnds;
    }

    // Enters the listed station folder. A folder that listed empty and cannot be entered is not
    // there (some servers list a missing folder as empty): nothing to clear, nothing to say.
    enum class Entered { Yes, NoFolder, No };
    Entered EnterListedFolder(const std::string& folder, bool listedEmpty) {
        if (client.ChangeDirectory(folder) == 0) return Entered::Yes;
        if (listedEmpty && client.IsConnected()) return Entered::NoFolder;
        return Entered::No;
    }

    void UnreadableEntry(const nsFTP::ListedLine& entry) {
        LogFailure(run, fmt::sprintf("文件分发@★★★获取文件名失败【%s】", entry.text));
    }

    // Deletes every station file of the project folder and removes the folder. False when the
    // run has to end.
    bool ClearStationFolder() {
        const std::string folder = StationFolder(project());
        std::vector<nsFTP::ListedLine> entries;
        const Listing listing = ListFolder(folder, entries);
        if (listing != Listing::Entries) return listing == Listing::NoFolder;
        run.AppendLog(fmt::sprintf("  @目录下有【%d】个文件", static_cast<int>(entries.size())));
        const Entered entered = EnterListedFolder(folder, entries.empty());
        if (entered != Entered::Yes) {
            if (Lost()) return false;
            if (entered == Entered::No) LogFailureLine(run, "  @★★★切换目录失败-" + folder);
            return true;
        }
        for (const nsFTP::ListedLine& entry : entries) {
            if (StoppedHere(run)) return false;
            ListingEntry read = ReadStationEntry(entry);
            if (read.kind == ListingEntryKind::NotAFile) continue;
            if (read.kind == ListingEntryKind::Unreadable) {
                UnreadableEntry(entry);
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

    // Deletes the station files whose drawing number a local file carries too, and what cut
    // uploads left behind.
    bool ClearReplacedFiles() {
        const std::string folder = StationFolder(project());
        std::vector<nsFTP::ListedLine> entries;
        const Listing listing = ListFolder(folder, entries);
        if (listing != Listing::Entries) return listing == Listing::NoFolder;
        run.AppendLog(fmt::sprintf("  @目录下有【%d】个文件", static_cast<int>(entries.size())));
        // Names are relative to the folder: deleting them anywhere else could hit another file.
        const Entered entered = EnterListedFolder(folder, entries.empty());
        if (entered != Entered::Yes) {
            if (Lost()) return false;
            if (entered == Entered::No) LogFailureLine(run, "  @★★★切换目录失败-" + folder);
            return true;
        }
        std::vector<std::string> names;
        for (const nsFTP::ListedLine& entry : entries) {
            ListingEntry read = ReadStationEntry(entry);
            if (read.kind == ListingEntryKind::Unreadable) {
                // It may be an old revision of a drawing uploaded now; the user has to look.
                UnreadableEntry(entry);
            } else if (read.kind == ListingEntryKind::File && IsPartialUpload(read.name)) {
                if (StoppedHere(run)) return false;
                run.AppendLog(fmt::sprintf("  @删除未完成的上传【%s】", read.name));
                client.DeleteRemoteFile(read.name);
            } else if (read.kind == ListingEntryKind::File) {
                names.push_back(std::move(read.name));
            }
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

    void Failed(RunCounts& counts, const std::string& line) {
        ++counts.failed;
        LogFailure(run, line);
    }

    // One local file to the station: under the temporary name, checked, and only then renamed
    // over the drawing it replaces, so a cut upload leaves the old drawing where it was.
    void UploadFile(const LocalFile& file, RunCounts& counts) {
        const std::string partial = file.name + std::string(kPartialUploadSuffix);
        // The client resumes uploads, so a leftover of a cut upload would be appended to.
        client.DeleteRemoteFile(partial);
        const int result = client.UploadFromFile(file.path, partial, nsFTP::TransferRepresentation::Image());
        if (result != 0) {
            Failed(counts, fmt::sprintf("文件分发@★★★[%d]上传失败,错误代码[%d]-[%s]", counts.failed + 1, result, file.name));
            if (client.IsConnected()) client.DeleteRemoteFile(partial);
            return;
        }
        // The local size is taken after the transfer: a file that changed while it was sent
        // has to be sent again.
        const std::int64_t localSize = platform::FileSize(file.path);
        std::int64_t remoteSize = -1;
        switch (CheckUploadedSize(client, partial, localSize, remoteSize)) {
            case SizeCheck::Matches:
            case SizeCheck::Lost:  // the rename below fails on a lost connection and says so
                break;
            case SizeCheck::Unavailable:
                if (!sizeCheckUnavailableSaid) {
                    run.AppendLog("  @服务器不支持SIZE命令，上传结果以传输结果为准");
                    sizeCheckUnavailableSaid = true;
                }
                break;
            case SizeCheck::Differs:
                Failed(counts, fmt::sprintf("文件分发@★★★[%d]上传失败,大小不符[本地%lld字节/服务器%lld字节]-[%s]",
                                            counts.failed + 1, static_cast<long long>(localSize),
                                            static_cast<long long>(remoteSize), file.name));
                client.DeleteRemoteFile(partial);
                return;
        }
        // The old drawing goes only now that its successor is on the station in full; the
        // delete is for servers that refuse to rename onto an existing name.
        client.DeleteRemoteFile(file.name);
        const int renamed = client.RenameRemote(partial, file.name);
        if (renamed != 0) {
            Failed(counts, fmt::sprintf("文件分发@★★★[%d]改名失败,错误代码[%d]-[%s]", counts.failed + 1, renamed, file.name));
            if (client.IsConnected()) client.DeleteRemoteFile(partial);
            return;
        }
        ++counts.succeeded;
        run.AppendLog(fmt::sprintf("  @[%d]上传成功-%s", counts.succeeded, file.name));
    }

    void Upload() {
        int made = client.MakeRemoteDirectory(project() + "/");
        run.AppendLog(fmt::sprintf("  @创建文件夹【%s】-%d", project(), made));
        if (Lost()) return;
        // Outside the project folder the files would land where no fetch looks for them.
        if (client.ChangeDirectory(project()) != 0) {
            if (Lost()) return;
            LogFailure(run, "  @★★★切换目录失败-" + project());
            LogOffIfConnected(client);
            return;
        }
        run.AppendLog("  @切换目录成功-" + project());
        run.AppendLog(fmt::sprintf("  @计划上传【%d】个文件", static_cast<int>(files.size())));
        RunCounts counts;
        runClient.PlanFiles(files.size());
        for (const LocalFile& file : files) {
            if (StoppedHere(run)) break;
            runClient.NextFile();
            const int failedBefore = counts.failed;
            UploadFile(file, counts);
            if (counts.failed != failedBefore && (StoppedHere(run) || Lost())) break;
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
    Distribution distribution{inputs, run, *client, error, files, numberOf, client, false};
    bool goOn = inputs.modeIndex == 0 ? distribution.ClearStationFolder() : distribution.ClearReplacedFiles();
    if (!goOn) return;
    distribution.ReportDuplicates();
    distribution.Upload();
}

Launcher LaserDistributionLauncher() {
    return StationLauncher("档案室", ProjectFolder::Used, RunLaserDistribution);
}

}  // namespace fendrel::ops::station
