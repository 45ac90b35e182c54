#pragma once
#include "ops/common/OperationContext.h"

namespace fendrel::ops {

/// Operation 2: copies the files of the chosen type from the input folder into
/// "文件重命名指定文件" of the output folder, each named after the drawing number its name
/// carries, with the extension ".dxf".
void RenameToDrawingNumbers(const OperationInputs& inputs, ILogSink& log);

}  // namespace fendrel::ops
