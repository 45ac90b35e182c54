/*
 * Checks a single name against the rules for new entries of a local folder and turns a refusal
 * into a std::error_code. CheckStorableName applies the rules in a fixed order and returns the
 * first one broken. CheckStorablePath applies it to the text after the last separator.
 * MakeErrorCode pairs the fault with one shared category whose messages name the rule.
 */
#include "platform/StorableName.h"

#include <string>

namespace fendrel::platform {
namespace {

// Only ASCII letters are folded. Every other byte, including each byte of a multibyte UTF-8
// character, passes unchanged, so the comparison works byte by byte.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// `upper` must already be upper case; "con" against "CON" gives true, while "Con1" against "CON"
// fails on length.
bool EqualsUpper(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (Upper(text[i]) != upper[i]) return false;
    return true;
}

// Windows reads the part before the first dot, trailing blanks dropped, as the device; the
// superscript digits count as digits for COM and LPT.
bool IsDeviceName(std::string_view name) {
    // Without a dot, find gives npos and substr keeps the whole name; "nul .txt" gives base "nul
    // ", then "nul" after the trim.
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (EqualsUpper(base, device)) return true;
    // A base of "COM" alone has no number and stays allowed.
    if (base.size() < 4) return false;
    const std::string_view prefix = base.substr(0, 3);
    if (!EqualsUpper(prefix, "COM") && !EqualsUpper(prefix, "LPT")) return false;
    const std::string_view number = base.substr(3);
    // "lpt1.dxf" has number "1" and is refused; "COM10" has a two-byte number that matches none of
    // the three forms below, so it is allowed.
    if (number.size() == 1) return number[0] >= '0' && number[0] <= '9';
    return number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3";  // ¹ ² ³
}

class NameCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "fendrel.name"; }
    std::string message(int value) const override {
        switch (static_cast<NameFault>(value)) {
        case NameFault::None: return "name accepted";
        case NameFault::Empty: return "empty file name";
        case NameFault::DotName: return "file name is \".\" or \"..\"";
        case NameFault::Separator: return "file name holds a path separator";
        case NameFault::ControlCharacter: return "file name holds a control character";
        case NameFault::ReservedCharacter: return "file name holds one of : < > \" | ? *";
        case NameFault::TrailingDotOrSpace: return "file name ends in a dot or a space";
        case NameFault::DeviceName: return "file name is a Windows device name";
        }
        return "file name refused";
    }
    // Every nonzero fault compares equal to std::errc::invalid_argument; zero (None) maps to an
    // empty condition.
    std::error_condition default_error_condition(int value) const noexcept override {
        if (value == 0) return {};
        return std::errc::invalid_argument;
    }
};

// A single function-local object, built once on first use, so every code from MakeErrorCode
// carries the same category address and codes compare equal.
const NameCategory& Category() {
    static const NameCategory category;
    return category;
}

}  // namespace

NameFault CheckStorableName(std::string_view name) {
    if (name.empty()) return NameFault::Empty;
    if (name == "." || name == "..") return NameFault::DotName;
    // The scan stops at the first offending byte, so "a/b:c" reports Separator rather than
    // ReservedCharacter.
    for (char c : name) {
        if (c == '/' || c == '\\') return NameFault::Separator;
        // Bytes at or above 0x80 pass, so UTF-8 names are allowed.
        if (static_cast<unsigned char>(c) < 0x20) return NameFault::ControlCharacter;
        if (std::string_view(":<>\"|?*").find(c) != std::string_view::npos) return NameFault::ReservedCharacter;
    }
    // "CON." reports TrailingDotOrSpace, because this check comes before the device check.
    if (name.back() == '.' || name.back() == ' ') return NameFault::TrailingDotOrSpace;
    if (IsDeviceName(name)) return NameFault::DeviceName;
    return NameFault::None;
}

NameFault CheckStorablePath(std::string_view path) {
    // Both separators count on every system. "out/a:b" checks "a:b", and a path ending in a
    // separator checks an empty part, which gives Empty.
    const std::size_t separator = path.find_last_of("/\\");
    return CheckStorableName(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

// None is 0, which a std::error_code reads as no error.
std::error_code MakeErrorCode(NameFault fault) { return {static_cast<int>(fault), Category()}; }

}  // namespace fendrel::platform
