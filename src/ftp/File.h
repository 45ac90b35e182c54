#pragma once
// A local file as the end of a transfer.
#include <cstdio>
#include <string>

#include "ftp/TransferNotification.h"

namespace nsFTP {

class CFile : public ITransferNotification {
public:
    CFile() = default;
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    /// `mode` is a C library open mode: "ab" to resume a download, "wb" to start it afresh,
    /// "rb" to upload. False when the file could not be opened (errno tells why).
    bool Open(const std::string& fileName, const char* mode);
    bool IsOpen() const { return file_ != nullptr; }
    /// Flushes and closes; false when buffered bytes could not be written.
    bool Close();
    bool SeekToEnd();

    std::string StreamName() const override { return fileName_; }
    std::int64_t StreamSize() const override;
    void SeekTo(std::int64_t offset) override;
    bool ConsumeReceived(const unsigned char* buffer, std::size_t count) override;
    bool FillForSend(unsigned char* buffer, std::size_t capacity, std::size_t& count) override;

private:
    static constexpr std::size_t kBufferBytes = 64 * 1024;
    std::FILE* file_ = nullptr;
    std::string fileName_;
};

}  // namespace nsFTP
