#include "support/LimitedFolder.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fendrel::test {
namespace {

// Mounts made after this stay inside the test process. Once per process; the answer is kept.
const std::string& PrivateMountsError() {
    static const std::string error = [] {
        if (::unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
        // Without this a mount below a shared one would still reach the rest of the machine.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("private mounts: ") + std::strerror(errno);
        return std::string();
    }();
    return error;
}

}  // namespace

LimitedFolder::LimitedFolder(std::string folder, Limit limit) : folder_(std::move(folder)) {
    std::string error = PrivateMountsError();
    if (error.empty()) {
        const unsigned long flags = limit == Limit::ReadOnly ? MS_RDONLY : 0;
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", flags, "size=64k,mode=0777") == 0) {
            mounted_ = ready_ = true;
            return;
        }
        error = std::string("mount: ") + std::strerror(errno);
    }
    if (limit == Limit::ReadOnly && ::geteuid() != 0 && ::chmod(folder_.c_str(), 0555) == 0) {
        permissionsTaken_ = ready_ = true;
        return;
    }
    why_ = "cannot limit " + folder_ + " on this machine (" + error + ")";
}

LimitedFolder::~LimitedFolder() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    if (permissionsTaken_) ::chmod(folder_.c_str(), 0755);
}

}  // namespace fendrel::test
