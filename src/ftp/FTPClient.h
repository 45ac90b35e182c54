#pragma once
// The FTP client of the program: one control connection, data connections in active mode (or
// passive, as the logon settings ask), and transfers that resume by default. It never throws: every failure becomes a report to the
// observers and a failure value. A client belongs to the thread that made it; only
// AbortTransfer may be called from another thread, and only to stop a running transfer.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ftp/ClientObserver.h"
#include "ftp/Command.h"
#include "ftp/LogonSettings.h"
#include "ftp/ServerReply.h"
#include "ftp/TransferNotification.h"
#include "ftp/TransferRepresentation.h"
#include "ftp/socket/IBlockingSocket.h"

namespace nsSocket {
class CBlockingSocketException;
}

namespace nsFTP {

/// One line of a listing, behind the path that was listed.
struct ListedLine {
    /// The path, then the line: the program's text, or for a line that is not in the server's
    /// character set, the line with each byte that could not be read shown as "\xNN".
    std::string text;
    bool readable = true;
};

class CFTPClient {
public:
    using ITransferNotification = nsFTP::ITransferNotification;

    /// The block size of a client built with defaults. No server or caller can tell the size
    /// of the blocks in which a byte stream is moved, but the cost of moving it is per block:
    /// with 2048-byte blocks a transfer ran at less than a third of the speed of curl.
    static constexpr std::size_t kDefaultBufferSize = 64 * 1024;
    /// The longest command line sent, line end included. Servers take lines of about this
    /// size at most, and one that answers a longer line twice (once per piece it read) would
    /// leave every later command with the reply of the one before.
    static constexpr std::size_t kMaxCommandLineBytes = 2048;

    /// Takes over `controlSocket` (CreateBlockingSocket's when null). `timeoutSeconds` limits every
    /// wait for the server (connecting, replies, data, room to send, the server's data
    /// connection), and a transfer whose wait runs out ends at once, dropping the connection;
    /// `bufferSize` is the block size of replies and transfers;
    /// `replyPauseMilliseconds` is slept after every control receive.
    explicit CFTPClient(std::unique_ptr<nsSocket::IBlockingSocket> controlSocket,
                        std::uint32_t timeoutSeconds = 30, std::size_t bufferSize = kDefaultBufferSize,
                        std::string startDirectory = "/", std::uint32_t replyPauseMilliseconds = 0);
    /// Stops a running transfer, then logs off when still connected.
    virtual ~CFTPClient();
    CFTPClient(const CFTPClient&) = delete;
    CFTPClient& operator=(const CFTPClient&) = delete;

    /// Observers are not owned; each is notified once however often it was attached.
    void AttachObserver(ClientObserver* observer);
    void DetachObserver(ClientObserver* observer);

    /// Connects, runs the logon sequence of the settings' proxy kind and changes to the start
    /// directory. Logs off first when already connected.
    bool LogOn(const LogonSettings& settings);

    enum class ReconnectResult {
        LoggedOn,     ///< logged on again, in the folder the session was in
        Unreachable,  ///< no connection, or the server stopped answering: a later try may work
        Refused,      ///< the server answered with a refusal (a logon it rejects, a folder gone)
    };
    /// Drops the control connection without a word to the server, logs on again with the
    /// settings of the last LogOn and repeats the folder changes made since, so relative names
    /// mean what they meant before.
    ReconnectResult Reconnect();
    /// Called on the client's thread when a file transfer lost its connection part-way (a
    /// reset, a close, a time-out); it may call Reconnect, and returns true when the client is
    /// logged on again. The transfer then goes on: a download asks the server to restart at
    /// the size the local end holds (REST), an upload continues from the size the server
    /// reports (REST + STOR) or, without resume, is sent again from its first byte. Without a
    /// handler, or when it returns false, the transfer fails as before.
    void SetReconnectHandler(std::function<bool()> handler) { reconnectHandler_ = std::move(handler); }
    /// How often an active-mode data connection never arrived (the wait ran out, or the server
    /// answered 425): the sign of a firewall or NAT in front of the workstation.
    std::uint32_t MissedDataConnections() const { return missedDataConnections_; }
    /// QUIT; closes the connection when the server answered. -1 when it did not (the
    /// connection is then left as it is).
    int LogOff();
    bool IsConnected() const;

    // Single commands. Paths are the program's text (UTF-8). Result: 0 for a 2xx reply, 1 for
    // 4xx/5xx, -1 when nothing usable came back or the command could not be sent.
    int ChangeDirectory(const std::string& remotePath);
    int ChangeToParent();
    int MakeRemoteDirectory(const std::string& remotePath);
    int RemoveRemoteDirectory(const std::string& remotePath);
    int DeleteRemoteFile(const std::string& remotePath);
    /// RNFR, and RNTO when the server asks for it.
    int RenameRemote(const std::string& oldPath, const std::string& newPath);
    /// SIZE; `size` is the number in the reply text (0 when there is none), set whenever a
    /// reply was read.
    int QueryRemoteSize(const std::string& remotePath, std::int64_t& size);

    /// LIST of `remotePath`; each line of the listing comes back prefixed with the path (pass
    /// one that ends with "/"). A last line without a line end is dropped. On failure `lines`
    /// is left untouched.
    bool ListLines(const std::string& remotePath, std::vector<std::string>& lines);
    /// LIST of `remotePath` like ListLines, but a line that is not in the server's character
    /// set is one unreadable line instead of a failed listing: only its own entry is lost.
    bool ListEntries(const std::string& remotePath, std::vector<ListedLine>& lines);
    /// Appends to the local file from its current size when resuming. The file is made (or,
    /// without resume, emptied) only once the server sends the file, so a download that never
    /// started leaves the folder as it was; one that failed part-way leaves the partial file.
    bool DownloadToFile(const std::string& remotePath, const std::string& localPath,
                        const TransferRepresentation& representation);
    /// 0 on success, -1 when the local file cannot be opened, -2 when the transfer failed.
    int UploadFromFile(const std::string& localPath, const std::string& remotePath,
                       const TransferRepresentation& representation);
    bool DownloadToStream(const std::string& remotePath, ITransferNotification& stream,
                          const TransferRepresentation& representation);
    /// Resuming: asks for the remote size and sends only what lies beyond it (APPE).
    int UploadFromStream(const std::string& remotePath, ITransferNotification& stream,
                         const TransferRepresentation& representation);
    /// TYPE, skipped when the server already has this representation.
    int SetRepresentation(const TransferRepresentation& representation);
    /// During a transfer: asks the pump to stop after its current block (returns 0). Otherwise
    /// sends ABOR and returns the reply value.
    int AbortTransfer();
    /// From any thread: stops the running transfer after its current block, and makes every
    /// later transfer of this client stop before its first block. For a run that was asked to
    /// stop; unlike AbortTransfer it never sends a command itself.
    void Cancel();

    void SetResume(bool resume) { resume_ = resume; }
    bool Resume() const { return resume_; }
    /// The last reply read on the control connection (the program's text), also the one that
    /// ended a failed transfer.
    const ServerReply& LastReply() const { return lastReply_; }
    std::uint32_t TimeoutSeconds() const { return timeoutSeconds_; }

private:
    bool OpenControlConnection(const std::string& host, std::uint16_t port);
    void CloseControlConnection();
    /// The bytes of `argument` for the server; reported and nullopt when it cannot be sent
    /// (a line end inside, no form in the server's character set, or a command line longer
    /// than kMaxCommandLineBytes). Transfers ask before
    /// their first command, so a name that cannot go out leaves no TYPE, PORT or REST behind.
    std::optional<std::string> ServerArgument(CCommand::Id command, const std::string& argument);
    bool SendCommandLine(CCommand::Id command, const std::vector<std::string>& arguments);
    bool ReadReplyLine(std::string& line);
    bool ReadReply(ServerReply& reply);
    /// Sends a command and reads its reply; the reply value.
    int SimpleCommand(CCommand::Id command, const std::vector<std::string>& arguments);
    bool RunLogonSequence();

    bool RunDataCommand(CCommand::Id command, const std::string& argument,
                        const TransferRepresentation& representation, ITransferNotification& stream,
                        std::int64_t offset);
    bool OpenDataChannel(const std::string& argument, nsSocket::IBlockingSocket& dataSocket,
                         CCommand::Id command, std::int64_t offset);
    /// PORT, then the server connects to a port this client listens on.
    bool OpenActiveDataChannel(const std::string& argument, nsSocket::IBlockingSocket& dataSocket,
                               CCommand::Id command, std::int64_t offset);
    /// EPSV (PASV when refused), then this client connects to the port the server named.
    bool OpenPassiveDataChannel(const std::string& argument, nsSocket::IBlockingSocket& dataSocket,
                                CCommand::Id command, std::int64_t offset);
    /// The port of the server's passive data connection; nullopt, reported, when none.
    std::optional<std::uint16_t> RequestPassivePort();
    /// REST when needed, then the transfer command; true when the server answered 1xx.
    bool StartTransferCommand(const std::string& argument, CCommand::Id command, std::int64_t offset);
    /// How an upload begins: as the client's resume mode says (APPE of the rest), or, after a
    /// reconnect, at the size the server reports with REST + STOR.
    enum class UploadStart { AsResumeSays, Continued };
    bool SendFromStream(const std::string& remotePath, ITransferNotification& stream,
                        const TransferRepresentation& representation, std::int64_t localSize, UploadStart start);
    /// After a failed transfer: true when its connection had dropped and the reconnect handler
    /// brought the client back.
    bool RecoverTransfer();
    /// Remembers a successful folder change for Reconnect.
    void RecordDirectoryChange(CCommand::Id command, const std::string& path);
    /// Waits for the server's data connection; socket failures are thrown.
    bool AcceptDataConnection(nsSocket::IBlockingSocket& listener, nsSocket::IBlockingSocket& dataSocket,
                              std::uint32_t serverAddress);
    int SendPortCommand(const std::string& address, std::uint16_t port);
    int SendRestartMarker(std::int64_t offset);
    bool UploadPump(nsSocket::IBlockingSocket& dataSocket, ITransferNotification& stream);
    bool DownloadPump(nsSocket::IBlockingSocket& dataSocket, ITransferNotification& stream);
    /// Ends a transfer that failed on the client's side. After a time-out the server has
    /// stopped answering, so the control connection is dropped instead of waiting again for
    /// its reply; after any other failure the transfer's reply is read (it becomes LastReply),
    /// so it cannot be taken for the reply of the next command.
    void EndFailedTransfer(bool timedOut);
    /// Forgets the control connection and everything read on it, without a word to the server.
    void DropControlConnection() noexcept;
    /// Ends a transfer stopped by AbortTransfer: ABOR, then the server's two replies.
    void AbortPumpedTransfer(nsSocket::IBlockingSocket& dataSocket);

    bool ControlOpen() const;
    void ReportInternalError(const std::string& message, int line);
    void ReportSocketError(const nsSocket::CBlockingSocketException& error, int line);

    /// Runs the body of a public operation. No exception may reach the caller: one that gets
    /// this far (memory running out, a stream of the caller failing) ends the session like a
    /// socket failure does, and the operation returns `failure`.
    template <class Result, class Body>
    Result Guarded(int line, Result failure, Body&& body) noexcept {
        try {
            return body();
        } catch (const std::exception& error) {
            Abandon(error.what(), line);
        } catch (...) {
            Abandon("Unexpected exception", line);
        }
        return failure;
    }
    void Abandon(const char* what, int line) noexcept;

    template <class Call>
    void Notify(Call call) {
        for (ClientObserver* observer : observers_) call(*observer);
    }
    /// Whether an attached observer is to be shown every block of a transfer.
    bool ObserversReadBytes() const;

    const std::uint32_t timeoutSeconds_;
    const std::uint32_t replyPauseMilliseconds_;
    const std::string lineEnd_ = "\r\n";
    const std::string startDirectory_;
    std::vector<unsigned char> buffer_;
    std::deque<std::string> pendingLines_;
    std::string partialLine_;
    std::optional<TransferRepresentation> currentRepresentation_;
    std::unique_ptr<nsSocket::IBlockingSocket> control_;
    std::atomic<bool> transferring_{false};
    std::atomic<bool> abortRequested_{false};
    std::atomic<bool> cancelled_{false};
    bool resume_ = true;
    /// The server refused EPSV on this connection: later transfers ask with PASV at once.
    bool extendedPassiveRefused_ = false;
    /// The data connection of the running transfer never arrived in active mode.
    bool dataConnectionMissed_ = false;
    std::uint32_t missedDataConnections_ = 0;
    std::function<bool()> reconnectHandler_;
    /// The folder changes since the last logon, in order (CWD with its path, CDUP without).
    std::vector<std::pair<CCommand::Id, std::string>> directoryTrail_;
    std::vector<ClientObserver*> observers_;
    LogonSettings logonSettings_;
    ServerReply lastReply_;
};

}  // namespace nsFTP
