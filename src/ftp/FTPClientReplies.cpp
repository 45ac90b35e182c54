// Reading the server's replies on the control connection.
#include "ftp/FTPClient.h"

#include <chrono>
#include <thread>

#include "ftp/ServerText.h"
#include "ftp/socket/BlockingSocketException.h"

namespace nsFTP {

namespace {

// A server that never ends a line, or a reply, must not grow the client without bound.
constexpr std::size_t kMaxReplyBytes = 1 << 20;

// The number at the start of a reply line; 0 when it has no leading digits.
long LeadingNumber(const std::string& line) {
    long value = 0;
    for (std::size_t i = 0; i < line.size() && i < 9 && line[i] >= '0' && line[i] <= '9'; ++i)
        value = value * 10 + (line[i] - '0');
    return value;
}

// Moves every complete line (with its line feed) from `partial` to `lines`.
void SplitCompleteLines(std::string& partial, std::deque<std::string>& lines) {
    std::size_t start = 0;
    for (std::size_t feed = partial.find('\n'); feed != std::string::npos; feed = partial.find('\n', start)) {
        lines.push_back(partial.substr(start, feed + 1 - start));
        start = feed + 1;
    }
    partial.erase(0, start);
}

}  // namespace

bool CFTPClient::ReadReplyLine(std::string& line) {
    if (!ControlOpen()) return false;
    try {
        // A reply may arrive in pieces cut anywhere, also inside a line: keep receiving until
        // one whole line is there.
        while (pendingLines_.empty()) {
            const std::size_t capacity = buffer_.size() - 1;
            const std::size_t count = control_->Receive(buffer_.data(), capacity, timeoutSeconds_);
            if (replyPauseMilliseconds_ != 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(replyPauseMilliseconds_));
            if (count == 0) {
                // The server closed the connection; a last line without its line end still counts.
                // Observers hear of it: it is why the operation under way (a transfer, say) failed.
                ReportInternalError("Connection closed by the server", __LINE__);
                control_->Discard();
                if (partialLine_.empty()) return false;
                pendingLines_.push_back(std::move(partialLine_));
                partialLine_.clear();
                break;
            }
            partialLine_.append(reinterpret_cast<const char*>(buffer_.data()), count);
            SplitCompleteLines(partialLine_, pendingLines_);
            if (partialLine_.size() > kMaxReplyBytes) {
                ReportInternalError("Reply line of the server too long", __LINE__);
                control_->Discard();
                partialLine_.clear();
                return false;
            }
        }
    } catch (const nsSocket::CBlockingSocketException& error) {
        ReportSocketError(error, __LINE__);
        control_->Discard();
        return false;
    }
    line = std::move(pendingLines_.front());
    pendingLines_.pop_front();
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

bool CFTPClient::ReadReply(ServerReply& reply) {
    std::string text;
    if (!ReadReplyLine(text)) return false;
    if (text.size() > 3 && text[3] == '-') {
        // "230-..." opens a reply that runs to the line "230 ...": continuation lines with the
        // same number and a hyphen, or another number and a space, do not end it.
        const long number = LeadingNumber(text);
        std::string line = text;
        while (!(line.size() > 3 && line[3] == ' ' && LeadingNumber(line) == number)) {
            if (!ReadReplyLine(line)) return false;
            text += lineEnd_;
            text += line;
            if (text.size() > kMaxReplyBytes) {
                ReportInternalError("Reply of the server too long", __LINE__);
                CloseControlConnection();
                return false;
            }
        }
    }
    // The code is ASCII in every character set; the text is shown in the program's own.
    std::optional<std::string> readable = FromServerText(text, logonSettings_.serverCharset);
    const bool valid = reply.Set(readable ? std::move(*readable) : std::move(text));
    Notify([&](ClientObserver& o) { o.OnResponse(reply); });
    return valid;
}

}  // namespace nsFTP
