#include "ftp/FTPClient.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "ftp/ServerText.h"
#include "ftp/socket/BlockingSocket.h"
#include "ftp/socket/BlockingSocketException.h"

namespace nsFTP {

namespace {
constexpr const char* kSourceName = "FTPClient";
}

CFTPClient::CFTPClient(std::unique_ptr<nsSocket::IBlockingSocket> controlSocket, std::uint32_t timeoutSeconds,
                       std::size_t bufferSize, std::string startDirectory, std::uint32_t replyPauseMilliseconds)
    : timeoutSeconds_(timeoutSeconds),
      replyPauseMilliseconds_(replyPauseMilliseconds),
      startDirectory_(std::move(startDirectory)),
      buffer_(std::max<std::size_t>(bufferSize, 2), 0),
      control_(controlSocket ? std::move(controlSocket) : nsSocket::CreateBlockingSocket()) {}

CFTPClient::~CFTPClient() {
    if (transferring_) AbortTransfer();
    if (ControlOpen()) LogOff();
    if (control_) control_->Discard();
}

void CFTPClient::AttachObserver(ClientObserver* observer) {
    if (observer != nullptr && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void CFTPClient::DetachObserver(ClientObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

bool CFTPClient::ControlOpen() const { return control_ && control_->Handle() != nsSocket::kInvalidHandle; }

bool CFTPClient::IsConnected() const { return ControlOpen(); }

void CFTPClient::ReportInternalError(const std::string& message, int line) {
    Notify([&](ClientObserver& o) { o.OnInternalError(message, kSourceName, line); });
}

void CFTPClient::ReportSocketError(const nsSocket::CBlockingSocketException& error, int line) {
    ReportInternalError(error.Describe(), line);
}

bool CFTPClient::OpenControlConnection(const std::string& host, std::uint16_t port) {
    CloseControlConnection();
    pendingLines_.clear();
    partialLine_.clear();
    try {
        control_->Create(nsSocket::kStreamSocket);
        control_->Connect(control_->GetHostByName(host, port));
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
        control_->Close();
    } catch (const nsSocket::CBlockingSocketException& error) {
        ReportSocketError(error, __LINE__);
        control_->Discard();
    }
}

bool CFTPClient::SendCommandLine(CCommand::Id command, const std::vector<std::string>& arguments) {
    if (!ControlOpen()) return false;
    Notify([&](ClientObserver& o) { o.OnSendCommand(command, arguments); });
    std::string line = CCommand::Info(command).Name();
    for (const std::string& argument : arguments) {
        if (argument.empty()) continue;
        // A line end inside an argument would smuggle a second command to the server.
        if (argument.find_first_of("\r\n") != std::string::npos) {
            ReportInternalError("Argument of " + CCommand::Info(command).Name() + " contains a line end", __LINE__);
            return false;
        }
        const std::optional<std::string> converted = ToServerText(argument, logonSettings_.serverCharset);
        if (!converted) {
            ReportInternalError("Cannot convert \"" + argument + "\" to the server's character set", __LINE__);
            return false;
        }
        line += ' ';
        line += *converted;
    }
    line += lineEnd_;
    try {
        control_->Send(line.data(), line.size(), timeoutSeconds_);
        return true;
    } catch (const nsSocket::CBlockingSocketException& error) {
        ReportSocketError(error, __LINE__);
        control_->Discard();
        return false;
    }
}

int CFTPClient::SimpleCommand(CCommand::Id command, const std::vector<std::string>& arguments) {
    if (!SendCommandLine(command, arguments)) return -1;
    const bool read = ReadReply(lastReply_);
    return ReplyValue(read, lastReply_);
}

int CFTPClient::LogOff() {
    if (!SendCommandLine(CCommand::Id::QUIT, {})) return -1;
    const bool read = ReadReply(lastReply_);
    if (!read) return -1;
    CloseControlConnection();
    return ReplyValue(read, lastReply_);
}

int CFTPClient::ChangeDirectory(const std::string& remotePath) { return SimpleCommand(CCommand::Id::CWD, {remotePath}); }

int CFTPClient::ChangeToParent() { return SimpleCommand(CCommand::Id::CDUP, {}); }

int CFTPClient::MakeRemoteDirectory(const std::string& remotePath) {
    return SimpleCommand(CCommand::Id::MKD, {remotePath});
}

int CFTPClient::RemoveRemoteDirectory(const std::string& remotePath) {
    return SimpleCommand(CCommand::Id::RMD, {remotePath});
}

int CFTPClient::DeleteRemoteFile(const std::string& remotePath) { return SimpleCommand(CCommand::Id::DELE, {remotePath}); }

int CFTPClient::RenameRemote(const std::string& oldPath, const std::string& newPath) {
    if (!SendCommandLine(CCommand::Id::RNFR, {oldPath})) return -1;
    if (!ReadReply(lastReply_)) return -1;
    if (lastReply_.CodeBeginsWith('3')) return SimpleCommand(CCommand::Id::RNTO, {newPath});
    if (lastReply_.CodeBeginsWith('4') || lastReply_.CodeBeginsWith('5')) return 1;
    return -1;
}

int CFTPClient::QueryRemoteSize(const std::string& remotePath, std::int64_t& size) {
    if (!SendCommandLine(CCommand::Id::SIZE, {remotePath})) return -1;
    const bool read = ReadReply(lastReply_);
    const std::string& text = lastReply_.Text();
    if (read) {
        // The number follows the code and its separator: "213 1024".
        std::size_t position = std::min<std::size_t>(4, text.size());
        bool negative = false;
        if (position < text.size() && (text[position] == '-' || text[position] == '+')) {
            negative = text[position] == '-';
            ++position;
        }
        std::int64_t value = 0;
        for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position) {
            if (value > (INT64_MAX - 9) / 10) break;
            value = value * 10 + (text[position] - '0');
        }
        size = negative ? -value : value;
    }
    return ReplyValue(read, lastReply_);
}

}  // namespace nsFTP
