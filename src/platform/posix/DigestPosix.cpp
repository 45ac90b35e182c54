#include "platform/Digest.h"

#include <openssl/err.h>
#include <openssl/evp.h>

namespace fendrel::platform {
namespace {

// OpenSSL reports its failures as packed codes in a per-thread queue; this category turns one
// into the library's own text for the log.
class LibcryptoCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "libcrypto"; }
    std::string message(int code) const override {
        char text[256];
        ERR_error_string_n(static_cast<unsigned long>(code), text, sizeof text);
        return text;
    }
};

const std::error_category& Libcrypto() {
    static const LibcryptoCategory category;
    return category;
}

// The newest failure in OpenSSL's queue; a failure that queued nothing still reads as one.
std::error_code LastLibcryptoError() {
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return std::make_error_code(std::errc::function_not_supported);
    if (ERR_SYSTEM_ERROR(code)) return {ERR_GET_REASON(code), std::generic_category()};
    return {static_cast<int>(code), Libcrypto()};
}

}  // namespace

struct Sha256::State {
    EVP_MD_CTX* context = nullptr;
    std::error_code error;
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
    state_->context = EVP_MD_CTX_new();
    if (!state_->context || EVP_DigestInit_ex(state_->context, EVP_sha256(), nullptr) != 1)
        state_->error = LastLibcryptoError();
}

Sha256::~Sha256() { EVP_MD_CTX_free(state_->context); }

void Sha256::Add(std::string_view bytes) {
    if (state_->error || bytes.empty()) return;
    if (EVP_DigestUpdate(state_->context, bytes.data(), bytes.size()) != 1) state_->error = LastLibcryptoError();
}

std::error_code Sha256::Finish(Sha256Digest& digest) {
    if (state_->error) return state_->error;
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(state_->context, digest.data(), &size) != 1) return state_->error = LastLibcryptoError();
    if (size != digest.size()) return state_->error = std::make_error_code(std::errc::message_size);
    return {};
}

}  // namespace fendrel::platform
