#pragma once
// The one place where the program opens files by name. Paths are UTF-8; a Windows build opens
// them with wide paths here, so Chinese names work the same everywhere else.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

namespace fendrel::platform {

enum class OpenMode {
    Read,       ///< an existing file, for reading
    CreateNew,  ///< a new file for writing; fails with file_exists when the name is taken
    Replace,    ///< a file for writing, created or emptied
};

/// One open file. Writes are buffered; a failed write is kept and returned again by Close, so a
/// writer may check each write or only the end.
class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    /// Opens `path` (closing what was open before); the reason when it cannot be opened.
    std::error_code Open(std::string_view path, OpenMode mode);
    bool IsOpen() const { return handle_ >= 0; }

    /// Reads up to `size` bytes into `buffer`; `got` is 0 at the end of the file.
    std::error_code Read(char* buffer, std::size_t size, std::size_t& got);
    std::error_code Write(std::string_view bytes);
    /// Writes what is buffered and forces the content onto the disk.
    std::error_code Sync();
    /// Writes what is buffered and closes; the first failure since the file was opened.
    std::error_code Close();

private:
    std::error_code Flush();
    std::intptr_t handle_ = -1;
    std::string pending_;
    std::error_code firstError_;
};

/// Opens `path` as a C stream with the fopen `mode` ("rb", "wb", "ab"), for the FTP client's
/// transfers, which hand the stream to the kernel's file-to-socket copies; nullptr when it
/// cannot be opened (errno tells why).
std::FILE* OpenStdioFile(std::string_view path, const char* mode);

/// The whole content of a file. no_such_file_or_directory when it does not exist, so a caller
/// can tell a missing file from one that cannot be read.
std::error_code ReadWholeFile(std::string_view path, std::string& bytes);

/// Replaces the file's content so that readers see the old or the new content, never a part:
/// the bytes go to a new file beside it, reach the disk, and then take the name. A process ended
/// part way leaves that file behind; RemoveAbandonedReplacements (ReplacementFiles.h) clears it.
std::error_code ReplaceFileAtomically(std::string_view path, std::string_view bytes);

/// Holds an exclusive lock on a folder, across processes, while it lives: for writers that
/// read, change and replace a file in it. A folder that cannot be locked (it cannot be opened,
/// or its file system has no locks) leaves the lock not held; the caller decides what that means.
class FolderLock {
public:
    explicit FolderLock(std::string_view folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool Held() const { return handle_ >= 0; }

private:
    std::intptr_t handle_ = -1;
};

}  // namespace fendrel::platform
