#include "ops/station/StationFileCheck.h"

#include <fmt/printf.h>

#include "ops/common/FileNameRules.h"
#include "ops/common/RunFtpClient.h"
#include "ops/common/TransferCause.h"
#include "ops/station/DrawingNumberGroups.h"
#include "ops/station/StationListing.h"
#include "ops/station/StationRun.h"

namespace fendrel::ops::station {

void RunStationFileCheck(const OperationInputs& inputs, RunContext& run) {
    const std::string folder = StationFolder(inputs.code);
    RunBanners banners(run);
    RunFtpClient client(inputs.ftp, run);
    LastClientError error(*client);
    if (!LogOnToStation(client, inputs, run)) return;
    std::vector<nsFTP::ListedLine> entries;
    if (ListStationFolder(*client, folder, entries) != ListingResult::Listed) {
        if (!StoppedHere(run) && !ConnectionLost(*client, error, run))
            LogFailureLine(run, "★★★@获取列表失败-" + folder + ServerCause(*client));
        LogOffIfConnected(*client);
        return;
    }
    run.AppendLog(fmt::sprintf("  @目录下有【%d】个文件", static_cast<int>(entries.size())));

    // Sub-folders and cut uploads are no station files and take no part. An entry whose name
    // cannot be read starts no pair but, as the check always did, is compared under the empty
    // name; it is named, since a drawing number the check could not see may have a twin.
    std::vector<std::string> names;
    std::vector<bool> leads;
    int unread = 0;
    for (const nsFTP::ListedLine& entry : entries) {
        ListingEntry read = ReadStationEntry(entry);
        if (read.kind == ListingEntryKind::NotAFile) continue;
        if (read.kind == ListingEntryKind::File && IsPartialUpload(read.name)) {
            run.AppendLog(fmt::sprintf("  @跳过未完成的上传【%s】", read.name));
            continue;
        }
        if (read.kind == ListingEntryKind::Unreadable) {
            ++unread;
            LogFailure(run, fmt::sprintf("文件检查@★★★获取文件名失败【%s】", entry.text));
        }
        leads.push_back(read.kind == ListingEntryKind::File);
        names.push_back(std::move(read.name));
    }
    DrawingNumberReader numberOf(run);
    std::vector<std::string> numbers;
    for (const std::string& name : names) numbers.push_back(numberOf(name));
    const std::vector<IndexPair> pairs = PairsWithEqualNumbers(numbers, leads);
    for (const IndexPair& pair : pairs) {
        std::string line = fmt::sprintf("  @FTP端文件图号【%s】文件名【%s】【%s】一样", numbers[pair.first],
                                        names[pair.first], names[pair.second]);
        run.AppendErrorLog(line);
        run.AppendLog(line);
    }
    // An all-clear only for a folder whose every name was read.
    if (pairs.empty() && unread == 0) run.AppendLog("  @FTP端文件图号未发现一样的！");
    if (pairs.empty() && unread > 0)
        LogFailureLine(run, fmt::sprintf("  @★★★FTP端有【%d】个文件名未能读取，未能确认图号无重复！", unread));
    LogOffIfConnected(*client);
}

Launcher StationFileCheckLauncher() {
    return StationLauncher("档案室", ProjectFolder::Used, RunStationFileCheck);
}

}  // namespace fendrel::ops::station
