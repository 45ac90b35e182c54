#pragma once
// Paths in the tests are UTF-8 text, as the program's own are. std::filesystem reads a narrow
// string in the system's code page (the ANSI code page on Windows), so every test that hands a
// path to std::filesystem or to a file stream goes through these two.
#include <filesystem>
#include <string>

namespace fendrel::test {

inline std::filesystem::path U8Path(const std::string& utf8) {
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

inline std::string U8String(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

}  // namespace fendrel::test
