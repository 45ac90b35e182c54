/*
 * Gives tests an ECDSA P-256 key made with OpenSSL's libcrypto, its public key as DER, and
 * signatures over the SHA-256 of given bytes. Failures become test failures and empty strings.
 */
#include "support/SigningKey.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

namespace fendrel::test {

struct SigningKey::State {
    EVP_PKEY* key = nullptr;
};

SigningKey::SigningKey() : state_(std::make_unique<State>()) {
    state_->key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    EXPECT_NE(state_->key, nullptr) << "libcrypto made no P-256 key";
}

SigningKey::~SigningKey() { EVP_PKEY_free(state_->key); }

std::string SigningKey::PublicKeyDer() const {
    unsigned char* der = nullptr;
    // With der null, i2d_PUBKEY allocates the buffer itself, which is why OPENSSL_free releases
    // it.
    const int size = i2d_PUBKEY(state_->key, &der);
    EXPECT_GT(size, 0);
    std::string bytes(reinterpret_cast<char*>(der), size > 0 ? static_cast<std::size_t>(size) : 0);
    OPENSSL_free(der);
    return bytes;
}

std::string SigningKey::Sign(std::string_view bytes) const {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    std::size_t size = 0;
    std::string signature;
    if (EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, state_->key) == 1 &&
        EVP_DigestSign(context, nullptr, &size, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == 1) {
        // The first call gave only an upper bound. An ECDSA DER signature varies in length, so the
        // second call's size trims the string.
        signature.resize(size);
        if (EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                           reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == 1)
            signature.resize(size);
        else
            signature.clear();
    }
    EVP_MD_CTX_free(context);
    EXPECT_FALSE(signature.empty()) << "libcrypto did not sign";
    return signature;
}

}  // namespace fendrel::test
