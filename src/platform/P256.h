#pragma once
// What the shared reading of keys and signatures hands to each system's verification: the
// signature layer's inside, not for callers (they use Signature.h).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/Digest.h"

namespace fendrel::platform::p256 {

/// A P-256 public key: its DER as given, and the point's X and Y, 32 bytes each.
struct PublicKey {
    std::string_view spki;
    std::array<std::uint8_t, 64> point{};
};

/// A signature: its DER as given, and r and s left-padded to 32 bytes each.
struct Signature {
    std::string_view der;
    std::array<std::uint8_t, 64> rs{};
};

/// The key inside a DER SubjectPublicKeyInfo; the reason when it is none or not P-256.
std::error_code ReadPublicKey(std::string_view spki, PublicKey& key);

/// r and s of a strict DER ECDSA-Sig-Value: one sequence of two positive, minimally encoded
/// integers of at most 32 bytes and nothing after it. Nullopt for anything else.
std::optional<Signature> ReadSignature(std::string_view der);

/// The system's part: empty when the library took the key (a point not on the curve is refused).
std::error_code ImportKey(const PublicKey& key);

/// The system's part: whether `signature` holds for `digest` under `key`; an error when the
/// library could not say.
std::error_code VerifyDigest(const PublicKey& key, const Sha256Digest& digest, const Signature& signature,
                             bool& holds);

}  // namespace fendrel::platform::p256
