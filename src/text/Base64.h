#pragma once
// Base64 as RFC 4648 writes it (standard alphabet, '=' padding): how a site file carries the
// publisher's key on one line, and how the program hands that key to the updater.
#include <optional>
#include <string>
#include <string_view>

namespace fendrel::text {

/// The bytes `text` encodes; nullopt for anything but whole, padded groups of the standard
/// alphabet (no white space, no line breaks, no bits left over in the last group).
std::optional<std::string> DecodeBase64(std::string_view text);

std::string EncodeBase64(std::string_view bytes);

}  // namespace fendrel::text
