/*
 * Tests for the platform file system helpers: wildcard matching, folder enumeration and listing,
 * copying without replacing, content comparison, single folder and file calls, and clearing a
 * folder's files. Each test builds its files in its own TempDir and checks results through the
 * same helpers, so enumeration order and error codes are checked alongside the calls that created
 * the files. Failures are expected as std::errc values compared with the returned std::error_code,
 * so the reason is part of each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "ops/common/ClearFolderFiles.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"

namespace fendrel::platform {
namespace {

TEST(WildcardMatch, MatchesLikeWindowsWithoutRegardToCase) {
    struct Case { const char* pattern; const char* name; bool match; };
    // Windows rules hold here: "*.*" matches a name with no dot, "abc.*" matches "abc" itself, and
    // "?" stands for exactly one character, so "a?c.dxf" does not match "ac.dxf".
    const Case cases[] = {
        {"*.pdf", "A.PDF", true},     {"*.PDF", "a.pdf", true},     {"*.pdf", "a.pdf.txt", false},
        {"*.*", "README", true},      {"*", "x", true},             {"a?c.dxf", "ABC.DXF", true},
        {"a?c.dxf", "ac.dxf", false}, {"*.zip", "图纸.zip", true},   {"abc.*", "abc", true},
        {"*.dxf", "dxf", false},      {"*a*b*", "xxaYYb", true},    {"*a*b*", "xxbYYa", false},
        // Names may hold the wildcard characters themselves; the pattern's are still wildcards.
        {"*.pdf", "*x.pdf", true},    {"*.pdf", "*.pdf", true},     {"a*", "a*b", true},
        {"*x*", "**x", true},         {"?.pdf", "*.pdf", true},     {"*.pdf", "*.dxf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match);
    }
}

TEST(EnumerateFolder, ReturnsNtfsOrderAndFiltersByPattern) {
    test::TempDir dir;
    for (const char* name : {"b.pdf", "A.pdf", "_x.pdf", "c.DXF", "a1.pdf", "图.pdf"})
        test::WriteFile(dir / name, "x");
    // A folder whose name matches the pattern is listed too, marked here with a trailing "/" by
    // the loop below.
    CreateOneFolder(dir / "sub.pdf");

    std::vector<std::string> names;
    for (const auto& e : EnumerateFolder(dir.path(), "*.pdf")) names.push_back(e.name + (e.isDirectory ? "/" : ""));
    // Upper-cased ordinal order: '_' (0x5F) sorts after the letters, UTF-8 lead bytes last.
    EXPECT_EQ(names, (std::vector<std::string>{"A.pdf", "a1.pdf", "b.pdf", "sub.pdf/", "_x.pdf", "图.pdf"}));
    // A missing folder gives an empty list rather than an error.
    EXPECT_TRUE(EnumerateFolder(dir / "missing", "*").empty());
}

TEST(CopyFileIfAbsent, CopiesLargeFilesWholeWithTheirModificationTime) {
    test::TempDir dir;
    std::string content;
    // 300000 bytes of a repeating pattern, so a copy that truncated, reordered or dropped a chunk
    // would not compare equal.
    for (int i = 0; i < 300000; ++i) content.push_back(static_cast<char>(i * 7));
    test::WriteFile(dir / "big", content);
    // A drawing last changed years ago: the copy must not look new.
    const std::filesystem::path big(dir / "big");
    // Five years before the file's current time, so a copy stamped with the time of copying would
    // differ clearly.
    const auto old = std::filesystem::last_write_time(big) - std::chrono::hours(24 * 365 * 5);
    std::filesystem::last_write_time(big, old);

    ASSERT_EQ(CopyFileIfAbsent(dir / "big", dir / "copy"), std::error_code{});

    EXPECT_EQ(test::ReadFile(dir / "copy"), content);
    EXPECT_EQ(std::filesystem::last_write_time(std::filesystem::path(dir / "copy")), old);
}

TEST(CopyFileIfAbsent, NeverReplacesLeavesNoPartialFileAndNamesTheReason) {
    test::TempDir dir;
    test::WriteFile(dir / "src", "new");
    test::WriteFile(dir / "dst", "old");
    CreateOneFolder(dir / "folder");
    struct Case { const char* name; std::string from, to; std::errc reason; };
    // A folder in the target's place counts as an existing target, not as a place to copy into.
    const Case cases[] = {
        {"target exists", dir / "src", dir / "dst", std::errc::file_exists},
        {"target is a folder", dir / "src", dir / "folder", std::errc::file_exists},
        {"source missing", dir / "missing", dir / "other", std::errc::no_such_file_or_directory},
        {"source is a folder", dir / "folder", dir / "other", std::errc::is_a_directory},
        {"target folder missing", dir / "src", dir / "no-such-folder/copy", std::errc::no_such_file_or_directory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CopyFileIfAbsent(c.from, c.to), c.reason);
    }
    // None of the failing cases above changed the existing target.
    EXPECT_EQ(test::ReadFile(dir / "dst"), "old");
    EXPECT_EQ(CopyFileIfAbsent(dir / "src", dir / "copy"), std::error_code{});
    EXPECT_EQ(test::ReadFile(dir / "copy"), "new");
    // src, dst, folder and copy: four entries, so no temporary file from any copy remains.
    EXPECT_EQ(EnumerateFolder(dir.path(), "*").size(), 4u);  // no temporary file left behind
}

TEST(HaveSameContent, ComparesSizeAndBytes) {
    test::TempDir dir;
    std::string big(200000, 'x');
    test::WriteFile(dir / "a", big);
    test::WriteFile(dir / "same", big);
    // The same size as "a" but a different last byte, so the comparison must read every byte and
    // not stop at the size.
    big.back() = 'y';
    test::WriteFile(dir / "last-byte", big);
    test::WriteFile(dir / "short", "xx");
    EXPECT_TRUE(HaveSameContent(dir / "a", dir / "same"));
    // A file compared with itself is the same content.
    EXPECT_TRUE(HaveSameContent(dir / "a", dir / "a"));
    EXPECT_FALSE(HaveSameContent(dir / "a", dir / "last-byte"));
    EXPECT_FALSE(HaveSameContent(dir / "a", dir / "short"));
    EXPECT_FALSE(HaveSameContent(dir / "a", dir / "missing"));
    // Folders have no content to compare, so a folder against itself is false.
    EXPECT_FALSE(HaveSameContent(dir.path(), dir.path()));
}

TEST(ListFolder, NamesWhyAFolderCannotBeRead) {
    test::TempDir dir;
    test::WriteFile(dir / "file", "x");
    EXPECT_EQ(ListFolder(dir / "missing").error, std::errc::no_such_file_or_directory);
    EXPECT_EQ(ListFolder(dir / "file").error, std::errc::not_a_directory);
    FolderListing fine = ListFolder(dir.path());
    EXPECT_FALSE(fine.error);
    EXPECT_EQ(fine.entries.size(), 1u);
}

TEST(FolderCalls, AnswerWithTheReason) {
    test::TempDir dir;
    test::WriteFile(dir / "file", "x");
    EXPECT_EQ(CreateOneFolder(dir / "new"), std::error_code{});
    // With a trailing separator the folder already exists, and that counts as success.
    EXPECT_EQ(CreateOneFolder(dir / "new/"), std::error_code{}) << "an existing folder is fine";
    EXPECT_EQ(CreateOneFolder(dir / "file"), std::errc::file_exists);
    // Only one level is created: a missing parent is an error, not created on the way.
    EXPECT_EQ(CreateOneFolder(dir / "a/b"), std::errc::no_such_file_or_directory);
    EXPECT_EQ(DeleteOneFile(dir / "missing"), std::errc::no_such_file_or_directory);
    EXPECT_EQ(RenamePath(dir / "file", dir / "renamed"), std::error_code{});
    // Removes the folder created at the start of this test, which is still empty.
    EXPECT_EQ(RemoveEmptyFolder(dir / "new"), std::error_code{});
}

TEST(ClearFolderFiles, DeletesFilesButKeepsSubFolders) {
    test::TempDir dir;
    test::WriteFile(dir / "a.pdf", "x");
    test::WriteFile(dir / "b", "x");
    test::WriteFile(dir / "sub/inner.pdf", "x");
    // Files directly in the folder go; the sub folder and the file inside it stay.
    ops::ClearFolderFiles(dir.path());
    auto entries = EnumerateFolder(dir.path(), "*");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "sub");
    EXPECT_TRUE(IsRegularFile(dir / "sub/inner.pdf"));
}

}  // namespace
}  // namespace fendrel::platform
