/*
 * For GBK servers both directions convert through the text library; for UTF-8 servers they only
 * validate and copy. ShownServerText decodes piece by piece, so an undecodable byte is escaped
 * alone instead of the whole text being refused.
 */
#include "ftp/ServerText.h"

#include <fmt/format.h>

#include "text/Gbk.h"

namespace nsFTP {

std::optional<std::string> ToServerText(std::string_view utf8, ServerCharset charset) {
    if (charset == ServerCharset::Gbk) return fendrel::text::Utf8ToGbk(utf8);
    if (!fendrel::text::IsValidUtf8(utf8)) return std::nullopt;
    return std::string(utf8);
}

std::optional<std::string> FromServerText(std::string_view bytes, ServerCharset charset) {
    if (charset == ServerCharset::Gbk) return fendrel::text::GbkToUtf8(bytes);
    if (!fendrel::text::IsValidUtf8(bytes)) return std::nullopt;
    return std::string(bytes);
}

std::string ShownServerText(std::string_view bytes, ServerCharset charset) {
    // The longest character of the set: two bytes in GBK, four in UTF-8.
    const std::size_t longest = charset == ServerCharset::Gbk ? 2 : 4;
    std::string shown;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const unsigned char first = static_cast<unsigned char>(bytes[at]);
        std::size_t taken = 0;
        // Control bytes and DEL skip decoding, so they always come out as \xNN.
        if (first >= 0x20 && first != 0x7F) {
            // The shortest prefix that decodes wins. For UTF-8, "a\xff" gives "a", then "\xff"
            // when no prefix starting at that byte decodes.
            for (std::size_t length = 1; length <= longest && at + length <= bytes.size(); ++length) {
                if (std::optional<std::string> character = FromServerText(bytes.substr(at, length), charset)) {
                    shown += *character;
                    taken = length;
                    break;
                }
            }
        }
        if (taken == 0) {
            shown += fmt::format("\\x{:02x}", first);
            taken = 1;
        }
        at += taken;
    }
    return shown;
}

}  // namespace nsFTP
