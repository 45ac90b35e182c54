#pragma once
// The updater's account of what it did, one time-stamped line per step, appended to a file in
// the program directory: the updater has no window, and the user or an administrator reads this
// when an update did not come through.
#include <cstdio>
#include <string>
#include <string_view>

namespace fendrel::updater {

class UpdaterLog {
public:
    explicit UpdaterLog(const std::string& path);
    ~UpdaterLog();
    UpdaterLog(const UpdaterLog&) = delete;
    UpdaterLog& operator=(const UpdaterLog&) = delete;

    /// Appends one line and flushes it, so the line survives whatever ends the updater next.
    void Line(std::string_view text);

private:
    std::FILE* file_ = nullptr;
};

}  // namespace fendrel::updater
