#pragma once
// The typed document downloads: a file the web platform has prepared in the document server's
// "/temp" is fetched into the output folder, by material code (PCB, data sheet, UI), by
// record ID or a list of IDs (software, bid, interview, certificate), or as a single file of a
// chosen kind.
#include "ops/common/OperationContext.h"
#include "ops/common/RunContext.h"

namespace fendrel::ops::documents {

/// The work of operations 14, 16, 18, 20, 22, 25, 27 and 28 (chosen by inputs.operationIndex).
void RunTypedDownload(const OperationInputs& inputs, RunContext& run);

}  // namespace fendrel::ops::documents
