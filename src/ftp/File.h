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
    /// The target of a download, prepared without changing the disk: an existing file is
    /// opened for appending when resuming, otherwise the file is made (or, without resume,
    /// emptied) by the first bytes received or by Commit. False, with errno telling why, when
    /// the folder is missing or the existing file cannot be written.
    bool OpenForDownload(const std::string& fileName, bool resume);
    /// Makes the file of a download that received no bytes (an empty remote file).
    bool Commit();
    /// The system's error when a deferred file could not be made; 0 otherwise.
    int OpenError() const { return openError_; }
    bool IsOpen() const { return file_ != nullptr; }
    /// Flushes and closes; false when buffered bytes could not be written.
    bool Close();
    bool SeekToEnd();

    std::string StreamName() const override { return fileName_; }
    std::int64_t StreamSize() const override;
    void SeekTo(std::int64_t offset) override;
    bool ConsumeReceived(const unsigned char* buffer, std::size_t count) override;
    bool FillForSend(unsigned char* buffer, std::size_t capacity, std::size_t& count) override;
    std::FILE* FileForSend() override { return file_; }
    std::FILE* FileForReceive() override { return file_; }

private:
    static constexpr std::size_t kBufferBytes = 64 * 1024;
    bool OpenDeferred();

    std::FILE* file_ = nullptr;
    std::string fileName_;
    const char* deferredMode_ = nullptr;  ///< the mode for the first bytes; null once the file is open
    int openError_ = 0;
};

}  // namespace nsFTP
