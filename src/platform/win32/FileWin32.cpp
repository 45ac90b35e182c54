#include "platform/File.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cwctype>

#include "platform/FileSystem.h"
#include "platform/ReplacementFiles.h"
#include "platform/StorableName.h"
#include "platform/win32/SystemError.h"
#include "platform/win32/WideText.h"

namespace fendrel::platform {
namespace {

using win32::LastWin32Error;
using win32::WidePath;

// One call moves at most this much; larger requests are split.
constexpr std::size_t kMaxChunk = 1u << 30;

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

std::error_code WriteAll(HANDLE file, const char* data, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min(size - done, kMaxChunk));
        if (!WriteFile(file, data + done, chunk, &written, nullptr)) return LastWin32Error();
        done += written;
    }
    return {};
}

}  // namespace

std::error_code File::Open(std::string_view path, OpenMode mode) {
    Close();
    firstError_.clear();
    pending_.clear();
    if (mode != OpenMode::Read)
        if (NameFault fault = CheckStorablePath(path); fault != NameFault::None) return MakeErrorCode(fault);
    DWORD access = GENERIC_WRITE, disposition = CREATE_ALWAYS;
    switch (mode) {
    case OpenMode::Read: access = GENERIC_READ, disposition = OPEN_EXISTING; break;
    case OpenMode::CreateNew: disposition = CREATE_NEW; break;
    case OpenMode::Replace: disposition = CREATE_ALWAYS; break;
    }
    // Others may read, write, rename and delete meanwhile, as on the other systems.
    HANDLE file = CreateFileW(WidePath(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LastWin32Error();
    handle_ = reinterpret_cast<std::intptr_t>(file);
    return {};
}

std::error_code File::Read(char* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    if (!IsOpen()) return std::make_error_code(std::errc::bad_file_descriptor);
    DWORD read = 0;
    if (!ReadFile(Handle(handle_), buffer, static_cast<DWORD>(std::min(size, kMaxChunk)), &read, nullptr))
        return LastWin32Error();
    got = read;
    return {};
}

std::error_code File::Flush() {
    if (firstError_ || pending_.empty()) return firstError_;
    firstError_ = WriteAll(Handle(handle_), pending_.data(), pending_.size());
    pending_.clear();
    return firstError_;
}

std::error_code File::Sync() {
    if (!IsOpen()) return std::make_error_code(std::errc::bad_file_descriptor);
    if (Flush()) return firstError_;
    if (!FlushFileBuffers(Handle(handle_))) firstError_ = LastWin32Error();
    return firstError_;
}

std::error_code File::Close() {
    if (!IsOpen()) return firstError_;
    Flush();
    if (!CloseHandle(Handle(handle_)) && !firstError_) firstError_ = LastWin32Error();
    handle_ = -1;
    return firstError_;
}

std::FILE* OpenStdioFile(std::string_view path, const char* mode) {
    const std::string_view modeText(mode);
    if (modeText.find_first_of("wa+") != std::string_view::npos && CheckStorablePath(path) != NameFault::None) {
        errno = EINVAL;
        return nullptr;
    }
    return _wfopen(WidePath(path).c_str(), win32::Widen(modeText).c_str());
}

std::error_code ReplaceFileAtomically(std::string_view path, std::string_view bytes) {
    static std::atomic<unsigned> counter{0};
    const std::string target(path);
    if (NameFault fault = CheckStorablePath(target); fault != NameFault::None) return MakeErrorCode(fault);
    const std::string temporary =
        ReplacementTemporaryName(target, static_cast<ProcessId>(GetCurrentProcessId()), counter++);
    File file;
    if (std::error_code error = file.Open(temporary, OpenMode::CreateNew)) return error;
    // The bytes must be on the disk before the name points at them; otherwise a power cut right
    // after the rename can leave an empty file.
    file.Write(bytes);
    file.Sync();
    std::error_code error = file.Close();
    if (!error && !MoveFileExW(WidePath(temporary).c_str(), WidePath(target).c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = LastWin32Error();
    if (error) DeleteFileW(WidePath(temporary).c_str());
    return error;
}

namespace {

// Folders have no byte-range locks on Windows, so the lock is a named mutex, one per folder: its
// name comes from the folder's final path (links resolved, case folded), so every spelling of
// one folder meets the same mutex. A process that ends while holding it leaves it abandoned,
// which the next waiter takes over.
std::wstring MutexNameFor(HANDLE folder) {
    const DWORD needed = GetFinalPathNameByHandleW(folder, nullptr, 0, FILE_NAME_NORMALIZED);
    if (needed == 0) return {};
    std::wstring path(needed, L'\0');
    const DWORD written = GetFinalPathNameByHandleW(folder, path.data(), needed, FILE_NAME_NORMALIZED);
    if (written == 0 || written >= needed) return {};
    path.resize(written);
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the upper-cased path
    for (wchar_t c : path) {
        hash ^= static_cast<std::uint64_t>(std::towupper(c));
        hash *= 1099511628211ull;
    }
    wchar_t name[64];
    swprintf(name, 64, L"Local\\FendrelFolderLock-%016llX", static_cast<unsigned long long>(hash));
    return name;
}

}  // namespace

FolderLock::FolderLock(std::string_view folder) {
    HANDLE directory = CreateFileW(WidePath(folder).c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (directory == INVALID_HANDLE_VALUE) return;
    BY_HANDLE_FILE_INFORMATION info {};
    const bool isFolder =
        GetFileInformationByHandle(directory, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const std::wstring name = isFolder ? MutexNameFor(directory) : std::wstring();
    CloseHandle(directory);
    if (name.empty()) return;
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    if (!mutex) return;
    const DWORD waited = WaitForSingleObject(mutex, INFINITE);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        CloseHandle(mutex);
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(mutex);
}

FolderLock::~FolderLock() {
    if (!Held()) return;
    // A mutex belongs to the thread that took it until released; closing alone would keep it.
    ReleaseMutex(Handle(handle_));
    CloseHandle(Handle(handle_));
}

}  // namespace fendrel::platform
