#pragma once
#include <string_view>

#include "ops/common/OperationContext.h"

namespace fendrel::ops {

/// What one folder gave to the paper-drawing folder.
struct CollectCount {
    int attempted = 0;  ///< files copied or failed; files already collected are not among them
    int alreadyCollected = 0;
};

/// Copies every file directly inside `folder` whose name ends in "." + fileType into
/// `targetFolder`, keeping names and never replacing a file. A file the target already holds
/// unchanged counts as collected, without a line.
CollectCount CopyTypeFiles(std::string_view folder, std::string_view targetFolder, std::string_view fileType,
                           ILogSink& log);

/// Operation 10: gathers the drawings to print in "纸质图纸文件夹" of the output folder: every
/// file directly in the input folder and the PDF files of each folder one level below it. The
/// target folder is not emptied; earlier runs' files stay, and running again collects only what
/// is new.
void CollectPaperDrawings(const OperationInputs& inputs, ILogSink& log);

}  // namespace fendrel::ops
