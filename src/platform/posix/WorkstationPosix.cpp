#include "platform/Workstation.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include <fmt/printf.h>

#include "platform/FileSystem.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace fendrel::platform {
namespace {

std::string ReadFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return line;
}

// Loop, RAM and compressed-RAM devices are not disks; device-mapper and md devices are made of
// other disks. Physical disks have a "device" link in sysfs.
bool IsPhysicalDisk(const std::string& name) {
    for (const char* prefix : {"loop", "ram", "zram", "dm-", "md", "sr", "fd"})
        if (name.rfind(prefix, 0) == 0) return false;
    return PathExists("/sys/block/" + name + "/device");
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

    std::optional<CpuIdLeaf1> ReadCpuIdLeaf1() const override {
#if defined(__x86_64__) || defined(__i386__)
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (__get_cpuid_max(0, nullptr) < 1) return std::nullopt;
        __cpuid(1, a, b, c, d);
        return CpuIdLeaf1{a, d};
#else
        return std::nullopt;
#endif
    }

    std::optional<std::vector<std::string>> ReadDiskSerials() const override {
        if (!IsDirectory("/sys/block")) return std::nullopt;
        std::vector<std::string> serials;
        for (const auto& entry : EnumerateFolder("/sys/block", "*")) {
            if (!IsPhysicalDisk(entry.name)) continue;
            std::string base = "/sys/block/" + entry.name;
            std::string serial = ReadFirstLine(base + "/serial");
            if (serial.empty()) serial = ReadFirstLine(base + "/device/serial");
            serials.push_back(serial);
        }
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
