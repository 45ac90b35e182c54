#pragma once
// An IPv4 endpoint as the FTP client sees it. The socket layer converts it to and from the
// system's address record, so nothing above this layer needs the system's socket headers.
#include <cstdint>
#include <string>

namespace nsSocket {

struct SocketAddress {
    std::uint32_t ipv4 = 0;  ///< host byte order; 0 is 0.0.0.0
    std::uint16_t port = 0;  ///< host byte order

    bool operator==(const SocketAddress&) const = default;
};

/// "a.b.c.d" for the address part.
std::string DottedAddress(const SocketAddress& address);

}  // namespace nsSocket
