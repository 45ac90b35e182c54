/*
 * Computes SHA-256 digests of a byte string or a file and writes them as lower-case hexadecimal.
 * Sha256OfFile builds on Sha256DigestOfFile, which streams the file through the Sha256 accumulator
 * in 64 KiB pieces, and both hex forms share ToHex.
 */
#include "platform/Digest.h"

#include <vector>

#include "platform/File.h"

namespace fendrel::platform {
namespace {

std::string ToHex(const Sha256Digest& digest) {
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (std::uint8_t byte : digest) {
        // The high nibble comes first, so the byte 0x3A gives "3a".
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0xF];
    }
    return hex;
}


}  // namespace

std::error_code Sha256OfBytes(std::string_view bytes, std::string& hex) {
    Sha256 hash;
    hash.Add(bytes);
    Sha256Digest digest{};
    if (std::error_code error = hash.Finish(digest)) return error;
    hex = ToHex(digest);
    return {};
}

std::error_code Sha256DigestOfFile(std::string_view path, Sha256Digest& digest) {
    File file;
    if (std::error_code error = file.Open(path, OpenMode::Read)) return error;
    Sha256 hash;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        std::size_t got = 0;
        if (std::error_code error = file.Read(buffer.data(), buffer.size(), got)) return error;
        // A read of zero bytes marks the end of the file; a read error returns before Finish, so
        // no digest is produced.
        if (got == 0) break;
        hash.Add(std::string_view(buffer.data(), got));
    }
    return hash.Finish(digest);
}

std::error_code Sha256OfFile(std::string_view path, std::string& hex) {
    Sha256Digest digest{};
    if (std::error_code error = Sha256DigestOfFile(path, digest)) return error;
    hex = ToHex(digest);
    return {};
}

}  // namespace fendrel::platform
