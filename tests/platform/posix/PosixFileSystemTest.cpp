// What only a POSIX system has: symbolic links and a device that refuses every write.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/File.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"

namespace fendrel::platform {
namespace {

TEST(EnumerateFolder, KindsWithoutSizesAgreeWithTheFullEnumeration) {
    test::TempDir dir;
    test::WriteFile(dir / "file.pdf", "xyz");
    CreateOneFolder(dir / "folder.pdf");
    symlink((dir / "folder.pdf").c_str(), (dir / "link-to-folder.pdf").c_str());
    symlink((dir / "file.pdf").c_str(), (dir / "link-to-file.pdf").c_str());
    symlink((dir / "nowhere").c_str(), (dir / "dangling.pdf").c_str());

    auto full = EnumerateFolder(dir.path(), "*.pdf");
    auto kinds = EnumerateFolder(dir.path(), "*.pdf", EntryDetails::KindOnly);
    ASSERT_EQ(kinds.size(), full.size());
    for (std::size_t i = 0; i < full.size(); ++i) {
        SCOPED_TRACE(full[i].name);
        EXPECT_EQ(kinds[i].name, full[i].name);
        EXPECT_EQ(kinds[i].isDirectory, full[i].isDirectory);
    }
    EXPECT_EQ(full[1].name, "file.pdf");
    EXPECT_EQ(full[1].size, 3u);
}

TEST(File, AFailedWriteIsAnsweredByClose) {
    // /dev/full takes the open and refuses every write with "no space".
    File file;
    ASSERT_EQ(file.Open("/dev/full", OpenMode::Replace), std::error_code{});
    file.Write("never stored");
    EXPECT_EQ(file.Close(), std::errc::no_space_on_device);
}

}  // namespace
}  // namespace fendrel::platform
