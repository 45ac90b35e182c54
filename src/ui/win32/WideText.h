#pragma once
// UTF-8, the text of the window model, to and from the UTF-16 of the Win32 window API.
#include <windows.h>

#include <string>
#include <string_view>

#include "platform/win32/WideText.h"

namespace fendrel::ui::win32 {

// One home for the conversion: the file calls' own. Invalid UTF-8 becomes U+FFFD, so a bad byte
// shows as a mark instead of cutting the text.
using platform::win32::Narrow;
using platform::win32::Widen;

/// As Widen, with every bare "\n" made CR LF: multi-line edits and statics break lines at CR LF
/// only.
std::wstring WidenLines(std::string_view utf8);

/// The text of a window (a control's caption or content) as UTF-8.
std::string WindowText(HWND window);

}  // namespace fendrel::ui::win32
