#pragma once
// The 35 operations of this build in list order, gathered from the rows of their areas.
#include <string>
#include <vector>

#include "ops/common/OperationRow.h"

namespace fendrel::ops {

/// Every row, in index order; one row per index from 0 to kOperationCount - 1.
const std::vector<OperationRow>& BuiltInCatalogue();

/// The row of an operation in the built-in catalogue; nullptr outside 0..34.
const OperationRow* FindOperation(int index);

/// The label of an operation; the empty text outside 0..34.
std::string OperationLabel(int index);

/// The parameter check of an operation of the built-in catalogue (none outside 0..34: passes).
ParameterCheck CheckParameters(int operationIndex, const ParameterFields& fields);

/// The items of the file-type box and the mode box.
std::vector<std::string> FileTypeItems();
std::vector<std::string> ModeItems();

}  // namespace fendrel::ops
