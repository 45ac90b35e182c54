#pragma once
// ECDSA P-256 signatures over SHA-256, checked with the system's own cryptography (CNG on
// Windows, OpenSSL's libcrypto elsewhere): a downloaded program runs only when its publisher's
// key signed it. The key is the DER SubjectPublicKeyInfo that "openssl pkey -pubin -outform DER"
// writes; the signature is the DER ECDSA-Sig-Value that "openssl dgst -sha256 -sign" writes.
#include <string>
#include <string_view>
#include <system_error>

namespace fendrel::platform {

/// Empty when `spki` is a P-256 public key (uncompressed point) that the system's library
/// takes; otherwise why not, for a message that names the key's source.
std::error_code CheckPublicKey(std::string_view spki);

enum class SignatureVerdict { Valid, Invalid };

/// Whether `signature` is the key's signature of the file's content. A signature that is not
/// well-formed DER, or does not hold, is Invalid. An error means the check could not be made at
/// all (the file unreadable, the key unusable, the library failing); `verdict` is then Invalid.
std::error_code VerifyFileSignature(std::string_view path, std::string_view signature, std::string_view spki,
                                    SignatureVerdict& verdict);

}  // namespace fendrel::platform
