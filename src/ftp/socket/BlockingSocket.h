#pragma once
// IBlockingSocket over the POSIX socket calls.
#include <memory>

#include "ftp/socket/IBlockingSocket.h"

namespace nsSocket {

class CBlockingSocket : public IBlockingSocket {
public:
    CBlockingSocket() = default;
    /// Closes an open handle without reporting errors.
    ~CBlockingSocket() override;
    CBlockingSocket(const CBlockingSocket&) = delete;
    CBlockingSocket& operator=(const CBlockingSocket&) = delete;

    std::unique_ptr<IBlockingSocket> NewInstance() const override;
    SocketHandle Create(int type = kStreamSocket) override;
    int Connect(const SocketAddress& address, std::uint32_t timeoutSeconds) override;
    int Bind(const SocketAddress& address) override;
    int Listen() override;
    void Discard() override;
    bool Accept(IBlockingSocket& target, SocketAddress& peer, std::uint32_t timeoutSeconds,
                const IBlockingSocket* watched = nullptr) override;
    void Close() override;
    std::size_t Send(const void* bytes, std::size_t length, std::uint32_t timeoutSeconds) override;
    /// The system moves the bytes from the connection to the file (splice) where it can.
    std::size_t ReceiveFile(std::FILE* file, std::size_t length, std::uint32_t timeoutSeconds) override;
    std::size_t Receive(void* buffer, std::size_t capacity, std::uint32_t timeoutSeconds) override;
    int GetPeerName(SocketAddress& address) const override;
    int GetSockName(SocketAddress& address) const override;
    SocketHandle Handle() const override { return handle_; }
    bool HasPendingInput() const override;
    SocketAddress GetHostByName(const std::string& host, std::uint16_t port) const override;
    std::string GetHostByAddr(const SocketAddress& address) const override;

protected:
    void AdoptHandle(SocketHandle handle) override;

private:
    SocketHandle handle_ = kInvalidHandle;
};

/// The control socket of a new FTP client: a CBlockingSocket, or what a ScopedSocketFactory
/// (SocketFactory.h) makes while one is in place.
std::unique_ptr<IBlockingSocket> CreateBlockingSocket();

}  // namespace nsSocket
