#pragma once
// Operation 0: publishes the laser-cutting files of one project to the laser transfer station,
// after clearing the project's station folder (full upload) or the station files that the
// local files replace (incremental upload).
#include "ops/common/OperationRow.h"

namespace fendrel::ops::station {

/// Full upload when `inputs.modeIndex` is 0, incremental otherwise.
void RunLaserDistribution(const OperationInputs& inputs, RunContext& run);

/// For the archive room ("档案室") and the administrator workstation.
Launcher LaserDistributionLauncher();

}  // namespace fendrel::ops::station
