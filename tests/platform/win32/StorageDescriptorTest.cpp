/*
 * Tests SerialFromStorageDescriptor on descriptors built by hand: the fixed header with only its
 * version and serial offset set, followed by string bytes.
 */
#include "platform/win32/StorageDescriptor.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <winioctl.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace fendrel::platform::win32 {
namespace {

// A descriptor as a drive answers it: the fixed part, then the strings its offsets point at.
std::string Descriptor(DWORD serialOffset, const std::string& strings) {
    STORAGE_DEVICE_DESCRIPTOR fixed {};
    fixed.Version = sizeof fixed;
    fixed.SerialNumberOffset = serialOffset;
    // Only the bytes up to RawDeviceProperties are kept, so the strings begin right there, at the
    // offset the tests call base.
    std::string bytes(reinterpret_cast<const char*>(&fixed), offsetof(STORAGE_DEVICE_DESCRIPTOR, RawDeviceProperties));
    bytes += strings;
    return bytes;
}

TEST(SerialFromStorageDescriptor, ReadsTheSerialAsTheDriveGivesIt) {
    const auto base = static_cast<DWORD>(offsetof(STORAGE_DEVICE_DESCRIPTOR, RawDeviceProperties));
    using namespace std::string_literals;
    struct Case { const char* name; std::string descriptor; std::string serial; };
    // "Model\0" takes 6 bytes, so base + 6 points at the padded serial, which comes back with its
    // padding. Offsets of 0, all ones or past the end, and a buffer too short for the offset
    // field, all give an empty serial; a serial running to the end without a NUL is still read
    // whole.
    const Case cases[] = {
        {"padded serial", Descriptor(base + 6, "Model\0     S3Z1NB0K\0"s), "     S3Z1NB0K"},
        {"no serial", Descriptor(0, "Model\0"s), ""},
        {"all ones", Descriptor(0xFFFFFFFF, "Model\0"s), ""},
        {"offset past the end", Descriptor(base + 100, "Model\0"s), ""},
        {"serial without its NUL", Descriptor(base, "WD-12345"s), "WD-12345"},
        {"cut before the offset field", std::string(4, '\0'), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SerialFromStorageDescriptor(c.descriptor), c.serial);
    }
}

}  // namespace
}  // namespace fendrel::platform::win32
