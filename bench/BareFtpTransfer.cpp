/*
 * Moves one file between a local path and an FTP server on the loopback address, using plain
 * sockets and only the replies each step needs. A Control owns the control socket and keeps
 * received bytes that go past the current reply line in a buffer, so each Reply call picks up
 * where the last one stopped. BareFtpTransfer logs on, switches to binary, asks for passive mode
 * and connects to the address in that reply. It then sends STOR or RETR, has Pump copy the bytes
 * in blocks, and reads the final 226. Descriptor closes every socket and file on each return path.
 */
#include "BareFtpTransfer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace fendrel::bench {
namespace {

// Owns one descriptor and closes it on destruction or reset; -1 stands for none, so a failed open
// or connect can be wrapped without a special case.
class Descriptor {
public:
    explicit Descriptor(int handle) : handle_(handle) {}
    ~Descriptor() {
        if (handle_ >= 0) ::close(handle_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return handle_; }
    void reset() {
        if (handle_ >= 0) ::close(handle_);
        handle_ = -1;
    }

private:
    int handle_;
};

// Address and port come in host byte order; returns the connected socket, or -1 after closing the
// socket when connect fails.
int ConnectTo(std::uint32_t address, std::uint16_t port) {
    const int handle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = htonl(address);
    if (handle >= 0 && ::connect(handle, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) return handle;
    if (handle >= 0) ::close(handle);
    return -1;
}

// The control connection: one command, then the reply's code (0 when the connection failed).
class Control {
public:
    explicit Control(int handle) : socket_(handle) {}
    bool Open() const { return socket_.get() >= 0; }

    // Lines before the final one are dropped, and bytes after it stay in pending_ for the next
    // call. For example, "230-Hi\r\n230 OK\r\n" skips the first line and returns 230. Returns 0
    // when recv reports a closed connection or an error.
    int Reply(std::string* text = nullptr) {
        for (;;) {
            const std::size_t end = pending_.find("\r\n");
            if (end == std::string::npos) {
                char block[4096];
                const ssize_t count = ::recv(socket_.get(), block, sizeof block, 0);
                if (count <= 0) return 0;
                pending_.append(block, static_cast<std::size_t>(count));
                continue;
            }
            const std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 2);
            // The last line of a reply is the code and a blank; the lines before it do not count.
            if (line.size() >= 4 && line[3] == ' ') {
                if (text != nullptr) *text = line;
                return std::atoi(line.substr(0, 3).c_str());
            }
        }
    }

    int Command(const std::string& command, std::string* text = nullptr) {
        const std::string line = command + "\r\n";
        // A short send is treated as a failure; MSG_NOSIGNAL turns a closed peer into an error
        // return instead of SIGPIPE.
        if (::send(socket_.get(), line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) return 0;
        return Reply(text);
    }

private:
    Descriptor socket_;
    std::string pending_;
};

// Copies until read returns 0. The inner loop repeats partial sends or writes until the whole
// block has gone. Returns false on a read error or on a write that moves nothing.
bool Pump(int from, int to, bool toSocket) {
    std::vector<char> block(64 * 1024);
    for (;;) {
        const ssize_t count = ::read(from, block.data(), block.size());
        if (count == 0) return true;
        if (count < 0) return false;
        for (ssize_t done = 0; done < count;) {
            const ssize_t moved = toSocket ? ::send(to, block.data() + done, count - done, MSG_NOSIGNAL)
                                           : ::write(to, block.data() + done, count - done);
            if (moved <= 0) return false;
            done += moved;
        }
    }
}

}  // namespace

bool BareFtpTransfer(const nsFTP::LogonSettings& logon, const std::string& remote, const std::string& local,
                     bool upload) {
    Control control(ConnectTo(INADDR_LOOPBACK, logon.port));
    if (!control.Open() || control.Reply() != 220) return false;
    const int user = control.Command("USER " + logon.user);
    // 230 straight after USER means no password is needed; otherwise the code must be 331 and PASS
    // must bring 230.
    if (user != 230 && (user != 331 || control.Command("PASS " + logon.password) != 230)) return false;
    std::string passive;
    if (control.Command("TYPE I") != 200 || control.Command("PASV", &passive) != 227) return false;
    unsigned a = 0, b = 0, c = 0, d = 0, high = 0, low = 0;
    const std::size_t open = passive.find('(');
    if (open == std::string::npos ||
        std::sscanf(passive.c_str() + open, "(%u,%u,%u,%u,%u,%u)", &a, &b, &c, &d, &high, &low) != 6)
        return false;
    Descriptor data(ConnectTo(a << 24 | b << 16 | c << 8 | d, static_cast<std::uint16_t>(high << 8 | low)));
    Descriptor file(upload ? ::open(local.c_str(), O_RDONLY | O_CLOEXEC)
                           : ::open(local.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    // Both are checked before STOR or RETR is sent, so a missing local file fails before the
    // server starts a transfer.
    if (data.get() < 0 || file.get() < 0) return false;
    const int started = control.Command((upload ? "STOR " : "RETR ") + remote);
    if (started != 125 && started != 150) return false;
    const bool moved = upload ? Pump(file.get(), data.get(), true) : Pump(data.get(), file.get(), false);
    // For an upload, the server sees the end of the file only when the data connection closes, and
    // it sends 226 only after that, so this close must come before Reply.
    data.reset();  // the end of an upload
    const bool done = control.Reply() == 226;
    // The reply to QUIT does not affect the result.
    control.Command("QUIT");
    return moved && done;
}

}  // namespace fendrel::bench
