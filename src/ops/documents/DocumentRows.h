#pragma once
// The operations on the document server: typed uploads and downloads, drawings, acceptance
// documents, task and knowledge attachments.
#include <vector>

#include "ops/common/OperationRow.h"

namespace fendrel::ops::documents {

/// The rows of this area, each with its work where it is built.
std::vector<OperationRow> Rows();

}  // namespace fendrel::ops::documents
