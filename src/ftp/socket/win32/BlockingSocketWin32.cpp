#include "ftp/socket/BlockingSocket.h"

// winsock2.h before anything that may pull in windows.h, which would bring the old winsock.h.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <chrono>
#include <climits>

#include "ftp/socket/BlockingSocketException.h"
#include "ftp/socket/SocketDeadline.h"

namespace nsSocket {
namespace {

[[noreturn]] void Fail(const char* label, int errorCode = ::WSAGetLastError()) {
    throw CBlockingSocketException(label, errorCode);
}

// Winsock must be started before the first call into it; the session lasts as long as the
// process, so no caller has to know.
void StartWinsock() {
    static const int started = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data);
    }();
    if (started != 0) Fail("WSAStartup", started);
}

SOCKET ToSystemHandle(SocketHandle handle) { return static_cast<SOCKET>(handle); }

sockaddr_in ToSystem(const SocketAddress& address) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = ::htons(address.port);
    result.sin_addr.s_addr = ::htonl(address.ipv4);
    return result;
}

SocketAddress FromSystem(const sockaddr_in& address) {
    return SocketAddress{::ntohl(address.sin_addr.s_addr), ::ntohs(address.sin_port)};
}

using Clock = DeadlineClock;

// Waits until the handle is ready for `events` or the deadline has passed. 1 = ready, 0 = the
// time ran out, -1 = the wait itself failed (the caller then lets the following call report the
// system's error).
int WaitUntil(SocketHandle handle, short events, Clock::time_point deadline) {
    if (handle == kInvalidHandle) return -1;
    WSAPOLLFD entry{ToSystemHandle(handle), events, 0};
    const int ready = ::WSAPoll(&entry, 1, MillisecondsUntil(deadline));
    return ready > 0 ? 1 : ready;
}

// Waits for a non-blocking connect to end: 0 when it connected, otherwise the error that ended
// it (WSAETIMEDOUT when the time ran out first). select rather than WSAPoll: before Windows 10
// 2004, WSAPoll does not report a refused connection and would wait out the whole time.
int AwaitConnection(SocketHandle handle, Clock::time_point deadline) {
    const int milliseconds = MillisecondsUntil(deadline);
    fd_set writable;
    fd_set failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(ToSystemHandle(handle), &writable);
    FD_SET(ToSystemHandle(handle), &failed);
    timeval limit{};
    limit.tv_sec = milliseconds / 1000;
    limit.tv_usec = (milliseconds % 1000) * 1000;
    const int ready = ::select(0, nullptr, &writable, &failed, &limit);
    if (ready == 0) return WSAETIMEDOUT;
    if (ready < 0) return ::WSAGetLastError();
    int error = 0;
    int length = sizeof error;
    if (::getsockopt(ToSystemHandle(handle), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0)
        return ::WSAGetLastError();
    return error;
}

bool SetBlocking(SocketHandle handle, bool blocking) {
    u_long nonBlocking = blocking ? 0 : 1;
    return ::ioctlsocket(ToSystemHandle(handle), FIONBIO, &nonBlocking) == 0;
}

}  // namespace

std::string DottedAddress(const SocketAddress& address) {
    in_addr raw{};
    raw.s_addr = ::htonl(address.ipv4);
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &raw, text, sizeof text);
    return text;
}

CBlockingSocket::~CBlockingSocket() { Discard(); }

std::unique_ptr<IBlockingSocket> CBlockingSocket::NewInstance() const {
    return std::make_unique<CBlockingSocket>();
}

SocketHandle CBlockingSocket::Create(int type) {
    StartWinsock();
    const int systemType = type == kStreamSocket ? SOCK_STREAM : type;
    // Not inherited: a program this one starts (the updater) must not hold its connections.
    const SOCKET handle = ::WSASocketW(AF_INET, systemType, 0, nullptr, 0, WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
    if (handle == INVALID_SOCKET) Fail("Create");
    Discard();
    handle_ = static_cast<SocketHandle>(handle);
    return handle_;
}

int CBlockingSocket::Connect(const SocketAddress& address, std::uint32_t timeoutSeconds) {
    // A host that drops the connection request would hold a plain connect for a long time, so
    // the request runs without blocking and its wait is limited like every other wait.
    if (!SetBlocking(handle_, false)) Fail("Connect");
    const sockaddr_in raw = ToSystem(address);
    int error = 0;
    if (::connect(ToSystemHandle(handle_), reinterpret_cast<const sockaddr*>(&raw), sizeof raw) != 0) {
        error = ::WSAGetLastError();
        if (error == WSAEWOULDBLOCK) error = AwaitConnection(handle_, DeadlineAfter(timeoutSeconds));
    }
    SetBlocking(handle_, true);
    if (error != 0) Fail("Connect", error);
    return 0;
}

int CBlockingSocket::Bind(const SocketAddress& address) {
    const sockaddr_in raw = ToSystem(address);
    if (::bind(ToSystemHandle(handle_), reinterpret_cast<const sockaddr*>(&raw), sizeof raw) != 0) Fail("Bind");
    return 0;
}

int CBlockingSocket::Listen() {
    if (::listen(ToSystemHandle(handle_), 5) != 0) Fail("Listen");
    return 0;
}

void CBlockingSocket::Discard() {
    if (handle_ == kInvalidHandle) return;
    ::closesocket(ToSystemHandle(handle_));
    handle_ = kInvalidHandle;
}

void CBlockingSocket::Close() {
    if (handle_ == kInvalidHandle) return;
    const SocketHandle handle = handle_;
    // The handle is released even when closesocket reports an error, so it is forgotten
    // before the error is thrown.
    handle_ = kInvalidHandle;
    if (::closesocket(ToSystemHandle(handle)) != 0) Fail("Close");
}

void CBlockingSocket::AdoptHandle(SocketHandle handle) {
    Discard();
    handle_ = handle;
}

bool CBlockingSocket::Accept(IBlockingSocket& target, SocketAddress& peer, std::uint32_t timeoutSeconds,
                             const IBlockingSocket* watched) {
    // The server connects only after its 1xx reply; a server that never does must not hold the
    // transfer forever. Waiting for the data connection is waiting for the transfer's first
    // bytes, so running out of time fails exactly as a receive that got nothing.
    if (handle_ == kInvalidHandle) Fail("Accept", WSAENOTSOCK);
    WSAPOLLFD entries[2] = {{ToSystemHandle(handle_), POLLRDNORM, 0},
                            {watched ? ToSystemHandle(watched->Handle()) : INVALID_SOCKET, POLLRDNORM, 0}};
    const ULONG count = watched != nullptr && watched->Handle() != kInvalidHandle ? 2 : 1;
    const int ready = ::WSAPoll(entries, count, MillisecondsUntil(DeadlineAfter(timeoutSeconds)));
    if (ready == 0) Fail("Receive timeout", 0);
    if (ready > 0 && entries[0].revents == 0 && entries[1].revents != 0) return false;
    sockaddr_in raw{};
    int length = sizeof raw;
    const SOCKET accepted = ::accept(ToSystemHandle(handle_), reinterpret_cast<sockaddr*>(&raw), &length);
    if (accepted == INVALID_SOCKET) Fail("Accept");
    // An accepted socket takes the listening socket's properties, its non-inheritance included.
    target.AdoptHandle(static_cast<SocketHandle>(accepted));
    peer = FromSystem(raw);
    return true;
}

std::size_t CBlockingSocket::Send(const void* bytes, std::size_t length, std::uint32_t timeoutSeconds) {
    // The time-out counts from the last bytes the connection took, not from each call, so a peer
    // that stops reading ends the send one time-out after it stopped. The socket does not block
    // while sending: each send takes what fits, and only a full buffer is waited for, with the
    // time left. 0 s is the shortest wait, not an endless one.
    if (!SetBlocking(handle_, false)) Fail("Send");
    const char* next = static_cast<const char*>(bytes);
    std::size_t sent = 0;
    Clock::time_point deadline = DeadlineAfter(timeoutSeconds);
    bool full = false;
    int error = 0;
    const char* label = nullptr;
    while (sent < length) {
        if (full && WaitUntil(handle_, POLLWRNORM, deadline) == 0) {
            label = "Send timeout";
            break;
        }
        const int chunk = static_cast<int>(std::min<std::size_t>(length - sent, INT_MAX));
        const int count = ::send(ToSystemHandle(handle_), next + sent, chunk, 0);
        if (count == SOCKET_ERROR) {
            error = ::WSAGetLastError();
            if (error != WSAEWOULDBLOCK) {
                label = "Send";
                break;
            }
            error = 0;
            full = true;
            continue;
        }
        sent += static_cast<std::size_t>(count);
        deadline = DeadlineAfter(timeoutSeconds);
        full = sent < length;
    }
    SetBlocking(handle_, true);
    if (label != nullptr) Fail(label, error);
    return sent;
}

std::size_t CBlockingSocket::ReceiveFile(std::FILE* file, std::size_t length, std::uint32_t timeoutSeconds) {
    return IBlockingSocket::ReceiveFile(file, length, timeoutSeconds);
}

std::size_t CBlockingSocket::Receive(void* buffer, std::size_t capacity, std::uint32_t timeoutSeconds) {
    if (WaitUntil(handle_, POLLRDNORM, DeadlineAfter(timeoutSeconds)) == 0) Fail("Receive timeout", 0);
    const int wanted = static_cast<int>(std::min<std::size_t>(capacity, INT_MAX));
    const int count = ::recv(ToSystemHandle(handle_), static_cast<char*>(buffer), wanted, 0);
    if (count == SOCKET_ERROR) Fail("Receive");
    return static_cast<std::size_t>(count);
}

int CBlockingSocket::GetPeerName(SocketAddress& address) const {
    sockaddr_in raw{};
    int length = sizeof raw;
    if (::getpeername(ToSystemHandle(handle_), reinterpret_cast<sockaddr*>(&raw), &length) != 0) Fail("GetPeerName");
    address = FromSystem(raw);
    return 0;
}

int CBlockingSocket::GetSockName(SocketAddress& address) const {
    sockaddr_in raw{};
    int length = sizeof raw;
    if (::getsockname(ToSystemHandle(handle_), reinterpret_cast<sockaddr*>(&raw), &length) != 0) Fail("GetSockName");
    address = FromSystem(raw);
    return 0;
}

bool CBlockingSocket::HasPendingInput() const {
    if (handle_ == kInvalidHandle) Fail("Socket Error", WSAENOTSOCK);
    WSAPOLLFD entry{ToSystemHandle(handle_), POLLRDNORM, 0};
    const int ready = ::WSAPoll(&entry, 1, 0);
    if (ready < 0) Fail("Socket Error");
    // A closed or failed connection answers the next read at once, as data would.
    return ready == 1 && (entry.revents & (POLLRDNORM | POLLHUP | POLLERR)) != 0;
}

SocketAddress CBlockingSocket::GetHostByName(const std::string& host, std::uint16_t port) const {
    StartWinsock();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int status = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (status != 0 || found == nullptr) Fail("GetHostByName", status != 0 ? status : WSAHOST_NOT_FOUND);
    SocketAddress address = FromSystem(*reinterpret_cast<const sockaddr_in*>(found->ai_addr));
    ::freeaddrinfo(found);
    address.port = port;
    return address;
}

std::string CBlockingSocket::GetHostByAddr(const SocketAddress& address) const {
    StartWinsock();
    const sockaddr_in raw = ToSystem(address);
    char name[NI_MAXHOST] = {};
    const int status = ::getnameinfo(reinterpret_cast<const sockaddr*>(&raw), sizeof raw, name, sizeof name, nullptr,
                                     0, NI_NAMEREQD);
    if (status != 0) Fail("GetHostByAddr", status);
    return name;
}

}  // namespace nsSocket
