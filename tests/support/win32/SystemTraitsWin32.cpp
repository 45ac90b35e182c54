/*
 * The Windows answers to the same system questions as on POSIX, mostly fixed values.
 */
#include "support/SystemTraits.h"

#include <winsock2.h>
#include <windows.h>

#include <filesystem>

#include "support/Utf8Path.h"

namespace fendrel::test {

bool FileNamesIgnoreCase() { return true; }

bool NamesKeepATrailingDot() { return false; }

bool CanMakeSymlinks() { return false; }

bool CanWriteNonTextNames() { return false; }

// Only checks that a regular file is there. No execute permission is consulted.
bool MayRun(const std::string& path) { return std::filesystem::is_regular_file(U8Path(path)); }

int ConnectionRefusedCode() { return WSAECONNREFUSED; }

std::size_t OpenHandles() {
    DWORD count = 0;
    GetProcessHandleCount(GetCurrentProcess(), &count);
    return count;
}

}  // namespace fendrel::test
