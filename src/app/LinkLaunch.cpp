#include "app/LinkLaunch.h"

#include <algorithm>

#include <fmt/format.h>

#include "text/Gbk.h"
#include "text/StringHelpers.h"

namespace fendrel::app {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The byte two characters after a "%" stand for, read as the C library reads a hexadecimal
// number: leading digits only.
char HexPairByte(char a, char b) {
    int high = HexValue(a);
    if (high < 0) return 0;
    int low = HexValue(b);
    if (low < 0) return static_cast<char>(high);
    return static_cast<char>(high * 16 + low);
}

// Length of the valid UTF-8 sequence at `at`, or 0 when the bytes there are not one.
std::size_t ValidSequenceAt(std::string_view s, std::size_t at) {
    for (std::size_t len = 1; len <= 4 && at + len <= s.size(); ++len)
        if (text::IsValidUtf8(s.substr(at, len))) return len;
    return 0;
}

}  // namespace

std::string CleanLinkArgument(std::string_view argument) {
    std::string cleaned = text::ReplaceAll(argument, "fendrel://", "");
    cleaned = text::ReplaceAll(cleaned, "/", "");
    return text::ReplaceAll(cleaned, "\"", "");
}

std::vector<std::string> SplitLinkParameters(std::string_view cleaned) {
    std::vector<std::string> pieces;
    text::SplitString(cleaned, pieces, ",", 1);
    std::vector<std::string> parameters;
    for (auto& p : pieces)
        if (!p.empty()) parameters.push_back(std::move(p));
    return parameters;
}

std::optional<std::uint32_t> LinkIndex(std::string_view parameter) {
    // Only plain digits: "-1", "+31", " 31" or "abc" would otherwise read as 0, and operation 0
    // publishes to the laser station.
    if (parameter.empty() || parameter.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    return text::ParseUnsigned(parameter, 10);
}

std::string PercentDecode(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            bytes.push_back(' ');
        } else if (c == '%') {
            // A "%" without two characters after it is dropped; what follows it is copied.
            if (i + 2 < text.size()) {
                bytes.push_back(HexPairByte(text[i + 1], text[i + 2]));
                i += 2;
            }
        } else {
            bytes.push_back(c);
        }
    }
    return bytes;
}

LinkValueFault CheckLinkText(std::string_view value) {
    // A NUL byte would cut the value short wherever it is used as a C string.
    if (value.find('\0') != std::string_view::npos) return LinkValueFault::NotText;
    if (!text::IsValidUtf8(value) || !text::Utf8ToGbk(value)) return LinkValueFault::NotText;
    return LinkValueFault::None;
}

LinkValueFault CheckLinkFileNamePart(std::string_view value) {
    if (LinkValueFault fault = CheckLinkText(value); fault != LinkValueFault::None) return fault;
    // The extension and the name end up in local save names and remote names; a separator, a
    // drive colon or a bare "." or ".." would lead the file out of the folder it belongs in.
    if (value == "." || value == "..") return LinkValueFault::PathPart;
    for (char c : value) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F) return LinkValueFault::PathPart;
    }
    return LinkValueFault::None;
}

std::optional<std::string> DecodeLinkName(std::string_view parameter) {
    std::string bytes = PercentDecode(parameter);
    if (CheckLinkFileNamePart(bytes) != LinkValueFault::None) return std::nullopt;
    return bytes;
}

std::string PrintableForLog(std::string_view s) {
    // A byte that a view cannot show, or one that a terminal or a list takes as a command (a
    // line break that forges a second log line, ESC that clears the screen, the C1 controls
    // U+0080 to U+009F that some terminals obey), is written out as "\xNN".
    auto isControl = [&](std::size_t at, std::size_t length) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[at + k]); };
        if (length == 1) return byte(0) < 0x20 || byte(0) == 0x7F;
        return length == 2 && byte(0) == 0xC2 && byte(1) < 0xA0;
    };
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t length = ValidSequenceAt(s, i);
        if (length != 0 && !isControl(i, length)) {
            out.append(s.substr(i, length));
            i += length;
            continue;
        }
        for (const std::size_t end = i + std::max<std::size_t>(length, 1); i < end; ++i)
            out += fmt::format("\\x{:02X}", static_cast<unsigned char>(s[i]));
    }
    return out;
}

}  // namespace fendrel::app
