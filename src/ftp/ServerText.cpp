#include "ftp/ServerText.h"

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

}  // namespace nsFTP
