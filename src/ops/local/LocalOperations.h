#pragma once
// The operations that only read and write local folders. They run on the window's thread after
// the window has checked their parameters; each writes its banners and lines through the sink.
#include "ops/common/OperationContext.h"
#include "ops/local/DivideFiles.h"
#include "ops/local/DrawingNumberListExport.h"
#include "ops/local/HarnessRenaming.h"
#include "ops/local/PaperDrawings.h"
#include "ops/local/RenameToDrawingNumbers.h"
#include "ops/local/SearchFilesByNumbers.h"

namespace fendrel::ops {

using LocalOperation = void (*)(const OperationInputs& inputs, ILogSink& log);

/// The local operation with this index, or nullptr for any other index. The catalogue takes
/// the work of its window-thread rows from here.
LocalOperation FindLocalOperation(int operationIndex);

}  // namespace fendrel::ops
