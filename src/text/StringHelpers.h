#pragma once
// Small text helpers shared by every layer. Upper-casing and trimming touch ASCII only, so the
// bytes of Chinese characters are never altered.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/Numbers.h"  // ParseUnsigned, which callers long found here

namespace fendrel::text {

std::string AsciiUpper(std::string_view s);
std::string AsciiLower(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);

/// Removes white space (space, tab, CR, LF, VT, FF) at both ends.
std::string Trim(std::string_view s);

/// Replaces every occurrence of `from` (non-empty) by `to`, left to right.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);

/// Appends the pieces of `text` between occurrences of `separator` to `list` (which is not
/// cleared first) and returns the list's size afterwards. After each occurrence the search goes
/// on `separatorLength` bytes further. A piece between adjacent separators, or before one at
/// position 0, is appended as an empty text; the rest after the last separator only when it is
/// not empty.
std::size_t SplitString(std::string_view text, std::vector<std::string>& list,
                        std::string_view separator, std::size_t separatorLength);

/// The text without a UTF-8 byte-order mark at its start, which editors on the users'
/// workstations put in front of what they save.
std::string_view WithoutByteOrderMark(std::string_view text);

}  // namespace fendrel::text
