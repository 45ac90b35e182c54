#pragma once
// A folder the running test cannot read. A mode of 000 is enough for an ordinary user; the
// superuser reads any folder, so for as long as the guard lives a test run by root acts as the
// unprivileged user "nobody", with the test's own folders opened up to it.
#include <string>

namespace fendrel::test {

class UnreadableFolder {
public:
    /// Whether this system can take a folder's reading away from the test: not on Windows under
    /// Wine, which keeps no access rights on folders. Tests skip with this reason there.
    static bool Possible();

    /// Makes `folder` unreadable; `openUp` (the test's temporary folder) becomes usable by all.
    UnreadableFolder(const std::string& folder, const std::string& openUp);
    ~UnreadableFolder();
    UnreadableFolder(const UnreadableFolder&) = delete;
    UnreadableFolder& operator=(const UnreadableFolder&) = delete;

    /// False when the folder is readable all the same (root that could not give up its rights).
    bool Holds() const;

private:
    std::string folder_;
    bool switched_ = false;
};

}  // namespace fendrel::test
