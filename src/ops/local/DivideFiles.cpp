/*
 * Copies the files of the selected type into successive sub-folders of the output folder, 50 per
 * folder, each created and emptied before use. For example, 120 files put 50 in the first folder,
 * 50 in "第50到100" and 20 in "第100到150": furtherFolders ends at 2 and the last log line reports 20.
 */
#include "ops/local/DivideFiles.h"

#include <fmt/printf.h>

#include "ops/common/RunContext.h"
#include "ops/local/LocalCopy.h"

namespace fendrel::ops {
namespace {

constexpr int kFilesPerFolder = 50;

/// Creates the sub-folder and empties it, so a second run replaces the first run's copies.
bool PrepareBatchFolder(const std::string& folder, const std::string& inputFolder, ILogSink& log) {
    // The folder is emptied only once it has been created.
    return CreateTargetFolder(folder, log) && EmptyTargetFolder(folder, inputFolder, log);
}

}  // namespace

void DivideFiles(const OperationInputs& inputs, ILogSink& log) {
    RunBanners banners(log);
    std::string batchFolder = SubFolderPath(inputs.outputFolder, "文件分类工具第1到50文件夹");
    log.AppendLog("  @复制文件【" + batchFolder + "】");
    if (!PrepareBatchFolder(batchFolder, inputs.inputFolder, log)) return;

    const std::string fileType = SelectedFileType(inputs.fileTypeIndex);
    log.AppendLog("  @遍历文件类型：【" + fileType + "】");

    int filesFound = 0;
    int filesInBatch = 0;
    int furtherFolders = 0;
    for (const auto& file : ListFilesOfType(inputs.inputFolder, fileType, log)) {
        // A copy that fails is reported but still counts toward the file total and the batch of
        // 50.
        CopyReportingFailure(platform::JoinPath(inputs.inputFolder, file.name),
                             platform::JoinPath(batchFolder, file.name), log);
        ++filesFound;
        if (++filesInBatch < kFilesPerFolder) continue;

        // With exactly 50 files, one more folder is still created and emptied, and the final line
        // reports 0 copied into it.
        log.AppendLog("  @复制文件50个【" + batchFolder + "】");
        ++furtherFolders;
        // The names overlap at their bounds (第1到50, 第50到100, ...); users know the folders by
        // these names, so they stay.
        batchFolder = SubFolderPath(inputs.outputFolder,
                                    fmt::sprintf("文件分类工具第%d到%d文件夹", kFilesPerFolder * furtherFolders,
                                                 kFilesPerFolder * furtherFolders + kFilesPerFolder));
        // A folder that cannot be prepared ends the run without the subtotal line.
        if (!PrepareBatchFolder(batchFolder, inputs.inputFolder, log)) return;
        filesInBatch = 0;
    }

    log.AppendLog(fmt::sprintf("  @复制文件%d个【%s】", filesInBatch, batchFolder));
    std::string subtotal = fmt::sprintf("  @执行复制%s文件小计数【%d】个", fileType, filesFound);
    if (furtherFolders > 0) subtotal += fmt::sprintf("创建文件夹【%d】个", furtherFolders);
    log.AppendLog(subtotal);
}

}  // namespace fendrel::ops
