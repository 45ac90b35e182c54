#include <gtest/gtest.h>
#include <unistd.h>

#include "ops/common/ClearFolderFiles.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"

namespace fendrel::platform {
namespace {

TEST(WildcardMatch, MatchesLikeWindowsWithoutRegardToCase) {
    struct Case { const char* pattern; const char* name; bool match; };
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
    CreateOneFolder(dir / "sub.pdf");

    std::vector<std::string> names;
    for (const auto& e : EnumerateFolder(dir.path(), "*.pdf")) names.push_back(e.name + (e.isDirectory ? "/" : ""));
    // Upper-cased ordinal order: '_' (0x5F) sorts after the letters, UTF-8 lead bytes last.
    EXPECT_EQ(names, (std::vector<std::string>{"A.pdf", "a1.pdf", "b.pdf", "sub.pdf/", "_x.pdf", "图.pdf"}));
    EXPECT_TRUE(EnumerateFolder(dir / "missing", "*").empty());
}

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

TEST(CopyFileIfAbsent, CopiesLargeFilesWhole) {
    test::TempDir dir;
    std::string content;
    for (int i = 0; i < 300000; ++i) content.push_back(static_cast<char>(i * 7));
    test::WriteFile(dir / "big", content);
    ASSERT_TRUE(CopyFileIfAbsent(dir / "big", dir / "copy"));
    EXPECT_EQ(test::ReadFile(dir / "copy"), content);
}

TEST(CopyFileIfAbsent, NeverReplacesAndLeavesNoPartialFile) {
    test::TempDir dir;
    test::WriteFile(dir / "src", "new");
    test::WriteFile(dir / "dst", "old");
    EXPECT_FALSE(CopyFileIfAbsent(dir / "src", dir / "dst"));
    EXPECT_EQ(test::ReadFile(dir / "dst"), "old");
    EXPECT_TRUE(CopyFileIfAbsent(dir / "src", dir / "copy"));
    EXPECT_EQ(test::ReadFile(dir / "copy"), "new");
    EXPECT_FALSE(CopyFileIfAbsent(dir / "missing", dir / "other"));
    EXPECT_FALSE(CopyFileIfAbsent(dir / "src", dir / "no-such-folder/copy"));
    EXPECT_EQ(EnumerateFolder(dir.path(), "*").size(), 3u);  // no temporary file left behind
}

TEST(ClearFolderFiles, DeletesFilesButKeepsSubFolders) {
    test::TempDir dir;
    test::WriteFile(dir / "a.pdf", "x");
    test::WriteFile(dir / "b", "x");
    test::WriteFile(dir / "sub/inner.pdf", "x");
    ops::ClearFolderFiles(dir.path());
    auto entries = EnumerateFolder(dir.path(), "*");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "sub");
    EXPECT_TRUE(IsRegularFile(dir / "sub/inner.pdf"));
}

}  // namespace
}  // namespace fendrel::platform
