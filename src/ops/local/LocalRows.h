#pragma once
// The operations that only read and write local folders, and the two commands that clear the
// window's log and number list.
#include <vector>

#include "ops/common/OperationRow.h"

namespace fendrel::ops::local {

/// The rows of this area, each with its work where it is built.
std::vector<OperationRow> Rows();

}  // namespace fendrel::ops::local
