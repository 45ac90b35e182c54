#pragma once
// UTF-8 inside the program, UTF-16 at the Win32 calls: the conversions and the form of a path
// that the wide-character calls take.
#include <string>
#include <string_view>

namespace fendrel::platform::win32 {

/// UTF-16 of UTF-8 text; invalid sequences become U+FFFD, so no name turns into another.
std::wstring Widen(std::string_view utf8);

/// UTF-8 of UTF-16 text.
std::string Narrow(std::wstring_view wide);

/// The path as the wide-character file calls take it: "/" turned into "\", and long paths
/// (where the old limit of 260 characters would cut them) made absolute with the "\\?\" prefix.
std::wstring WidePath(std::string_view path);

/// A path the system gave, for the program: without a "\\?\" prefix.
std::string PathFromSystem(std::wstring_view path);

}  // namespace fendrel::platform::win32
