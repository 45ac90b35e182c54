#pragma once
// SHA-256 from the system's own cryptography (CNG on Windows, OpenSSL's libcrypto elsewhere), to
// hold a downloaded program against the digest its publisher put beside it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace fendrel::platform {

using Sha256Digest = std::array<std::uint8_t, 32>;

/// A SHA-256 over bytes given in pieces. A failure of the system's library is kept and returned
/// by Finish, so a caller checks once at the end.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Add(std::string_view bytes);
    /// The digest of everything added; the library's reason when it could not be computed.
    std::error_code Finish(Sha256Digest& digest);

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// The digest of `bytes` as 64 lower-case hexadecimal digits.
std::error_code Sha256OfBytes(std::string_view bytes, std::string& hex);

/// The digest of a file's content; the reason when the file cannot be read or the digest cannot
/// be computed.
std::error_code Sha256DigestOfFile(std::string_view path, Sha256Digest& digest);

/// The same as 64 lower-case hexadecimal digits.
std::error_code Sha256OfFile(std::string_view path, std::string& hex);

}  // namespace fendrel::platform
