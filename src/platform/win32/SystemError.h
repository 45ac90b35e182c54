#pragma once
// Win32 error numbers as the program's error codes. The callers compare with std::errc and
// print message(), so a known number becomes its portable condition (file_exists, ...) and the
// others keep the system's own text, in UTF-8.
#include <windows.h>

#include <system_error>

namespace fendrel::platform::win32 {

std::error_code ErrorFromWin32(DWORD code);

/// ErrorFromWin32(GetLastError()).
std::error_code LastWin32Error();

}  // namespace fendrel::platform::win32
