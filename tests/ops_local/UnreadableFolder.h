#pragma once
// A folder the running test cannot read. A mode of 000 is enough for an ordinary user; the
// superuser reads any folder, so for as long as the guard lives a test run by root acts as the
// unprivileged user "nobody", with the test's own folders opened up to it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fendrel::test {

class UnreadableFolder {
public:
    /// Makes `folder` unreadable; `openUp` (the test's temporary folder) becomes usable by all.
    UnreadableFolder(const std::string& folder, const std::string& openUp) : folder_(folder) {
        namespace fs = std::filesystem;
        if (geteuid() == 0) {
            for (const auto& entry : fs::recursive_directory_iterator(openUp))
                fs::permissions(entry.path(), fs::perms::all, fs::perm_options::add);
            fs::permissions(openUp, fs::perms::all, fs::perm_options::add);
        }
        chmod(folder_.c_str(), 0);
        if (geteuid() == 0) switched_ = seteuid(kNobody) == 0;
    }
    ~UnreadableFolder() {
        if (switched_ && seteuid(0) != 0) std::abort();
        chmod(folder_.c_str(), 0755);
    }
    UnreadableFolder(const UnreadableFolder&) = delete;
    UnreadableFolder& operator=(const UnreadableFolder&) = delete;

    /// False when the folder is readable all the same (root that could not give up its rights).
    bool Holds() const { return faccessat(AT_FDCWD, folder_.c_str(), R_OK, AT_EACCESS) != 0; }

private:
    static constexpr uid_t kNobody = 65534;
    std::string folder_;
    bool switched_ = false;
};

}  // namespace fendrel::test
