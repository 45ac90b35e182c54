/*
 * Byte helpers for case, trimming, replacement, splitting and the UTF-8 byte-order mark. Case and
 * blank tests touch ASCII bytes only, so bytes of 0x80 and above pass through unchanged.
 */
#include "text/StringHelpers.h"

namespace fendrel::text {
namespace {
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
// Only a to z and A to Z change; bytes above 0x7F fall outside both ranges whether char is signed
// or not.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

std::string AsciiUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Upper(c);
    return out;
}

std::string AsciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Lower(c);
    return out;
}

// Compares byte by byte after upper-casing, so "abc" equals "ABC"; texts of different lengths
// never match.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

// Empty or all-blank input gives an empty string, because b meets e.
std::string Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b])) ++b;
    while (e > b && IsSpace(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
    // An empty from would match at every position and never advance, so the text is returned as it
    // is.
    if (from.empty()) return std::string(s);
    std::string out;
    std::size_t pos = 0;
    while (true) {
        std::size_t hit = s.find(from, pos);
        if (hit == std::string_view::npos) break;
        out.append(s.substr(pos, hit - pos)).append(to);
        // The search resumes after the match, so matches never overlap and replaced text is not
        // searched again: "aaa" with "aa" to "b" gives "ba".
        pos = hit + from.size();
    }
    out.append(s.substr(pos));
    return out;
}

std::size_t SplitString(std::string_view text, std::vector<std::string>& list,
                        std::string_view separator, std::size_t separatorLength) {
    // UTF-8 never matches a separator inside another character, so a byte search is
    // multi-byte safe. A separator length of 0 would never advance: treat it as the real one.
    if (separatorLength == 0) separatorLength = separator.size();
    std::size_t pos = 0;
    if (!separator.empty()) {
        while (pos <= text.size()) {
            std::size_t hit = text.find(separator, pos);
            if (hit == std::string_view::npos) break;
            list.emplace_back(text.substr(pos, hit - pos));
            // Example: "a,,b" with "," and length 1 appends "a", then "", and the loop ends with
            // pos 3.
            pos = hit + separatorLength;
        }
    }
    // A trailing separator leaves pos at the size, so no empty last piece is added: "a," gives
    // only "a".
    if (pos < text.size()) list.emplace_back(text.substr(pos));
    return list.size();
}

std::string_view WithoutByteOrderMark(std::string_view text) {
    // substr clamps to the size, so a text shorter than three bytes compares unequal and comes
    // back whole.
    return text.substr(0, 3) == "\xEF\xBB\xBF" ? text.substr(3) : text;
}

}  // namespace fendrel::text
