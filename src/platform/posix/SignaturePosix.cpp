#include "platform/Signature.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

#include "platform/P256.h"
#include "platform/posix/LibcryptoError.h"

namespace fendrel::platform::p256 {
namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
using KeyPointer = std::unique_ptr<EVP_PKEY, KeyFree>;
using ContextPointer = std::unique_ptr<EVP_PKEY_CTX, ContextFree>;

// The library reads the DER itself and checks that the point lies on the curve.
std::error_code Import(const PublicKey& key, KeyPointer& imported) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(key.spki.data());
    imported.reset(d2i_PUBKEY(nullptr, &bytes, static_cast<long>(key.spki.size())));
    if (!imported) return posix::LastLibcryptoError();
    return {};
}

}  // namespace

std::error_code ImportKey(const PublicKey& key) {
    KeyPointer imported;
    return Import(key, imported);
}

std::error_code VerifyDigest(const PublicKey& key, const Sha256Digest& digest, const Signature& signature,
                             bool& holds) {
    holds = false;
    KeyPointer imported;
    if (std::error_code error = Import(key, imported)) return error;
    ContextPointer context(EVP_PKEY_CTX_new(imported.get(), nullptr));
    if (!context || EVP_PKEY_verify_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_signature_md(context.get(), EVP_sha256()) != 1)
        return posix::LastLibcryptoError();
    // 1 holds, 0 does not (a value out of the curve's range included); below 0 the library failed.
    const int result = EVP_PKEY_verify(context.get(), reinterpret_cast<const unsigned char*>(signature.der.data()),
                                       signature.der.size(), digest.data(), digest.size());
    if (result < 0) return posix::LastLibcryptoError();
    ERR_clear_error();  // a signature that does not hold leaves its reason queued; it is no failure
    holds = result == 1;
    return {};
}

}  // namespace fendrel::platform::p256
