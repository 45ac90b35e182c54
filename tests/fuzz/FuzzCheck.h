#pragma once
// What every fuzz target shares: a property that does not hold ends the run like a crash, so
// libFuzzer keeps the input that broke it as its reproducer, with the property named.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#define FUZZ_CHECK(condition, what)                                                              \
    do {                                                                                         \
        if (!(condition)) ::fendrel::fuzz::Fail(__FILE__, __LINE__, #condition, (what));         \
    } while (false)

namespace fendrel::fuzz {

[[noreturn]] inline void Fail(const char* file, int line, const char* condition, std::string_view what) {
    std::fprintf(stderr, "%s:%d: property broken: %.*s\n  (%s)\n", file, line, static_cast<int>(what.size()),
                 what.data(), condition);
    std::abort();
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// The pieces of `text` between `separator` bytes, empty ones included.
inline std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

/// True when no byte is a control character (below 0x20, or DEL).
inline bool HasNoControlBytes(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace fendrel::fuzz
