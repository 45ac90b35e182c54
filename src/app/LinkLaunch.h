#pragma once
// The pieces of a "fendrel://" link: cleaning the argument text, splitting it into parameters,
// reading numbers and decoding the link name. The window model applies them in order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fendrel::app {

/// Removes every "fendrel://", then every "/", then every double quote (exact, case-sensitive).
std::string CleanLinkArgument(std::string_view argument);

/// The non-empty pieces between commas, in order.
std::vector<std::string> SplitLinkParameters(std::string_view cleaned);

/// An operation number or type index of a link: nullopt unless the parameter is made of
/// decimal digits only; a value too large for 32 bits reads as 0xFFFFFFFF.
std::optional<std::uint32_t> LinkIndex(std::string_view parameter);

/// Highest operation number a link may name.
inline constexpr std::uint32_t kMaxLinkOperation = 34;

/// Which link parameters go into the window's fields for an operation.
enum class LinkFields {
    None,         ///< parameters 1 and 2 are only logged
    TypeAndCode,  ///< 5, 14, 16, 20, 22, 28: parameter 1 the type index, parameter 2 the code
    Code,         ///< 18, 25, 27: parameter 1 the code
};

/// "+" becomes a space, "%" and two characters the byte they give in hexadecimal, a "%" without
/// two following characters is dropped, every other character is copied. Two characters that are
/// not hexadecimal digits give the bytes their leading hexadecimal digits make (0 without any).
std::string PercentDecode(std::string_view text);

/// Why a link value cannot be taken over.
enum class LinkValueFault {
    None,      ///< usable
    NotText,   ///< not UTF-8, no GBK form, or a NUL byte
    PathPart,  ///< a file-name part that names a folder or another place: a slash or back
               ///< slash, ":", a control character, or the whole value "." or ".."
};

/// A value that goes into a field: UTF-8 with a GBK form and no NUL byte (it must survive the
/// way to GBK, where the servers and settings files see it).
LinkValueFault CheckLinkText(std::string_view value);

/// A value that becomes part of a file name (the link extension and the link name): text as
/// above that stays inside the folder it is saved to.
LinkValueFault CheckLinkFileNamePart(std::string_view value);

/// The link name: percent-decoded, then read as UTF-8. nullopt when CheckLinkFileNamePart
/// finds a fault in the decoded bytes.
std::optional<std::string> DecodeLinkName(std::string_view parameter);

/// The text with each byte of a broken UTF-8 sequence and of a control character (C0, DEL,
/// C1) written as "\xNN": a log line never carries bytes a view cannot show, and text from
/// outside cannot break a line in two or steer the terminal of the headless output.
std::string PrintableForLog(std::string_view text);

}  // namespace fendrel::app
