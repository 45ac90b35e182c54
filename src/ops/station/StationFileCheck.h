#pragma once
// Operation 33: reports every pair of files in a project's station folder that share a drawing
// number. Changes nothing.
#include "ops/common/OperationRow.h"

namespace fendrel::ops::station {

void RunStationFileCheck(const OperationInputs& inputs, RunContext& run);

/// For the archive room ("档案室") and the administrator workstation.
Launcher StationFileCheckLauncher();

}  // namespace fendrel::ops::station
