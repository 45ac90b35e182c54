#include "support/SigningKey.h"

#include <cstdint>

#include "text/Base64.h"

namespace fendrel::test {
namespace {

// One positive INTEGER: no leading zero bytes, and one zero where the first bit would read as a sign.
std::string IntegerDer(std::string_view big) {
    while (big.size() > 1 && big[0] == '\0') big.remove_prefix(1);
    std::string content(big);
    if (static_cast<std::uint8_t>(content[0]) & 0x80) content.insert(content.begin(), '\0');
    return std::string{'\x02', static_cast<char>(content.size())} + content;
}

}  // namespace

std::string SignatureDer(std::string_view rs) {
    const std::string values = IntegerDer(rs.substr(0, 32)) + IntegerDer(rs.substr(32, 32));
    return std::string{'\x30', static_cast<char>(values.size())} + values;
}

std::string SigningKey::PublicKeyBase64() const { return text::EncodeBase64(PublicKeyDer()); }

}  // namespace fendrel::test
