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

TEST(FileNameFromListingLine, TakesTheNameAfterTheTime) {
    struct Case {
        const char* entry;
        const char* expected;
    };
    const Case cases[] = {
        {"/P12345/-rw-r--r-- 1 ftp ftp 40960 Mar 05 14:07 P12345_01_X.DXF", "P12345_01_X.DXF"},
        {"/P12345/-rw-r--r--    1 ftp ftp    40960 Mar 05 14:07 图纸_01.DXF", "图纸_01.DXF"},
        {"/P12345/-rw-r--r-- 1 ftp ftp 40960 Mar 05  2023 P12345_01_X.DXF", ""},  // year, no time
        {"/P12345/-rw-r--r-- 1 ftp ftp 40960 Mar 05 14:07 A:B.DXF", "A"},         // cut at its colon
        {"/P12345/-rw-r--r-- 1 ftp ftp 40960 Mar 05 14:07 ../evil.DXF", ""},      // would leave the folder
        {"/P12345/-rw-r--r-- 1 ftp ftp 40960 Mar 05 14:07 ..", ""},
        {"/P12345/-rw-r--r-- 1 ftp ftp 40960 Mar 05 14:07 a\\b.DXF", ""},
        {"/P12345/x 14:07", ""},                                                  // nothing after the time
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(FileNameFromListingLine(c.entry), c.expected);
    }
}

}  // namespace
}  // namespace fendrel::ops
