#pragma once
// The typed document uploads (PCB packages, data sheets, software, UI artwork, bid,
// interview and certificate packages): every accepted file of the input folder goes to the
// kind's directory on the document server under the name the web platform expects.
#include "ops/common/OperationContext.h"
#include "ops/common/RunContext.h"

namespace fendrel::ops::documents {

/// The work of operations 13, 15, 17, 19, 21, 24 and 26 (chosen by inputs.operationIndex).
void RunTypedUpload(const OperationInputs& inputs, RunContext& run);

}  // namespace fendrel::ops::documents
