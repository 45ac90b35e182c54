#pragma once
// The digest a publisher puts beside a program in the update store, as sha256sum writes it.
#include <optional>
#include <string>
#include <string_view>

namespace fendrel::ops::update {

/// The digest a "sha256sum" line names: its first word when that is 64 hexadecimal digits, in
/// lower case; nullopt for anything else.
std::optional<std::string> DigestFromChecksumText(std::string_view text);

}  // namespace fendrel::ops::update
