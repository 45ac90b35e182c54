/*
 * Empties a folder of its files through the platform layer, leaving sub-folders and their contents
 * in place.
 */
#include "ops/common/ClearFolderFiles.h"

#include "platform/FileSystem.h"

namespace fendrel::ops {

void ClearFolderFiles(std::string_view folder) {
    for (const auto& entry : platform::EnumerateFolder(folder, "*.*"))
        if (!entry.isDirectory) platform::DeleteOneFile(platform::JoinPath(folder, entry.name));
}

}  // namespace fendrel::ops
