#pragma once
// What the operating system tells about this workstation: names, processor and disks.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fendrel::platform {

struct CpuIdLeaf1 {
    std::uint32_t eax = 0;  ///< processor signature
    std::uint32_t edx = 0;  ///< feature flags
};

class IWorkstation {
public:
    virtual ~IWorkstation() = default;
    /// Empty when the query fails.
    virtual std::string ComputerName() const = 0;
    virtual std::string UserName() const = 0;
    /// Leaf 1 of the processor identification instruction; nullopt where it does not exist.
    virtual std::optional<CpuIdLeaf1> ReadCpuIdLeaf1() const = 0;
    /// Serial numbers of the whole physical disks in a stable order, as the system reports them
    /// (untrimmed, possibly empty); nullopt when the disks cannot be queried at all.
    virtual std::optional<std::vector<std::string>> ReadDiskSerials() const = 0;
    /// The processor ID the management interface reports; nullopt when it cannot be read.
    virtual std::optional<std::string> ReadProcessorId() const = 0;
};

/// The workstation this program runs on.
std::unique_ptr<IWorkstation> MakeSystemWorkstation();

/// A workstation whose answers are set by hand: for tests and for the demo.
class FakeWorkstation : public IWorkstation {
public:
    std::string computerName;
    std::string userName;
    std::optional<CpuIdLeaf1> cpuId;
    std::optional<std::vector<std::string>> diskSerials;
    std::optional<std::string> processorId;

    std::string ComputerName() const override { return computerName; }
    std::string UserName() const override { return userName; }
    std::optional<CpuIdLeaf1> ReadCpuIdLeaf1() const override { return cpuId; }
    std::optional<std::vector<std::string>> ReadDiskSerials() const override { return diskSerials; }
    std::optional<std::string> ReadProcessorId() const override { return processorId; }
};

}  // namespace fendrel::platform
