#include "platform/FileSystem.h"

#include <windows.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <string>

#include "platform/FolderSort.h"
#include "platform/StorableName.h"
#include "platform/win32/SystemError.h"
#include "platform/win32/WideText.h"

namespace fendrel::platform {
namespace {

using win32::ErrorFromWin32;
using win32::LastWin32Error;
using win32::WidePath;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::optional<WIN32_FILE_ATTRIBUTE_DATA> Attributes(std::string_view path) {
    WIN32_FILE_ATTRIBUTE_DATA data {};
    if (!GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return data;
}

bool IsFolder(const WIN32_FILE_ATTRIBUTE_DATA& data) { return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

std::uint64_t SizeOf(DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; }

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The path without the separators at its end, where that leaves more than a root ("C:\", "\").
std::string WithoutTrailingSeparators(std::string_view path) {
    std::string p(path);
    while (p.size() > 1 && IsSeparator(static_cast<wchar_t>(p.back())) && !(p.size() == 3 && p[1] == ':')) p.pop_back();
    return p;
}

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (valid()) CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

class FindHandle {
public:
    explicit FindHandle(HANDLE handle) : handle_(handle) {}
    ~FindHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
    }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace

FolderListing ListFolder(std::string_view folder, std::string_view pattern, EntryDetails, FolderOrder order) {
    FolderListing listing;
    const std::string dirPath = folder.empty() ? std::string(".") : std::string(folder);
    // The system's own pattern would match the short 8.3 names too ("*.pdf" finds "a.pdfx"), so
    // every entry is read and the program's wildcard decides.
    const auto attributes = Attributes(dirPath);
    if (!attributes) {
        listing.error = LastWin32Error();
        return listing;
    }
    if (!IsFolder(*attributes)) {
        listing.error = std::make_error_code(std::errc::not_a_directory);
        return listing;
    }
    WIN32_FIND_DATAW data {};
    FindHandle find(FindFirstFileExW(WidePath(JoinPath(dirPath, "*")).c_str(), FindExInfoBasic, &data,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (find.get() == INVALID_HANDLE_VALUE) {
        // The root of an empty drive has no "." entry, so "nothing found" is an empty folder there.
        if (GetLastError() != ERROR_FILE_NOT_FOUND) listing.error = LastWin32Error();
        return listing;
    }
    std::vector<FolderEntry> entries;
    do {
        std::string name = win32::Narrow(data.cFileName);
        if (name == "." || name == ".." || !WildcardMatch(pattern, name)) continue;
        FolderEntry entry;
        entry.name = std::move(name);
        entry.isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entry.size = entry.isDirectory ? 0 : SizeOf(data.nFileSizeHigh, data.nFileSizeLow);
        entries.push_back(std::move(entry));
    } while (FindNextFileW(find.get(), &data));
    // Half a folder would pass for the whole of it; a folder that failed part way gives nothing.
    if (const DWORD last = GetLastError(); last != ERROR_NO_MORE_FILES) {
        listing.error = ErrorFromWin32(last);
        return listing;
    }
    // NTFS hands the entries out in this order itself; other file systems (and Wine's view of
    // them) do not, so the order is made here whatever the system gave.
    if (order == FolderOrder::Ntfs) SortInFolderOrder(entries);
    listing.entries = std::move(entries);
    return listing;
}

std::vector<FolderEntry> EnumerateFolder(std::string_view folder, std::string_view pattern, EntryDetails details) {
    return ListFolder(folder, pattern, details).entries;
}

bool PathExists(std::string_view path) { return Attributes(path).has_value(); }

bool IsDirectory(std::string_view path) {
    const auto data = Attributes(path);
    return data && IsFolder(*data);
}

bool IsRegularFile(std::string_view path) {
    const auto data = Attributes(path);
    return data && !IsFolder(*data) && (data->dwFileAttributes & FILE_ATTRIBUTE_DEVICE) == 0;
}

std::error_code CopyFileIfAbsent(std::string_view from, std::string_view to) {
    static std::atomic<unsigned> counter{0};
    if (NameFault fault = CheckStorablePath(to); fault != NameFault::None) return MakeErrorCode(fault);
    // A taken name is known before any byte is copied; the final move checks it again.
    if (PathExists(to)) return std::make_error_code(std::errc::file_exists);
    const auto source = Attributes(from);
    if (!source) return LastWin32Error();
    if (IsFolder(*source)) return std::make_error_code(std::errc::is_a_directory);
    // The copy is made under a name of its own and renamed when complete, so no partial file
    // ever carries the target's name; CopyFileW keeps the modification time, as the users'
    // drawings are sorted and checked by date.
    const std::wstring target = WidePath(to);
    const std::wstring partial = WidePath(std::string(to) + ".part-" + std::to_string(GetCurrentProcessId()) + "-" +
                                          std::to_string(counter++));
    if (!CopyFileW(WidePath(from).c_str(), partial.c_str(), TRUE)) {
        std::error_code error = LastWin32Error();
        DeleteFileW(partial.c_str());
        return error;
    }
    // Without MOVEFILE_REPLACE_EXISTING the move refuses a file that appeared meanwhile.
    std::error_code error;
    if (!MoveFileExW(partial.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) error = LastWin32Error();
    if (error) {
        // A read-only source gives a read-only copy, which must be made writable to go.
        SetFileAttributesW(partial.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(partial.c_str());
    }
    return error;
}

bool HaveSameContent(std::string_view a, std::string_view b) {
    Handle first(CreateFileW(WidePath(a).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    Handle second(CreateFileW(WidePath(b).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    BY_HANDLE_FILE_INFORMATION ia {}, ib {};
    if (!first.valid() || !second.valid() || !GetFileInformationByHandle(first.get(), &ia) ||
        !GetFileInformationByHandle(second.get(), &ib))
        return false;
    if ((ia.dwFileAttributes | ib.dwFileAttributes) & FILE_ATTRIBUTE_DIRECTORY) return false;
    if (ia.nFileSizeHigh != ib.nFileSizeHigh || ia.nFileSizeLow != ib.nFileSizeLow) return false;
    if (ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
        ia.nFileIndexLow == ib.nFileIndexLow)
        return true;
    static constexpr DWORD kChunk = 1 << 16;
    std::string bufferA(kChunk, '\0'), bufferB(kChunk, '\0');
    while (true) {
        DWORD na = 0;
        if (!ReadFile(first.get(), bufferA.data(), kChunk, &na, nullptr)) return false;
        if (na == 0) return true;
        // Read exactly as many bytes of the second file; a short read there is read on.
        for (DWORD nb = 0; nb < na;) {
            DWORD n = 0;
            if (!ReadFile(second.get(), bufferB.data() + nb, na - nb, &n, nullptr) || n == 0) return false;
            nb += n;
        }
        if (std::memcmp(bufferA.data(), bufferB.data(), na) != 0) return false;
    }
}

std::error_code CreateOneFolder(std::string_view path) {
    const std::string p = WithoutTrailingSeparators(path);
    // Only a new folder's name must be one that NTFS reads the same; "." or a drive's root exist.
    if (IsDirectory(p)) return {};
    if (NameFault fault = CheckStorablePath(p); fault != NameFault::None) return MakeErrorCode(fault);
    if (CreateDirectoryW(WidePath(p).c_str(), nullptr)) return {};
    std::error_code error = LastWin32Error();
    if (error == std::errc::file_exists && IsDirectory(p)) return {};
    return error;
}

std::error_code DeleteOneFile(std::string_view path) {
    return DeleteFileW(WidePath(path).c_str()) ? std::error_code{} : LastWin32Error();
}

std::error_code RemoveEmptyFolder(std::string_view path) {
    return RemoveDirectoryW(WidePath(WithoutTrailingSeparators(path)).c_str()) ? std::error_code{} : LastWin32Error();
}

std::error_code RenamePath(std::string_view from, std::string_view to) {
    if (NameFault fault = CheckStorablePath(to); fault != NameFault::None) return MakeErrorCode(fault);
    // A file takes the place of one under the target name, as rename() does elsewhere.
    return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_REPLACE_EXISTING) ? std::error_code{}
                                                                                                 : LastWin32Error();
}

std::int64_t FileSize(std::string_view path) {
    const auto data = Attributes(path);
    if (!data || IsFolder(*data)) return -1;
    return static_cast<std::int64_t>(SizeOf(data->nFileSizeHigh, data->nFileSizeLow));
}

std::string ProgramDirectory() {
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        const DWORD written = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (written == 0) return ".";
        if (written < path.size()) {
            path.resize(written);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::string program = win32::PathFromSystem(path);
    const auto separator = program.find_last_of("\\/");
    if (separator == std::string::npos) return ".";
    // "C:\Fendrel.exe" lies in "C:\", which keeps its separator.
    return separator == 2 && program[1] == ':' ? program.substr(0, 3) : program.substr(0, separator);
}

}  // namespace fendrel::platform
