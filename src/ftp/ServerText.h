#pragma once
// Conversion between the program's UTF-8 text and the server's character set.
#include <optional>
#include <string>
#include <string_view>

#include "ftp/LogonSettings.h"

namespace nsFTP {

/// The bytes to send for `utf8`; nullopt when the server's character set cannot express it.
std::optional<std::string> ToServerText(std::string_view utf8, ServerCharset charset);
/// The program's text for bytes from the server; nullopt when they are not valid in its set.
std::optional<std::string> FromServerText(std::string_view bytes, ServerCharset charset);
/// The program's text for bytes from the server that FromServerText refuses: every character
/// of the set as it is, every other byte and every control character as "\xNN", so a line that
/// cannot be read can still be shown, and shows which bytes are at fault.
std::string ShownServerText(std::string_view bytes, ServerCharset charset);

}  // namespace nsFTP
