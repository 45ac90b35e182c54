/*
 * Answers the tests' questions about POSIX file-system and process behaviour, mostly with fixed
 * values.
 */
#include "support/SystemTraits.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace fendrel::test {

bool FileNamesIgnoreCase() { return false; }

bool NamesKeepATrailingDot() { return true; }

bool CanMakeSymlinks() { return true; }

bool CanWriteNonTextNames() { return true; }

bool MayRun(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

int ConnectionRefusedCode() { return ECONNREFUSED; }

std::size_t OpenHandles() {
    std::size_t count = 0;
    // Counts the entries of /proc/self/fd, a Linux directory. The iterator's own open descriptor
    // is among them.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

}  // namespace fendrel::test
