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

TEST(LinkLaunch, NumbersReadTheirLeadingDigits) {
    EXPECT_EQ(app::LinkNumber("34"), 34u);
    EXPECT_EQ(app::LinkNumber("12abc"), 12u);
    EXPECT_EQ(app::LinkNumber("abc"), 0u);
    for (const char* notLeadingDigits : {" 31", "-5", "+5", ""}) EXPECT_EQ(app::LinkNumber(notLeadingDigits), 0u) << notLeadingDigits;
    EXPECT_EQ(app::LinkNumber("99999999999"), 0xFFFFFFFFu);
}

TEST(LinkLaunch, WhichParametersFillFields) {
    for (unsigned op = 0; op <= 40; ++op) {
        SCOPED_TRACE(op);
        app::LinkFields expected = app::LinkFields::None;
        if (op == 5 || op == 14 || op == 16 || op == 20 || op == 22 || op == 28) expected = app::LinkFields::TypeAndCode;
        if (op == 18 || op == 25 || op == 27) expected = app::LinkFields::Code;
        EXPECT_EQ(app::LinkFieldsFor(op), expected);
    }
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

TEST(LinkLaunch, PrintableForLogEscapesBrokenBytesOnly) {
    EXPECT_EQ(app::PrintableForLog("图纸,1"), "图纸,1");
    EXPECT_EQ(app::PrintableForLog("a\xFF" "b"), "a\\xFFb");
    EXPECT_EQ(app::PrintableForLog("\xE5\x9B" "图"), "\\xE5\\x9B图");
}

}  // namespace
}  // namespace fendrel::test
