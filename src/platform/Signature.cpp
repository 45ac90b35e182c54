#include "platform/Signature.h"

#include <cstring>

#include "platform/P256.h"

namespace fendrel::platform {
namespace p256 {
namespace {

// Why a key's bytes are no P-256 key, in words for the line that names the key's source.
enum class KeyFault { NotSpki = 1, NotEc, NotP256, NotUncompressed };

class KeyFaultCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "public key"; }
    std::string message(int code) const override {
        switch (static_cast<KeyFault>(code)) {
            case KeyFault::NotSpki: return "not a DER SubjectPublicKeyInfo";
            case KeyFault::NotEc: return "not an elliptic-curve key";
            case KeyFault::NotP256: return "not a key on the P-256 curve";
            case KeyFault::NotUncompressed: return "the key's point is not in uncompressed form";
        }
        return "unusable public key";
    }
};

std::error_code Fault(KeyFault fault) {
    static const KeyFaultCategory category;
    return {static_cast<int>(fault), category};
}

constexpr std::uint8_t kSequence = 0x30, kInteger = 0x02, kBitString = 0x03, kOid = 0x06;
// id-ecPublicKey (1.2.840.10045.2.1) and prime256v1 (1.2.840.10045.3.1.7), as DER contents.
constexpr std::string_view kEcPublicKey("\x2A\x86\x48\xCE\x3D\x02\x01", 7);
constexpr std::string_view kPrime256v1("\x2A\x86\x48\xCE\x3D\x03\x01\x07", 8);

// A walk over DER elements of one level: each Take reads one element of the expected tag, in
// definite length as DER writes it (short form, or a long form only where the short one would
// not do).
class Der {
public:
    explicit Der(std::string_view bytes) : rest_(bytes) {}

    std::optional<std::string_view> Take(std::uint8_t tag) {
        if (rest_.size() < 2 || static_cast<std::uint8_t>(rest_[0]) != tag) return std::nullopt;
        std::size_t length = static_cast<std::uint8_t>(rest_[1]);
        std::size_t header = 2;
        if (length & 0x80) {
            const std::size_t digits = length & 0x7F;
            if (digits == 0 || digits > 2 || rest_.size() < 2 + digits) return std::nullopt;
            length = 0;
            for (std::size_t i = 0; i < digits; ++i) length = length << 8 | static_cast<std::uint8_t>(rest_[2 + i]);
            const std::size_t shortest = length < 0x80 ? 0 : length < 0x100 ? 1 : 2;
            if (digits != shortest) return std::nullopt;
            header += digits;
        }
        if (rest_.size() - header < length) return std::nullopt;
        std::string_view content = rest_.substr(header, length);
        rest_.remove_prefix(header + length);
        return content;
    }

    bool AtEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

// One INTEGER of an ECDSA signature into 32 bytes, right-aligned.
bool ReadScalar(Der& der, std::uint8_t* out) {
    std::optional<std::string_view> value = der.Take(kInteger);
    if (!value || value->empty()) return false;
    const auto first = static_cast<std::uint8_t>((*value)[0]);
    if (first & 0x80) return false;  // negative
    if (first == 0 && value->size() > 1) {
        // A leading zero only where the next byte would read as a sign.
        if (!(static_cast<std::uint8_t>((*value)[1]) & 0x80)) return false;
        value->remove_prefix(1);
    }
    if (value->size() > 32) return false;
    std::memset(out, 0, 32);
    std::memcpy(out + 32 - value->size(), value->data(), value->size());
    return true;
}

}  // namespace

std::error_code ReadPublicKey(std::string_view spki, PublicKey& key) {
    Der outer(spki);
    std::optional<std::string_view> info = outer.Take(kSequence);
    if (!info || !outer.AtEnd()) return Fault(KeyFault::NotSpki);
    Der fields(*info);
    std::optional<std::string_view> algorithm = fields.Take(kSequence);
    std::optional<std::string_view> bits = fields.Take(kBitString);
    if (!algorithm || !bits || !fields.AtEnd()) return Fault(KeyFault::NotSpki);

    Der identifier(*algorithm);
    std::optional<std::string_view> type = identifier.Take(kOid);
    if (!type) return Fault(KeyFault::NotSpki);
    if (*type != kEcPublicKey) return Fault(KeyFault::NotEc);
    std::optional<std::string_view> curve = identifier.Take(kOid);
    if (!curve || *curve != kPrime256v1 || !identifier.AtEnd()) return Fault(KeyFault::NotP256);

    // No unused bits, then the point: 0x04, X and Y.
    if (bits->size() < 2 || (*bits)[0] != 0) return Fault(KeyFault::NotSpki);
    if ((*bits)[1] != 0x04) return Fault(KeyFault::NotUncompressed);
    if (bits->size() != 2 + key.point.size()) return Fault(KeyFault::NotP256);
    std::memcpy(key.point.data(), bits->data() + 2, key.point.size());
    key.spki = spki;
    return {};
}

std::optional<Signature> ReadSignature(std::string_view der) {
    Der outer(der);
    std::optional<std::string_view> sequence = outer.Take(kSequence);
    if (!sequence || !outer.AtEnd()) return std::nullopt;
    Der values(*sequence);
    Signature signature;
    if (!ReadScalar(values, signature.rs.data()) || !ReadScalar(values, signature.rs.data() + 32) || !values.AtEnd())
        return std::nullopt;
    signature.der = der;
    return signature;
}

}  // namespace p256

std::error_code CheckPublicKey(std::string_view spki) {
    p256::PublicKey key;
    if (std::error_code error = p256::ReadPublicKey(spki, key)) return error;
    return p256::ImportKey(key);
}

std::error_code VerifyFileSignature(std::string_view path, std::string_view signature, std::string_view spki,
                                    SignatureVerdict& verdict) {
    verdict = SignatureVerdict::Invalid;
    p256::PublicKey key;
    if (std::error_code error = p256::ReadPublicKey(spki, key)) return error;
    Sha256Digest digest{};
    if (std::error_code error = Sha256DigestOfFile(path, digest)) return error;
    // Bytes that are no signature at all are a signature that does not hold, not a failure to check.
    std::optional<p256::Signature> read = p256::ReadSignature(signature);
    if (!read) return {};
    bool holds = false;
    if (std::error_code error = p256::VerifyDigest(key, digest, *read, holds)) return error;
    if (holds) verdict = SignatureVerdict::Valid;
    return {};
}

}  // namespace fendrel::platform
