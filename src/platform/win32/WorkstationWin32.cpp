#include "platform/Workstation.h"

#include <windows.h>
#include <winioctl.h>

#include <fmt/printf.h>

#include "platform/ProcessorId.h"
#include "platform/win32/StorageDescriptor.h"
#include "platform/win32/WideText.h"

namespace fendrel::platform {
namespace {

// Physical drive numbers may have gaps where a disk was removed; this many are looked at.
constexpr int kDriveNumbers = 64;

enum class DriveQuery { Read, Missing, Refused };

// The storage device descriptor of \\.\PhysicalDriveN. Opening a drive without access rights
// is allowed to every user and enough for this query.
DriveQuery QueryDrive(int number, std::string& descriptor) {
    const std::wstring path = L"\\\\.\\PhysicalDrive" + std::to_wstring(number);
    HANDLE drive = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (drive == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? DriveQuery::Missing : DriveQuery::Refused;
    }
    STORAGE_PROPERTY_QUERY query {};
    query.PropertyId = StorageDeviceProperty;
    query.QueryType = PropertyStandardQuery;
    STORAGE_DESCRIPTOR_HEADER header {};
    DWORD returned = 0;
    descriptor.clear();
    // The header tells the size of the whole descriptor; the second call reads it.
    if (DeviceIoControl(drive, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query, &header, sizeof header, &returned,
                        nullptr) &&
        header.Size >= sizeof header) {
        descriptor.resize(header.Size);
        if (DeviceIoControl(drive, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query, descriptor.data(),
                            static_cast<DWORD>(descriptor.size()), &returned, nullptr))
            descriptor.resize(returned);
        else
            descriptor.clear();
    }
    CloseHandle(drive);
    return DriveQuery::Read;
}

class SystemWorkstation : public IWorkstation {
public:
    std::string ComputerName() const override {
        wchar_t buffer[MAX_COMPUTERNAME_LENGTH + 1] = {};
        DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
        if (!GetComputerNameW(buffer, &size)) return {};
        return win32::Narrow(std::wstring_view(buffer, size));
    }

    std::string UserName() const override {
        wchar_t buffer[257] = {};  // UNLEN + 1
        DWORD size = 257;
        if (!GetUserNameW(buffer, &size) || size == 0) return {};
        return win32::Narrow(std::wstring_view(buffer, size - 1));  // the size counts the final NUL
    }

    std::optional<CpuIdLeaf1> ReadCpuIdLeaf1() const override { return ReadProcessorCpuIdLeaf1(); }

    /// The serials in drive-number order, one per physical drive the system lists (USB disks
    /// included, as the management interface lists them); empty where the drive has none.
    std::optional<std::vector<std::string>> ReadDiskSerials() const override {
        std::vector<std::string> serials;
        bool refused = false;
        std::string descriptor;
        for (int number = 0; number < kDriveNumbers; ++number) {
            switch (QueryDrive(number, descriptor)) {
            case DriveQuery::Missing: break;
            case DriveQuery::Refused: refused = true; break;
            case DriveQuery::Read: serials.push_back(win32::SerialFromStorageDescriptor(descriptor)); break;
            }
        }
        if (serials.empty() && refused) return std::nullopt;
        return serials;
    }

    std::optional<std::string> ReadProcessorId() const override {
        // The management interface reports the same two words of leaf 1 as its ProcessorId.
        auto leaf = ReadCpuIdLeaf1();
        if (!leaf) return std::nullopt;
        return fmt::sprintf("%08X%08X", leaf->edx, leaf->eax);
    }
};

}  // namespace

std::unique_ptr<IWorkstation> MakeSystemWorkstation() { return std::make_unique<SystemWorkstation>(); }

}  // namespace fendrel::platform
