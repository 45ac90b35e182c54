#include "ops/common/FileNameRules.h"

#include <gtest/gtest.h>

#include "support/RecordingLogSink.h"

namespace fendrel::ops {
namespace {

TEST(DrawingNumberFromFileName, FollowsTheFieldRule) {
    struct Case {
        const char* name;
        const char* expected;
        const char* logLine;  // nullptr: nothing logged
    };
    const Case cases[] = {
        {"P12345_01_A100000001_Q235_3.DXF", "01", nullptr},          // field 2 is a material code
        {"P12345_7_ZX-0815_Q235_3.DXF", "ZX-0815", nullptr},
        {"P12345##ZX_0815##B##C##D.DXF", "B", nullptr},                // "##" wins over "_"
        {"##A##B##C##D_1_2_3_4", "2", nullptr},                        // "##" at 0 does not count
        {"ZX-0815.DXF", "", "-无效2【ZX-0815.DXF】"},
        {"P1_2_3_4.DXF", "", "-无效2【P1_2_3_4.DXF】"},                // four fields are too few
        {"P12345___Q235_3.DXF", "", "-无效1【P12345___Q235_3.DXF】"},
        {"P12345_ __Q235_3.DXF", "", nullptr},                         // blank, not empty: no line
        {"P12345_ 7 _ ZX-0815 _Q235_3.DXF", "ZX-0815", nullptr},       // fields are trimmed
        {"P12345__ZX-0815_Q235_3.DXF", "ZX-0815", nullptr},            // no position: field 2
        {"P12345_7__Q235_3.DXF", "7", nullptr},                        // no number: field 1
        {"P12345_7_A10000000_Q235_3.DXF", "A10000000", nullptr},       // 9 bytes is no code
        {"P12345_7_甲乙丙丁戊_Q235_3.DXF", "7", nullptr},              // 5 Chinese = 10 GBK bytes
        {"P12345_7_支架甲乙_Q235_3.DXF", "支架甲乙", nullptr},         // 8 GBK bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingLogSink log;
        EXPECT_EQ(DrawingNumberFromFileName(c.name, log), c.expected);
        if (c.logLine)
            EXPECT_EQ(log.log, std::vector<std::string>{c.logLine});
        else
            EXPECT_TRUE(log.log.empty());
    }
}

TEST(ReadListingEntry, ReadsTheShapesRealServersWrite) {
    using enum ListingEntryKind;
    struct Case {
        const char* entry;
        ListingEntryKind kind;
        const char* name;
    };
    const Case cases[] = {
        {"/P12345/-rw-r--r-- 1 ftp ftp 40960 Mar 05 14:07 P12345_01_X.DXF", File, "P12345_01_X.DXF"},
        {"/P12345/-rw-r--r--    1 ftp ftp    40960 Mar 05 14:07 图纸_01.DXF", File, "图纸_01.DXF"},
        {"/P12345/-rw-r--r--   1 owner    group       40960 Mar 05  2023 P12345_01_X.DXF", File, "P12345_01_X.DXF"},
        {"/P12345/-rw-r--r-- 1 ftp ftp 40960 Mar  5  9:07 A:B 1.DXF", File, "A:B 1.DXF"},   // colon and blank kept
        {"/P12345/-rw-r--r-- 1 ftp ftp 40960 Mar 05 14:07   lead.DXF", File, "  lead.DXF"},  // leading blanks kept
        {"/P12345/-rw-r--r-- 1 1000 40960 Dec 31 23:59 nogroup.DXF", File, "nogroup.DXF"},  // no group column
        {"/P12345/-rw-r--r--+ 1 ftp ftp 40960 Mar 05 14:07 acl.DXF", File, "acl.DXF"},
        {"/P12345/lrwxrwxrwx 1 ftp ftp 12 Mar 05 14:07 link.DXF -> /data/x.DXF", File, "link.DXF"},
        {"/P12345/drwxr-xr-x 2 ftp ftp 4096 Mar 05 14:07 sub", NotAFile, ""},
        {"/P12345/drwxr-xr-x 2 ftp ftp 4096 Mar 05 14:07 ..", NotAFile, ""},
        {"/P12345/total 12", NotAFile, ""},
        {"/P12345/03-05-25  02:07PM                40960 P12345_01_X.DXF", File, "P12345_01_X.DXF"},
        {"/P12345/03-05-2025  14:07       40960 名 字.DXF", File, "名 字.DXF"},
        {"/P12345/03-05-25  02:07PM       <DIR>          sub", NotAFile, ""},
        // A long ISO date, and the month as a Chinese locale writes it.
        {"/P12345/-rw-r--r-- 1 u g 29 2025-03-05 14:07 iso.DXF", File, "iso.DXF"},
        {"/P12345/-rw-r--r-- 1 u g 29 12月 13 00:21 P12345_1_ZX-1_A_1.DXF", File, "P12345_1_ZX-1_A_1.DXF"},
        {"/P12345/-rw-r--r-- 1 u g 29  3月  5  2024 旧 图.DXF", File, "旧 图.DXF"},
        {"/P12345/drwxr-xr-x 2 u g 4096 12月 13 00:21 sub", NotAFile, ""},
        {"/P12345/drwxr-xr-x 2 u g 4096 2025-03-05 14:07 sub", NotAFile, ""},
        {"/P-1/2/-rw-r--r-- 1 ftp ftp 1 Mar 05 14:07 x.DXF", File, "x.DXF"},  // a path with a "/" inside
        {"-rw-r--r-- 1 ftp ftp 1 Mar 05 14:07 bare.DXF", File, "bare.DXF"},   // no path in front
        // Names that would leave their folder, and lines without a readable name.
        {"/P12345/-rw-r--r-- 1 ftp ftp 40960 Mar 05 14:07 ../evil.DXF", Unreadable, ""},
        {"/P12345/-rw-r--r-- 1 ftp ftp 40960 Mar 05 14:07 a\\b.DXF", Unreadable, ""},
        {"/P12345/-rw-r--r-- 1 ftp ftp 40960 Mar 05 14:07 ..", Unreadable, ""},
        {"/P12345/-rw-r--r-- 1 ftp ftp 40960 Mar 05 14:07", Unreadable, ""},
        {"", Unreadable, ""},
        // Other shapes fall back to the name behind the first ":" and three more bytes: what
        // that gives, even where it is no name at all, or nothing for a line without a time.
        {"/P12345/-rw-r--r-- 1 ftp ftp 40960 5 Mar 14:07 day-first.DXF", File, "day-first.DXF"},
        {"/P12345/-rw-r--r-- 1 ftp ftp 40960 13月 13 00:21 x.DXF", File, "x.DXF"},  // no such month
        {"/P12345/03-05-25  02:07PM  big 40960 x.DXF", File, "M  big 40960 x.DXF"},
        {"/P12345/x 14:07", Unreadable, ""},
        {"/P12345/-rw-r--r-- 1 u g 29 2025-03-05 14:07:00.000000000 +0800 full.DXF", Unreadable, ""},
        {"/P12345/-rw-r--r-- 1 ftp ftp 40960 5 Mar 14:07 ../evil.DXF", Unreadable, ""},
        {"/P12345/drwxr-xr-x 2 ftp ftp 4096 5 Mar 14:07 sub", NotAFile, ""},  // a folder stays one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        ListingEntry read = ReadListingEntry(c.entry);
        EXPECT_EQ(read.kind, c.kind);
        EXPECT_EQ(read.name, c.name);
        EXPECT_EQ(FileNameFromListingLine(c.entry), c.name);
    }
}

}  // namespace
}  // namespace fendrel::ops
