/*
 * Makes a folder unreadable while the object lives: mode 0, and when running as root also an
 * effective-uid switch to kNobody, since mode bits do not hold root back. The destructor switches
 * back and sets 0755.
 */
#include "support/UnreadableFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fendrel::test {
namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

bool UnreadableFolder::Possible() { return true; }

UnreadableFolder::UnreadableFolder(const std::string& folder, const std::string& openUp) : folder_(folder) {
    namespace fs = std::filesystem;
    if (geteuid() == 0) {
        // Opened up while still root, so the tree under openUp stays reachable after the switch.
        for (const auto& entry : fs::recursive_directory_iterator(openUp))
            fs::permissions(entry.path(), fs::perms::all, fs::perm_options::add);
        fs::permissions(openUp, fs::perms::all, fs::perm_options::add);
    }
    chmod(folder_.c_str(), 0);
    if (geteuid() == 0) switched_ = seteuid(kNobody) == 0;
}

UnreadableFolder::~UnreadableFolder() {
    // Root must come back before the chmod. If it cannot, the process aborts instead of going on
    // as kNobody.
    if (switched_ && seteuid(0) != 0) std::abort();
    chmod(folder_.c_str(), 0755);
}

bool UnreadableFolder::Holds() const { return faccessat(AT_FDCWD, folder_.c_str(), R_OK, AT_EACCESS) != 0; }

}  // namespace fendrel::test
