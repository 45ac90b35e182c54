/*
 * POSIX file layer. File holds a descriptor in handle_, a write buffer pending_ and a sticky
 * firstError_, so Flush, Sync and Close all report the first failed write. Names opened for
 * writing go through CheckStorablePath before the system sees them. ReplaceFileAtomically writes a
 * uniquely named temporary, syncs it and renames it over the target. FolderLock holds an exclusive
 * flock on a folder for as long as it lives.
 */
#include "platform/File.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "platform/FileSystem.h"
#include "platform/ReplacementFiles.h"
#include "platform/StorableName.h"

namespace fendrel::platform {
namespace {

std::error_code LastError() { return {errno, std::system_category()}; }

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

std::error_code WriteAll(int fd, const char* data, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        ssize_t n = write(fd, data + done, size - done);
        // EINTR means interrupted before any byte was written, so the write is retried. A short
        // write continues from the offset it reached: 10 bytes of which 4 are written leaves 6
        // from offset 4.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return LastError();
        done += static_cast<std::size_t>(n);
    }
    return {};
}

}  // namespace

std::error_code File::Open(std::string_view path, OpenMode mode) {
    Close();
    // Cleared so that a failure of the previously open file is not reported for this one.
    firstError_.clear();
    pending_.clear();
    // Reads need no check; only names that a write could create must be storable.
    if (mode != OpenMode::Read)
        if (NameFault fault = CheckStorablePath(path); fault != NameFault::None) return MakeErrorCode(fault);
    int flags = O_CLOEXEC;
    switch (mode) {
    case OpenMode::Read: flags |= O_RDONLY; break;
    case OpenMode::CreateNew: flags |= O_WRONLY | O_CREAT | O_EXCL; break;
    case OpenMode::Replace: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    }
    int fd = open(std::string(path).c_str(), flags, 0666);
    if (fd < 0) return LastError();
    handle_ = fd;
    return {};
}

std::error_code File::Read(char* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    if (!IsOpen()) return std::make_error_code(std::errc::bad_file_descriptor);
    while (true) {
        // Called once with no loop: got may be less than size, and 0 with no error means end of
        // file.
        ssize_t n = read(Descriptor(handle_), buffer, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return LastError();
        got = static_cast<std::size_t>(n);
        return {};
    }
}

std::error_code File::Flush() {
    // Once an error is kept, the buffer is never written and that same error comes back on every
    // call.
    if (firstError_ || pending_.empty()) return firstError_;
    firstError_ = WriteAll(Descriptor(handle_), pending_.data(), pending_.size());
    // Cleared even after a failed write, so the same bytes are never written twice.
    pending_.clear();
    return firstError_;
}

std::error_code File::Sync() {
    if (!IsOpen()) return std::make_error_code(std::errc::bad_file_descriptor);
    // fsync is skipped once a write has failed.
    if (Flush()) return firstError_;
    if (fsync(Descriptor(handle_)) != 0) firstError_ = LastError();
    return firstError_;
}

std::error_code File::Close() {
    if (!IsOpen()) return firstError_;
    // The return value can be ignored, because a failure is already kept in firstError_.
    Flush();
    // A file system may report a failed write only when the file is closed.
    if (close(Descriptor(handle_)) != 0 && !firstError_) firstError_ = LastError();
    // Reset even when close fails, so the descriptor is never closed twice.
    handle_ = -1;
    return firstError_;
}

std::FILE* OpenStdioFile(std::string_view path, const char* mode) {
    // Modes with w, a or + create or change a file; "r+" is checked as well.
    if (std::string_view(mode).find_first_of("wa+") != std::string_view::npos &&
        CheckStorablePath(path) != NameFault::None) {
        errno = EINVAL;
        return nullptr;
    }
    return std::fopen(std::string(path).c_str(), mode);
}

std::error_code ReplaceFileAtomically(std::string_view path, std::string_view bytes) {
    // Atomic, so two threads of one process never get the same serial.
    static std::atomic<unsigned> counter{0};
    const std::string target(path);
    if (NameFault fault = CheckStorablePath(target); fault != NameFault::None) return MakeErrorCode(fault);
    const std::string temporary = ReplacementTemporaryName(target, getpid(), counter++);
    File file;
    if (std::error_code error = file.Open(temporary, OpenMode::CreateNew)) return error;
    // The bytes must be on the disk before the name points at them; otherwise a power cut right
    // after the rename can leave an empty file.
    file.Write(bytes);
    // A Sync failure stays in firstError_ and is what Close returns, so the rename below is
    // skipped.
    file.Sync();
    std::error_code error = file.Close();
    if (!error && rename(temporary.c_str(), target.c_str()) != 0) error = LastError();
    // On any failure the temporary is removed and the target keeps its old content.
    if (error) unlink(temporary.c_str());
    return error;
}

FolderLock::FolderLock(std::string_view folder) {
    int fd = open(std::string(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    int rc;
    // Blocks until no other holder has the lock; an interrupted wait is retried.
    do rc = flock(fd, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    // handle_ is left unset, so the lock is simply not held.
    if (rc != 0) {
        close(fd);
        return;
    }
    handle_ = fd;
}

FolderLock::~FolderLock() {
    if (Held()) close(Descriptor(handle_));  // closing the descriptor drops the lock
}

}  // namespace fendrel::platform
