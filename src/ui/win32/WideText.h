#pragma once
// UTF-8, the text of the window model, to and from the UTF-16 of the Win32 window API.
#include <windows.h>

#include <string>
#include <string_view>

namespace fendrel::ui::win32 {

/// Invalid UTF-8 becomes U+FFFD, so a bad byte shows as a mark instead of cutting the text.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

/// As Widen, with every bare "\n" made CR LF: multi-line edits and statics break lines at CR LF
/// only.
std::wstring WidenLines(std::string_view utf8);

/// The text of a window (a control's caption or content) as UTF-8.
std::string WindowText(HWND window);

}  // namespace fendrel::ui::win32
