/*
 * Pulls the disk's serial number out of the raw bytes of a storage device descriptor: only the
 * header up to SerialNumberOffset is read, and the serial is the NUL-terminated text found at that
 * offset.
 */
#include "platform/win32/StorageDescriptor.h"

#include <windows.h>
#include <winioctl.h>

#include <cstddef>
#include <cstring>

namespace fendrel::platform::win32 {

std::string SerialFromStorageDescriptor(std::string_view descriptor) {
    STORAGE_DEVICE_DESCRIPTOR header {};
    // The copy ends right after SerialNumberOffset, so a descriptor holding just that many bytes
    // is enough; later header fields stay zero.
    constexpr std::size_t kOffsetEnd = offsetof(STORAGE_DEVICE_DESCRIPTOR, SerialNumberOffset) + sizeof(DWORD);
    if (descriptor.size() < kOffsetEnd) return {};
    std::memcpy(&header, descriptor.data(), kOffsetEnd);
    // Offset 0 means "no serial"; some drivers write all ones instead.
    const DWORD offset = header.SerialNumberOffset;
    if (offset == 0 || offset == 0xFFFFFFFF || offset >= descriptor.size()) return {};
    const std::string_view rest = descriptor.substr(offset);
    // Without a NUL the serial runs to the end of the bytes.
    return std::string(rest.substr(0, rest.find('\0')));
}

}  // namespace fendrel::platform::win32
