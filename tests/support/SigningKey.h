#pragma once
// A publisher's key pair made afresh for one test, so no private key is kept anywhere: each
// system makes and uses it with its own library, the one the program verifies with.
#include <memory>
#include <string>
#include <string_view>

namespace fendrel::test {

class SigningKey {
public:
    /// A new ECDSA P-256 key pair; the test fails at once when the library cannot make one.
    SigningKey();
    ~SigningKey();
    SigningKey(const SigningKey&) = delete;
    SigningKey& operator=(const SigningKey&) = delete;

    /// The public key as DER SubjectPublicKeyInfo, as "openssl pkey -pubin -outform DER" writes it.
    std::string PublicKeyDer() const;
    /// The public key as a site file's [update] key value: the DER in base64 on one line.
    std::string PublicKeyBase64() const;
    /// A DER signature of the SHA-256 of `bytes`, as "openssl dgst -sha256 -sign" writes it.
    std::string Sign(std::string_view bytes) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// r and s (32 bytes each, big-endian) as a DER ECDSA-Sig-Value.
std::string SignatureDer(std::string_view rs);

}  // namespace fendrel::test
