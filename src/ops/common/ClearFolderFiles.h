#pragma once
#include <string_view>

namespace fendrel::ops {

/// Deletes every file directly inside the folder; sub-folders and their content stay. Failures
/// are not reported.
void ClearFolderFiles(std::string_view folder);

}  // namespace fendrel::ops
