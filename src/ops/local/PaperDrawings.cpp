#include "ops/local/PaperDrawings.h"

#include <fmt/printf.h>

#include "ops/common/RunContext.h"
#include "ops/local/LocalCopy.h"
#include "platform/FileIdentity.h"

namespace fendrel::ops {
namespace {

void Count(CollectCount& count, CollectOutcome outcome) {
    if (outcome == CollectOutcome::AlreadyCollected)
        ++count.alreadyCollected;
    else
        ++count.attempted;
}

}  // namespace

CollectCount CopyTypeFiles(std::string_view folder, std::string_view targetFolder, std::string_view fileType,
                           ILogSink& log) {
    CollectCount count;
    for (const auto& file : ListFilesOfType(folder, fileType, log))
        Count(count, CollectFile(platform::JoinPath(folder, file.name), platform::JoinPath(targetFolder, file.name), log));
    return count;
}

void CollectPaperDrawings(const OperationInputs& inputs, ILogSink& log) {
    static constexpr std::string_view kFileType = "PDF";
    RunBanners banners(log);
    const std::string targetFolder = SubFolderPath(inputs.outputFolder, "纸质图纸文件夹");
    log.AppendLog("  @复制文件【" + targetFolder + "】");
    if (!CreateTargetFolder(targetFolder, log)) return;
    log.AppendLog("  @遍历文件类型：【" + std::string(kFileType) + "】");

    CollectCount total;
    for (const auto& entry : ListFolderReporting(inputs.inputFolder, "*.*", platform::EntryDetails::KindOnly, log)) {
        const std::string path = platform::JoinPath(inputs.inputFolder, entry.name);
        if (!entry.isDirectory) {
            // Loose files in the input folder are all meant for printing, whatever their type.
            Count(total, CollectFile(path, platform::JoinPath(targetFolder, entry.name), log));
            continue;
        }
        // With the output folder inside the input folder, the target folder is one of the
        // sub-folders; it is known by what it is, since "in/." and "in" name one folder.
        if (platform::IsSameFileObject(path, targetFolder)) continue;
        const CollectCount copied = CopyTypeFiles(path, targetFolder, kFileType, log);
        total.attempted += copied.attempted;
        total.alreadyCollected += copied.alreadyCollected;
        log.AppendLog(fmt::sprintf("  @检索文件夹【%d】个【%s】", copied.attempted, path));
    }

    log.AppendLog(fmt::sprintf("  @复制文件%d个【%s】", total.attempted, targetFolder));
    if (total.alreadyCollected > 0)
        log.AppendLog(fmt::sprintf("  @已存在相同文件%d个，未重复复制", total.alreadyCollected));
    log.AppendLog(fmt::sprintf("  @共计个数【%d】个【%s】", total.attempted, std::string(kFileType)));
}

}  // namespace fendrel::ops
