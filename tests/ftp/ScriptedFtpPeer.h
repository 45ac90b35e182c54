#pragma once
// A scripted FTP server on a loopback port: it plays one script of replies, expected commands
// and data-connection moves against one client connection, on a thread of its own. Protocol
// cases that a real server never produces (cut replies, bad codes, silence, refusals, dropped
// data connections) are written as scripts.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ftp/socket/BlockingSocket.h"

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
    /// Waits for the client to close the connection; any command it sends first is a mismatch.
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
    FtpScript& DataHold(int milliseconds);
    /// Connects to the address of the last PORT and sends one byte every 10 ms until the client
    /// closes the connection or `milliseconds` have passed.
    FtpScript& DataTrickle(int milliseconds);
    /// Connects to the address of the last PORT and sends listing lines as fast as it can until
    /// the client closes the connection or `bytes` have gone.
    FtpScript& DataFlood(std::size_t bytes);
    FtpScript& Pause(int milliseconds);
    /// Closes the control connection (every script ends with it anyway).
    FtpScript& Close();
    /// Greeting, USER fendrel / 331, PASS secret / 230, CWD / / 250.
    FtpScript& LoggedOn();

    const std::vector<Step>& Steps() const { return steps_; }

private:
    std::vector<Step> steps_;
};

class ScriptedFtpPeer {
public:
    explicit ScriptedFtpPeer(FtpScript script);
    /// Waits for the script to end.
    ~ScriptedFtpPeer();
    ScriptedFtpPeer(const ScriptedFtpPeer&) = delete;
    ScriptedFtpPeer& operator=(const ScriptedFtpPeer&) = delete;

    std::uint16_t Port() const { return port_; }
    /// Waits until the script has ended; the getters below are valid afterwards.
    void Finish();
    /// Every command line received, in order, without its line end.
    const std::vector<std::string>& Commands() const { return commands_; }
    /// Mismatches between the script and what the client did.
    const std::vector<std::string>& Mismatches() const { return mismatches_; }
    /// Bytes received over data connections.
    const std::string& DataReceived() const { return dataReceived_; }

private:
    void Run();
    bool ReadCommand(std::string& line);
    bool ConnectData(nsSocket::CBlockingSocket& data, std::uint32_t source = 0);

    FtpScript script_;
    nsSocket::CBlockingSocket listener_;
    std::unique_ptr<nsSocket::CBlockingSocket> control_;
    std::uint16_t port_ = 0;
    std::string pending_;
    nsSocket::SocketAddress dataAddress_;
    std::vector<std::string> commands_;
    std::vector<std::string> mismatches_;
    std::string dataReceived_;
    std::thread thread_;
};


}  // namespace fendrel::test
