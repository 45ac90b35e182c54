#pragma once
// A real blocking socket with faults a test can switch on: a rewrite of what the server answers
// (a server that says something else than the real one), slow data connections (a transfer that
// lasts long enough to be stopped), and a failure countdown of sends and receives (the shared
// CountdownSocket counts every fallible call). Data connections of a decorated control
// connection are decorated too.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ftp/socket/IBlockingSocket.h"

namespace fendrel::test {

struct SocketFaults {
    /// The 1-based send or receive call that throws; 0: none.
    int failAtCall = 0;
    /// Calls made so far.
    std::atomic<int> calls{0};
    /// Applied to every chunk the control connection receives; may change it.
    std::function<void(std::string&)> rewriteReply;
    /// Sees every command line the client sends. A reply it returns is what the client reads
    /// instead of the server's, and the server never sees the command (a server that refuses
    /// one command, and stays in step for the next).
    std::function<std::optional<std::string>(std::string_view line)> onCommand;
    /// Slept before every send or receive of a data connection, to keep a transfer going.
    std::chrono::milliseconds dataDelay{0};
};

class DecoratedSocket : public nsSocket::IBlockingSocket {
public:
    DecoratedSocket(std::shared_ptr<SocketFaults> faults, bool control);

    std::unique_ptr<IBlockingSocket> NewInstance() const override;
    nsSocket::SocketHandle Create(int type) override;
    int Connect(const nsSocket::SocketAddress& address, std::uint32_t timeoutSeconds) override;
    int Bind(const nsSocket::SocketAddress& address) override;
    int Listen() override;
    void Discard() override;
    bool Accept(IBlockingSocket& target, nsSocket::SocketAddress& peer, std::uint32_t timeoutSeconds,
                const IBlockingSocket* watched) override;
    void Close() override;
    std::size_t Send(const void* bytes, std::size_t length, std::uint32_t timeoutSeconds) override;
    std::size_t Receive(void* buffer, std::size_t capacity, std::uint32_t timeoutSeconds) override;
    int GetPeerName(nsSocket::SocketAddress& address) const override;
    int GetSockName(nsSocket::SocketAddress& address) const override;
    nsSocket::SocketHandle Handle() const override;
    bool HasPendingInput() const override;
    nsSocket::SocketAddress GetHostByName(const std::string& host, std::uint16_t port) const override;
    std::string GetHostByAddr(const nsSocket::SocketAddress& address) const override;

protected:
    void AdoptHandle(nsSocket::SocketHandle handle) override;

private:
    void Step(const char* what);

    std::shared_ptr<SocketFaults> faults_;
    bool control_;
    std::unique_ptr<IBlockingSocket> inner_;
    /// A reply of onCommand that the client has not read yet.
    std::string answered_;
};

/// A maker for FtpOptions::makeControlSocket that decorates with `faults`.
std::function<std::unique_ptr<nsSocket::IBlockingSocket>()> DecoratedControlSockets(std::shared_ptr<SocketFaults> faults);

}  // namespace fendrel::test
