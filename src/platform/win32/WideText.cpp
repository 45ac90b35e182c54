#include "platform/win32/WideText.h"

#include <windows.h>

namespace fendrel::platform::win32 {
namespace {

// Folders take 12 characters less than files (room for an 8.3 name), so the prefix is used
// from there on.
constexpr std::size_t kShortPathLimit = MAX_PATH - 12;

bool HasPrefix(std::wstring_view path, std::wstring_view prefix) { return path.substr(0, prefix.size()) == prefix; }

}  // namespace

std::wstring Widen(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), needed);
    return wide;
}

std::string Narrow(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int needed = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), needed, nullptr, nullptr);
    return utf8;
}

std::wstring WidePath(std::string_view path) {
    std::wstring wide = Widen(path);
    // With the prefix the system takes the path as it is, so a prefixed path is left alone.
    if (HasPrefix(wide, L"\\\\?\\") || HasPrefix(wide, L"\\\\.\\")) return wide;
    for (wchar_t& c : wide)
        if (c == L'/') c = L'\\';
    if (wide.size() < kShortPathLimit) return wide;
    // The prefix switches off the system's reading of "." and ".." and of relative paths, so
    // the full path is made first; GetFullPathNameW itself has no length limit.
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return wide;
    std::wstring full(needed, L'\0');
    const DWORD written = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    if (written == 0 || written >= needed) return wide;
    full.resize(written);
    if (HasPrefix(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share\...
    return L"\\\\?\\" + full;
}

std::string PathFromSystem(std::wstring_view path) {
    if (HasPrefix(path, L"\\\\?\\UNC\\")) return "\\\\" + Narrow(path.substr(8));
    if (HasPrefix(path, L"\\\\?\\")) return Narrow(path.substr(4));
    return Narrow(path);
}

}  // namespace fendrel::platform::win32
