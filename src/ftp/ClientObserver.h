#pragma once
// The observer of a CFTPClient: the only place where the client reports internal errors, and a
// window onto every command, reply and transfer. Every notification has an empty default, so an
// observer overrides only what it needs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ftp/Command.h"
#include "ftp/ServerReply.h"

namespace nsFTP {

class ClientObserver {
public:
    virtual ~ClientObserver() = default;

    /// `source` is always "FTPClient"; `line` names the place of the report.
    virtual void OnInternalError(const std::string& /*message*/, const std::string& /*source*/, int /*line*/) {}
    virtual void OnBeginReceivingData() {}
    virtual void OnEndReceivingData(std::int64_t /*totalBytes*/) {}
    /// Every block of a transfer, while at least one attached observer reads them
    /// (ReadsTransferBytes).
    virtual void OnBytesReceived(const unsigned char* /*buffer*/, std::size_t /*count*/) {}
    virtual void OnBytesSent(const unsigned char* /*buffer*/, std::size_t /*count*/) {}
    /// The bytes a file transfer has moved over its data connection so far, after every block
    /// or piece, whether or not any observer reads the bytes: progress needs the count only,
    /// so counting keeps the transfer where the system moves the bytes itself.
    virtual void OnTransferProgress(std::int64_t /*bytesSoFar*/) {}
    /// False for an observer that has no use for the blocks of a transfer. While no attached
    /// observer reads them, the client leaves the bytes to the system, between the file and the
    /// connection, and the block notifications above may not come at all; every other
    /// notification comes as before.
    virtual bool ReadsTransferBytes() const { return true; }
    virtual void OnPreReceiveFile(const std::string& /*remotePath*/, const std::string& /*streamName*/,
                                  std::int64_t /*remoteSize*/) {}
    virtual void OnPreSendFile(const std::string& /*streamName*/, const std::string& /*remotePath*/,
                               std::int64_t /*localSize*/) {}
    virtual void OnPostReceiveFile(const std::string& /*remotePath*/, const std::string& /*streamName*/,
                                   std::int64_t /*remoteSize*/) {}
    virtual void OnPostSendFile(const std::string& /*streamName*/, const std::string& /*remotePath*/,
                                std::int64_t /*localSize*/) {}
    /// Arguments in the program's text (UTF-8), before conversion for the server.
    virtual void OnSendCommand(CCommand::Id /*command*/, const std::vector<std::string>& /*arguments*/) {}
    virtual void OnResponse(const ServerReply& /*reply*/) {}
};

}  // namespace nsFTP
