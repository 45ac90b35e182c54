#include "ops/local/PaperDrawings.h"

#include <fmt/printf.h>

#include "ops/local/LocalCopy.h"

namespace fendrel::ops {

int CopyTypeFiles(std::string_view folder, std::string_view targetFolder, std::string_view fileType, ILogSink& log) {
    int attempts = 0;
    for (const auto& file : ListFilesOfType(folder, fileType)) {
        CopyReportingFailure(platform::JoinPath(folder, file.name), platform::JoinPath(targetFolder, file.name), log);
        ++attempts;
    }
    return attempts;
}

void CollectPaperDrawings(const OperationInputs& inputs, ILogSink& log) {
    static constexpr std::string_view kFileType = "PDF";
    log.WriteStartBanner();
    const std::string targetFolder = SubFolderPath(inputs.outputFolder, "纸质图纸文件夹");
    log.AppendLog("  @复制文件【" + targetFolder + "】");
    if (!CreateTargetFolder(targetFolder, log)) {
        log.WriteEndBanner();
        return;
    }
    log.AppendLog("  @遍历文件类型：【" + std::string(kFileType) + "】");

    // With the output folder inside the walk, the target folder is one of the sub-folders;
    // copying it onto itself would only report every file as already there.
    const std::string targetPath = platform::JoinPath(inputs.outputFolder, "纸质图纸文件夹");
    int filesCopied = 0;
    for (const auto& entry : platform::EnumerateFolder(inputs.inputFolder, "*.*")) {
        const std::string path = platform::JoinPath(inputs.inputFolder, entry.name);
        if (!entry.isDirectory) {
            // Loose files in the input folder are all meant for printing, whatever their type.
            CopyReportingFailure(path, platform::JoinPath(targetFolder, entry.name), log);
            ++filesCopied;
            continue;
        }
        if (path == targetPath) continue;
        const int copied = CopyTypeFiles(path, targetFolder, kFileType, log);
        filesCopied += copied;
        log.AppendLog(fmt::sprintf("  @检索文件夹【%d】个【%s】", copied, path));
    }

    log.AppendLog(fmt::sprintf("  @复制文件%d个【%s】", filesCopied, targetFolder));
    log.AppendLog(fmt::sprintf("  @共计个数【%d】个【%s】", filesCopied, std::string(kFileType)));
    log.WriteEndBanner();
}

}  // namespace fendrel::ops
