#pragma once
// Failure tests of FTP sessions that do not depend on the clock.
//
// MemoryFtpServer plays an FtpScript behind the client's own socket interface, without a
// network or threads: a scripted session runs in milliseconds. A wait on which the script has
// nothing to give (the server expects a command, or the script froze with ExpectHangUp or
// DataHold) ends at once as a time-out, exactly as the real socket's wait would end after the
// client's time-out; Timeouts() counts them, so "the client waited only once" is a count, not a
// measured time.
//
// A FailureCountdown makes the n-th fallible socket call (Create, Connect, Bind, Listen,
// Accept, Send, Receive, Close, GetSockName, GetPeerName, HasPendingInput, GetHostByName) of a
// session fail: with an error of that call, with a time-out (the waits; other calls fail with
// an error), or with the server hanging up. Running a session for n = 1, 2, ... until the
// countdown no longer fires walks every failure path of it.
//
//     // every step of a session against a scripted server
//     for (std::size_t n = 1;; ++n) {
//         MemoryFtpServer server(FtpScript().LoggedOn().On("DELE f", "250 ok"), n, SocketFailure::Timeout);
//         nsFTP::CFTPClient client(server.ControlSocket(), 30);
//         const bool ok = client.LogOn(server.Logon()) && client.DeleteRemoteFile("f") == 0;
//         EXPECT_EQ(ok, !server.Failed());
//         EXPECT_LE(server.Timeouts(), 1);
//         if (!server.Failed()) break;
//     }
//
//     // the same against a real server (RealFtpServer): the decorator counts the calls
//     auto countdown = std::make_shared<FailureCountdown>(n, SocketFailure::Error);
//     nsFTP::CFTPClient client(CountdownSocket::Wrap(nsSocket::CreateBlockingSocket(), countdown));
//
//     // an operation that builds its own client (with nsSocket::CreateBlockingSocket(), or a
//     // null socket): every client made meanwhile gets this one (ftp/socket/SocketFactory.h)
//     nsSocket::ScopedSocketFactory factory([&] { return server.ControlSocket(); });
//
// Data sockets are made by the control socket (NewInstance), so they run over the same server
// and count against the same countdown. One thread uses a MemoryFtpServer's sockets at a time
// (the client's); the countdown itself may be shared across threads.
#include <atomic>
#include <cstdio>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ftp/LogonSettings.h"
#include "ftp/socket/IBlockingSocket.h"
#include "support/FtpScript.h"

namespace fendrel::test {

enum class SocketFailure {
    Error,    ///< the call throws with its own label and a reset connection's code
    Timeout,  ///< a wait throws "Receive timeout" / "Send timeout" (Connect: ETIMEDOUT)
    HangUp,   ///< the server closes: receives get 0 from now on, sends fail
};

class FailureCountdown {
public:
    /// `failAt` 0: no call fails.
    explicit FailureCountdown(std::size_t failAt = 0, SocketFailure kind = SocketFailure::Error)
        : failAt_(failAt), kind_(kind) {}

    /// Counts one fallible call; true for the one that is to fail.
    bool Tick() {
        if (beforeEachCall) beforeEachCall();
        return ++calls_ == failAt_;
    }
    SocketFailure Kind() const { return kind_; }
    std::size_t Calls() const { return calls_; }
    /// Whether the failing call has been reached.
    bool Fired() const { return failAt_ != 0 && calls_ >= failAt_; }

    /// Runs before every counted call, on the thread that makes it: a test can act at a given
    /// point of a run (ask it to stop, say). Set it before the sockets are used.
    std::function<void()> beforeEachCall;

private:
    const std::size_t failAt_;
    const SocketFailure kind_;
    std::atomic<std::size_t> calls_{0};
};

class MemoryFtpServer {
public:
    /// `failAt`: the fallible socket call that fails (0: none), as `kind` says.
    explicit MemoryFtpServer(FtpScript script, std::size_t failAt = 0, SocketFailure kind = SocketFailure::Error);
    ~MemoryFtpServer();
    MemoryFtpServer(const MemoryFtpServer&) = delete;
    MemoryFtpServer& operator=(const MemoryFtpServer&) = delete;

    /// An unopened socket that reaches this server when it connects, whatever the address.
    std::unique_ptr<nsSocket::IBlockingSocket> ControlSocket();
    /// The account of FtpScript::LoggedOn().
    static nsFTP::LogonSettings Logon();

    /// Every command line received, in order, without its line end.
    const std::vector<std::string>& Commands() const;
    /// Mismatches between the script and what the client did.
    const std::vector<std::string>& Mismatches() const;
    /// Bytes received over data connections.
    const std::string& DataReceived() const;
    /// Waits that ran out: injected time-outs and waits on which the script had nothing to give.
    int Timeouts() const;
    /// Sockets of this server that are open now.
    int OpenSockets() const;
    /// Fallible socket calls so far, and whether the countdown fired.
    std::size_t Calls() const;
    bool Failed() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

/// Another IBlockingSocket (a real CBlockingSocket, say) with a failure countdown in front of
/// it. The sockets it makes with NewInstance are wrapped too, with the same countdown.
/// HangUp behaves as Error here: a real server cannot be made to hang up.
class CountdownSocket : public nsSocket::IBlockingSocket {
public:
    CountdownSocket(std::unique_ptr<nsSocket::IBlockingSocket> inner, std::shared_ptr<FailureCountdown> countdown);
    static std::unique_ptr<nsSocket::IBlockingSocket> Wrap(std::unique_ptr<nsSocket::IBlockingSocket> inner,
                                                           std::shared_ptr<FailureCountdown> countdown);

    std::unique_ptr<nsSocket::IBlockingSocket> NewInstance() const override;
    nsSocket::SocketHandle Create(int type) override;
    int Connect(const nsSocket::SocketAddress& address, std::uint32_t timeoutSeconds) override;
    int Bind(const nsSocket::SocketAddress& address) override;
    int Listen() override;
    void Discard() override;
    bool Accept(nsSocket::IBlockingSocket& target, nsSocket::SocketAddress& peer, std::uint32_t timeoutSeconds,
                const nsSocket::IBlockingSocket* watched) override;
    void Close() override;
    std::size_t Send(const void* bytes, std::size_t length, std::uint32_t timeoutSeconds) override;
    std::size_t Receive(void* buffer, std::size_t capacity, std::uint32_t timeoutSeconds) override;
    int GetPeerName(nsSocket::SocketAddress& address) const override;
    int GetSockName(nsSocket::SocketAddress& address) const override;
    nsSocket::SocketHandle Handle() const override { return inner_->Handle(); }
    bool HasPendingInput() const override;
    nsSocket::SocketAddress GetHostByName(const std::string& host, std::uint16_t port) const override;
    std::string GetHostByAddr(const nsSocket::SocketAddress& address) const override;
    std::size_t SendFile(std::FILE* file, std::size_t length, std::uint32_t timeoutSeconds) override;
    std::size_t ReceiveFile(std::FILE* file, std::size_t length, std::uint32_t timeoutSeconds) override;

protected:
    void AdoptHandle(nsSocket::SocketHandle handle) override;

private:
    /// Counts the call and throws when it is the one to fail.
    void Step(const char* label, const char* timeoutLabel = nullptr) const;

    std::unique_ptr<nsSocket::IBlockingSocket> inner_;
    std::shared_ptr<FailureCountdown> countdown_;
};

}  // namespace fendrel::test
