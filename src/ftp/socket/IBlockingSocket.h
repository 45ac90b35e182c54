#pragma once
// The blocking TCP socket that the FTP client runs on. Every failure of the system is thrown as
// a CBlockingSocketException; no call returns an error code. One thread uses an object at a
// time.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "ftp/socket/SocketAddress.h"

namespace nsSocket {

/// The system's handle type; kInvalidHandle when no socket is open.
#ifdef _WIN32
using SocketHandle = std::uintptr_t;  // Winsock's SOCKET
inline constexpr SocketHandle kInvalidHandle = ~SocketHandle{0};
#else
using SocketHandle = int;
inline constexpr SocketHandle kInvalidHandle = -1;
#endif

inline constexpr int kStreamSocket = 1;

class IBlockingSocket {
public:
    virtual ~IBlockingSocket() = default;

    /// A new, unopened socket of the same class, so data connections use the class of the
    /// control connection.
    virtual std::unique_ptr<IBlockingSocket> NewInstance() const = 0;
    virtual SocketHandle Create(int type = kStreamSocket) = 0;
    /// Waits at most `timeoutSeconds` for the connection; a refusal, an unreachable host and
    /// the time running out (ETIMEDOUT) all throw "Connect" with the system's code.
    virtual int Connect(const SocketAddress& address, std::uint32_t timeoutSeconds) = 0;
    virtual int Bind(const SocketAddress& address) = 0;
    virtual int Listen() = 0;
    /// Closes without reporting errors.
    virtual void Discard() = 0;
    /// Waits at most `timeoutSeconds` for a connection and hands it to `target`. When none
    /// comes it throws "Receive timeout", exactly as Receive does: the caller waits for the
    /// first bytes of a transfer either way. False, with nothing accepted, when the wait was
    /// interrupted by a signal or when `watched` (if given) became readable first: a server
    /// that answers on the control connection instead of connecting is not waited for.
    virtual bool Accept(IBlockingSocket& target, SocketAddress& peer, std::uint32_t timeoutSeconds,
                        const IBlockingSocket* watched = nullptr) = 0;
    /// Closes and reports errors; nothing happens when no socket is open.
    virtual void Close() = 0;
    /// Sends all `length` bytes. Throws "Send timeout" once the connection has taken nothing
    /// for `timeoutSeconds`: the limit counts from the last bytes taken, so a peer that stops
    /// reading ends the send one time-out after it stopped, however the bytes were split.
    virtual std::size_t Send(const void* bytes, std::size_t length, std::uint32_t timeoutSeconds) = 0;
    /// Sends up to `length` bytes of `file` from its current position, which moves past them;
    /// the count sent, fewer only at the end of the file. Time-outs as for Send. This default
    /// reads blocks and sends them; a socket may do better. A failed read throws "Read" with the
    /// system's code.
    virtual std::size_t SendFile(std::FILE* file, std::size_t length, std::uint32_t timeoutSeconds);
    /// Receives up to `length` bytes into `file` at its position, which moves past them; the
    /// count received, fewer only when the peer closed. Throws "Receive timeout" once
    /// nothing has come for `timeoutSeconds`. A socket that can have the system move the bytes from the connection
    /// to the file does so; this default receives blocks and writes them. A failed write
    /// throws "Write" with the system's code.
    virtual std::size_t ReceiveFile(std::FILE* file, std::size_t length, std::uint32_t timeoutSeconds);
    /// One wait of at most `timeoutSeconds`, then one read; 0 means the peer closed.
    virtual std::size_t Receive(void* buffer, std::size_t capacity, std::uint32_t timeoutSeconds) = 0;
    virtual int GetPeerName(SocketAddress& address) const = 0;
    virtual int GetSockName(SocketAddress& address) const = 0;
    virtual SocketHandle Handle() const = 0;
    /// True when a read would not wait.
    virtual bool HasPendingInput() const = 0;
    virtual SocketAddress GetHostByName(const std::string& host, std::uint16_t port) const = 0;
    virtual std::string GetHostByAddr(const SocketAddress& address) const = 0;

protected:
    friend class CBlockingSocket;
    /// Takes over a handle accepted by another socket object; the old handle is not closed.
    virtual void AdoptHandle(SocketHandle handle) = 0;
};

}  // namespace nsSocket
