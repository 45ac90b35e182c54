#pragma once
// The version check: one logon to the document server that uploads the workstation report,
// compares the published version with the installed one and, when they differ, fetches the new
// program and the updater and starts the updater. Operations 7 and 8 and the start-up check all
// run it.
#include <string>

#include "ops/common/OperationContext.h"
#include "ops/common/RunContext.h"

namespace fendrel::ops::update {

/// "0803#" + processor identifier + "##" + computer name + ".ini".
std::string ReportName(const std::string& processorId, const std::string& computerName);

/// The work of operations 7 and 8 and of the start-up check.
void RunVersionCheck(const OperationInputs& inputs, RunContext& run);

}  // namespace fendrel::ops::update
