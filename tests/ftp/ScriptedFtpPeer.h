#pragma once
// A scripted FTP server on a loopback port: it plays one FtpScript against one client
// connection, on a thread of its own, over real sockets. Protocol cases that a real server never
// produces (cut replies, bad codes, silence, refusals, dropped data connections) are written as
// scripts; MemoryFtpServer plays the same scripts without sockets.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ftp/socket/BlockingSocket.h"
#include "support/FtpScript.h"

namespace fendrel::test {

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
