#include "ops/local/RenameToDrawingNumbers.h"

#include <fmt/printf.h>

#include "ops/common/ClearFolderFiles.h"
#include "ops/common/FileNameRules.h"
#include "ops/local/LocalCopy.h"

namespace fendrel::ops {

void RenameToDrawingNumbers(const OperationInputs& inputs, ILogSink& log) {
    const std::string fileType = SelectedFileType(inputs.fileTypeIndex);
    log.WriteStartBanner();
    const std::string targetFolder = SubFolderPath(inputs.outputFolder, "文件重命名指定文件");
    ClearFolderFiles(targetFolder);
    if (!CreateTargetFolder(targetFolder, log)) {
        log.WriteEndBanner();
        return;
    }
    log.AppendLog("  @遍历文件【" + inputs.inputFolder + "】");
    log.AppendLog("  @保存文件【" + targetFolder + "】");
    log.AppendLog("  @文件类型【" + fileType + "】");

    int filesExamined = 0;
    int filesCopied = 0;
    for (const auto& file : ListFilesOfType(inputs.inputFolder, fileType)) {
        ++filesExamined;
        const std::string number = DrawingNumberFromFileName(file.name, log);
        if (number.empty()) continue;
        // The laser station works with DXF files, and the copies are made for it: they are
        // ".dxf" whatever type was chosen.
        CopyReportingFailure(platform::JoinPath(inputs.inputFolder, file.name),
                             platform::JoinPath(targetFolder, number + ".dxf"), log);
        ++filesCopied;
    }
    log.AppendLog(fmt::sprintf("  @共计[%d]个文件，复制文件[%d]个", filesExamined, filesCopied));
    log.WriteEndBanner();
}

}  // namespace fendrel::ops
