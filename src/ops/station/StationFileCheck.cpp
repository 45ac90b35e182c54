#include "ops/station/StationFileCheck.h"

#include <fmt/printf.h>

#include "ops/common/FileNameRules.h"
#include "ops/common/RunFtpClient.h"
#include "ops/station/DrawingNumberGroups.h"
#include "ops/station/StationRun.h"

namespace fendrel::ops::station {

void RunStationFileCheck(const OperationInputs& inputs, RunContext& run) {
    const std::string folder = StationFolder(inputs.code);
    RunBanners banners(run);
    RunFtpClient client(inputs.ftp, run);
    LastClientError error(*client);
    if (!LogOnToStation(client, inputs, run)) return;
    std::vector<std::string> entries;
    if (!client->ListLines(folder, entries)) {
        if (!StoppedHere(run) && !ConnectionLost(*client, error, run)) LogFailureLine(run, "★★★@获取列表失败-" + folder);
        LogOffIfConnected(*client);
        return;
    }
    run.AppendLog(fmt::sprintf("  @目录下有【%d】个文件", static_cast<int>(entries.size())));

    // Sub-folders are no station files and take no part. An entry whose name cannot be read
    // starts no pair but, as the check always did, is compared under the empty name.
    std::vector<std::string> names;
    std::vector<bool> leads;
    for (const std::string& entry : entries) {
        ListingEntry read = ReadListingEntry(entry);
        if (read.kind == ListingEntryKind::NotAFile) continue;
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
    if (pairs.empty()) run.AppendLog("  @FTP端文件图号未发现一样的！");
    LogOffIfConnected(*client);
}

Launcher StationFileCheckLauncher() {
    return StationLauncher("档案室", ProjectFolder::Used, RunStationFileCheck);
}

}  // namespace fendrel::ops::station
