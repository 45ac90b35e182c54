#include "platform/FileIdentity.h"

#include <windows.h>

#include <string>

#include "platform/win32/WideText.h"

namespace fendrel::platform {
namespace {

struct ObjectId {
    DWORD volume = 0, indexHigh = 0, indexLow = 0;
};

// The volume and file index of what the path leads to, links followed; false when it is gone.
bool IdOf(std::string_view path, ObjectId& id) {
    // No access rights are asked for, only the identity: this works on files others hold open.
    HANDLE object = CreateFileW(win32::WidePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (object == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info {};
    const bool read = GetFileInformationByHandle(object, &info);
    CloseHandle(object);
    if (!read) return false;
    id = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    return true;
}

}  // namespace

bool IsSameFileObject(std::string_view a, std::string_view b) {
    ObjectId ia, ib;
    if (!IdOf(a, ia) || !IdOf(b, ib)) return false;
    return ia.volume == ib.volume && ia.indexHigh == ib.indexHigh && ia.indexLow == ib.indexLow;
}

bool IsSymbolicLink(std::string_view path) {
    // With a trailing separator the system would look through the link to its target.
    std::string p(path);
    while (p.size() > 1 && (p.back() == '\\' || p.back() == '/')) p.pop_back();
    // FindFirstFileW reads "*" and "?" as wildcards; no Windows name holds them.
    const std::size_t nameStart = p.find_last_of("\\/");
    if (p.find_first_of("*?", nameStart == std::string::npos ? 0 : nameStart + 1) != std::string::npos) return false;
    WIN32_FIND_DATAW data {};
    HANDLE find = FindFirstFileW(win32::WidePath(p).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return false;
    FindClose(find);
    // Symbolic links and junctions both lead elsewhere; the reparse tag tells them from the
    // other reparse points (deduplicated or cloud files), which are plain files to the user.
    return (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
           (data.dwReserved0 == IO_REPARSE_TAG_SYMLINK || data.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT);
}

}  // namespace fendrel::platform
