// The pieces of a link: cleaning, splitting, numbers and the decoded link name.
#include <gtest/gtest.h>

#include "app/LinkLaunch.h"

namespace fendrel::test {
namespace {

using Params = std::vector<std::string>;

TEST(LinkLaunch, CleaningRemovesSchemeSlashesAndQuotesEverywhere) {
    EXPECT_EQ(app::CleanLinkArgument("\"fendrel://5,1,ABC/\""), "5,1,ABC");
    EXPECT_EQ(app::CleanLinkArgument("fendrel://5,fendrel://1"), "5,1");
    EXPECT_EQ(app::CleanLinkArgument("FENDREL://5,1"), "FENDREL:5,1") << "case-sensitive";
    EXPECT_EQ(app::CleanLinkArgument("a/b\"c"), "abc");
    EXPECT_EQ(app::CleanLinkArgument(""), "");
}

TEST(LinkLaunch, SplittingDropsEmptyPieces) {
    struct Case {
        const char* text;
        Params params;
    };
    const Case cases[] = {
        {"5,1,ABC", {"5", "1", "ABC"}},
        {"5,,ABC", {"5", "ABC"}},
        {",,5,", {"5"}},
        {"", {}},
        {",,,", {}},
        {"1,2,3,4,5,6", {"1", "2", "3", "4", "5", "6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(app::SplitLinkParameters(c.text), c.params);
    }
}

TEST(LinkLaunch, IndexesAreDigitsOnly) {
    EXPECT_EQ(app::LinkIndex("34"), 34u);
    EXPECT_EQ(app::LinkIndex("0"), 0u);
    EXPECT_EQ(app::LinkIndex("99999999999"), 0xFFFFFFFFu);
    // Anything else would read as 0 and select operation 0, which publishes to the station.
    for (const char* notAnIndex : {"12abc", "abc", " 31", "-1", "+31", "", "3 "})
        EXPECT_EQ(app::LinkIndex(notAnIndex), std::nullopt) << notAnIndex;
}

TEST(LinkLaunch, PercentDecoding) {
    struct Case {
        const char* text;
        std::string bytes;
    };
    const Case cases[] = {
        {"%E5%9B%BE+x", "图 x"},
        {"a%2Cb", "a,b"},
        {"%e5%9b%be", "图"},
        {"100%", "100"},
        {"x%4", "x4"},
        {"%G1", std::string(1, '\0')},
        {"%1G", "\x01"},
        {"++", "  "},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(app::PercentDecode(c.text), c.bytes);
    }
}

TEST(LinkLaunch, LinkNameMustBeUtf8WithAGbkForm) {
    EXPECT_EQ(app::DecodeLinkName("%E5%9B%BE+x"), std::optional<std::string>("图 x"));
    EXPECT_EQ(app::DecodeLinkName("plain"), std::optional<std::string>("plain"));
    EXPECT_EQ(app::DecodeLinkName("%FF%FE"), std::nullopt);
    EXPECT_EQ(app::DecodeLinkName("%E5%9B"), std::nullopt) << "a cut sequence";
    EXPECT_EQ(app::DecodeLinkName("%F0%9F%98%80"), std::nullopt) << "an emoji has no GBK form";
    EXPECT_EQ(app::DecodeLinkName("a%00b"), std::nullopt);
    std::string big(200 * 1024, 'n');
    EXPECT_EQ(app::DecodeLinkName(big), std::optional<std::string>(big));
}

TEST(LinkLaunch, PrintableForLogEscapesBrokenBytesAndControls) {
    struct Case {
        std::string text, shown;
    } cases[] = {
        {"图纸,1 D:\\图纸\\a.dxf ~", "图纸,1 D:\\图纸\\a.dxf ~"},
        {"a\xFF" "b", "a\\xFFb"},
        {"\xE5\x9B" "图", "\\xE5\\x9B图"},
        {"88\n[00:00:00.000]  @ok", "88\\x0A[00:00:00.000]  @ok"},
        {"a\rb\tc", "a\\x0Db\\x09c"},
        {"\x1B[2J", "\\x1B[2J"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x7F", "\\x7F"},
        {"\xC2\x9B" "2J \xC2\xA0", "\\xC2\\x9B2J \xC2\xA0"},  // C1 CSI escaped, no-break space kept
    };
    for (const Case& c : cases) EXPECT_EQ(app::PrintableForLog(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace fendrel::test
