#pragma once
// SHA-256 of a file, to hold a downloaded program against the digest its publisher put beside
// it in the update store.
#include <optional>
#include <string>
#include <string_view>

namespace fendrel::ops::update {

/// The digest of `bytes` as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

/// The digest of a file's content; nullopt when the file cannot be read.
std::optional<std::string> Sha256OfFile(const std::string& path);

/// The digest a "sha256sum" line names: its first word when that is 64 hexadecimal digits, in
/// lower case; nullopt for anything else.
std::optional<std::string> DigestFromChecksumText(std::string_view text);

}  // namespace fendrel::ops::update
