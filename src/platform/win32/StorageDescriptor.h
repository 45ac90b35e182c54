#pragma once
// The serial number a disk reports in its storage device descriptor, the answer to
// IOCTL_STORAGE_QUERY_PROPERTY for StorageDeviceProperty; the management interface's
// Win32_DiskDrive.SerialNumber comes from the same place.
#include <string>
#include <string_view>

namespace fendrel::platform::win32 {

/// The serial of the descriptor's bytes, as the disk gives it (untrimmed); empty when the
/// descriptor has none or its offset lies outside the bytes.
std::string SerialFromStorageDescriptor(std::string_view descriptor);

}  // namespace fendrel::platform::win32
