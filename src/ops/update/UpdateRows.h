#pragma once
// The version check and the forced update.
#include <vector>

#include "ops/common/OperationRow.h"

namespace fendrel::ops::update {

/// The rows of this area, each with its work where it is built.
std::vector<OperationRow> Rows();

}  // namespace fendrel::ops::update
