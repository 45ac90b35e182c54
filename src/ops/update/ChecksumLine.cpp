#include "ops/update/ChecksumLine.h"

namespace fendrel::ops::update {
namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

std::optional<std::string> DigestFromChecksumText(std::string_view text) {
    std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return std::nullopt;
    std::size_t end = text.find_first_of(" \t\r\n", start);
    std::string_view word = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    // sha256sum marks a digest of a name with a backslash in front; the digest is the same.
    if (word.starts_with('\\')) word.remove_prefix(1);
    if (word.size() != 64) return std::nullopt;
    std::string digest;
    for (char c : word) {
        if (!IsHexDigit(c)) return std::nullopt;
        digest += (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return digest;
}

}  // namespace fendrel::ops::update
