#include "platform/Workstation.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include <fmt/printf.h>

#include "platform/FileSystem.h"
#include "platform/ProcessorId.h"
#include "platform/posix/SysfsDisks.h"

namespace fendrel::platform {
namespace {

std::string ReadFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return line;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

// Loop, RAM and compressed-RAM devices are not disks; device-mapper and md devices are made of
// other disks. Physical disks have a "device" link in sysfs; a partition is part of one.
bool IsPhysicalDisk(const std::string& folder, const std::string& name) {
    for (const char* prefix : {"loop", "ram", "zram", "dm-", "md", "sr", "fd"})
        if (name.rfind(prefix, 0) == 0) return false;
    return PathExists(folder + "/device") && !PathExists(folder + "/partition");
}

// SATA, SAS and USB disks show no serial in sysfs; udev has read it from the drive at boot.
// The short form is the drive's own serial number, which is what the management interface of
// the users' workstations reports; the long form adds model and vendor.
std::string UdevSerial(const std::string& udevData, const std::string& deviceNumber) {
    if (deviceNumber.empty()) return {};
    std::ifstream in(udevData + "/b" + deviceNumber);
    std::string line, shortSerial, longSerial;
    while (std::getline(in, line)) {
        if (line.rfind("E:ID_SERIAL_SHORT=", 0) == 0) shortSerial = line.substr(18);
        else if (line.rfind("E:ID_SERIAL=", 0) == 0) longSerial = line.substr(12);
    }
    return !IsBlank(shortSerial) ? shortSerial : longSerial;
}

// The SCSI unit serial number page: a 4-byte header whose last two bytes give the length, then
// the serial in ASCII, often padded.
std::string VpdPage80Serial(const std::string& path) {
    std::string page = ReadBytes(path);
    if (page.size() < 4) return {};
    std::size_t length = (static_cast<unsigned char>(page[2]) << 8) | static_cast<unsigned char>(page[3]);
    std::string serial;
    for (char c : page.substr(4, length))
        if (c >= 0x20 && c <= 0x7E) serial.push_back(c);
    return serial;
}

std::string DiskSerial(const DiskSources& sources, const std::string& folder) {
    std::string serial = ReadFirstLine(folder + "/serial");
    if (IsBlank(serial)) serial = ReadFirstLine(folder + "/device/serial");
    if (IsBlank(serial)) serial = UdevSerial(sources.udevData, ReadFirstLine(folder + "/dev"));
    if (IsBlank(serial)) serial = VpdPage80Serial(folder + "/device/vpd_pg80");
    return serial;
}

class SystemWorkstation : public IWorkstation {
public:
    std::string ComputerName() const override {
        char buffer[1024] = {};
        if (gethostname(buffer, sizeof buffer - 1) != 0) return {};
        return buffer;
    }

    std::string UserName() const override {
        if (passwd* pw = getpwuid(geteuid())) return pw->pw_name;
        const char* env = getenv("USER");
        return env ? env : "";
    }

    std::optional<CpuIdLeaf1> ReadCpuIdLeaf1() const override { return ReadProcessorCpuIdLeaf1(); }

    std::optional<std::vector<std::string>> ReadDiskSerials() const override {
        return ReadDiskSerialsFrom(DiskSources{});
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

std::optional<std::vector<std::string>> ReadDiskSerialsFrom(const DiskSources& sources) {
    if (!IsDirectory(sources.sysBlock)) return std::nullopt;
    std::vector<std::string> serials;
    for (const auto& entry : EnumerateFolder(sources.sysBlock, "*", EntryDetails::KindOnly)) {
        std::string folder = JoinPath(sources.sysBlock, entry.name);
        if (!IsPhysicalDisk(folder, entry.name)) continue;
        serials.push_back(DiskSerial(sources, folder));
    }
    return serials;
}

}  // namespace fendrel::platform
