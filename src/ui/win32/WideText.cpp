/*
 * Converts text between the model's UTF-8 and the window's UTF-16, with line breaks made CR LF for
 * display.
 */
#include "ui/win32/WideText.h"

namespace fendrel::ui::win32 {

std::wstring WidenLines(std::string_view utf8) {
    const std::wstring wide = Widen(utf8);
    std::wstring lines;
    lines.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        // Example: "a\nb" becomes "a\r\nb", while "a\r\nb" stays as it is, so the text is never
        // doubled to "\r\r\n".
        if (wide[i] == L'\n' && (i == 0 || wide[i - 1] != L'\r')) lines += L'\r';
        lines += wide[i];
    }
    return lines;
}

std::string WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return {};
    // One extra character for the terminator. The resize keeps only what GetWindowTextW copied,
    // which can be less than the length it reported first.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return Narrow(text);
}

}  // namespace fendrel::ui::win32
