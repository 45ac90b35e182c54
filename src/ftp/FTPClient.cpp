/*
 * Implements the control-connection side of CFTPClient: opening and closing the connection,
 * building one command line in the server's character set, and the operations that send one line
 * and read one reply. Every command goes through SendCommandLine, which checks each argument with
 * ServerArgument, notifies the observers and then sends. The reply lands in lastReply_, and
 * ReplyValue turns it into the returned value, where 0 means success. pendingLines_, partialLine_
 * and currentRepresentation_ are cleared whenever the connection opens, closes or is dropped.
 * directoryTrail_ records each CWD or CDUP that succeeds. Errors reach observers through
 * OnInternalError.
 */
#include "ftp/FTPClient.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "ftp/ServerText.h"
#include "ftp/socket/BlockingSocket.h"
#include "ftp/socket/BlockingSocketException.h"
#include "text/Numbers.h"

namespace nsFTP {

namespace {

constexpr const char* kSourceName = "FTPClient";

// The size in a SIZE reply: the number after the code and its separator ("213 1024"), 0 when
// there is none; a size beyond 64 bits is held at the largest.
std::int64_t SizeInReply(const std::string& text) {
    // Skips the three-digit code and its separator. The min keeps short text in range: "21" leaves
    // an empty number, and "213 1024" leaves "1024".
    std::string_view number = std::string_view(text).substr(std::min<std::size_t>(4, text.size()));
    fendrel::text::NumberReading size = fendrel::text::ReadNumber(number);
    // Values above INT64_MAX are held at INT64_MAX before the sign is applied.
    std::int64_t value = size.value > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(size.value);
    return size.negative ? -value : value;
}

}  // namespace

CFTPClient::CFTPClient(std::unique_ptr<nsSocket::IBlockingSocket> controlSocket, std::uint32_t timeoutSeconds,
                       std::size_t bufferSize, std::string startDirectory, std::uint32_t replyPauseMilliseconds)
    : timeoutSeconds_(timeoutSeconds),
      replyPauseMilliseconds_(replyPauseMilliseconds),
      startDirectory_(std::move(startDirectory)),
      buffer_(std::max<std::size_t>(bufferSize, 2), 0),
      control_(controlSocket ? std::move(controlSocket) : nsSocket::CreateBlockingSocket()) {}

CFTPClient::~CFTPClient() {
    // The order matters: a running transfer is aborted first, then QUIT goes out while the control
    // connection is still open, and only then is the socket discarded.
    if (transferring_) AbortTransfer();
    if (ControlOpen()) LogOff();
    if (control_) control_->Discard();
}

void CFTPClient::AttachObserver(ClientObserver* observer) {
    // Null and duplicate pointers are ignored, so each observer hears each event once.
    if (observer != nullptr && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void CFTPClient::DetachObserver(ClientObserver* observer) {
    // Detaching an observer that is not attached does nothing.
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

bool CFTPClient::ObserversReadBytes() const {
    // One reading observer is enough for the client to deliver the block notifications.
    return std::any_of(observers_.begin(), observers_.end(),
                       [](const ClientObserver* observer) { return observer->ReadsTransferBytes(); });
}

// The connection counts as open exactly while the socket has a valid handle.
bool CFTPClient::ControlOpen() const { return control_ && control_->Handle() != nsSocket::kInvalidHandle; }

bool CFTPClient::IsConnected() const { return ControlOpen(); }

void CFTPClient::ReportInternalError(const std::string& message, int line) {
    Notify([&](ClientObserver& o) { o.OnInternalError(message, kSourceName, line); });
}

void CFTPClient::ReportSocketError(const nsSocket::CBlockingSocketException& error, int line) {
    ReportInternalError(error.Describe(), line);
}

void CFTPClient::DropControlConnection() noexcept {
    // Buffered reply text is thrown away with the socket, so a later connection cannot read
    // replies from this one.
    pendingLines_.clear();
    partialLine_.clear();
    currentRepresentation_.reset();
    if (control_) control_->Discard();
}

void CFTPClient::Abandon(const char* what, int line) noexcept {
    // Where the exception left the conversation with the server is unknown, so the connection
    // is dropped; the next operation fails at once instead of reading a stale reply.
    transferring_ = false;
    // Both transfer flags are cleared, so the next operation starts as if no transfer had been
    // running.
    abortRequested_ = false;
    DropControlConnection();
    try {
        ReportInternalError(what, line);
    } catch (...) {
        // The report is all that is lost when even that fails.
    }
}

bool CFTPClient::OpenControlConnection(const std::string& host, std::uint16_t port) {
    // Any earlier connection is closed and its buffered lines cleared first, so its replies cannot
    // mix with the new server's.
    CloseControlConnection();
    pendingLines_.clear();
    partialLine_.clear();
    try {
        control_->Create(nsSocket::kStreamSocket);
        // A failure to resolve or connect within timeoutSeconds_ is reported, the socket is
        // discarded and false is returned; nothing is thrown.
        control_->Connect(control_->GetHostByName(host, port), timeoutSeconds_);
        return true;
    } catch (const nsSocket::CBlockingSocketException& error) {
        ReportSocketError(error, __LINE__);
        control_->Discard();
        return false;
    }
}

void CFTPClient::CloseControlConnection() {
    currentRepresentation_.reset();
    pendingLines_.clear();
    partialLine_.clear();
    try {
        // If closing throws, the error is reported and the socket is discarded anyway.
        control_->Close();
    } catch (const nsSocket::CBlockingSocketException& error) {
        ReportSocketError(error, __LINE__);
        control_->Discard();
    }
}

std::optional<std::string> CFTPClient::ServerArgument(CCommand::Id command, const std::string& argument) {
    // A line end inside an argument would smuggle a second command to the server.
    if (argument.find_first_of("\r\n") != std::string::npos) {
        ReportInternalError("Argument of " + CCommand::Info(command).Name() + " contains a line end", __LINE__);
        return std::nullopt;
    }
    // The conversion uses the character set chosen at logon in logonSettings_.
    std::optional<std::string> converted = ToServerText(argument, logonSettings_.serverCharset);
    if (!converted) {
        // Error reports reach logs and observers: a password is named, never quoted.
        const bool secret = command == CCommand::Id::PASS || command == CCommand::Id::ACCT;
        const std::string what = secret ? "the argument of " + CCommand::Info(command).Name() : "\"" + argument + "\"";
        ReportInternalError("Cannot convert " + what + " to the server's character set", __LINE__);
        return converted;
    }
    const std::string& name = CCommand::Info(command).Name();
    // Counts the name, one space, the converted argument and the line end. A 4-byte name with a
    // 100-byte argument and a 2-byte line end comes to 107 bytes.
    const std::size_t lineBytes = name.size() + 1 + converted->size() + lineEnd_.size();
    if (lineBytes > kMaxCommandLineBytes) {
        // Refused before anything goes out, so the conversation stays in step for the next file.
        ReportInternalError("Command line of " + name + " too long: " + std::to_string(lineBytes) + " bytes, at most " +
                                std::to_string(kMaxCommandLineBytes),
                            __LINE__);
        return std::nullopt;
    }
    return converted;
}

bool CFTPClient::SendCommandLine(CCommand::Id command, const std::vector<std::string>& arguments) {
    if (!ControlOpen()) return false;
    std::string line = CCommand::Info(command).Name();
    for (const std::string& argument : arguments) {
        // Empty arguments are skipped, so LIST given {""} sends a bare "LIST".
        if (argument.empty()) continue;
        // The first argument that fails stops the command before any byte is sent.
        const std::optional<std::string> converted = ServerArgument(command, argument);
        if (!converted) return false;
        line += ' ';
        line += *converted;
    }
    line += lineEnd_;
    // Observers hear only of commands that really go out.
    Notify([&](ClientObserver& o) { o.OnSendCommand(command, arguments); });
    try {
        control_->Send(line.data(), line.size(), timeoutSeconds_);
        return true;
    } catch (const nsSocket::CBlockingSocketException& error) {
        ReportSocketError(error, __LINE__);
        // After a failed send the socket is discarded, so later commands fail at ControlOpen
        // instead of waiting for a reply.
        control_->Discard();
        return false;
    }
}

int CFTPClient::SimpleCommand(CCommand::Id command, const std::vector<std::string>& arguments) {
    return Guarded(__LINE__, -1, [&] {
        if (!SendCommandLine(command, arguments)) return -1;
        // ReplyValue receives whether the read succeeded along with the reply, so a lost reply
        // still gives a defined value.
        const bool read = ReadReply(lastReply_);
        return ReplyValue(read, lastReply_);
    });
}

int CFTPClient::LogOff() {
    return Guarded(__LINE__, -1, [&] {
        if (!SendCommandLine(CCommand::Id::QUIT, {})) return -1;
        const bool read = ReadReply(lastReply_);
        // Without a reply to QUIT the connection stays as it is and -1 is returned.
        if (!read) return -1;
        CloseControlConnection();
        return ReplyValue(read, lastReply_);
    });
}

int CFTPClient::ChangeDirectory(const std::string& remotePath) {
    const int value = SimpleCommand(CCommand::Id::CWD, {remotePath});
    // Only a 0 result is recorded, so directoryTrail_ holds only changes the server accepted.
    if (value == 0) RecordDirectoryChange(CCommand::Id::CWD, remotePath);
    return value;
}

int CFTPClient::ChangeToParent() {
    const int value = SimpleCommand(CCommand::Id::CDUP, {});
    if (value == 0) RecordDirectoryChange(CCommand::Id::CDUP, {});
    return value;
}

void CFTPClient::RecordDirectoryChange(CCommand::Id command, const std::string& path) {
    // An absolute path makes what came before it irrelevant, so the trail stays short for runs
    // that go back to the root between folders.
    if (command == CCommand::Id::CWD && !path.empty() && path.front() == '/') directoryTrail_.clear();
    directoryTrail_.emplace_back(command, path);
}

int CFTPClient::MakeRemoteDirectory(const std::string& remotePath) {
    return SimpleCommand(CCommand::Id::MKD, {remotePath});
}

int CFTPClient::RemoveRemoteDirectory(const std::string& remotePath) {
    return SimpleCommand(CCommand::Id::RMD, {remotePath});
}

int CFTPClient::DeleteRemoteFile(const std::string& remotePath) { return SimpleCommand(CCommand::Id::DELE, {remotePath}); }

int CFTPClient::RenameRemote(const std::string& oldPath, const std::string& newPath) {
    return Guarded(__LINE__, -1, [&] {
        // A new name that cannot go out must not leave the server waiting for RNTO.
        if (!ServerArgument(CCommand::Id::RNTO, newPath)) return -1;
        if (!SendCommandLine(CCommand::Id::RNFR, {oldPath})) return -1;
        if (!ReadReply(lastReply_)) return -1;
        // A 3xx reply means the server is waiting for RNTO. A 4xx or 5xx reply is a refusal and
        // returns 1, and any other code returns -1.
        if (lastReply_.CodeBeginsWith('3')) return SimpleCommand(CCommand::Id::RNTO, {newPath});
        if (lastReply_.CodeBeginsWith('4') || lastReply_.CodeBeginsWith('5')) return 1;
        return -1;
    });
}

int CFTPClient::QueryRemoteSize(const std::string& remotePath, std::int64_t& size) {
    return Guarded(__LINE__, -1, [&] {
        if (!SendCommandLine(CCommand::Id::SIZE, {remotePath})) return -1;
        const bool read = ReadReply(lastReply_);
        // size is set only when a reply was read; otherwise the caller's value is left unchanged.
        if (read) size = SizeInReply(lastReply_.Text());
        return ReplyValue(read, lastReply_);
    });
}

}  // namespace nsFTP
