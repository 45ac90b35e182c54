#pragma once
// Operation 34: reports every pair of DXF files, then of PDF files, directly inside the input
// folder that share a drawing number. Changes nothing.
#include <string_view>

#include "ops/common/OperationRow.h"

namespace fendrel::ops::station {

void RunDrawingNumberCheck(const OperationInputs& inputs, RunContext& run);

/// Open to every workstation the selection allows.
Launcher DrawingNumberCheckLauncher();

}  // namespace fendrel::ops::station
