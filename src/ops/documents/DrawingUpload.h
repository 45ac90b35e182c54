#pragma once
// Operation 3: the drawing files of the input folder go, unchanged in name, into the server
// directory of their kind (mechanical or wire-harness drawings), where the web platform takes
// them for the day of the upload.
#include <string>

#include "ops/common/OperationRow.h"

namespace fendrel::ops::documents {

/// Checks the parameters and the user's right to the chosen kind; refuses with the kind's line.
Launcher DrawingUploadLauncher();

/// The upload into `kindDirectory` ("mechanism" or "wire").
void RunDrawingUpload(const OperationInputs& inputs, const std::string& kindDirectory, RunContext& run);

}  // namespace fendrel::ops::documents
