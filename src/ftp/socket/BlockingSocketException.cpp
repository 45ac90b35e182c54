/*
 * DescribeInto formats the whole message and copies it only when the buffer holds it plus its
 * terminating zero. Describe calls it with a 512-character stack buffer.
 */
#include "ftp/socket/BlockingSocketException.h"

#include <fmt/printf.h>

#include <array>
#include <cstring>
#include <utility>

namespace nsSocket {

CBlockingSocketException::CBlockingSocketException(std::string label, int errorCode)
    : label_(std::move(label)), errorCode_(errorCode) {}

bool CBlockingSocketException::DescribeInto(char* buffer, std::size_t capacity) const {
    // The code is shown as unsigned hex: label "Connect" with code 110 gives "Connect error
    // 0x0000006e".
    const std::string message = errorCode_ != 0
        ? fmt::sprintf("%s error 0x%08x", label_, static_cast<unsigned>(errorCode_))
        : fmt::sprintf("%s error", label_);
    if (buffer == nullptr || capacity < message.size() + 1) return false;
    std::memcpy(buffer, message.c_str(), message.size() + 1);
    return true;
}

std::string CBlockingSocketException::Describe() const {
    std::array<char, 512> buffer{};
    if (!DescribeInto(buffer.data(), buffer.size())) return {};
    return buffer.data();
}

}  // namespace nsSocket
