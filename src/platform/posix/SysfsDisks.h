#pragma once
// The disks of a Linux workstation as sysfs and udev describe them.
#include <optional>
#include <string>
#include <vector>

namespace fendrel::platform {

/// Where the system describes its disks; tests point these at a tree of their own.
struct DiskSources {
    std::string sysBlock = "/sys/block";      ///< one folder per block device
    std::string udevData = "/run/udev/data";  ///< udev's database, one file per device number
};

/// Serial numbers of the whole physical disks that `sources` describe, in folder order, as the
/// system reports them (untrimmed; empty where no source knows one); nullopt when the
/// block-device folder cannot be read. Each disk's serial comes from the first source that has
/// one: its own "serial", "device/serial", udev's ID_SERIAL_SHORT then ID_SERIAL, and the unit
/// serial number page "device/vpd_pg80".
std::optional<std::vector<std::string>> ReadDiskSerialsFrom(const DiskSources& sources);

}  // namespace fendrel::platform
