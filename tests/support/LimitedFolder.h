#pragma once
// A folder that refuses writes the way a user's disk can: full, or read-only. It is a small
// file system of its own (tmpfs) mounted over the folder in a mount namespace private to the
// test process, so nothing of it is seen outside the process or outlives it. Where this machine
// does not allow mounting, a read-only folder falls back to a folder without write permission
// (which binds every user but root), and a full one cannot be made: the test then skips.
//
//     LimitedFolder full(OutputFolder(), LimitedFolder::Limit::Full);
//     if (!full.Ready()) GTEST_SKIP() << full.Why();
#include <string>

namespace fendrel::test {

class LimitedFolder {
public:
    enum class Limit {
        Full,      ///< takes 64 KiB, then every write fails with "no space"
        ReadOnly,  ///< no file can be made in it
    };

    /// `folder` must exist and be empty.
    LimitedFolder(std::string folder, Limit limit);
    ~LimitedFolder();
    LimitedFolder(const LimitedFolder&) = delete;
    LimitedFolder& operator=(const LimitedFolder&) = delete;

    bool Ready() const { return ready_; }
    /// Why the folder could not be made so.
    const std::string& Why() const { return why_; }

private:
    std::string folder_;
    bool mounted_ = false;
    bool permissionsTaken_ = false;
    bool ready_ = false;
    std::string why_;
};

}  // namespace fendrel::test
