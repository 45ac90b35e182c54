#pragma once
// The connection of an upload run to the document server, shared by the drawing and attachment
// uploads: the logon, the change to the kind's directory, and the closing summary.
#include <cstddef>
#include <string_view>

#include "ops/common/OperationContext.h"
#include "ops/common/RunContext.h"
#include "ops/common/RunFtpClient.h"
#include "ops/documents/UploadPlannedFile.h"

namespace fendrel::ops::documents {

/// Logs on with the document server profile and changes to `directory`. False (after its
/// failure line, the run failed) when the logon or the change failed: the platform looks for
/// the documents in that directory only, so none may go to the start directory instead.
bool ConnectForUpload(RunFtpClient& client, const OperationInputs& inputs, std::string_view directory,
                      RunContext& run);

/// Logs off (unless the run was stopped, which has closed the connection) and writes the
/// summary of the plan.
void FinishUpload(RunFtpClient& client, std::size_t planSize, const UploadTally& tally, RunContext& run);

}  // namespace fendrel::ops::documents
