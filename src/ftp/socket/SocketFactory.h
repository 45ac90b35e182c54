#pragma once
// Where new control sockets come from. Operations build their clients themselves, so a test that
// wants to run one over an in-memory server, or to make a real connection fail at a chosen call,
// puts its own factory in place for as long as a ScopedSocketFactory lives. Data sockets follow
// the control socket (NewInstance), so they need no factory of their own.
#include <functional>
#include <memory>

#include "ftp/socket/IBlockingSocket.h"

namespace nsSocket {

class ScopedSocketFactory {
public:
    using Factory = std::function<std::unique_ptr<IBlockingSocket>()>;

    /// From now until destruction CreateBlockingSocket returns what `factory` makes, on every
    /// thread. Only one may be in place at a time.
    explicit ScopedSocketFactory(Factory factory);
    ~ScopedSocketFactory();
    ScopedSocketFactory(const ScopedSocketFactory&) = delete;
    ScopedSocketFactory& operator=(const ScopedSocketFactory&) = delete;
};

}  // namespace nsSocket
