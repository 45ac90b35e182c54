#include "platform/TextEncoding.h"

#include <windows.h>

#include <climits>

namespace fendrel::platform {
namespace {

constexpr UINT kGbkCodePage = 936;

UINT CodePageOf(Charset charset) { return charset == Charset::Gbk ? kGbkCodePage : CP_UTF8; }

// Both directions stop at a byte or character that has no exact counterpart: the default of
// these functions would hand back '?' or a similar-looking character, and a name changed that
// way would be a different file on the server.
std::optional<std::wstring> ToWide(std::string_view text, UINT codePage) {
    if (text.empty()) return std::wstring();
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    const int inLength = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), inLength, nullptr, 0);
    if (length <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    if (::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), inLength, wide.data(), length) != length)
        return std::nullopt;
    return wide;
}

std::optional<std::string> FromWide(const std::wstring& wide, UINT codePage) {
    if (wide.empty()) return std::string();
    const int inLength = static_cast<int>(wide.size());
    // CP_UTF8 takes neither a default character nor WC_NO_BEST_FIT_CHARS; it refuses lone
    // surrogates instead.
    const DWORD flags = codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultOut = codePage == CP_UTF8 ? nullptr : &usedDefault;
    const int length = ::WideCharToMultiByte(codePage, flags, wide.data(), inLength, nullptr, 0, nullptr, usedDefaultOut);
    if (length <= 0 || usedDefault) return std::nullopt;
    std::string out(static_cast<std::size_t>(length), '\0');
    if (::WideCharToMultiByte(codePage, flags, wide.data(), inLength, out.data(), length, nullptr, usedDefaultOut) !=
            length ||
        usedDefault)
        return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> ConvertText(std::string_view text, Charset from, Charset to) {
    if (from == to) return std::string(text);
    const auto wide = ToWide(text, CodePageOf(from));
    if (!wide) return std::nullopt;
    return FromWide(*wide, CodePageOf(to));
}

}  // namespace fendrel::platform
