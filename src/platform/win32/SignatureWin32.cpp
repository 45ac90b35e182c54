#include "platform/Signature.h"

#include <cstring>
#include <vector>

#include "platform/P256.h"
#include "platform/win32/NtStatus.h"

namespace fendrel::platform::p256 {
namespace {

using win32::FromStatus;
using win32::Succeeded;

// STATUS_INVALID_SIGNATURE: the one answer of BCryptVerifySignature that means "does not hold".
constexpr NTSTATUS kInvalidSignature = static_cast<NTSTATUS>(0xC000A000L);

// The algorithm and the imported key, released in that order's reverse on every path.
class CngKey {
public:
    CngKey() = default;
    CngKey(const CngKey&) = delete;
    CngKey& operator=(const CngKey&) = delete;
    ~CngKey() {
        if (key_) BCryptDestroyKey(key_);
        if (algorithm_) BCryptCloseAlgorithmProvider(algorithm_, 0);
    }

    // CNG takes the point as X and Y behind a header that names the curve and the size.
    std::error_code Import(const PublicKey& key) {
        NTSTATUS status = BCryptOpenAlgorithmProvider(&algorithm_, BCRYPT_ECDSA_P256_ALGORITHM, nullptr, 0);
        if (!Succeeded(status)) {
            algorithm_ = nullptr;
            return FromStatus(status);
        }
        std::vector<UCHAR> blob(sizeof(BCRYPT_ECCKEY_BLOB) + key.point.size());
        BCRYPT_ECCKEY_BLOB header{};
        header.dwMagic = BCRYPT_ECDSA_PUBLIC_P256_MAGIC;
        header.cbKey = static_cast<ULONG>(key.point.size() / 2);
        std::memcpy(blob.data(), &header, sizeof header);
        std::memcpy(blob.data() + sizeof header, key.point.data(), key.point.size());
        status = BCryptImportKeyPair(algorithm_, nullptr, BCRYPT_ECCPUBLIC_BLOB, &key_, blob.data(),
                                     static_cast<ULONG>(blob.size()), 0);
        if (!Succeeded(status)) {
            key_ = nullptr;
            return FromStatus(status);
        }
        return {};
    }

    BCRYPT_KEY_HANDLE Handle() const { return key_; }

private:
    BCRYPT_ALG_HANDLE algorithm_ = nullptr;
    BCRYPT_KEY_HANDLE key_ = nullptr;
};

}  // namespace

std::error_code ImportKey(const PublicKey& key) {
    CngKey imported;
    return imported.Import(key);
}

std::error_code VerifyDigest(const PublicKey& key, const Sha256Digest& digest, const Signature& signature,
                             bool& holds) {
    holds = false;
    CngKey imported;
    if (std::error_code error = imported.Import(key)) return error;
    // CNG reads the signature as r and s side by side, not as DER; the hash is already taken.
    Sha256Digest hash = digest;
    std::array<std::uint8_t, 64> rs = signature.rs;
    const NTSTATUS status = BCryptVerifySignature(imported.Handle(), nullptr, hash.data(), static_cast<ULONG>(hash.size()),
                                                  rs.data(), static_cast<ULONG>(rs.size()), 0);
    if (status == kInvalidSignature) return {};
    if (!Succeeded(status)) return FromStatus(status);
    holds = true;
    return {};
}

}  // namespace fendrel::platform::p256
