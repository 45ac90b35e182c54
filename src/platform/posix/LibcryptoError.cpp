/*
 * Turns the newest OpenSSL error into a std::error_code. System errors go to the generic category,
 * and everything else keeps OpenSSL's packed code under a category whose messages are OpenSSL's
 * own text.
 */
#include "platform/posix/LibcryptoError.h"

#include <openssl/err.h>

#include <string>

namespace fendrel::platform::posix {
namespace {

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

}  // namespace

std::error_code LastLibcryptoError() {
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    // An empty queue still gives an error, so a failed call never reads as success.
    if (code == 0) return std::make_error_code(std::errc::function_not_supported);
    if (ERR_SYSTEM_ERROR(code)) return {ERR_GET_REASON(code), std::generic_category()};
    return {static_cast<int>(code), Libcrypto()};
}

}  // namespace fendrel::platform::posix
