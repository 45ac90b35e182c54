#pragma once
// Operations 5 and 23: the drawing package (mechanical, wire-harness or UI drawings) or the
// acceptance package of one project, which the web platform has prepared in "/temp" under a
// name that carries the user's UID.
#include <string>

#include "ops/common/OperationRow.h"

namespace fendrel::ops::documents {

/// The names of one project package: on the server and in the output folder.
struct ProjectPackageNames {
    std::string remote;
    std::string local;
};

/// Operation 5 by drawing kind (0 mechanical, 1 wire harness, 2 UI), operation 23 the
/// acceptance package; empty names for a kind outside the list.
ProjectPackageNames DrawingPackageNames(int kind, const std::string& project, const std::string& uid);
ProjectPackageNames AcceptancePackageNames(const std::string& project, const std::string& uid);

/// Checks the parameters and that the workstation has a UID; shared by both operations.
Launcher ProjectDownloadLauncher();

/// The download of operation 5 or 23 (chosen by inputs.operationIndex).
void RunProjectDownload(const OperationInputs& inputs, RunContext& run);

}  // namespace fendrel::ops::documents
