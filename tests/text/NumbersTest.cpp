/*
 * Table tests of ReadNumber, ReadLeadingDigits and WithoutByteOrderMark. They cover leading blanks
 * and signs, hex digits and the edges of the unsigned range.
 */
#include "text/Numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "text/StringHelpers.h"

namespace fendrel::text {
namespace {

TEST(ReadNumber, ReportsWhatItRead) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        const char* name;
        const char* text;
        int base;
        Lead lead;
        NumberReading expected;
    };
    // {} is the reading of no number. With BlanksAndSign, " \t-7x" ends at 4, the index after "7":
    // blank 0, tab 1, sign 2, digit 3. On overflow the value stays at the maximum while digits and
    // end keep counting, 23 for the 23 nines.
    const Case cases[] = {
        {"plain", "42", 10, Lead::Digits, {.value = 42, .digits = 2, .end = 2}},
        {"stops at a letter", "7abc", 10, Lead::Digits, {.value = 7, .digits = 1, .end = 1}},
        {"blank first, digits only", " 7", 10, Lead::Digits, {}},
        {"sign first, digits only", "-7", 10, Lead::Digits, {}},
        {"blank and sign taken", " \t-7x", 10, Lead::BlanksAndSign, {.value = 7, .negative = true, .digits = 1, .end = 4}},
        {"a sign alone is no number", "-", 10, Lead::BlanksAndSign, {}},
        {"hex of either case", "fF0", 16, Lead::Digits, {.value = 0xFF0, .digits = 3, .end = 3}},
        {"largest that fits", "18446744073709551615", 10, Lead::Digits, {.value = kMax, .digits = 20, .end = 20}},
        {"one more overflows", "18446744073709551616", 10, Lead::Digits,
         {.value = kMax, .overflow = true, .digits = 20, .end = 20}},
        {"overflow reads on to the end", "99999999999999999999999x", 10, Lead::Digits,
         {.value = kMax, .overflow = true, .digits = 23, .end = 23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NumberReading r = ReadNumber(c.text, c.base, c.lead);
        EXPECT_EQ(r.value, c.expected.value);
        EXPECT_EQ(r.negative, c.expected.negative);
        EXPECT_EQ(r.overflow, c.expected.overflow);
        EXPECT_EQ(r.digits, c.expected.digits);
        EXPECT_EQ(r.end, c.expected.end);
    }
}

TEST(ReadLeadingDigits, ReadsCountsAsTyped) {
    struct Case { const char* text; std::uint32_t expected; };
    // Blanks are skipped but signs are not, so "+5" and "-5" give 0. A value past 32 bits, such as
    // 99999999999, gives 0xFFFFFFFF.
    const Case cases[] = {
        {"500", 500}, {" 12 ", 12}, {"7abc", 7},         {"abc", 0},         {"", 0},
        {"-5", 0},    {"+5", 0},    {"65537", 65537},    {"99999999999", 0xFFFFFFFFu}, {"0501", 501},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadLeadingDigits(c.text), c.expected);
    }
}

TEST(WithoutByteOrderMark, DropsOnlyALeadingMark) {
    EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB\xBFZX-1"), "ZX-1");
    EXPECT_EQ(WithoutByteOrderMark("ZX-1\xEF\xBB\xBF"), "ZX-1\xEF\xBB\xBF");
    // Two of the three mark bytes are not a mark, so they are kept.
    EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB"), "\xEF\xBB");
    EXPECT_EQ(WithoutByteOrderMark(""), "");
}

}  // namespace
}  // namespace fendrel::text
