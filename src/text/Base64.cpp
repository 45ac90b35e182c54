/*
 * Decodes and encodes Base64 in the standard alphabet with '=' padding. Decoding packs four
 * characters into a 24-bit group and rejects any text a strict encoder would not produce. Encoding
 * packs three bytes into a group and writes four characters, padding the last group.
 */
#include "text/Base64.h"

#include <algorithm>
#include <cstdint>

namespace fendrel::text {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet: the index of c in it, or -1 for any other character, '=' included.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::optional<std::string> DecodeBase64(std::string_view text) {
    // Only whole groups are accepted; the empty text passes and decodes to no bytes.
    if (text.size() % 4 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        const bool last = at + 4 == text.size();
        // Padding only at the very end, at most two, and never in the first two places.
        int padding = 0;
        // Padding is looked for only in the last group, so an '=' anywhere else reaches Sextet and
        // fails. "a===" gets padding 2, then fails on the '=' in the second place.
        if (last && text[at + 3] == '=') padding = text[at + 2] == '=' ? 2 : 1;
        std::uint32_t group = 0;
        for (int i = 0; i < 4; ++i) {
            // Padded places count as zero bits.
            int value = i >= 4 - padding ? 0 : Sextet(text[at + i]);
            if (value < 0) return std::nullopt;
            group = group << 6 | static_cast<std::uint32_t>(value);
        }
        // Bits that the padding says are not there must be zero, so one text means one value.
        if ((padding == 1 && (group & 0xFF) != 0) || (padding == 2 && (group & 0xFFFF) != 0)) return std::nullopt;
        // Example: "TQ==" gives group 0x4D0000 with padding 2, so one byte, 'M'.
        bytes += static_cast<char>(group >> 16);
        if (padding < 2) bytes += static_cast<char>(group >> 8 & 0xFF);
        if (padding < 1) bytes += static_cast<char>(group & 0xFF);
    }
    return bytes;
}

std::string EncodeBase64(std::string_view bytes) {
    std::string text;
    // Four characters for each started group of three bytes; 4 bytes give 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t group = 0;
        for (std::size_t i = 0; i < 3; ++i)
            group = group << 8 | (i < n ? static_cast<std::uint8_t>(bytes[at + i]) : 0u);
        // n bytes fill n+1 sextets and the rest become '='. Example: "M" has n 1 and group
        // 0x4D0000, giving "TQ==".
        for (std::size_t i = 0; i < 4; ++i) text += i <= n ? kAlphabet[group >> (18 - 6 * i) & 0x3F] : '=';
    }
    return text;
}

}  // namespace fendrel::text
