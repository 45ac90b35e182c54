#pragma once
// What a path leads to, as opposed to how it is spelled: for callers that must not mistake one
// folder for another because two paths differ as text, or because a link stands in the way.
#include <string_view>

namespace fendrel::platform {

/// True when both paths lead to one existing file or folder (links followed), however they are
/// spelled: the file system's identity of the object decides, not the text of the paths.
bool IsSameFileObject(std::string_view a, std::string_view b);

/// True when the path itself is a symbolic link, whether or not what it points to exists. A
/// trailing separator does not make the link count as its target.
bool IsSymbolicLink(std::string_view path);

}  // namespace fendrel::platform
