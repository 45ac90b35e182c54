/*
 * SHA-256 through OpenSSL's EVP interface, fed in pieces. Construct it, call Add any number of
 * times, then call Finish. The first failure is kept in the state, so later calls do nothing and
 * Finish returns that failure.
 */
#include "platform/Digest.h"

#include <openssl/evp.h>

#include "platform/posix/LibcryptoError.h"

namespace fendrel::platform {

using posix::LastLibcryptoError;

struct Sha256::State {
    EVP_MD_CTX* context = nullptr;
    std::error_code error;
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
    state_->context = EVP_MD_CTX_new();
    if (!state_->context || EVP_DigestInit_ex(state_->context, EVP_sha256(), nullptr) != 1)
        state_->error = LastLibcryptoError();
}

// EVP_MD_CTX_free accepts null, so a failed EVP_MD_CTX_new needs no check here.
Sha256::~Sha256() { EVP_MD_CTX_free(state_->context); }

void Sha256::Add(std::string_view bytes) {
    // Empty input changes no digest, so the library call is skipped.
    if (state_->error || bytes.empty()) return;
    if (EVP_DigestUpdate(state_->context, bytes.data(), bytes.size()) != 1) state_->error = LastLibcryptoError();
}

std::error_code Sha256::Finish(Sha256Digest& digest) {
    if (state_->error) return state_->error;
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(state_->context, digest.data(), &size) != 1) return state_->error = LastLibcryptoError();
    // A SHA-256 output is 32 bytes; any other size is refused and kept as the failure.
    if (size != digest.size()) return state_->error = std::make_error_code(std::errc::message_size);
    return {};
}

}  // namespace fendrel::platform
