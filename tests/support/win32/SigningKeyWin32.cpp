/*
 * Gives tests an ECDSA P-256 key through Windows CNG, with the same interface as the libcrypto
 * one. It returns the public key as SubjectPublicKeyInfo DER and signs the SHA-256 of given bytes.
 * Failures are reported as test failures.
 */
#include "support/SigningKey.h"

// clang-format off
#include <windows.h>
#include <bcrypt.h>
// clang-format on

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/Digest.h"

namespace fendrel::test {
namespace {

// The SubjectPublicKeyInfo of a P-256 key up to its point: the algorithm (id-ecPublicKey on
// prime256v1) and the bit string's header with the uncompressed-point mark.
const char kSpkiHead[] =
    "\x30\x59\x30\x13\x06\x07\x2A\x86\x48\xCE\x3D\x02\x01\x06\x08\x2A\x86\x48\xCE\x3D\x03\x01\x07\x03\x42\x00\x04";

}  // namespace

struct SigningKey::State {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_KEY_HANDLE key = nullptr;
};

SigningKey::SigningKey() : state_(std::make_unique<State>()) {
    // Each step runs only if the previous one returned a non-negative NTSTATUS, which means
    // success.
    bool made = BCryptOpenAlgorithmProvider(&state_->algorithm, BCRYPT_ECDSA_P256_ALGORITHM, nullptr, 0) >= 0 &&
                BCryptGenerateKeyPair(state_->algorithm, &state_->key, 256, 0) >= 0 &&
                BCryptFinalizeKeyPair(state_->key, 0) >= 0;
    EXPECT_TRUE(made) << "CNG made no P-256 key";
}

SigningKey::~SigningKey() {
    if (state_->key) BCryptDestroyKey(state_->key);
    if (state_->algorithm) BCryptCloseAlgorithmProvider(state_->algorithm, 0);
}

std::string SigningKey::PublicKeyDer() const {
    // An ECCPUBLIC blob is the header followed by the X and Y coordinates, 32 bytes each for
    // P-256, so the export must fill exactly this size.
    std::vector<UCHAR> blob(sizeof(BCRYPT_ECCKEY_BLOB) + 64);
    ULONG size = 0;
    const bool exported = BCryptExportKey(state_->key, nullptr, BCRYPT_ECCPUBLIC_BLOB, blob.data(),
                                          static_cast<ULONG>(blob.size()), &size, 0) >= 0 &&
                          size == blob.size();
    EXPECT_TRUE(exported) << "CNG did not export the public key";
    // The 64 coordinate bytes follow kSpkiHead, which ends where the point begins.
    return std::string(kSpkiHead, sizeof kSpkiHead - 1) +
           std::string(reinterpret_cast<const char*>(blob.data()) + sizeof(BCRYPT_ECCKEY_BLOB), 64);
}

std::string SigningKey::Sign(std::string_view bytes) const {
    platform::Sha256 hash;
    hash.Add(bytes);
    platform::Sha256Digest digest{};
    // The expectation counts a true result from Finish as a failure.
    EXPECT_FALSE(hash.Finish(digest));
    UCHAR rs[64];
    ULONG size = 0;
    // With no padding information, CNG signs the digest as given and writes r and then s, 32 bytes
    // each.
    const bool signed_ = BCryptSignHash(state_->key, nullptr, digest.data(), static_cast<ULONG>(digest.size()), rs,
                                        sizeof rs, &size, 0) >= 0 &&
                         size == sizeof rs;
    EXPECT_TRUE(signed_) << "CNG did not sign";
    return SignatureDer(std::string_view(reinterpret_cast<const char*>(rs), sizeof rs));
}

}  // namespace fendrel::test
