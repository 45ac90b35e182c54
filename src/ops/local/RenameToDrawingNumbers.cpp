#include "ops/local/RenameToDrawingNumbers.h"

#include <fmt/printf.h>

#include "ops/common/FileNameRules.h"
#include "ops/common/RunContext.h"
#include "ops/local/LocalCopy.h"

namespace fendrel::ops {

void RenameToDrawingNumbers(const OperationInputs& inputs, ILogSink& log) {
    const std::string fileType = SelectedFileType(inputs.fileTypeIndex);
    RunBanners banners(log);
    const std::optional<std::string> targetFolder = BeginCopyIntoSubFolder(inputs, log, "文件重命名指定文件", fileType);
    if (!targetFolder) return;

    int filesExamined = 0;
    int filesCopied = 0;
    for (const auto& file : ListFilesOfType(inputs.inputFolder, fileType, log)) {
        ++filesExamined;
        const std::string number = DrawingNumberFromFileName(file.name, log);
        if (number.empty()) continue;
        // The laser station works with DXF files, and the copies are made for it: they are
        // ".dxf" whatever type was chosen.
        CopyReportingFailure(platform::JoinPath(inputs.inputFolder, file.name),
                             platform::JoinPath(*targetFolder, number + ".dxf"), log);
        ++filesCopied;
    }
    log.AppendLog(fmt::sprintf("  @共计[%d]个文件，复制文件[%d]个", filesExamined, filesCopied));
}

}  // namespace fendrel::ops
