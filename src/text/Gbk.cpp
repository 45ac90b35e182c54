/*
 * Converts between UTF-8 and GBK through platform::ConvertText, and measures or cuts text by the
 * bytes of its GBK form. Pure ASCII is the same in both encodings, so it is returned unchanged
 * without calling the converter. UTF-8 is checked by IsValidUtf8 before it is passed on.
 */
#include "text/Gbk.h"

#include "platform/TextEncoding.h"

namespace fendrel::text {
namespace {

// Bytes below 0x80 are the same character in UTF-8 and in GBK.
bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    // Invalid UTF-8 is refused here, before any conversion is attempted.
    if (!IsValidUtf8(utf8)) return std::nullopt;
    return platform::ConvertText(utf8, platform::Charset::Utf8, platform::Charset::Gbk);
}

std::optional<std::string> GbkToUtf8(std::string_view gbk) {
    if (IsAscii(gbk)) return std::string(gbk);
    return platform::ConvertText(gbk, platform::Charset::Gbk, platform::Charset::Utf8);
}

std::size_t GbkLength(std::string_view utf8) {
    if (IsAscii(utf8)) return utf8.size();
    auto gbk = Utf8ToGbk(utf8);
    return gbk ? gbk->size() : utf8.size();
}

std::string GbkBytePrefix(std::string_view utf8, std::size_t bytes) {
    auto gbk = Utf8ToGbk(utf8);
    // When there is no GBK form, whole points into the argument; gbk stays alive until the copy
    // below is made.
    std::string_view whole = gbk ? std::string_view(*gbk) : utf8;
    return std::string(whole.substr(0, bytes));
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t extra;
        char32_t cp;
        if (c < 0x80) { ++i; continue; }
        // The lead byte gives the count of continuation bytes and its payload bits: 110xxxxx one,
        // 1110xxxx two, 11110xxx three. A lone 10xxxxxx or a byte of 0xF8 and above fails.
        if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
        else return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            // A sequence cut off by the end of the text fails.
            if (i + k >= text.size()) return false;
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // Each continuation adds six bits. Example: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
            (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace fendrel::text
