#pragma once
// A real blocking socket that fails its n-th call by throwing, as a dropped connection or a
// refused data connection would. The control socket and every data socket made from it share
// one countdown, so "fail step n" walks through the whole of a run.
#include <functional>
#include <memory>

#include "ftp/socket/IBlockingSocket.h"

namespace fendrel::test {

struct Countdown {
    int calls = 0;   ///< calls counted so far
    int failAt = 0;  ///< the call that throws; 0: none
    /// Called before each counted call of a data socket (not the control connection).
    std::function<void()> beforeDataCall;
};

class CountdownSocket : public nsSocket::IBlockingSocket {
public:
    CountdownSocket(std::shared_ptr<Countdown> countdown, bool data);

    std::unique_ptr<IBlockingSocket> NewInstance() const override;
    nsSocket::SocketHandle Create(int type) override;
    int Connect(const nsSocket::SocketAddress& address, std::uint32_t timeoutSeconds) override;
    int Bind(const nsSocket::SocketAddress& address) override;
    int Listen() override;
    void Discard() override { inner_->Discard(); }
    bool Accept(IBlockingSocket& target, nsSocket::SocketAddress& peer, std::uint32_t timeoutSeconds,
                const IBlockingSocket* watched) override;
    void Close() override { inner_->Close(); }
    std::size_t Send(const void* bytes, std::size_t length, std::uint32_t timeoutSeconds) override;
    std::size_t Receive(void* buffer, std::size_t capacity, std::uint32_t timeoutSeconds) override;
    int GetPeerName(nsSocket::SocketAddress& address) const override;
    int GetSockName(nsSocket::SocketAddress& address) const override;
    nsSocket::SocketHandle Handle() const override { return inner_->Handle(); }
    bool HasPendingInput() const override { return inner_->HasPendingInput(); }
    nsSocket::SocketAddress GetHostByName(const std::string& host, std::uint16_t port) const override;
    std::string GetHostByAddr(const nsSocket::SocketAddress& address) const override;

protected:
    // Accept hands the connection to the wrapped socket of the target, so this is never used.
    void AdoptHandle(nsSocket::SocketHandle) override {}

private:
    void Step(const char* call) const;

    std::shared_ptr<Countdown> countdown_;
    bool data_;
    std::unique_ptr<IBlockingSocket> inner_;
};

/// A control-socket factory for FtpOptions::makeControlSocket.
std::function<std::unique_ptr<nsSocket::IBlockingSocket>()> CountdownSockets(std::shared_ptr<Countdown> countdown);

}  // namespace fendrel::test
