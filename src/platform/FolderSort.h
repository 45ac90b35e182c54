#pragma once
// The NTFS order of a folder's entries, shared by the platforms' folder listings.
#include <vector>

#include "platform/FileSystem.h"

namespace fendrel::platform {

/// Sorts entries by FolderOrderLess; names that differ only in case (possible on some file
/// systems, not on NTFS) keep a fixed order too.
void SortInFolderOrder(std::vector<FolderEntry>& entries);

}  // namespace fendrel::platform
