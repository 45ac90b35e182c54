#pragma once
// A temporary program directory for the updater: the stand-in program under the program's name,
// a new program beside it, and the real updater, each a copy that the test may change.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ops/update/UpdateFiles.h"
#include "platform/Process.h"
#include "support/TempDir.h"

namespace fendrel::test {

/// Polls `done` until it holds or `limit` has passed; the result is `done`'s last answer. A
/// generous limit, for a condition that a working program meets at once.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

/// The stand-in's bytes with `tag` as its last line.
inline std::string StandInTagged(const std::string& tag) { return ReadFile(FENDREL_STANDIN_BINARY) + "\n" + tag + "\n"; }

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') lines.push_back(std::exchange(line, {}));
        else line += c;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

/// Ends every stand-in still running from `folder`, so no test leaves a process behind.
inline void EndStandIns(const std::string& folder) {
    for (platform::ProcessId p : platform::FindProcessesByName(ops::update::kInstalledProgramName, folder))
        platform::CloseProcess(p, std::chrono::seconds(5));
}

}  // namespace fendrel::test
