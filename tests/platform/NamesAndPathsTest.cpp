// Names and paths the users' workstations meet: names NTFS would read as something else,
// Chinese names, and paths longer than the old 260-character limit.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/File.h"
#include "platform/FileIdentity.h"
#include "platform/FileSystem.h"
#include "platform/StorableName.h"
#include "support/TempDir.h"

namespace fendrel::platform {
namespace {

// Device names are refused only as a whole stem: "CONSOLE.dxf", "COM10", "LPT" and "xCON" pass,
// while "con.dxf", "Nul.tar.gz", "COM0" and "CON .dxf" do not; ".hidden" passes but a trailing dot
// or space is refused.
TEST(CheckStorableName, RefusesWhatNtfsWouldReadDifferently) {
    struct Case { const char* name; NameFault fault; };
    const Case cases[] = {
        {"ZX-1001.dxf", NameFault::None},          {"图纸 甲.dxf", NameFault::None},
        {"a.b.c", NameFault::None},                {".hidden", NameFault::None},
        {"CONSOLE.dxf", NameFault::None},          {"COM10", NameFault::None},
        {"LPT", NameFault::None},                  {"xCON", NameFault::None},
        {"", NameFault::Empty},                    {".", NameFault::DotName},
        {"..", NameFault::DotName},                {"a/b", NameFault::Separator},
        {"a\\b", NameFault::Separator},            {"a\tb", NameFault::ControlCharacter},
        {"ZX-1001:evil.DXF", NameFault::ReservedCharacter},
        {"a<b", NameFault::ReservedCharacter},     {"a>b", NameFault::ReservedCharacter},
        {"a\"b", NameFault::ReservedCharacter},    {"a|b", NameFault::ReservedCharacter},
        {"a?b", NameFault::ReservedCharacter},     {"a*b", NameFault::ReservedCharacter},
        {"name.", NameFault::TrailingDotOrSpace},  {"name ", NameFault::TrailingDotOrSpace},
        {"name.dxf...", NameFault::TrailingDotOrSpace},
        {"CON", NameFault::DeviceName},            {"con.dxf", NameFault::DeviceName},
        {"Nul.tar.gz", NameFault::DeviceName},     {"PRN", NameFault::DeviceName},
        {"aux.txt", NameFault::DeviceName},        {"COM1", NameFault::DeviceName},
        {"com9.dxf", NameFault::DeviceName},       {"LPT1.pdf", NameFault::DeviceName},
        {"COM0", NameFault::DeviceName},           {"LPT\xC2\xB9", NameFault::DeviceName},
        {"CON .dxf", NameFault::DeviceName},       {"CONOUT$", NameFault::DeviceName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.name + "\"");
        EXPECT_EQ(CheckStorableName(c.name), c.fault);
    }
    // Every component of the path is checked, with either separator, so a device name in the last
    // part of a mixed path is found.
    EXPECT_EQ(CheckStorablePath("C:\\out/P1/CON.dxf"), NameFault::DeviceName);
    EXPECT_EQ(CheckStorablePath("C:\\out\\P1\\a.dxf"), NameFault::None);
    // Any fault maps to invalid_argument, the reason the file calls below return.
    EXPECT_EQ(MakeErrorCode(NameFault::ReservedCharacter), std::errc::invalid_argument);
}

TEST(RefusedNames, NoFileCallWritesUnderThem) {
    test::TempDir dir;
    test::WriteFile(dir / "ZX-1001", "the drawing");
    test::WriteFile(dir / "source.dxf", "source");
    // Each name is refused by every call that would create or write a file, before the disk is
    // touched.
    for (const char* name : {"ZX-1001:evil.DXF", "CON", "nul.dxf", "a?.dxf", "trailing.", "trailing "}) {
        SCOPED_TRACE(std::string("\"") + name + "\"");
        const std::string target = dir / name;
        File file;
        EXPECT_EQ(file.Open(target, OpenMode::CreateNew), std::errc::invalid_argument);
        EXPECT_EQ(file.Open(target, OpenMode::Replace), std::errc::invalid_argument);
        EXPECT_EQ(ReplaceFileAtomically(target, "x"), std::errc::invalid_argument);
        EXPECT_EQ(CopyFileIfAbsent(dir / "source.dxf", target), std::errc::invalid_argument);
        EXPECT_EQ(RenamePath(dir / "source.dxf", target), std::errc::invalid_argument);
        EXPECT_EQ(CreateOneFolder(target), std::errc::invalid_argument);
        // errno is cleared first so EINVAL can only come from OpenStdioFile's refusal.
        errno = 0;
        EXPECT_EQ(OpenStdioFile(target, "wb"), nullptr);
        EXPECT_EQ(errno, EINVAL);
    }
    // Nothing new, and no stream written into the file the name starts with.
    std::vector<std::string> names;
    for (const FolderEntry& entry : EnumerateFolder(dir.path())) names.push_back(entry.name);
    // Only the two files made above, with "source.dxf" before "ZX-1001" in upper-cased order since
    // 'S' sorts before 'Z'.
    EXPECT_EQ(names, (std::vector<std::string>{"source.dxf", "ZX-1001"}));
    EXPECT_EQ(test::ReadFile(dir / "ZX-1001"), "the drawing");
    // 11 bytes is exactly "the drawing", so nothing was written into ZX-1001 under the name
    // "ZX-1001:evil.DXF".
    EXPECT_EQ(FileSize(dir / "ZX-1001"), 11);
    // emplace_back adds an empty string for ReadWholeFile to fill, then back() reads it.
    EXPECT_EQ(ReadWholeFile(dir / "source.dxf", names.emplace_back()), std::error_code{});
    EXPECT_EQ(names.back(), "source");
}

TEST(ChineseNames, SurviveEveryFileCall) {
    test::TempDir dir;
    const std::string folder = dir / "项目甲";
    ASSERT_EQ(CreateOneFolder(folder), std::error_code{});
    const std::string original = JoinPath(folder, "图纸_零件.dxf");
    File out;
    ASSERT_EQ(out.Open(original, OpenMode::CreateNew), std::error_code{});
    out.Write("图纸内容");
    ASSERT_EQ(out.Close(), std::error_code{});
    // Reading through the test helper with the plain UTF-8 path shows the file was stored under
    // that name.
    EXPECT_EQ(test::ReadFile(dir / "项目甲/图纸_零件.dxf"), "图纸内容") << "the name on the disk is the UTF-8 one";

    EXPECT_EQ(CopyFileIfAbsent(original, JoinPath(folder, "副本.dxf")), std::error_code{});
    EXPECT_EQ(RenamePath(JoinPath(folder, "副本.dxf"), JoinPath(folder, "改名.DXF")), std::error_code{});
    EXPECT_EQ(ReplaceFileAtomically(JoinPath(folder, "设置.ini"), "[节]\r\n键=值\r\n"), std::error_code{});

    std::vector<std::string> names;
    for (const FolderEntry& entry : EnumerateFolder(folder, "*.dxf")) names.push_back(entry.name);
    // By UTF-8 bytes the lead byte of 图 is below that of 改, so that name comes first.
    EXPECT_EQ(names, (std::vector<std::string>{"图纸_零件.dxf", "改名.DXF"}));
    EXPECT_TRUE(IsRegularFile(JoinPath(folder, "改名.DXF")));
    EXPECT_TRUE(IsDirectory(folder));
    EXPECT_TRUE(HaveSameContent(original, JoinPath(folder, "改名.DXF")));
    // 16 bytes: "[节]" is 5 bytes since 节 takes 3, "键=值" is 7, and the two CRLF pairs add 4.
    EXPECT_EQ(FileSize(JoinPath(folder, "设置.ini")), 16);
    std::FILE* stream = OpenStdioFile(original, "rb");
    ASSERT_NE(stream, nullptr);
    std::fclose(stream);
}

TEST(LongPaths, WorkBeyondTheOld260CharacterLimit) {
    test::TempDir dir;
    std::string folder = dir.path();
    const std::string level(60, 'd');
    // Five levels of 61 characters each, plus separators, add about 310 characters to the
    // temporary folder's path.
    for (int i = 0; i < 5; ++i) {
        folder = JoinPath(folder, level + std::to_string(i));
        ASSERT_EQ(CreateOneFolder(folder), std::error_code{}) << folder.size();
    }
    const std::string file = JoinPath(folder, "图纸_" + std::string(40, 'n') + ".dxf");
    // size() counts bytes, so the Chinese characters count 3 each toward the more than 320 bytes.
    ASSERT_GT(file.size(), 320u);
    File out;
    ASSERT_EQ(out.Open(file, OpenMode::CreateNew), std::error_code{});
    out.Write("long");
    ASSERT_EQ(out.Close(), std::error_code{});
    const std::string copy = JoinPath(folder, "copy.dxf");
    EXPECT_EQ(CopyFileIfAbsent(file, copy), std::error_code{});
    // A second copy to the same name is refused even on a long path.
    EXPECT_EQ(CopyFileIfAbsent(file, copy), std::errc::file_exists);
    EXPECT_EQ(ReplaceFileAtomically(JoinPath(folder, "settings.ini"), "kept"), std::error_code{});
    EXPECT_EQ(RenamePath(JoinPath(folder, "settings.ini"), JoinPath(folder, "renamed.ini")), std::error_code{});

    const FolderListing listing = ListFolder(folder, "*");
    EXPECT_FALSE(listing.error) << listing.error.message();
    // The long file, copy.dxf and renamed.ini.
    EXPECT_EQ(listing.entries.size(), 3u);
    std::string bytes;
    EXPECT_EQ(ReadWholeFile(copy, bytes), std::error_code{});
    EXPECT_EQ(bytes, "long");
    EXPECT_TRUE(HaveSameContent(file, copy));
    EXPECT_EQ(FileSize(JoinPath(folder, "renamed.ini")), 4);
    for (const FolderEntry& entry : listing.entries) EXPECT_EQ(DeleteOneFile(JoinPath(folder, entry.name)), std::error_code{});
    // The folder can only be removed after every file listed in it is deleted.
    EXPECT_EQ(RemoveEmptyFolder(folder), std::error_code{});
    EXPECT_FALSE(PathExists(folder));
}

TEST(IsSameFileObject, TheObjectDecidesNotTheSpelling) {
    test::TempDir dir;
    test::WriteFile(dir / "sub/a.dxf", "x");
    test::WriteFile(dir / "b.dxf", "x");
    EXPECT_TRUE(IsSameFileObject(dir / "sub/a.dxf", dir / "sub/../sub/./a.dxf"));
    // A folder with and without a trailing separator is the same object.
    EXPECT_TRUE(IsSameFileObject(dir / "sub", dir / "sub/"));
    EXPECT_FALSE(IsSameFileObject(dir / "sub/a.dxf", dir / "b.dxf")) << "same content, another file";
    // A missing path is never the same object, even spelled identically.
    EXPECT_FALSE(IsSameFileObject(dir / "missing", dir / "missing"));
    EXPECT_FALSE(IsSymbolicLink(dir / "sub"));
}

TEST(PathText, JoinsAndSplitsWithThePlatformSeparator) {
    const std::string sep(1, kPathSeparator);
    EXPECT_EQ(JoinPath("out", "a.dxf"), "out" + sep + "a.dxf");
    EXPECT_EQ(JoinPath("out" + sep, "a.dxf"), "out" + sep + "a.dxf");
    // A folder ending in "/" gets no platform separator added.
    EXPECT_EQ(JoinPath("out/", "a.dxf"), "out/a.dxf") << "a folder typed with \"/\" gets no second separator";
    EXPECT_EQ(ParentFolder("out" + sep + "P1" + sep + "a.dxf"), "out" + sep + "P1");
    // A bare name's parent is ".", and a file at the root has the separator itself as parent.
    EXPECT_EQ(ParentFolder("a.dxf"), ".");
    EXPECT_EQ(ParentFolder(sep + "a.dxf"), sep);
    EXPECT_EQ(ParentFolder("out/P1/a.dxf"), "out/P1");
}

}  // namespace
}  // namespace fendrel::platform
