#pragma once
// An observer that keeps what the client reported, for the tests to read.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "ftp/ClientObserver.h"

namespace fendrel::test {

class RecordingObserver : public nsFTP::ClientObserver {
public:
    void OnInternalError(const std::string& message, const std::string& source, int line) override {
        errors.push_back(message);
        sources.push_back(source);
        lines.push_back(line);
    }
    void OnBeginReceivingData() override { receiving = true; }
    void OnBytesReceived(const unsigned char*, std::size_t count) override { bytesReceived += static_cast<std::int64_t>(count); }
    void OnBytesSent(const unsigned char*, std::size_t count) override { bytesSent += static_cast<std::int64_t>(count); }
    void OnPreReceiveFile(const std::string&, const std::string&, std::int64_t) override { ++filesReceiving; }
    void OnPostReceiveFile(const std::string&, const std::string&, std::int64_t) override { ++filesReceived; }
    void OnPreSendFile(const std::string&, const std::string&, std::int64_t) override { ++filesSending; }
    void OnPostSendFile(const std::string&, const std::string&, std::int64_t) override { ++filesSent; }
    void OnSendCommand(nsFTP::CCommand::Id command, const std::vector<std::string>&) override {
        commandsSent.push_back(nsFTP::CCommand::Info(command).Name());
    }
    void OnResponse(const nsFTP::ServerReply& reply) override { replies.push_back(reply); }

    bool HasError(const std::string& text) const {
        for (const std::string& e : errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> errors;
    std::vector<std::string> sources;
    std::vector<int> lines;
    std::vector<nsFTP::ServerReply> replies;
    std::vector<std::string> commandsSent;  ///< names of the commands announced as sent
    std::atomic<bool> receiving{false};
    std::int64_t bytesReceived = 0;
    std::int64_t bytesSent = 0;
    int filesReceiving = 0, filesReceived = 0, filesSending = 0, filesSent = 0;
};

}  // namespace fendrel::test
