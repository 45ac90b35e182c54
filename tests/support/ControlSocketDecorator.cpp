/*
 * Wraps a real blocking socket and injects the faults set in a shared SocketFaults. Every send and
 * receive passes Step, which counts calls on the control socket and on every data socket made from
 * it, because NewInstance hands the same SocketFaults on, so one countdown spans them all. On the
 * control socket, Send lets onCommand answer a command in place of the server by queuing its reply
 * in answered_, and Receive serves that queue before reading the wire and passing real replies
 * through rewriteReply.
 */
#include "support/ControlSocketDecorator.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "ftp/socket/BlockingSocket.h"
#include "ftp/socket/BlockingSocketException.h"

namespace fendrel::test {

DecoratedSocket::DecoratedSocket(std::shared_ptr<SocketFaults> faults, bool control)
    : faults_(std::move(faults)), control_(control), inner_(nsSocket::CreateBlockingSocket()) {}

void DecoratedSocket::Step(const char* what) {
    // The counter is atomic and shared, so calls from data sockets count in the same sequence; a
    // failAtCall of 3 fails the third send or receive overall.
    const int call = ++faults_->calls;
    if (faults_->failAtCall != 0 && call == faults_->failAtCall)
        throw nsSocket::CBlockingSocketException(std::string("Countdown ") + what, 104);
    if (!control_ && faults_->dataDelay.count() > 0) std::this_thread::sleep_for(faults_->dataDelay);
}

std::unique_ptr<nsSocket::IBlockingSocket> DecoratedSocket::NewInstance() const {
    // Data sockets come from here, so they are not control sockets: they get the delay but never
    // onCommand or rewriteReply.
    return std::make_unique<DecoratedSocket>(faults_, false);
}
nsSocket::SocketHandle DecoratedSocket::Create(int type) { return inner_->Create(type); }
int DecoratedSocket::Connect(const nsSocket::SocketAddress& address, std::uint32_t timeoutSeconds) {
    return inner_->Connect(address, timeoutSeconds);
}
int DecoratedSocket::Bind(const nsSocket::SocketAddress& address) { return inner_->Bind(address); }
int DecoratedSocket::Listen() { return inner_->Listen(); }
void DecoratedSocket::Discard() { inner_->Discard(); }

bool DecoratedSocket::Accept(IBlockingSocket& target, nsSocket::SocketAddress& peer, std::uint32_t timeoutSeconds,
                             const IBlockingSocket* watched) {
    // The accepted handle goes to the socket inside the target, which a real socket may hand
    // it to.
    auto* decorated = dynamic_cast<DecoratedSocket*>(&target);
    // A decorated target is unwrapped so the inner socket accepts straight into the target's inner
    // socket, and the watched socket is unwrapped likewise; this is why AdoptHandle on the
    // decorator is never reached.
    IBlockingSocket& receiver = decorated ? *decorated->inner_ : target;
    const auto* watchedDecorated = dynamic_cast<const DecoratedSocket*>(watched);
    const IBlockingSocket* watchedInner = watchedDecorated ? watchedDecorated->inner_.get() : watched;
    return inner_->Accept(receiver, peer, timeoutSeconds, watchedInner);
}

void DecoratedSocket::Close() { inner_->Close(); }

std::size_t DecoratedSocket::Send(const void* bytes, std::size_t length, std::uint32_t timeoutSeconds) {
    Step("Send");
    if (control_ && faults_->onCommand) {
        if (std::optional<std::string> reply = faults_->onCommand({static_cast<const char*>(bytes), length})) {
            answered_ += *reply;
            // The whole buffer counts as sent although nothing reached the server.
            return length;
        }
    }
    return inner_->Send(bytes, length, timeoutSeconds);
}

std::size_t DecoratedSocket::Receive(void* buffer, std::size_t capacity, std::uint32_t timeoutSeconds) {
    Step("Receive");
    if (control_ && !answered_.empty()) {
        // A reply longer than capacity is handed out over several receives, each erasing what it
        // read from the front.
        const std::size_t length = std::min(answered_.size(), capacity);
        std::memcpy(buffer, answered_.data(), length);
        answered_.erase(0, length);
        return length;
    }
    const std::size_t got = inner_->Receive(buffer, capacity, timeoutSeconds);
    if (!control_ || !faults_->rewriteReply || got == 0) return got;
    std::string chunk(static_cast<const char*>(buffer), got);
    faults_->rewriteReply(chunk);
    // If the rewrite makes the chunk longer than the buffer, only the first capacity bytes are
    // returned.
    const std::size_t length = std::min(chunk.size(), capacity);
    std::memcpy(buffer, chunk.data(), length);
    return length;
}

int DecoratedSocket::GetPeerName(nsSocket::SocketAddress& address) const { return inner_->GetPeerName(address); }
int DecoratedSocket::GetSockName(nsSocket::SocketAddress& address) const { return inner_->GetSockName(address); }
nsSocket::SocketHandle DecoratedSocket::Handle() const { return inner_->Handle(); }
bool DecoratedSocket::HasPendingInput() const { return inner_->HasPendingInput(); }
nsSocket::SocketAddress DecoratedSocket::GetHostByName(const std::string& host, std::uint16_t port) const {
    return inner_->GetHostByName(host, port);
}
std::string DecoratedSocket::GetHostByAddr(const nsSocket::SocketAddress& address) const {
    return inner_->GetHostByAddr(address);
}

void DecoratedSocket::AdoptHandle(nsSocket::SocketHandle) {
    // Accept above hands the connection to the inner socket, so nothing adopts through here.
    throw std::logic_error("DecoratedSocket::AdoptHandle");
}

std::function<std::unique_ptr<nsSocket::IBlockingSocket>()> DecoratedControlSockets(std::shared_ptr<SocketFaults> faults) {
    return [faults] { return std::make_unique<DecoratedSocket>(faults, true); };
}

}  // namespace fendrel::test
