#pragma once
// The operations on the laser transfer station: distribution, fetch, file check and drawing-number
// check.
#include <vector>

#include "ops/common/OperationRow.h"

namespace fendrel::ops::station {

/// The rows of this area, each with its work where it is built.
std::vector<OperationRow> Rows();

}  // namespace fendrel::ops::station
