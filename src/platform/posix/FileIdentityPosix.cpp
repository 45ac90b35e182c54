#include "platform/FileIdentity.h"

#include <sys/stat.h>

#include <string>

#include "platform/FileSystem.h"

namespace fendrel::platform {

bool IsSameFileObject(std::string_view a, std::string_view b) {
    struct stat sa {};
    struct stat sb {};
    if (stat(std::string(a).c_str(), &sa) != 0 || stat(std::string(b).c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool IsSymbolicLink(std::string_view path) {
    // With a trailing separator the system resolves the link and reports what it points to.
    std::string p(path);
    while (p.size() > 1 && p.back() == kPathSeparator) p.pop_back();
    struct stat st {};
    return lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace fendrel::platform
