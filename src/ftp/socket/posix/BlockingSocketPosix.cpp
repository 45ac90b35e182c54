#include "ftp/socket/BlockingSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>

#include "ftp/socket/BlockingSocketException.h"
#include "ftp/socket/SocketDeadline.h"

namespace nsSocket {
namespace {

[[noreturn]] void Fail(const char* label, int errorCode = errno) {
    throw CBlockingSocketException(label, errorCode);
}

sockaddr_in ToSystem(const SocketAddress& address) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(address.port);
    result.sin_addr.s_addr = htonl(address.ipv4);
    return result;
}

SocketAddress FromSystem(const sockaddr_in& address) {
    return SocketAddress{ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

using Clock = DeadlineClock;

// Waits until the handle is ready for `events` or the deadline has passed. 1 = ready, 0 = the
// time ran out, -1 = the wait itself failed (the caller then lets the following call report the
// system's error). A signal does not start the wait over: it goes on with the time that is left.
int WaitUntil(SocketHandle handle, short events, Clock::time_point deadline) {
    if (handle < 0) return -1;
    pollfd entry{handle, events, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, MillisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR) continue;
        return ready > 0 ? 1 : ready;
    }
}

// Waits for a non-blocking connect to end: 0 when it connected, otherwise the error that ended
// it (ETIMEDOUT when the time ran out first).
int AwaitConnection(SocketHandle handle, Clock::time_point deadline) {
    const int ready = WaitUntil(handle, POLLOUT, deadline);
    if (ready == 0) return ETIMEDOUT;
    if (ready < 0) return errno;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
    return error;
}

}  // namespace

std::string DottedAddress(const SocketAddress& address) {
    in_addr raw{};
    raw.s_addr = htonl(address.ipv4);
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &raw, text, sizeof text);
    return text;
}

CBlockingSocket::~CBlockingSocket() { Discard(); }

std::unique_ptr<IBlockingSocket> CBlockingSocket::NewInstance() const {
    return std::make_unique<CBlockingSocket>();
}

SocketHandle CBlockingSocket::Create(int type) {
    const int systemType = type == kStreamSocket ? SOCK_STREAM : type;
    const SocketHandle handle = ::socket(AF_INET, systemType | SOCK_CLOEXEC, 0);
    if (handle < 0) Fail("Create");
    Discard();
    handle_ = handle;
    return handle_;
}

int CBlockingSocket::Connect(const SocketAddress& address, std::uint32_t timeoutSeconds) {
    // A host that drops the connection request would hold a plain connect for minutes, so the
    // request runs without blocking and its wait is limited like every other wait.
    const int flags = ::fcntl(handle_, F_GETFL);
    if (flags < 0 || ::fcntl(handle_, F_SETFL, flags | O_NONBLOCK) != 0) Fail("Connect");
    const sockaddr_in raw = ToSystem(address);
    int error = 0;
    if (::connect(handle_, reinterpret_cast<const sockaddr*>(&raw), sizeof raw) != 0) {
        error = errno;
        // EINTR does not stop a connect in progress; it ends the same way.
        if (error == EINPROGRESS || error == EINTR) error = AwaitConnection(handle_, DeadlineAfter(timeoutSeconds));
    }
    ::fcntl(handle_, F_SETFL, flags);
    if (error != 0) Fail("Connect", error);
    return 0;
}

int CBlockingSocket::Bind(const SocketAddress& address) {
    const sockaddr_in raw = ToSystem(address);
    if (::bind(handle_, reinterpret_cast<const sockaddr*>(&raw), sizeof raw) != 0) Fail("Bind");
    return 0;
}

int CBlockingSocket::Listen() {
    if (::listen(handle_, 5) != 0) Fail("Listen");
    return 0;
}

void CBlockingSocket::Discard() {
    if (handle_ == kInvalidHandle) return;
    ::close(handle_);
    handle_ = kInvalidHandle;
}

void CBlockingSocket::Close() {
    if (handle_ == kInvalidHandle) return;
    const SocketHandle handle = handle_;
    // POSIX leaves the descriptor released even when close reports an error, so the handle is
    // forgotten before the error is thrown.
    handle_ = kInvalidHandle;
    if (::close(handle) != 0) Fail("Close");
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
    pollfd entries[2] = {{handle_, POLLIN, 0}, {watched ? watched->Handle() : kInvalidHandle, POLLIN, 0}};
    const Clock::time_point deadline = DeadlineAfter(timeoutSeconds);
    int ready;
    do {
        ready = handle_ < 0 ? -1 : ::poll(entries, watched ? 2 : 1, MillisecondsUntil(deadline));
    } while (ready < 0 && errno == EINTR);
    if (ready == 0) Fail("Receive timeout", 0);
    if (ready > 0 && entries[0].revents == 0 && entries[1].revents != 0) return false;
    sockaddr_in raw{};
    socklen_t length = sizeof raw;
    const SocketHandle accepted = ::accept4(handle_, reinterpret_cast<sockaddr*>(&raw), &length, SOCK_CLOEXEC);
    if (accepted < 0) {
        if (errno == EINTR) return false;
        Fail("Accept");
    }
    target.AdoptHandle(accepted);
    peer = FromSystem(raw);
    return true;
}

std::size_t CBlockingSocket::Send(const void* bytes, std::size_t length, std::uint32_t timeoutSeconds) {
    // The time-out counts from the last bytes the connection took, not from each call: a
    // blocking send limited by SO_SNDTIMEO returned the part it had moved once its time ran out,
    // and the next call waited a whole time-out again, so a peer that stopped reading held an
    // upload for two or three time-outs. Each send takes what fits without waiting; only a full
    // buffer is waited for, with the time left. 0 s is the shortest wait, not an endless one.
    const char* next = static_cast<const char*>(bytes);
    std::size_t sent = 0;
    Clock::time_point deadline = DeadlineAfter(timeoutSeconds);
    bool full = false;
    while (sent < length) {
        if (full && WaitUntil(handle_, POLLOUT, deadline) == 0) Fail("Send timeout", 0);
        // MSG_NOSIGNAL: a peer that went away is an error of this call, not a process signal.
        const ssize_t count = ::send(handle_, next + sent, length - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) Fail("Send");
            full = true;
            continue;
        }
        sent += static_cast<std::size_t>(count);
        deadline = DeadlineAfter(timeoutSeconds);
        // A short count means the buffer is full: the next step is the wait, not a send that
        // would only say so.
        full = sent < length;
    }
    return sent;
}

std::size_t CBlockingSocket::ReceiveFile(std::FILE* file, std::size_t length, std::uint32_t timeoutSeconds) {
#if defined(__linux__)
    const int target = ::fileno(file);
    int pipeEnds[2];
    if (target < 0 || std::fflush(file) != 0 || ::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return IBlockingSocket::ReceiveFile(file, length, timeoutSeconds);
    // A larger pipe moves more per pair of calls; the system may refuse, which only costs calls.
    ::fcntl(pipeEnds[1], F_SETPIPE_SZ, static_cast<int>(std::min<std::size_t>(length, 1 << 20)));
    // splice refuses a file opened for appending; written through its descriptor, which stands
    // at the end, it grows the same way.
    const int fileFlags = ::fcntl(target, F_GETFL);
    const bool appending = fileFlags >= 0 && (fileFlags & O_APPEND) != 0;
    if (appending && (::lseek(target, 0, SEEK_END) < 0 || ::fcntl(target, F_SETFL, fileFlags & ~O_APPEND) != 0)) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return IBlockingSocket::ReceiveFile(file, length, timeoutSeconds);
    }
    std::size_t received = 0;
    int error = 0;
    const char* label = nullptr;
    while (received < length && label == nullptr) {
        if (WaitUntil(handle_, POLLIN, DeadlineAfter(timeoutSeconds)) == 0) {
            label = "Receive timeout";
            break;
        }
        const ssize_t in = ::splice(handle_, nullptr, pipeEnds[1], nullptr, length - received, SPLICE_F_MOVE);
        if (in < 0) {
            if (errno == EINTR) continue;
            error = errno;
            label = "Receive";
            break;
        }
        if (in == 0) break;  // the peer closed
        for (ssize_t left = in; left > 0;) {
            const ssize_t out = ::splice(pipeEnds[0], nullptr, target, nullptr, static_cast<std::size_t>(left), SPLICE_F_MOVE);
            if (out <= 0) {
                if (out < 0 && errno == EINTR) continue;
                error = out < 0 ? errno : EIO;
                label = "Write";
                break;
            }
            left -= out;
        }
        if (label == nullptr) received += static_cast<std::size_t>(in);
    }
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    if (appending) ::fcntl(target, F_SETFL, fileFlags);
    if (label != nullptr && std::strcmp(label, "Receive") == 0 && (error == EINVAL || error == ENOSYS) && received == 0)
        return IBlockingSocket::ReceiveFile(file, length, timeoutSeconds);  // a socket the system cannot splice from
    if (label != nullptr) Fail(label, error);
    return received;
#else
    return IBlockingSocket::ReceiveFile(file, length, timeoutSeconds);
#endif
}

std::size_t CBlockingSocket::Receive(void* buffer, std::size_t capacity, std::uint32_t timeoutSeconds) {
    if (WaitUntil(handle_, POLLIN, DeadlineAfter(timeoutSeconds)) == 0) Fail("Receive timeout", 0);
    for (;;) {
        const ssize_t count = ::recv(handle_, buffer, capacity, 0);
        if (count >= 0) return static_cast<std::size_t>(count);
        if (errno != EINTR) Fail("Receive");
    }
}

int CBlockingSocket::GetPeerName(SocketAddress& address) const {
    sockaddr_in raw{};
    socklen_t length = sizeof raw;
    if (::getpeername(handle_, reinterpret_cast<sockaddr*>(&raw), &length) != 0) Fail("GetPeerName");
    address = FromSystem(raw);
    return 0;
}

int CBlockingSocket::GetSockName(SocketAddress& address) const {
    sockaddr_in raw{};
    socklen_t length = sizeof raw;
    if (::getsockname(handle_, reinterpret_cast<sockaddr*>(&raw), &length) != 0) Fail("GetSockName");
    address = FromSystem(raw);
    return 0;
}

bool CBlockingSocket::HasPendingInput() const {
    pollfd entry{handle_, POLLIN, 0};
    const int ready = ::poll(&entry, 1, 0);
    if (ready < 0) Fail("Socket Error");
    return ready == 1 && (entry.revents & POLLIN) != 0;
}

SocketAddress CBlockingSocket::GetHostByName(const std::string& host, std::uint16_t port) const {
    // getaddrinfo rather than gethostbyname: several workers resolve at the same time, and the
    // older call returns a record shared by all threads.
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int status = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (status != 0 || found == nullptr) Fail("GetHostByName", status == EAI_SYSTEM ? errno : status);
    SocketAddress address = FromSystem(*reinterpret_cast<const sockaddr_in*>(found->ai_addr));
    ::freeaddrinfo(found);
    address.port = port;
    return address;
}

std::string CBlockingSocket::GetHostByAddr(const SocketAddress& address) const {
    const sockaddr_in raw = ToSystem(address);
    char name[NI_MAXHOST] = {};
    const int status = ::getnameinfo(reinterpret_cast<const sockaddr*>(&raw), sizeof raw, name, sizeof name,
                                     nullptr, 0, NI_NAMEREQD);
    if (status != 0) Fail("GetHostByAddr", status == EAI_SYSTEM ? errno : status);
    return name;
}

}  // namespace nsSocket
