/*
 * Turns Win32 error numbers into std::error_code. Numbers with a portable errno meaning go to the
 * generic category, so comparisons with std::errc work. All others go to a private "win32"
 * category whose message() asks the system for its text. ErrorFromWin32 picks the category, and
 * LastWin32Error feeds it GetLastError.
 */
#include "platform/win32/SystemError.h"

#include <string>

#include "platform/win32/WideText.h"

namespace fendrel::platform::win32 {
namespace {

// The numbers whose meaning the callers test or that users meet, as the C library's errno.
int PortableNumber(DWORD code) {
    // Several system numbers share one errno; for example ERROR_FILE_EXISTS and
    // ERROR_ALREADY_EXISTS both become EEXIST.
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_DRIVE: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_CANNOT_MAKE:
    case ERROR_PRIVILEGE_NOT_HELD: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_BUSY: return EBUSY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_PARAMETER: return EINVAL;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH: return ENOEXEC;
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_NOT_SUPPORTED: return ENOTSUP;
    // 0 marks a number with no portable meaning; none of the errno values above is 0, so the
    // caller can test it as false.
    default: return 0;
    }
}

class Win32Category : public std::error_category {
public:
    const char* name() const noexcept override { return "win32"; }
    std::string message(int value) const override {
        wchar_t* buffer = nullptr;
        // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text itself and stores its
        // address in buffer, which is why buffer's address is passed, cast to wchar_t*. Language 0
        // lets the system choose.
        const DWORD length = FormatMessageW(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
            static_cast<DWORD>(value), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
        std::string text = length > 0 ? Narrow(std::wstring_view(buffer, length)) : std::string();
        // Memory from ALLOCATE_BUFFER is released with LocalFree, and this happens whether or not
        // any text came back.
        if (buffer) LocalFree(buffer);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
        // A number the system has no text for still gets a message, for example "Windows error
        // 12345".
        return text.empty() ? "Windows error " + std::to_string(value) : text;
    }
};

// A single instance lives for the whole program; error_category compares by address, so every code
// in this category must refer to this one object.
const Win32Category& Category() {
    static const Win32Category category;
    return category;
}

}  // namespace

std::error_code ErrorFromWin32(DWORD code) {
    // ERROR_SUCCESS gives the empty code, which tests false.
    if (code == ERROR_SUCCESS) return {};
    if (int number = PortableNumber(code)) return {number, std::generic_category()};
    // An unmapped number keeps its own value, so message() can look it up again.
    return {static_cast<int>(code), Category()};
}

std::error_code LastWin32Error() { return ErrorFromWin32(GetLastError()); }

}  // namespace fendrel::platform::win32
