/*
 * Wraps a stdio stream as the local end of a transfer, serving both uploads and downloads through
 * the transfer notification overrides. Uploads call Open with "rb" and read through FillForSend.
 * Downloads call OpenForDownload, which checks the target and records a deferred mode, so the file
 * is only created or truncated when ConsumeReceived gets the first bytes or Commit is called.
 */
#include "ftp/File.h"

#include <sys/types.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/File.h"

namespace nsFTP {

CFile::~CFile() { Close(); }

bool CFile::Open(const std::string& fileName, const char* mode) {
    // Releases any stream still held, so one object can be reopened.
    Close();
    fileName_ = fileName;
    file_ = fendrel::platform::OpenStdioFile(fileName, mode);
    if (file_ == nullptr) return false;
    // A client may be built with small blocks (2 KiB, say); a stdio buffer as large as the
    // default block keeps those from costing one file system call each.
    std::setvbuf(file_, nullptr, _IOFBF, kBufferBytes);
    return true;
}

bool CFile::OpenForDownload(const std::string& fileName, bool resume) {
    Close();
    fileName_ = fileName;
    std::error_code error;
    if (std::filesystem::exists(fileName, error)) {
        // Opening for appending changes nothing, and shows now that the file can be written.
        if (!Open(fileName, "ab")) return false;
        if (resume) return SeekToEnd();
        Close();
    } else {
        std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
        if (folder.empty()) folder = ".";
        if (!std::filesystem::is_directory(folder, error)) {
            // errno takes the filesystem error when there is one, otherwise ENOTDIR.
            errno = error ? error.value() : ENOTDIR;
            return false;
        }
    }
    deferredMode_ = resume ? "ab" : "wb";
    return true;
}

bool CFile::OpenDeferred() {
    if (deferredMode_ == nullptr) return false;
    const char* mode = deferredMode_;
    // Cleared before opening, so one failed attempt is final and later calls return false.
    deferredMode_ = nullptr;
    if (Open(fileName_, mode)) return true;
    openError_ = errno;
    return false;
}

bool CFile::Commit() { return file_ != nullptr || OpenDeferred(); }

bool CFile::Close() {
    if (file_ == nullptr) return true;
    // The stream is gone even when fclose fails, so file_ is reset either way.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed;
}

bool CFile::SeekToEnd() { return file_ != nullptr && ::fseeko(file_, 0, SEEK_END) == 0; }

std::int64_t CFile::StreamSize() const {
    if (file_ == nullptr) return 0;
    // Saves the position, measures at the end and restores it, so a transfer in progress keeps its
    // place. A negative ftello result gives 0.
    const off_t position = ::ftello(file_);
    ::fseeko(file_, 0, SEEK_END);
    const off_t size = ::ftello(file_);
    ::fseeko(file_, position, SEEK_SET);
    return size < 0 ? 0 : static_cast<std::int64_t>(size);
}

void CFile::SeekTo(std::int64_t offset) {
    if (file_ != nullptr) ::fseeko(file_, static_cast<off_t>(offset), SEEK_SET);
}

bool CFile::ConsumeReceived(const unsigned char* buffer, std::size_t count) {
    // The first received bytes create the file in its deferred mode.
    if (file_ == nullptr && !OpenDeferred()) return false;
    return std::fwrite(buffer, 1, count, file_) == count;
}

bool CFile::FillForSend(unsigned char* buffer, std::size_t capacity, std::size_t& count) {
    count = 0;
    if (file_ == nullptr) return false;
    count = std::fread(buffer, 1, capacity, file_);
    // A short count at end of file is not a failure; only a stream error returns false.
    return std::ferror(file_) == 0;
}

}  // namespace nsFTP
