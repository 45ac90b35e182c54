#pragma once
// CNG answers with NTSTATUS values, which the Win32 error texts do not cover; an error_code of
// this category shows the value as Microsoft's documentation lists it.
// clang-format off
#include <windows.h>
#include <bcrypt.h>
// clang-format on

#include <system_error>

namespace fendrel::platform::win32 {

inline bool Succeeded(NTSTATUS status) { return status >= 0; }

std::error_code FromStatus(NTSTATUS status);

}  // namespace fendrel::platform::win32
