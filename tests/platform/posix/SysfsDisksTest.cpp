#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "platform/posix/SysfsDisks.h"
#include "support/TempDir.h"

namespace fendrel::platform {
namespace {

using namespace std::string_literals;

// A block-device folder and a udev database laid out like the system's, one disk of each kind.
class DiskTree : public ::testing::Test {
protected:
    void SetUp() override {
        // Not disks, or not whole physical ones, even where they carry a serial.
        for (const char* name : {"loop0", "ram0", "zram0", "dm-0", "md0", "sr0"}) Write(name, "device/serial", "X");
        Write("nbd0", "serial", "no device link");
        Write("sdz1", "device/serial", "X");
        Write("sdz1", "partition", "1");

        Write("nvme0n1", "device/serial", "S4EWNX0R123456      \n");
        Write("nvme0n1", "nvme0n1p1/partition", "1");
        Write("vda", "serial", "VIRTIO-1\n");
        Write("vda", "device/serial", "not this one");
        // SATA: a blank sysfs serial, the short serial from udev.
        Write("sda", "device/serial", "   \n");
        Write("sda", "dev", "8:0\n");
        test::WriteFile(dir / "udev/b8:0", "S:disk/by-id/ata-X\nE:ID_SERIAL=Samsung_SSD_S3Z1NB0K\nE:ID_SERIAL_SHORT=S3Z1NB0K\n");
        // USB stick: udev knows only the long form.
        Write("sdb", "dev", "8:16\n");
        Write("sdb", "device/model", "Flash");
        test::WriteFile(dir / "udev/b8:16", "E:ID_SERIAL=Generic_Flash_123\n");
        // SAS: only the unit serial number page; the header's length excludes the trailing junk.
        Write("sdc", "dev", "8:32\n");
        Write("sdc", "device/vpd_pg80", "\x00\x80\x00\x0a  WD-12345\x00\x00junk"s);
        // A disk that no source describes.
        Write("sdd", "device/model", "X");
    }

    void Write(const std::string& disk, const std::string& file, const std::string& bytes) {
        test::WriteFile(dir / ("block/" + disk + "/" + file), bytes);
    }

    DiskSources Sources() const { return {dir / "block", dir / "udev"}; }

    test::TempDir dir;
};

TEST_F(DiskTree, SerialsOfWholePhysicalDisksInFolderOrderUntrimmed) {
    auto serials = ReadDiskSerialsFrom(Sources());
    ASSERT_TRUE(serials.has_value());
    EXPECT_EQ(*serials, (std::vector<std::string>{"S4EWNX0R123456      ", "S3Z1NB0K", "Generic_Flash_123",
                                                  "  WD-12345", "", "VIRTIO-1"}));
}

TEST_F(DiskTree, NoBlockDeviceFolderIsNoAnswer) {
    EXPECT_FALSE(ReadDiskSerialsFrom({dir / "no-such-folder", dir / "udev"}).has_value());
}

}  // namespace
}  // namespace fendrel::platform
