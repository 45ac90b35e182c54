/*
 * Tests for the buffered File class, whole-file reading, atomic replacement and the folder lock.
 * File is opened with an OpenMode, written and closed, and the bytes are read back through
 * ReadWholeFile or the test helper. Failures are checked as std::errc reasons.
 */
#include "platform/File.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/FileSystem.h"
#include "support/TempDir.h"

namespace fendrel::platform {
namespace {

TEST(File, WritesBufferedAndReadsBack) {
    test::TempDir dir;
    // A Chinese file name, so the buffered write path is also exercised with a UTF-8 name.
    const std::string path = dir / "图纸.csv";
    File out;
    ASSERT_EQ(out.Open(path, OpenMode::CreateNew), std::error_code{});
    std::string expected;
    for (int i = 0; i < 20000; ++i) {  // more than the write buffer holds
        const std::string line = "line " + std::to_string(i) + "\n";
        expected += line;
        EXPECT_EQ(out.Write(line), std::error_code{});
    }
    EXPECT_EQ(out.Close(), std::error_code{});

    std::string bytes;
    EXPECT_EQ(ReadWholeFile(path, bytes), std::error_code{});
    EXPECT_EQ(bytes, expected);
}

TEST(File, OpenNamesTheReason) {
    test::TempDir dir;
    test::WriteFile(dir / "taken", "x");
    File file;
    // CreateNew refuses a file that is already there.
    EXPECT_EQ(file.Open(dir / "taken", OpenMode::CreateNew), std::errc::file_exists);
    EXPECT_EQ(file.Open(dir / "missing", OpenMode::Read), std::errc::no_such_file_or_directory);
    EXPECT_EQ(file.Open(dir / "no/such/folder", OpenMode::Replace), std::errc::no_such_file_or_directory);
    // No failed Open leaves the file open.
    EXPECT_FALSE(file.IsOpen());
    std::string bytes = "left over";
    EXPECT_EQ(ReadWholeFile(dir / "missing", bytes), std::errc::no_such_file_or_directory);
    // On failure ReadWholeFile empties the output instead of leaving earlier text in it.
    EXPECT_TRUE(bytes.empty());
    // Replace empties what was there.
    ASSERT_EQ(file.Open(dir / "taken", OpenMode::Replace), std::error_code{});
    EXPECT_EQ(file.Close(), std::error_code{});
    EXPECT_EQ(test::ReadFile(dir / "taken"), "");
}

TEST(ReplaceFileAtomically, ReplacesWholeAndLeavesNoTemporaryFile) {
    test::TempDir dir;
    const std::string path = dir / "Fendrel.ini";
    EXPECT_EQ(ReplaceFileAtomically(path, "first"), std::error_code{});
    EXPECT_EQ(ReplaceFileAtomically(path, "second"), std::error_code{});
    EXPECT_EQ(test::ReadFile(path), "second");
    // Two replacements leave exactly one file, with no temporary file beside it.
    EXPECT_EQ(EnumerateFolder(dir.path()).size(), 1u);
    EXPECT_EQ(ReplaceFileAtomically(dir / "missing/Fendrel.ini", "x"), std::errc::no_such_file_or_directory);
}

TEST(FolderLock, HeldOnAFolderNotOnAMissingOne) {
    test::TempDir dir;
    // The lock is held on an existing folder and not on a missing one.
    EXPECT_TRUE(FolderLock(dir.path()).Held());
    EXPECT_FALSE(FolderLock(dir / "missing").Held());
}

}  // namespace
}  // namespace fendrel::platform
