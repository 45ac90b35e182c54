#include "support/LimitedFolder.h"

#include <utility>

namespace fendrel::test {

// A full or read-only folder is a private tmpfs mount on Linux; Windows has no such mount for a
// test process to make, and an administrator account ignores a folder's read-only flag, so the
// tests that need one skip here with this reason.
LimitedFolder::LimitedFolder(std::string folder, Limit) : folder_(std::move(folder)) {
    why_ = "cannot limit " + folder_ + " on Windows: no private mount of a small file system";
}

LimitedFolder::~LimitedFolder() = default;

}  // namespace fendrel::test
