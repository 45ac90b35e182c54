#pragma once
// The help text of each operation, shown in the help field when the operation is selected.
#include <string>

#include "ops/common/OperationRow.h"

namespace fendrel::ui {

/// The operation's own lines, then the common tail, every line ending with CR LF. Operations 7
/// and 8, and any index outside the catalogue, get the common tail alone.
std::string HelpText(const ops::OperationRow* row);
/// The help text of an operation of the built-in catalogue.
std::string HelpText(int operationIndex);

}  // namespace fendrel::ui
