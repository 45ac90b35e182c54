#pragma once
// Operation 1: fetches the laser-cutting files of one project from the laser transfer station
// into the output folder, each under its drawing number.
#include "ops/common/OperationRow.h"

namespace fendrel::ops::station {

void RunLaserFetch(const OperationInputs& inputs, RunContext& run);

/// For the laser group ("激光组") and the administrator workstation.
Launcher LaserFetchLauncher();

}  // namespace fendrel::ops::station
