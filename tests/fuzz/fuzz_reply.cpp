// The FTP reply reader, fed by a server that sends the input's bytes on the control
// connection: the logon, then commands for as long as the connection lasts.
//
// The bytes arrive once in small pieces cut anywhere, once as whole as the client takes them:
// both must give the same replies, the same commands and the same results, since TCP keeps no
// boundaries. Every reply must carry a code exactly when its text starts with a valid one, and a
// reply of several lines must end with the line that closes it.
#include <algorithm>
#include <cstring>
#include <memory>

#include "FuzzCheck.h"
#include "app/LinkLaunch.h"
#include "ftp/FTPClient.h"
#include "ftp/socket/BlockingSocketException.h"

namespace {

// A control connection to a server that sends `bytes`, then closes.
class ServerBytes : public nsSocket::IBlockingSocket {
public:
    ServerBytes(std::string_view bytes, bool pieces, std::string* sent) : bytes_(bytes), pieces_(pieces), sent_(sent) {}

    std::unique_ptr<IBlockingSocket> NewInstance() const override {
        return std::make_unique<ServerBytes>(std::string_view(), false, nullptr);
    }
    nsSocket::SocketHandle Create(int) override { return handle_ = 3; }
    int Connect(const nsSocket::SocketAddress&, std::uint32_t) override { return 0; }
    int Bind(const nsSocket::SocketAddress&) override { throw nsSocket::CBlockingSocketException("Bind", 1); }
    int Listen() override { throw nsSocket::CBlockingSocketException("Listen", 1); }
    void Discard() override { handle_ = nsSocket::kInvalidHandle; }
    bool Accept(IBlockingSocket&, nsSocket::SocketAddress&, std::uint32_t, const IBlockingSocket*) override {
        throw nsSocket::CBlockingSocketException("Accept", 1);
    }
    void Close() override { handle_ = nsSocket::kInvalidHandle; }
    std::size_t Send(const void* bytes, std::size_t length, std::uint32_t) override {
        if (sent_) sent_->append(static_cast<const char*>(bytes), length);
        return length;
    }
    std::size_t Receive(void* buffer, std::size_t capacity, std::uint32_t) override {
        std::size_t count = std::min(capacity, bytes_.size() - at_);
        // Piece sizes from 1 to 7 bytes, following the bytes themselves so the cuts move with them.
        if (pieces_ && count > 0) count = std::min<std::size_t>(count, 1 + static_cast<unsigned char>(bytes_[at_]) % 7);
        std::memcpy(buffer, bytes_.data() + at_, count);
        at_ += count;
        return count;
    }
    int GetPeerName(nsSocket::SocketAddress& address) const override { return address = {0x7F000001, 21}, 0; }
    int GetSockName(nsSocket::SocketAddress& address) const override { return address = {0x7F000001, 40000}, 0; }
    nsSocket::SocketHandle Handle() const override { return handle_; }
    bool HasPendingInput() const override { return at_ < bytes_.size(); }
    nsSocket::SocketAddress GetHostByName(const std::string&, std::uint16_t port) const override {
        return {0x7F000001, port};
    }
    std::string GetHostByAddr(const nsSocket::SocketAddress&) const override { return "localhost"; }

protected:
    void AdoptHandle(nsSocket::SocketHandle handle) override { handle_ = handle; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    bool pieces_;
    std::string* sent_;
    nsSocket::SocketHandle handle_ = nsSocket::kInvalidHandle;
};

class Replies : public nsFTP::ClientObserver {
public:
    void OnResponse(const nsFTP::ServerReply& reply) override {
        texts.push_back(reply.Text());
        codes.push_back(reply.Code());
    }
    std::vector<std::string> texts;
    std::vector<std::string> codes;
};

long LeadingNumber(std::string_view line) {
    long value = 0;
    for (std::size_t i = 0; i < line.size() && i < 9 && line[i] >= '0' && line[i] <= '9'; ++i)
        value = value * 10 + (line[i] - '0');
    return value;
}

void CheckReply(const std::string& text, const std::string& code) {
    const bool valid = !code.empty();
    FUZZ_CHECK(valid == nsFTP::ServerReply::IsValidCode(text), "a reply has a code exactly when its text starts with one");
    if (valid) FUZZ_CHECK(code == text.substr(0, 3), "the code is the text's first three characters");
    // The reader finds the opening and the closing line in the server's bytes; the text is in
    // the program's characters. Where a line starts with four ASCII bytes they are the server's.
    const auto asciiStart = [](std::string_view line) {
        return line.size() >= 4 &&
               std::all_of(line.begin(), line.begin() + 4, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    if (asciiStart(text) && text[3] == '-') {
        const std::size_t lastBreak = text.rfind('\n');
        FUZZ_CHECK(lastBreak != std::string::npos, "a reply of several lines has them");
        const std::string_view last = std::string_view(text).substr(lastBreak + 1);
        if (asciiStart(last))
            FUZZ_CHECK(last.size() > 3 && last[3] == ' ' && LeadingNumber(last) == LeadingNumber(text),
                       "a reply of several lines ends with its closing line: " + fendrel::app::PrintableForLog(text));
    }
}

struct Session {
    std::vector<std::string> replies;
    std::vector<std::string> codes;
    std::vector<int> results;
    std::string sent;
};

Session Run(std::string_view bytes, bool pieces, nsFTP::ServerCharset charset) {
    Session session;
    Replies replies;
    {
        nsFTP::CFTPClient client(std::make_unique<ServerBytes>(bytes, pieces, &session.sent), 1, 512);
        client.AttachObserver(&replies);
        nsFTP::LogonSettings logon;
        logon.host = "server";
        logon.user = "user";
        logon.password = "secret";
        logon.serverCharset = charset;
        session.results.push_back(client.LogOn(logon) ? 1 : 0);
        for (int i = 0; i < 64 && client.IsConnected(); ++i) session.results.push_back(client.DeleteRemoteFile("a.zip"));
        std::int64_t remoteSize = -1;
        if (client.IsConnected()) session.results.push_back(client.QueryRemoteSize("a.zip", remoteSize));
        client.DetachObserver(&replies);
    }
    session.replies = std::move(replies.texts);
    session.codes = std::move(replies.codes);
    return session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fendrel::fuzz::AsText(data, size);
    for (const auto charset : {nsFTP::ServerCharset::Gbk, nsFTP::ServerCharset::Utf8}) {
        const Session whole = Run(bytes, false, charset);
        const Session cut = Run(bytes, true, charset);
        FUZZ_CHECK(cut.replies == whole.replies, "replies do not depend on how the bytes were cut");
        FUZZ_CHECK(cut.results == whole.results, "results do not depend on how the bytes were cut");
        FUZZ_CHECK(cut.sent == whole.sent, "commands do not depend on how the bytes were cut");
        for (std::size_t i = 0; i < whole.replies.size(); ++i) CheckReply(whole.replies[i], whole.codes[i]);
    }
    return 0;
}
