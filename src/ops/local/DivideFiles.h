#pragma once
#include "ops/common/OperationContext.h"

namespace fendrel::ops {

/// Operation 6: copies the files of the chosen type from the input folder into numbered
/// sub-folders of the output folder, 50 files each ("文件分类工具第1到50文件夹", then
/// 第50到100, 第100到150, ...). Each sub-folder is emptied before it is filled.
void DivideFiles(const OperationInputs& inputs, ILogSink& log);

}  // namespace fendrel::ops
