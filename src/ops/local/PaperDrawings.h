#pragma once
#include <string_view>

#include "ops/common/OperationContext.h"

namespace fendrel::ops {

/// Copies every file directly inside `folder` whose name ends in "." + fileType into
/// `targetFolder`, keeping names and never replacing a file; returns the number of attempts.
int CopyTypeFiles(std::string_view folder, std::string_view targetFolder, std::string_view fileType, ILogSink& log);

/// Operation 10: gathers the drawings to print in "纸质图纸文件夹" of the output folder: every
/// file directly in the input folder and the PDF files of each folder one level below it. The
/// target folder is not emptied; earlier runs' files stay.
void CollectPaperDrawings(const OperationInputs& inputs, ILogSink& log);

}  // namespace fendrel::ops
