#pragma once
// A picture of a window as it is drawn now, written as a PNG file, for people to look at.
#include <windows.h>

#include <string>

namespace fendrel::ui::win32::test {

/// Empty on success; otherwise which step failed and its code.
std::string SaveWindowPng(HWND window, const std::wstring& path);

}  // namespace fendrel::ui::win32::test
