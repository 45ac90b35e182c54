// Data connections (active mode: the client listens, the server connects; passive mode: the
// server listens, the client connects) and the transfers that run over them.
#include "ftp/FTPClient.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <string_view>
#include <system_error>

#include "ftp/File.h"
#include "ftp/OutputStream.h"
#include "ftp/ServerText.h"
#include "ftp/socket/BlockingSocketException.h"

namespace nsFTP {

namespace {

bool IsTransferCommand(CCommand::Id command) {
    const DataConnection kind = CCommand::Info(command).DataKind();
    return kind == DataConnection::FromServer || kind == DataConnection::ToServer;
}

// std::error_code rather than strerror, whose buffer other workers may be using.
std::string SystemMessage(int error) { return std::error_code(error, std::generic_category()).message(); }

using Clock = std::chrono::steady_clock;

// The piece a transfer hands to the socket at once when it moves bytes between a file and the
// connection without observers.
constexpr std::size_t kDirectSendBytes = 1 << 20;

// A wait that ran out, as opposed to a connection that failed: the server has stopped answering.
bool IsTimeout(const nsSocket::CBlockingSocketException& error) {
    const std::string& label = error.Label();
    constexpr std::string_view kSuffix = "timeout";
    return label.size() >= kSuffix.size() && label.compare(label.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

// Whole seconds left until `deadline`, rounded up so that a wait never ends early; 0 once it
// has passed.
std::uint32_t SecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::seconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<std::uint32_t>(left) : 0;
}

}  // namespace

int CFTPClient::SetRepresentation(const TransferRepresentation& representation) {
    if (currentRepresentation_ && *currentRepresentation_ == representation) return 0;
    return Guarded(__LINE__, -1, [&] {
        using Type = TransferRepresentation::Type;
        static const char kTypeLetters[] = {'A', 'E', 'I', 'L'};
        static const char kFormatLetters[] = {'\0', 'N', 'T', 'C'};
        std::vector<std::string> arguments{std::string(1, kTypeLetters[static_cast<int>(representation.GetType())])};
        if (representation.GetType() == Type::Local) {
            arguments.emplace_back("0");
        } else if (representation.GetFormat() != TransferRepresentation::Format::None) {
            arguments.emplace_back(1, kFormatLetters[static_cast<int>(representation.GetFormat())]);
        }
        const int value = SimpleCommand(CCommand::Id::TYPE, arguments);
        if (value == 0) {
            currentRepresentation_ = representation;
        } else {
            currentRepresentation_.reset();
        }
        return value;
    });
}

int CFTPClient::SendPortCommand(const std::string& address, std::uint16_t port) {
    std::string argument = address + "," + std::to_string(port >> 8) + "," + std::to_string(port & 0xFF);
    for (char& c : argument)
        if (c == '.') c = ',';
    return SimpleCommand(CCommand::Id::PORT, {argument});
}

int CFTPClient::SendRestartMarker(std::int64_t offset) {
    if (!SendCommandLine(CCommand::Id::REST, {std::to_string(static_cast<std::uint64_t>(offset))})) return -1;
    if (!ReadReply(lastReply_)) return -1;
    if (lastReply_.CodeBeginsWith('3')) return 0;
    if (lastReply_.CodeBeginsWith('4') || lastReply_.CodeBeginsWith('5')) return 1;
    return -1;
}

int CFTPClient::AbortTransfer() {
    if (transferring_) {
        abortRequested_ = true;
        return 0;
    }
    abortRequested_ = false;
    return SimpleCommand(CCommand::Id::ABOR, {});
}

void CFTPClient::Cancel() {
    cancelled_ = true;
    abortRequested_ = true;
}

void CFTPClient::AbortPumpedTransfer(nsSocket::IBlockingSocket& dataSocket) {
    abortRequested_ = false;
    const bool sent = SendCommandLine(CCommand::Id::ABOR, {});
    dataSocket.Discard();
    // The server answers twice: once for the transfer (426, or 226 when it had ended) and
    // once for ABOR. Both are read, so the next command gets its own reply.
    if (sent && ReadReply(lastReply_)) ReadReply(lastReply_);
}

void CFTPClient::EndFailedTransfer(bool timedOut) {
    if (timedOut) {
        // A server that let one wait run out is not waited for a second time: the transfer
        // ends within one time-out. Its reply may still come, so the conversation is out of
        // step from here on, as after any failure of the control connection.
        DropControlConnection();
        return;
    }
    // A server that broke the transfer off (a full disk, say) says why: the reply is read,
    // so the connection stays usable and the caller sees the reason in LastReply.
    ReadReply(lastReply_);
}

bool CFTPClient::ListLines(const std::string& remotePath, std::vector<std::string>& lines) {
    std::vector<ListedLine> listed;
    if (!ListEntries(remotePath, listed)) return false;
    return Guarded(__LINE__, false, [&] {
        std::vector<std::string> entries;
        for (ListedLine& line : listed) {
            if (!line.readable) {
                // A name the program cannot read could not be named back to the server either.
                ReportInternalError("Listing line not in the server's character set: " + line.text, __LINE__);
                return false;
            }
            entries.push_back(std::move(line.text));
        }
        lines = std::move(entries);
        return true;
    });
}

bool CFTPClient::ListEntries(const std::string& remotePath, std::vector<ListedLine>& lines) {
    return Guarded(__LINE__, false, [&] {
        COutputStream stream(lineEnd_, "LIST");
        if (!RunDataCommand(CCommand::Id::LIST, remotePath, TransferRepresentation::Ascii(), stream, 0)) return false;
        std::vector<ListedLine> entries;
        stream.SeekTo(0);
        std::string line;
        while (stream.NextLine(line)) {
            if (std::optional<std::string> readable = FromServerText(line, logonSettings_.serverCharset))
                entries.push_back({remotePath + *readable, true});
            else
                entries.push_back({remotePath + ShownServerText(line, logonSettings_.serverCharset), false});
        }
        lines = std::move(entries);
        return true;
    });
}

bool CFTPClient::DownloadToFile(const std::string& remotePath, const std::string& localPath,
                                const TransferRepresentation& representation) {
    return Guarded(__LINE__, false, [&] {
        // A download the server refuses must not leave an empty file behind, so the local
        // file is made only when the first bytes arrive.
        CFile file;
        if (!file.OpenForDownload(localPath, resume_)) {
            ReportInternalError(localPath + ": " + SystemMessage(errno), __LINE__);
            return false;
        }
        const bool downloaded = DownloadToStream(remotePath, file, representation);
        if (file.OpenError() != 0) ReportInternalError(localPath + ": " + SystemMessage(file.OpenError()), __LINE__);
        // An empty remote file sends no bytes that would have made the local one.
        const bool made = !downloaded || file.Commit();
        if (!made) ReportInternalError(localPath + ": " + SystemMessage(file.OpenError()), __LINE__);
        if (!file.Close()) {
            ReportInternalError(localPath + ": " + SystemMessage(errno), __LINE__);
            return false;
        }
        return downloaded && made;
    });
}

int CFTPClient::UploadFromFile(const std::string& localPath, const std::string& remotePath,
                               const TransferRepresentation& representation) {
    return Guarded(__LINE__, -2, [&] {
        CFile file;
        if (!file.Open(localPath, "rb")) {
            ReportInternalError(localPath + ": " + SystemMessage(errno), __LINE__);
            return -1;
        }
        return UploadFromStream(remotePath, file, representation);
    });
}

bool CFTPClient::DownloadToStream(const std::string& remotePath, ITransferNotification& stream,
                                  const TransferRepresentation& representation) {
    return Guarded(__LINE__, false, [&] {
        // A name that cannot go out ends the transfer before its first command, but observers
        // still hear of the transfer that failed.
        const bool sendable = ServerArgument(CCommand::Id::RETR, remotePath).has_value();
        // The size of a file depends on the representation and servers refuse SIZE in ASCII
        // mode, so TYPE comes first (RunDataCommand then finds it set).
        const bool typed = sendable && SetRepresentation(representation) == 0;
        std::int64_t remoteSize = 0;
        const bool sized = typed && QueryRemoteSize(remotePath, remoteSize) == 0;
        const std::string name = stream.StreamName();
        Notify([&](ClientObserver& o) { o.OnPreReceiveFile(remotePath, name, remoteSize); });
        const std::int64_t offset = resume_ ? stream.StreamSize() : 0;
        // Callers delete the local file before a download that must start afresh, so what is
        // there is taken for the beginning of the remote file. One longer than the remote file
        // is another file: resuming behind the remote end would report a copy that is not there.
        const bool longer = sized && offset > 0 && offset > remoteSize;
        if (longer) ReportInternalError("Local file is larger than the remote file: " + remotePath, __LINE__);
        const bool started = typed && !longer;
        bool done = started && RunDataCommand(CCommand::Id::RETR, remotePath, representation, stream, offset);
        // Without resume the local end would take the whole file again behind what it holds.
        while (!done && started && resume_ && RecoverTransfer())
            done = RunDataCommand(CCommand::Id::RETR, remotePath, representation, stream, stream.StreamSize());
        Notify([&](ClientObserver& o) { o.OnPostReceiveFile(remotePath, name, remoteSize); });
        return done;
    });
}

int CFTPClient::UploadFromStream(const std::string& remotePath, ITransferNotification& stream,
                                 const TransferRepresentation& representation) {
    return Guarded(__LINE__, -2, [&] {
        const std::int64_t localSize = stream.StreamSize();
        const std::string name = stream.StreamName();
        Notify([&](ClientObserver& o) { o.OnPreSendFile(name, remotePath, localSize); });
        bool done = SendFromStream(remotePath, stream, representation, localSize, UploadStart::AsResumeSays);
        while (!done && RecoverTransfer())
            done = SendFromStream(remotePath, stream, representation, localSize, UploadStart::Continued);
        Notify([&](ClientObserver& o) { o.OnPostSendFile(name, remotePath, localSize); });
        return done ? 0 : -2;
    });
}

bool CFTPClient::RecoverTransfer() {
    // Only a connection that dropped is brought back: a server that answered has said why, a
    // stopped run wants no new logon, and an active data connection that never came is the
    // network's setup, which a new logon does not change.
    if (ControlOpen() || !reconnectHandler_ || dataConnectionMissed_ || cancelled_) return false;
    return reconnectHandler_();
}

bool CFTPClient::SendFromStream(const std::string& remotePath, ITransferNotification& stream,
                                const TransferRepresentation& representation, std::int64_t localSize,
                                UploadStart start) {
    if (!ServerArgument(CCommand::Id::STOR, remotePath)) return false;
    // A SIZE refused in ASCII mode would make the client overwrite instead of resume, so the
    // representation is settled first.
    if (SetRepresentation(representation) != 0) return false;
    std::int64_t remoteSize = 0;
    if (resume_ && QueryRemoteSize(remotePath, remoteSize) != 0) remoteSize = 0;
    if (remoteSize < 0) remoteSize = 0;
    if (remoteSize > localSize) {
        // Resuming assumes the remote file is the beginning of the local one; a longer remote
        // file is another file, and appending nothing to it would report a copy that is not there.
        ReportInternalError("Remote file is larger than the local file: " + remotePath, __LINE__);
        return false;
    }
    stream.SeekTo(remoteSize);
    // A continued upload writes at the size the server holds; REST + STOR says where, which
    // APPE cannot.
    if (start == UploadStart::Continued)
        return RunDataCommand(CCommand::Id::STOR, remotePath, representation, stream, remoteSize);
    const CCommand::Id command = remoteSize > 0 ? CCommand::Id::APPE : CCommand::Id::STOR;
    return RunDataCommand(command, remotePath, representation, stream, 0);
}

bool CFTPClient::RunDataCommand(CCommand::Id command, const std::string& argument,
                                const TransferRepresentation& representation, ITransferNotification& stream,
                                std::int64_t offset) {
    if (!IsTransferCommand(command)) return false;
    if (transferring_) return false;
    if (!ControlOpen() || !ServerArgument(command, argument)) return false;
    if (SetRepresentation(representation) != 0) return false;

    std::unique_ptr<nsSocket::IBlockingSocket> dataSocket = control_->NewInstance();
    if (!OpenDataChannel(argument, *dataSocket, command, offset)) return false;

    const bool pumped = CCommand::Info(command).DataKind() == DataConnection::ToServer
        ? UploadPump(*dataSocket, stream)
        : DownloadPump(*dataSocket, stream);
    try {
        dataSocket->Close();
    } catch (const nsSocket::CBlockingSocketException& error) {
        ReportSocketError(error, __LINE__);
        dataSocket->Discard();
    }
    if (!pumped) return false;
    return ReadReply(lastReply_) && lastReply_.CodeBeginsWith('2');
}

bool CFTPClient::OpenDataChannel(const std::string& argument, nsSocket::IBlockingSocket& dataSocket,
                                 CCommand::Id command, std::int64_t offset) {
    if (!IsTransferCommand(command)) return false;
    dataConnectionMissed_ = false;
    if (logonSettings_.dataConnectionMode == DataConnectionMode::Passive)
        return OpenPassiveDataChannel(argument, dataSocket, command, offset);
    return OpenActiveDataChannel(argument, dataSocket, command, offset);
}

bool CFTPClient::StartTransferCommand(const std::string& argument, CCommand::Id command, std::int64_t offset) {
    const bool restartable =
        command == CCommand::Id::APPE || command == CCommand::Id::RETR || command == CCommand::Id::STOR;
    if (resume_ && restartable && offset != 0 && SendRestartMarker(offset) != 0) return false;
    if (!SendCommandLine(command, {argument})) return false;
    return ReadReply(lastReply_) && lastReply_.CodeBeginsWith('1');
}

bool CFTPClient::OpenActiveDataChannel(const std::string& argument, nsSocket::IBlockingSocket& dataSocket,
                                       CCommand::Id command, std::int64_t offset) {
    std::unique_ptr<nsSocket::IBlockingSocket> listener = control_->NewInstance();
    nsSocket::SocketAddress listenAddress;
    nsSocket::SocketAddress controlAddress;
    nsSocket::SocketAddress serverAddress;
    try {
        // Listen only on the address the server already talks to: the one PORT announces.
        // Listening on every interface would offer the data connection to any network.
        control_->GetSockName(controlAddress);
        control_->GetPeerName(serverAddress);
        listener->Create(nsSocket::kStreamSocket);
        listener->Bind(nsSocket::SocketAddress{controlAddress.ipv4, 0});
        listener->GetSockName(listenAddress);
        listener->Listen();
    } catch (const nsSocket::CBlockingSocketException& error) {
        ReportSocketError(error, __LINE__);
        listener->Discard();
        return false;
    }

    if (SendPortCommand(nsSocket::DottedAddress(controlAddress), listenAddress.port) != 0) return false;
    if (!StartTransferCommand(argument, command, offset)) return false;

    bool timedOut = false;
    try {
        if (AcceptDataConnection(*listener, dataSocket, serverAddress.ipv4)) return true;
    } catch (const nsSocket::CBlockingSocketException& error) {
        timedOut = IsTimeout(error);
        // The wait's own words ("Receive timeout") would not tell the user what is missing.
        if (timedOut)
            ReportInternalError("No data connection from the server within " + std::to_string(timeoutSeconds_) +
                                    " s (active mode)",
                                __LINE__);
        else
            ReportSocketError(error, __LINE__);
    }
    // Either the server spoke (or hung up) instead of connecting, whose closing reply (425 or
    // the like) is read here, or the wait ran out.
    EndFailedTransfer(timedOut);
    // A firewall or NAT in front of the workstation drops the server's connection attempt: the
    // wait runs out, or the server gives up first and says so with 425.
    if (timedOut || lastReply_.Code() == "425") {
        dataConnectionMissed_ = true;
        ++missedDataConnections_;
    }
    return false;
}

bool CFTPClient::OpenPassiveDataChannel(const std::string& argument, nsSocket::IBlockingSocket& dataSocket,
                                        CCommand::Id command, std::int64_t offset) {
    const std::optional<std::uint16_t> port = RequestPassivePort();
    if (!port) return false;
    try {
        // The connection goes to the server of the control connection whatever address a
        // PASV reply names: behind NAT a server names its private address, and a hostile one
        // could point the workstation at another host of its network.
        nsSocket::SocketAddress server;
        control_->GetPeerName(server);
        dataSocket.Create(nsSocket::kStreamSocket);
        dataSocket.Connect(nsSocket::SocketAddress{server.ipv4, *port}, timeoutSeconds_);
    } catch (const nsSocket::CBlockingSocketException& error) {
        ReportSocketError(error, __LINE__);
        dataSocket.Discard();
        return false;
    }
    if (StartTransferCommand(argument, command, offset)) return true;
    dataSocket.Discard();
    return false;
}

namespace {

// The port of a "229 Entering Extended Passive Mode (|||6446|)" reply: between the last two of
// the four delimiters (any one character) inside the parentheses.
std::optional<std::uint16_t> ExtendedPassivePort(const std::string& text) {
    const std::size_t open = text.find('(');
    const std::size_t close = text.find(')', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos || close - open < 6) return std::nullopt;
    const std::string_view inside = std::string_view(text).substr(open + 1, close - open - 1);
    const char delimiter = inside.front();
    if (inside[1] != delimiter || inside[2] != delimiter || inside.back() != delimiter) return std::nullopt;
    const std::string_view digits = inside.substr(3, inside.size() - 4);
    std::uint32_t port = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        port = port * 10 + static_cast<std::uint32_t>(c - '0');
        if (port > 65535) return std::nullopt;
    }
    if (digits.empty() || port == 0) return std::nullopt;
    return static_cast<std::uint16_t>(port);
}

// The port of a "227 Entering Passive Mode (h1,h2,h3,h4,p1,p2)" reply: the last two of the six
// numbers after the code. Some servers leave the parentheses out.
std::optional<std::uint16_t> PassivePort(const std::string& text) {
    std::size_t pos = text.find('(');
    pos = pos == std::string::npos ? std::min<std::size_t>(4, text.size()) : pos + 1;
    pos = text.find_first_of("0123456789", pos);
    std::uint32_t numbers[6] = {};
    for (int i = 0; i < 6; ++i) {
        if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') return std::nullopt;
        std::uint32_t n = 0;
        for (int digits = 0; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
            if (digits == 3) return std::nullopt;
            n = n * 10 + static_cast<std::uint32_t>(text[pos] - '0');
        }
        if (n > 255) return std::nullopt;
        numbers[i] = n;
        if (i < 5) {
            if (pos >= text.size() || text[pos] != ',') return std::nullopt;
            ++pos;
        }
    }
    const std::uint32_t port = numbers[4] * 256 + numbers[5];
    if (port == 0) return std::nullopt;
    return static_cast<std::uint16_t>(port);
}

}  // namespace

std::optional<std::uint16_t> CFTPClient::RequestPassivePort() {
    if (!extendedPassiveRefused_) {
        if (!SendCommandLine(CCommand::Id::EPSV, {}) || !ReadReply(lastReply_)) return std::nullopt;
        if (lastReply_.CodeBeginsWith('2')) {
            if (std::optional<std::uint16_t> port = ExtendedPassivePort(lastReply_.Text())) return port;
            ReportInternalError("No port in the EPSV reply: " + lastReply_.Text(), __LINE__);
            return std::nullopt;
        }
        if (!lastReply_.CodeBeginsWith('4') && !lastReply_.CodeBeginsWith('5')) return std::nullopt;
        // An older server that does not know EPSV: PASV from here on.
        extendedPassiveRefused_ = true;
    }
    if (!SendCommandLine(CCommand::Id::PASV, {}) || !ReadReply(lastReply_) || !lastReply_.CodeBeginsWith('2'))
        return std::nullopt;
    if (std::optional<std::uint16_t> port = PassivePort(lastReply_.Text())) return port;
    ReportInternalError("No port in the PASV reply: " + lastReply_.Text(), __LINE__);
    return std::nullopt;
}

bool CFTPClient::AcceptDataConnection(nsSocket::IBlockingSocket& listener, nsSocket::IBlockingSocket& dataSocket,
                                      std::uint32_t serverAddress) {
    // A reply that came in the same segment as the 1xx (a 425) has already been read, so the
    // control socket will not wake the wait below: the server has answered instead of
    // connecting. Only a connection it made before answering (a quick 226) is still taken.
    if (!pendingLines_.empty() && !listener.HasPendingInput()) return false;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(timeoutSeconds_);
    std::uint32_t wait = timeoutSeconds_;
    for (;;) {
        nsSocket::SocketAddress peer;
        if (!listener.Accept(dataSocket, peer, wait, control_.get())) return false;
        if (peer.ipv4 == serverAddress) return true;
        // Whoever reaches the port that PORT announced could otherwise feed a download or take
        // an upload: only the server of the control connection is served.
        ReportInternalError("Data connection from " + nsSocket::DottedAddress(peer) + " refused", __LINE__);
        dataSocket.Discard();
        // Strangers do not extend the wait; once it is over the transfer fails as a receive
        // that got nothing would.
        wait = SecondsUntil(deadline);
        if (wait == 0) throw nsSocket::CBlockingSocketException("Receive timeout", 0);
    }
}

bool CFTPClient::UploadPump(nsSocket::IBlockingSocket& dataSocket, ITransferNotification& stream) {
    abortRequested_ = cancelled_.load();
    transferring_ = true;
    try {
        bool readable = true;
        // Observers that read the bytes are shown every block that goes out. Without any, the
        // socket moves the file itself, in pieces large enough to cost few calls and small enough for an abort
        // to be noticed soon. (The system's file-to-socket copy, sendfile, was tried here and
        // dropped: pyftpdlib and vsftpd on loopback both took what it sent about a quarter
        // slower than plain sends of the same bytes.)
        std::int64_t sent = 0;
        if (std::FILE* file = ObserversReadBytes() ? nullptr : stream.FileForSend()) {
            const std::size_t piece = std::max<std::size_t>(buffer_.size(), kDirectSendBytes);
            for (;;) {
                const std::size_t moved = abortRequested_ ? 0 : dataSocket.SendFile(file, piece, timeoutSeconds_);
                if (moved == 0) break;
                sent += static_cast<std::int64_t>(moved);
                Notify([&](ClientObserver& o) { o.OnTransferProgress(sent); });
                if (moved != piece) break;
            }
            readable = std::ferror(file) == 0;
        } else {
            std::size_t count = 0;
            readable = stream.FillForSend(buffer_.data(), buffer_.size(), count);
            while (readable && !abortRequested_ && count != 0) {
                dataSocket.Send(buffer_.data(), count, timeoutSeconds_);
                sent += static_cast<std::int64_t>(count);
                Notify([&](ClientObserver& o) {
                    o.OnBytesSent(buffer_.data(), count);
                    o.OnTransferProgress(sent);
                });
                readable = stream.FillForSend(buffer_.data(), buffer_.size(), count);
            }
        }
        transferring_ = false;
        if (abortRequested_) {
            AbortPumpedTransfer(dataSocket);
            return false;
        }
        if (!readable) {
            ReportInternalError("Reading " + stream.StreamName() + " failed", __LINE__);
            dataSocket.Discard();
            EndFailedTransfer(false);
            return false;
        }
        return true;
    } catch (const nsSocket::CBlockingSocketException& error) {
        transferring_ = false;
        ReportSocketError(error, __LINE__);
        dataSocket.Discard();
        EndFailedTransfer(IsTimeout(error));
        return false;
    }
}

bool CFTPClient::DownloadPump(nsSocket::IBlockingSocket& dataSocket, ITransferNotification& stream) {
    abortRequested_ = cancelled_.load();
    transferring_ = true;
    Notify([](ClientObserver& o) { o.OnBeginReceivingData(); });
    std::int64_t total = 0;
    try {
        bool stored = true;
        std::size_t count = dataSocket.Receive(buffer_.data(), buffer_.size(), timeoutSeconds_);
        total = static_cast<std::int64_t>(count);
        while (!abortRequested_ && count != 0) {
            Notify([&](ClientObserver& o) {
                o.OnBytesReceived(buffer_.data(), count);
                o.OnTransferProgress(total);
            });
            if (!stream.ConsumeReceived(buffer_.data(), count)) {
                stored = false;
                break;
            }
            // As with uploads: without observers that read the bytes, once the first block has
            // made the local file, the rest goes from the connection to the file without this process's copy.
            if (std::FILE* file = ObserversReadBytes() ? nullptr : stream.FileForReceive()) {
                const std::size_t piece = std::max<std::size_t>(buffer_.size(), kDirectSendBytes);
                do {
                    count = dataSocket.ReceiveFile(file, piece, timeoutSeconds_);
                    total += static_cast<std::int64_t>(count);
                    if (count != 0) Notify([&](ClientObserver& o) { o.OnTransferProgress(total); });
                } while (!abortRequested_ && count == piece);
                break;
            }
            count = dataSocket.Receive(buffer_.data(), buffer_.size(), timeoutSeconds_);
            total += static_cast<std::int64_t>(count);
        }
        Notify([&](ClientObserver& o) { o.OnEndReceivingData(total); });
        transferring_ = false;
        if (abortRequested_) {
            AbortPumpedTransfer(dataSocket);
            return false;
        }
        if (!stored) {
            ReportInternalError("Writing " + stream.StreamName() + " failed", __LINE__);
            dataSocket.Discard();
            EndFailedTransfer(false);
            return false;
        }
        return true;
    } catch (const nsSocket::CBlockingSocketException& error) {
        Notify([&](ClientObserver& o) { o.OnEndReceivingData(total); });
        transferring_ = false;
        ReportSocketError(error, __LINE__);
        dataSocket.Discard();
        EndFailedTransfer(IsTimeout(error));
        return false;
    }
}

}  // namespace nsFTP
