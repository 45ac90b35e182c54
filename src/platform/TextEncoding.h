#pragma once
// Conversion between the character sets the program meets at its boundaries, done by the
// system's own converter (iconv on POSIX, the code page functions on Windows).
#include <optional>
#include <string>
#include <string_view>

namespace fendrel::platform {

enum class Charset {
    Utf8,
    Gbk,  ///< code page 936
};

/// `text` converted from `from` to `to`; nullopt when it holds bytes that are not valid in
/// `from`, or a character that `to` has no form for. Never a replacement character.
std::optional<std::string> ConvertText(std::string_view text, Charset from, Charset to);

}  // namespace fendrel::platform
