/*
 * Plays a scripted FTP server in memory behind the client's socket interface, and puts a failure
 * countdown in front of any other socket. Every MemorySocket of one session shares one State.
 * Client sends append to fromClient and call Run, which advances the script until it needs a
 * command or an accepted data connection. Control receives drain toClient piece by piece.
 * Listeners and data sockets made through NewInstance take their data steps from the same script.
 * Each fallible call first goes through Tick, which may throw, count a time-out or mark the server
 * as hung up. CountdownSocket only counts, throws and forwards every call to its inner socket.
 */
#include "support/MemorySocket.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <utility>

#include "ftp/socket/BlockingSocketException.h"

namespace fendrel::test {

namespace {

constexpr std::uint32_t kLoopback = 0x7F000001;
constexpr nsSocket::SocketAddress kServerAddress{kLoopback, 21};
constexpr nsSocket::SocketAddress kClientAddress{kLoopback, 40000};

using Kind = FtpScript::Step::Kind;

// Run stops at these kinds, and only Accept moves past one, by handing the step to a data socket.
bool IsDataStep(Kind kind) {
    return kind == Kind::DataSend || kind == Kind::DataReceive || kind == Kind::DataHold ||
           kind == Kind::DataTrickle || kind == Kind::DataFlood;
}

}  // namespace

struct MemoryFtpServer::State {
    FtpScript script;
    FailureCountdown countdown;
    // Index of the next script step; it equals Steps().size() once the script is played out, and
    // Current() then gives null.
    std::size_t step = 0;
    // Keeping pieces apart lets SendBytewise force a receive to return one byte per call.
    std::deque<std::string> toClient;  // control bytes, one entry per piece the server sent
    std::string fromClient;            // control bytes not yet read as commands
    bool closed = false;               // the server closed the control connection
    bool hungUp = false;               // an injected hang-up: data connections end as well
    std::vector<std::string> commands;
    std::vector<std::string> mismatches;
    std::string dataReceived;
    int timeouts = 0;
    // Raised by Open and lowered by Release, so a socket left open after a session shows here.
    int openSockets = 0;
    // Handles only grow, so a reopened socket never gets an earlier handle back.
    int nextHandle = 1000;
    // Each Listen takes the next port, so the first listener reports 50000 and the second 50001.
    std::uint16_t nextPort = 50000;

    // This countdown belongs to the State alone; CountdownSocket instead shares its countdown
    // through a shared_ptr.
    State(FtpScript s, std::size_t failAt, SocketFailure kind) : script(std::move(s)), countdown(failAt, kind) {}

    const FtpScript::Step* Current() const {
        return step < script.Steps().size() ? &script.Steps()[step] : nullptr;
    }

    // Only a line ending in CRLF counts; a partial line waits for the rest. For example, "USER
    // a\r\nPA" yields "USER a" and leaves "PA". Every line taken is logged, matching or not.
    bool TakeCommand(std::string& line) {
        const std::size_t end = fromClient.find("\r\n");
        if (end == std::string::npos) return false;
        line = fromClient.substr(0, end);
        fromClient.erase(0, end + 2);
        commands.push_back(line);
        return true;
    }

    // Plays the script as far as it goes without the client: it stops at a command not yet
    // received, at a data connection not yet accepted, and where the server falls silent.
    void Run() {
        while (!closed) {
            const FtpScript::Step* current = Current();
            if (current == nullptr) {
                closed = true;  // a script ends by closing, as over loopback
                return;
            }
            switch (current->kind) {
                // Both kinds queue their text as one piece; in memory the two behave alike.
                case Kind::Send:
                case Kind::SendUntilHungUp:
                    toClient.push_back(current->text);
                    break;
                case Kind::SendBytewise:
                    for (char c : current->text) toClient.emplace_back(1, c);
                    break;
                // Without a whole command, Run returns without advancing, so the next Send resumes
                // at this same Expect. A mismatch is only recorded, and the script goes on.
                case Kind::Expect: {
                    std::string line;
                    if (!TakeCommand(line)) return;
                    if (!FtpScript::Matches(line, current->text))
                        mismatches.push_back("expected \"" + current->text + "\", got \"" + line + "\"");
                    break;
                }
                // The step is never advanced, so the script stays frozen here: every later command
                // is reported as a mismatch, and control reads time out.
                case Kind::ExpectHangUp: {
                    std::string line;
                    while (TakeCommand(line)) mismatches.push_back("expected the client to hang up, got \"" + line + "\"");
                    return;
                }
                // There is no clock in memory, so a pause costs nothing.
                case Kind::Pause:
                    break;
                case Kind::Close:
                    closed = true;
                    // Advancing before the return keeps Current() past the Close; later runs stop
                    // at once because closed is set.
                    ++step;
                    return;
                default:  // a data step waits for Accept
                    return;
            }
            ++step;
        }
    }

    // Whether a read on the control connection would not wait.
    bool ControlReadable() {
        // Running first makes answers queued since the last send visible. A closed server also
        // counts as readable, since the read then returns 0.
        Run();
        return !toClient.empty() || closed;
    }

    // Code 0 with a wait's label marks a time-out, as opposed to a system error.
    [[noreturn]] void TimeOut(const char* label) {
        ++timeouts;
        throw nsSocket::CBlockingSocketException(label, 0);
    }

    // Counts a fallible call; the one the countdown names fails as its kind says. A hang-up
    // does not throw: the call goes on and finds the server gone.
    void Tick(const char* label, const char* timeoutLabel) {
        // Every fallible call counts, but only the call the countdown names goes on past this
        // line.
        if (!countdown.Tick()) return;
        switch (countdown.Kind()) {
            case SocketFailure::Timeout:
                // A wait (a call with a time-out label) throws that label through TimeOut, which
                // also counts it.
                if (timeoutLabel != nullptr) TimeOut(timeoutLabel);
                if (std::strcmp(label, "Connect") == 0) {
                    // A connect that runs out of time reports the system's code.
                    ++timeouts;
                    throw nsSocket::CBlockingSocketException(label, ETIMEDOUT);
                }
                // Calls that have no wait fail as an Error would.
                throw nsSocket::CBlockingSocketException(label, ECONNRESET);
            case SocketFailure::HangUp:
                // The call returns normally. Later control receives get 0, sends throw EPIPE, and
                // data receives get 0.
                closed = true;
                hungUp = true;
                return;
            case SocketFailure::Error:
                throw nsSocket::CBlockingSocketException(label, ECONNRESET);
        }
    }
};

namespace {

using State = MemoryFtpServer::State;

// One socket of the in-memory session: the control connection, the listener of a data
// connection or the data connection, as the client's calls make it.
class MemorySocket : public nsSocket::IBlockingSocket {
public:
    explicit MemorySocket(std::shared_ptr<State> state) : state_(std::move(state)) {}
    ~MemorySocket() override { Discard(); }

    // Data sockets share this State, so they play the same script and tick the same countdown.
    std::unique_ptr<IBlockingSocket> NewInstance() const override { return std::make_unique<MemorySocket>(state_); }

    nsSocket::SocketHandle Create(int) override {
        // Ticking before Open means a failed Create leaves no handle behind.
        state_->Tick("Create", nullptr);
        Open();
        return handle_;
    }

    // The address and time-out are ignored. Nothing is read here: the greeting is produced when
    // the client first reads, through ControlReadable.
    int Connect(const nsSocket::SocketAddress&, std::uint32_t) override {
        state_->Tick("Connect", nullptr);
        RequireOpen("Connect");
        role_ = Role::Control;
        return 0;
    }

    int Bind(const nsSocket::SocketAddress&) override {
        state_->Tick("Bind", nullptr);
        RequireOpen("Bind");
        return 0;
    }

    int Listen() override {
        state_->Tick("Listen", nullptr);
        RequireOpen("Listen");
        role_ = Role::Listener;
        port_ = state_->nextPort++;
        return 0;
    }

    void Discard() override { Release(); }

    bool Accept(IBlockingSocket& target, nsSocket::SocketAddress& peer, std::uint32_t,
                const IBlockingSocket* watched) override {
        // With Timeout, the failing Accept throws "Receive timeout", as a wait for a connection
        // would.
        state_->Tick("Accept", "Receive timeout");
        RequireOpen("Accept");
        auto* data = dynamic_cast<MemorySocket*>(&target);
        if (data == nullptr) throw std::logic_error("a memory listener accepts into memory sockets only");
        // After a hang-up the script is not played any further, so no data step can be reached.
        if (!state_->hungUp) state_->Run();
        const FtpScript::Step* current = state_->Current();
        if (!state_->hungUp && current != nullptr && IsDataStep(current->kind)) {
            // Releasing first gives the target a fresh handle even if it was already open, and
            // keeps openSockets balanced.
            data->Release();
            data->Open();
            data->role_ = Role::Data;
            data->dataStep_ = *current;
            // The step is consumed, so each data connection needs its own data step in the script.
            ++state_->step;
            // A step with a source address appears to connect from that host's port 20; otherwise
            // the peer is the control server.
            peer = current->source != 0 ? nsSocket::SocketAddress{current->source, 20} : kServerAddress;
            return true;
        }
        // A server that answers, or hangs up, instead of connecting wakes a watched control
        // connection; otherwise the wait runs out.
        if (watched != nullptr && state_->ControlReadable()) return false;
        state_->TimeOut("Receive timeout");
    }

    void Close() override {
        // Closing an unopened socket is not counted as a call.
        if (handle_ == nsSocket::kInvalidHandle) return;
        // The handle is gone even when closing reports an error, as with the system's sockets.
        Release();
        state_->Tick("Close", nullptr);
    }

    std::size_t Send(const void* bytes, std::size_t length, std::uint32_t) override {
        state_->Tick("Send", "Send timeout");
        // RequireOpen comes after Tick, so a closed socket still uses up its count before it
        // throws EBADF.
        RequireOpen("Send");
        const char* text = static_cast<const char*>(bytes);
        if (role_ == Role::Control) {
            if (state_->hungUp) throw nsSocket::CBlockingSocketException("Send", EPIPE);
            // The system takes the first bytes after the server's close; the next read finds
            // the connection closed.
            if (!state_->closed) {
                state_->fromClient.append(text, length);
                // Running now queues the reply to the command before the client's next receive.
                state_->Run();
            }
            return length;
        }
        if (state_->hungUp) throw nsSocket::CBlockingSocketException("Send", EPIPE);
        if (dataStep_.kind == Kind::DataHold) state_->TimeOut("Send timeout");
        if (dataStep_.kind == Kind::DataReceive) {
            // A zero byte limit means the server takes everything.
            const std::size_t limit = dataStep_.bytes != 0 ? dataStep_.bytes : SIZE_MAX;
            // For example, with a limit of 10, 8 bytes already taken and 5 sent, room is 2. The
            // call keeps 2 bytes, then throws ECONNRESET.
            const std::size_t room = limit - std::min(limit, taken_);
            const std::size_t kept = std::min(room, length);
            state_->dataReceived.append(text, kept);
            taken_ += kept;
            // A server that stops reading (a full disk) resets the connection.
            if (kept < length) throw nsSocket::CBlockingSocketException("Send", ECONNRESET);
        }
        // DataSend, DataTrickle and DataFlood sockets swallow what they are sent.
        return length;
    }

    std::size_t Receive(void* buffer, std::size_t capacity, std::uint32_t) override {
        state_->Tick("Receive", "Receive timeout");
        RequireOpen("Receive");
        char* out = static_cast<char*>(buffer);
        if (role_ == Role::Control) {
            // Nothing queued on an open connection ends the wait as a time-out.
            if (!state_->ControlReadable()) state_->TimeOut("Receive timeout");
            if (state_->toClient.empty()) return 0;
            std::string& piece = state_->toClient.front();
            // Pieces larger than the buffer are split across calls. With a capacity of 4, "220
            // ok\r\n" arrives as "220 " and then "ok\r\n".
            const std::size_t count = std::min(capacity, piece.size());
            std::memcpy(out, piece.data(), count);
            piece.erase(0, count);
            if (piece.empty()) state_->toClient.pop_front();
            return count;
        }
        if (state_->hungUp) return 0;
        switch (dataStep_.kind) {
            case Kind::DataHold:
                state_->TimeOut("Receive timeout");
            // DataHold never gets here, because TimeOut does not return.
            case Kind::DataSend:
                return Give(dataStep_.text, out, capacity);
            case Kind::DataTrickle:
                // One byte per 10 milliseconds of the step: 50 ms gives five "x" bytes, then 0.
                if (taken_ >= static_cast<std::size_t>(dataStep_.milliseconds / 10)) return 0;
                out[0] = 'x';
                ++taken_;
                return 1;
            case Kind::DataFlood: {
                static const std::string kLine = "-rw-r--r-- 1 ftp ftp 4096 Jan 01 00:00 endless.dxf\r\n";
                std::size_t count = 0;
                // taken_ modulo the line's length picks the next character, so the listing
                // continues seamlessly across calls until bytes are given in total.
                while (taken_ < dataStep_.bytes && count < capacity) {
                    out[count++] = kLine[taken_ % kLine.size()];
                    ++taken_;
                }
                return count;
            }
            default:
                // DataReceive, and a data socket with no step (the default Pause), have nothing to
                // give.
                return 0;
        }
    }

    int GetPeerName(nsSocket::SocketAddress& address) const override {
        state_->Tick("GetPeerName", nullptr);
        RequireOpen("GetPeerName");
        address = kServerAddress;
        return 0;
    }

    int GetSockName(nsSocket::SocketAddress& address) const override {
        state_->Tick("GetSockName", nullptr);
        RequireOpen("GetSockName");
        // A listener reports its own port on loopback; every other role reports the fixed client
        // address.
        address = role_ == Role::Listener ? nsSocket::SocketAddress{kLoopback, port_} : kClientAddress;
        return 0;
    }

    nsSocket::SocketHandle Handle() const override { return handle_; }

    bool HasPendingInput() const override {
        // This is counted like any other fallible call, under the label "Socket Error".
        state_->Tick("Socket Error", nullptr);
        if (handle_ == nsSocket::kInvalidHandle) throw nsSocket::CBlockingSocketException("Socket Error", EBADF);
        switch (role_) {
            case Role::Control:
                return state_->ControlReadable();
            case Role::Listener: {
                if (state_->hungUp) return false;
                state_->Run();
                const FtpScript::Step* current = state_->Current();
                // A listener has input once the script has reached a data step that Accept could
                // take.
                return current != nullptr && IsDataStep(current->kind);
            }
            case Role::Data:
                return dataStep_.kind != Kind::DataHold;
            case Role::None:
                return false;
        }
        return false;
    }

    // Any host name resolves to loopback on the given port.
    nsSocket::SocketAddress GetHostByName(const std::string&, std::uint16_t port) const override {
        state_->Tick("GetHostByName", nullptr);
        return {kLoopback, port};
    }

    // This call is not counted by the countdown.
    std::string GetHostByAddr(const nsSocket::SocketAddress&) const override { return "localhost"; }

protected:
    // Connections come only from Accept, which fills the target's fields directly.
    void AdoptHandle(nsSocket::SocketHandle) override {
        throw std::logic_error("memory sockets take connections from memory listeners only");
    }

private:
    enum class Role { None, Control, Listener, Data };

    void Open() {
        Release();
        handle_ = state_->nextHandle++;
        ++state_->openSockets;
    }

    void Release() {
        if (handle_ == nsSocket::kInvalidHandle) return;
        handle_ = nsSocket::kInvalidHandle;
        --state_->openSockets;
    }

    void RequireOpen(const char* label) const {
        if (handle_ == nsSocket::kInvalidHandle) throw nsSocket::CBlockingSocketException(label, EBADF);
    }

    // Gives whatever is left after taken_. A 5-byte text read with a capacity of 3 arrives as 3
    // bytes, then 2, then 0.
    std::size_t Give(const std::string& bytes, char* out, std::size_t capacity) {
        const std::size_t count = std::min(capacity, bytes.size() - std::min(bytes.size(), taken_));
        std::memcpy(out, bytes.data() + taken_, count);
        taken_ += count;
        return count;
    }

    std::shared_ptr<State> state_;
    nsSocket::SocketHandle handle_ = nsSocket::kInvalidHandle;
    Role role_ = Role::None;
    std::uint16_t port_ = 0;
    // The default Pause step matches no data branch, so a socket that never accepted a step gives
    // nothing.
    FtpScript::Step dataStep_{Kind::Pause, {}};
    // Bytes given or kept so far on this data socket; it is the position in the step's text or
    // flood line.
    std::size_t taken_ = 0;
};

}  // namespace

MemoryFtpServer::MemoryFtpServer(FtpScript script, std::size_t failAt, SocketFailure kind)
    : state_(std::make_shared<State>(std::move(script), failAt, kind)) {}

MemoryFtpServer::~MemoryFtpServer() = default;

// Each call makes a new unopened socket on the same State, so all of them see one script and one
// countdown.
std::unique_ptr<nsSocket::IBlockingSocket> MemoryFtpServer::ControlSocket() {
    return std::make_unique<MemorySocket>(state_);
}

nsFTP::LogonSettings MemoryFtpServer::Logon() {
    nsFTP::LogonSettings logon;
    logon.host = "127.0.0.1";
    logon.port = 21;
    logon.user = "fendrel";
    logon.password = "secret";
    return logon;
}

const std::vector<std::string>& MemoryFtpServer::Commands() const { return state_->commands; }
const std::vector<std::string>& MemoryFtpServer::Mismatches() const { return state_->mismatches; }
const std::string& MemoryFtpServer::DataReceived() const { return state_->dataReceived; }
int MemoryFtpServer::Timeouts() const { return state_->timeouts; }
int MemoryFtpServer::OpenSockets() const { return state_->openSockets; }
// Calls keeps counting after the countdown fires, so it can exceed failAt.
std::size_t MemoryFtpServer::Calls() const { return state_->countdown.Calls(); }
bool MemoryFtpServer::Failed() const { return state_->countdown.Fired(); }

CountdownSocket::CountdownSocket(std::unique_ptr<nsSocket::IBlockingSocket> inner,
                                 std::shared_ptr<FailureCountdown> countdown)
    : inner_(std::move(inner)), countdown_(std::move(countdown)) {}

std::unique_ptr<nsSocket::IBlockingSocket> CountdownSocket::Wrap(std::unique_ptr<nsSocket::IBlockingSocket> inner,
                                                                 std::shared_ptr<FailureCountdown> countdown) {
    return std::make_unique<CountdownSocket>(std::move(inner), std::move(countdown));
}

// A Timeout on a wait throws its time-out label with code 0. Every other case throws ECONNRESET,
// HangUp included.
void CountdownSocket::Step(const char* label, const char* timeoutLabel) const {
    if (!countdown_->Tick()) return;
    if (countdown_->Kind() == SocketFailure::Timeout && timeoutLabel != nullptr)
        throw nsSocket::CBlockingSocketException(timeoutLabel, 0);
    throw nsSocket::CBlockingSocketException(label, ECONNRESET);
}

std::unique_ptr<nsSocket::IBlockingSocket> CountdownSocket::NewInstance() const {
    // The new inner socket is wrapped with the same countdown, so data sockets count too.
    return Wrap(inner_->NewInstance(), countdown_);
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

// Discard is not counted.
void CountdownSocket::Discard() { inner_->Discard(); }

bool CountdownSocket::Accept(nsSocket::IBlockingSocket& target, nsSocket::SocketAddress& peer,
                             std::uint32_t timeoutSeconds, const nsSocket::IBlockingSocket* watched) {
    Step("Accept", "Receive timeout");
    // The inner socket hands the connection to the inner socket of the target.
    auto* wrapped = dynamic_cast<CountdownSocket*>(&target);
    if (wrapped == nullptr) throw std::logic_error("a countdown listener accepts into countdown sockets only");
    const auto* watchedWrapped = dynamic_cast<const CountdownSocket*>(watched);
    const nsSocket::IBlockingSocket* innerWatched = watchedWrapped != nullptr ? watchedWrapped->inner_.get() : watched;
    return inner_->Accept(*wrapped->inner_, peer, timeoutSeconds, innerWatched);
}

void CountdownSocket::Close() {
    // An unopened socket closes without counting a call.
    if (inner_->Handle() == nsSocket::kInvalidHandle) return;
    if (countdown_->Tick()) {
        // On the failing Close, the inner handle is still dropped before EBADF is thrown, so no
        // handle is left open.
        inner_->Discard();
        throw nsSocket::CBlockingSocketException("Close", EBADF);
    }
    inner_->Close();
}

std::size_t CountdownSocket::Send(const void* bytes, std::size_t length, std::uint32_t timeoutSeconds) {
    Step("Send", "Send timeout");
    return inner_->Send(bytes, length, timeoutSeconds);
}

// A whole file transfer counts as one Send, or for ReceiveFile below, one Receive.
std::size_t CountdownSocket::SendFile(std::FILE* file, std::size_t length, std::uint32_t timeoutSeconds) {
    Step("Send", "Send timeout");
    return inner_->SendFile(file, length, timeoutSeconds);
}

std::size_t CountdownSocket::ReceiveFile(std::FILE* file, std::size_t length, std::uint32_t timeoutSeconds) {
    Step("Receive", "Receive timeout");
    return inner_->ReceiveFile(file, length, timeoutSeconds);
}

std::size_t CountdownSocket::Receive(void* buffer, std::size_t capacity, std::uint32_t timeoutSeconds) {
    Step("Receive", "Receive timeout");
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

bool CountdownSocket::HasPendingInput() const {
    Step("Socket Error");
    return inner_->HasPendingInput();
}

nsSocket::SocketAddress CountdownSocket::GetHostByName(const std::string& host, std::uint16_t port) const {
    Step("GetHostByName");
    return inner_->GetHostByName(host, port);
}

std::string CountdownSocket::GetHostByAddr(const nsSocket::SocketAddress& address) const {
    return inner_->GetHostByAddr(address);
}

void CountdownSocket::AdoptHandle(nsSocket::SocketHandle) {
    throw std::logic_error("countdown sockets take connections through their inner socket");
}

}  // namespace fendrel::test
