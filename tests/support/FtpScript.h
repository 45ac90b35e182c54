#pragma once
// What a scripted FTP server does, step by step: replies, expected commands and data-connection
// moves. ScriptedFtpPeer (tests/ftp) plays a script over loopback sockets; MemoryFtpServer
// (MemorySocket.h) plays it in memory behind the client's socket interface.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fendrel::test {

class FtpScript {
public:
    struct Step {
        enum class Kind { Send, SendBytewise, SendUntilHungUp, Expect, ExpectHangUp, DataSend, DataReceive, DataHold, DataTrickle, DataFlood, Pause, Close };
        Kind kind;
        std::string text;  ///< bytes to send, or the expected command line ("*" at the end: prefix)
        int milliseconds = 0;
        std::size_t bytes = 0;        ///< DataReceive: read at most this many (0: all); DataFlood: send this many
        std::uint32_t source = 0;     ///< DataSend: the local address to connect from (0: any)
    };

    /// Raw bytes on the control connection.
    FtpScript& Send(std::string bytes);
    /// A reply line: `text` + "\r\n".
    FtpScript& Reply(const std::string& text) { return Send(text + "\r\n"); }
    /// The bytes one at a time with a pause between them, so the client sees every cut.
    FtpScript& SendBytewise(std::string bytes);
    /// Hostile bytes that the client is expected to refuse: it hanging up part-way ends the
    /// step quietly.
    FtpScript& SendUntilHungUp(std::string bytes);
    /// Reads one command line and records a mismatch when it differs from `line`.
    FtpScript& Expect(std::string line);
    /// Falls silent until the client closes the connection; any command it sends first is a
    /// mismatch. In memory every wait of the client then runs out at once: a frozen server.
    FtpScript& ExpectHangUp();
    /// Expect, then Reply.
    FtpScript& On(std::string line, const std::string& reply) { return Expect(std::move(line)).Reply(reply); }
    /// Connects to the address of the last PORT, sends the bytes and closes.
    FtpScript& DataSend(std::string bytes);
    /// DataSend from another local address (127.0.0.2, say): a stranger to the client.
    FtpScript& DataSendFrom(std::uint32_t sourceAddress, std::string bytes);
    /// Connects to the address of the last PORT and reads until the client closes, or until
    /// `limit` bytes when it is not 0; closing with unread bytes then resets the connection.
    FtpScript& DataReceive(std::size_t limit = 0);
    /// Connects to the address of the last PORT and keeps it silent for a while, then closes.
    /// In memory the data connection is frozen: every receive or send on it runs out of time.
    FtpScript& DataHold(int milliseconds);
    /// Connects to the address of the last PORT and sends one byte every 10 ms until the client
    /// closes the connection or `milliseconds` have passed.
    FtpScript& DataTrickle(int milliseconds);
    /// Connects to the address of the last PORT and sends listing lines as fast as it can until
    /// the client closes the connection or `bytes` have gone.
    FtpScript& DataFlood(std::size_t bytes);
    /// Over loopback a pause; in memory nothing (write a frozen server with ExpectHangUp).
    FtpScript& Pause(int milliseconds);
    /// Closes the control connection (every script ends with it anyway).
    FtpScript& Close();
    /// Greeting, USER fendrel / 331, PASS secret / 230, CWD / / 250.
    FtpScript& LoggedOn();

    const std::vector<Step>& Steps() const { return steps_; }
    /// Whether a received command line is the one `expected` names.
    static bool Matches(const std::string& line, const std::string& expected);

private:
    std::vector<Step> steps_;
};

}  // namespace fendrel::test
