/*
 * Tests the GBK conversions in both directions and the byte helpers built on them. It also covers
 * the ASCII-only case and trim helpers, SplitString's separator rules, and ParseUnsigned's
 * C-library reading.
 */
#include <gtest/gtest.h>

#include "text/Gbk.h"
#include "text/StringHelpers.h"

namespace fendrel::text {
namespace {

TEST(Gbk, ConvertsBothWaysAndCountsGbkBytes) {
    const std::string name = "图纸A-01.pdf";
    auto gbk = Utf8ToGbk(name);
    ASSERT_TRUE(gbk);
    EXPECT_EQ(*gbk, "\xCD\xBC\xD6\xBD" "A-01.pdf");
    EXPECT_EQ(GbkToUtf8(*gbk), name);
    // Each of the two Chinese characters takes two GBK bytes and each of the eight ASCII ones
    // takes one: 2×2 + 8 = 12.
    EXPECT_EQ(GbkLength(name), 12u);
    EXPECT_EQ(GbkLength("ABC"), 3u);
    EXPECT_EQ(GbkLength("＃"), 2u);  // full-width characters are double-byte
}

TEST(Gbk, ReportsWhatCannotBeConverted) {
    struct Case { const char* name; std::string utf8; };
    // Each name must fail as a whole, never convert with a character dropped or replaced.
    for (const Case& c : {Case{"emoji has no GBK form", "A\xF0\x9F\x98\x80"},
                          Case{"truncated UTF-8", "\xE5\x9B"},
                          Case{"overlong slash", "\xC0\xAF"},
                          Case{"surrogate", "\xED\xA0\x80"},
                          // A best-fitting converter makes this another letter: another file's name.
                          Case{"capital A with grave has no GBK form", "\xC3\x80.dxf"},
                          // A converter that drops the invisible tag characters (U+E0000 to U+E007F)
                          // would give the name "ab.dxf": another file's name.
                          Case{"a tag character has no GBK form", "a\xF3\xA0\x81\x81" "b.dxf"},
                          Case{"the last tag character neither", "\xF3\xA0\x81\xBF"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Utf8ToGbk(c.utf8));
    }
    EXPECT_FALSE(GbkToUtf8("\xCD"));        // a lead byte without its trail byte
    EXPECT_FALSE(GbkToUtf8("A\xCD"));       // the same after text that converts
    EXPECT_FALSE(GbkToUtf8("\xFF\xFF"));    // not a GBK code
}

TEST(Gbk, BytePrefixCutsTheGbkForm) {
    EXPECT_EQ(GbkBytePrefix("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 20), "ABCDEFGHIJKLMNOPQRST");
    // The cut counts GBK bytes, not characters: 3 bytes keep the first character and only the lead
    // byte of the second.
    EXPECT_EQ(GbkBytePrefix("图纸", 3), "\xCD\xBC\xD6");
    EXPECT_EQ(GbkBytePrefix("AB", 20), "AB");
}

TEST(StringHelpers, UpperCasingAndTrimmingTouchAsciiOnly) {
    EXPECT_EQ(AsciiUpper("abc图纸xyz"), "ABC图纸XYZ");
    // Blanks, tabs, CR and LF go only at both ends; the inner blank stays.
    EXPECT_EQ(Trim(" \t 图 纸 \r\n"), "图 纸");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_TRUE(EqualsNoCase("Abc", "aBC"));
}

TEST(SplitString, FollowsTheSeparatorRules) {
    struct Case {
        const char* name;
        std::string text, separator;
        std::size_t separatorLength;
        std::vector<std::string> expected;
    };
    // separatorLength is how many bytes each match skips, apart from the separator searched for.
    // The full-width comma is 3 UTF-8 bytes, and "a,Xb" with 2 skips ",X".
    const Case cases[] = {
        {"plain", "a,b,c", ",", 1, {"a", "b", "c"}},
        {"empty piece between separators", "a,,b", ",", 1, {"a", "", "b"}},
        {"separator first", ",a", ",", 1, {"", "a"}},
        {"trailing separator adds nothing", "a,b,", ",", 1, {"a", "b"}},
        {"no separator", "abc", ",", 1, {"abc"}},
        {"empty text", "", ",", 1, {}},
        {"multi-byte separator", "甲，乙，丙", "，", 3, {"甲", "乙", "丙"}},
        {"CRLF split at LF keeps CR", "a\r\nb\r\n", "\n", 1, {"a\r", "b\r"}},
        {"longer skip than the separator", "a,Xb", ",", 2, {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> list;
        EXPECT_EQ(SplitString(c.text, list, c.separator, c.separatorLength), c.expected.size());
        EXPECT_EQ(list, c.expected);
    }
}

TEST(SplitString, DoesNotClearTheList) {
    std::vector<std::string> list{"old"};
    // The result is the size of the whole list: 3 here, with "old" kept in front, though only two
    // pieces were added.
    EXPECT_EQ(SplitString("x,y", list, ",", 1), 3u);
    EXPECT_EQ(list, (std::vector<std::string>{"old", "x", "y"}));
}

TEST(ParseUnsigned, ReadsLikeTheCLibrary) {
    struct Case { const char* text; int base; std::uint32_t expected; };
    // Like the C library, "-1" gives 0xFFFFFFFF and an overflow holds at 0xFFFFFFFF. Reading stops
    // at the first non-digit, and a sign followed by a blank reads nothing.
    const Case cases[] = {
        {"42", 10, 42},         {"  7abc", 10, 7},     {"+5", 10, 5},        {"abc", 10, 0},
        {"", 10, 0},            {"-1", 10, 0xFFFFFFFFu}, {"ff", 16, 255},     {"99999999999", 10, 0xFFFFFFFFu},
        {"1 2", 10, 1},         {"- 3", 10, 0},         {"0501", 10, 501},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseUnsigned(c.text, c.base), c.expected);
    }
}

}  // namespace
}  // namespace fendrel::text
