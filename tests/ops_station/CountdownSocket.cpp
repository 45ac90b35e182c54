/*
 * Wraps a real blocking socket so that each counted call first bumps a counter shared by one run,
 * and throws once that counter reaches the chosen call. The factory yields control sockets, and
 * each data socket comes from NewInstance with the same Countdown, so numbering runs on across
 * control and data connections in call order. Apart from the count, every call is forwarded
 * unchanged to the wrapped socket.
 */
#include "CountdownSocket.h"

#include <string>

#include "ftp/socket/BlockingSocket.h"
#include "ftp/socket/BlockingSocketException.h"

namespace fendrel::test {

CountdownSocket::CountdownSocket(std::shared_ptr<Countdown> countdown, bool data)
    : countdown_(std::move(countdown)), data_(data), inner_(nsSocket::CreateBlockingSocket()) {}

// The counter is pre-incremented, so the first counted call is 1 and a failAt of 0 never matches.
// With failAt 3, a Create, Connect, Send sequence throws in Send. The data hook runs before the
// count, even on the call that throws.
void CountdownSocket::Step(const char* call) const {
    if (data_ && countdown_->beforeDataCall) countdown_->beforeDataCall();
    if (++countdown_->calls == countdown_->failAt)
        throw nsSocket::CBlockingSocketException(std::string("Countdown ") + call, 104);
}

// Sockets made here share this countdown and are marked as data sockets, so they run the data
// hook.
std::unique_ptr<nsSocket::IBlockingSocket> CountdownSocket::NewInstance() const {
    return std::make_unique<CountdownSocket>(countdown_, true);
}

nsSocket::SocketHandle CountdownSocket::Create(int type) {
    Step("Create");
    return inner_->Create(type);
}

int CountdownSocket::Connect(const nsSocket::SocketAddress& address, std::uint32_t timeoutSeconds) {
    Step("Connect");
    return inner_->Connect(address, timeoutSeconds);
}

int CountdownSocket::Bind(const nsSocket::SocketAddress& address) {
    Step("Bind");
    return inner_->Bind(address);
}

int CountdownSocket::Listen() {
    Step("Listen");
    return inner_->Listen();
}

bool CountdownSocket::Accept(IBlockingSocket& target, nsSocket::SocketAddress& peer, std::uint32_t timeoutSeconds,
                             const IBlockingSocket* watched) {
    Step("Accept");
    // Unwraps target and watched so the inner socket accepts into a socket of its own kind; a
    // target that is not a CountdownSocket is passed on as it is.
    auto* wrapped = dynamic_cast<CountdownSocket*>(&target);
    auto* watchedWrapped = dynamic_cast<const CountdownSocket*>(watched);
    const IBlockingSocket* innerWatched = watchedWrapped ? watchedWrapped->inner_.get() : watched;
    return inner_->Accept(wrapped ? *wrapped->inner_ : target, peer, timeoutSeconds, innerWatched);
}

std::size_t CountdownSocket::Send(const void* bytes, std::size_t length, std::uint32_t timeoutSeconds) {
    Step("Send");
    return inner_->Send(bytes, length, timeoutSeconds);
}

std::size_t CountdownSocket::Receive(void* buffer, std::size_t capacity, std::uint32_t timeoutSeconds) {
    Step("Receive");
    return inner_->Receive(buffer, capacity, timeoutSeconds);
}

int CountdownSocket::GetPeerName(nsSocket::SocketAddress& address) const {
    Step("GetPeerName");
    return inner_->GetPeerName(address);
}

int CountdownSocket::GetSockName(nsSocket::SocketAddress& address) const {
    Step("GetSockName");
    return inner_->GetSockName(address);
}

nsSocket::SocketAddress CountdownSocket::GetHostByName(const std::string& host, std::uint16_t port) const {
    Step("GetHostByName");
    return inner_->GetHostByName(host, port);
}

// Not counted, so this call never throws from the countdown.
std::string CountdownSocket::GetHostByAddr(const nsSocket::SocketAddress& address) const {
    return inner_->GetHostByAddr(address);
}

std::function<std::unique_ptr<nsSocket::IBlockingSocket>()> CountdownSockets(std::shared_ptr<Countdown> countdown) {
    return [countdown] { return std::make_unique<CountdownSocket>(countdown, false); };
}

}  // namespace fendrel::test
