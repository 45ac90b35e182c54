/*
 * Checks that DecodeBase64 accepts only canonical, padded, standard-alphabet text, and that
 * encoding gives that text back.
 */
#include "text/Base64.h"

#include <gtest/gtest.h>

namespace fendrel::text {
namespace {

TEST(Base64, ReadsOnlyWholePaddedGroupsOfTheStandardAlphabet) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::string> bytes;
    };
    // "Zg==" decodes because Z is 011001 and g is 100000: the first 8 bits make "f" and 0000 is
    // left. With h, which is 100001, 0001 is left, so "Zh==" fails.
    const Case cases[] = {
        {"empty", "", ""},
        {"two pads", "Zg==", "f"},
        {"one pad", "Zm8=", "fo"},
        {"no pad", "Zm9v", "foo"},
        {"every sextet", "+/+/", "\xFB\xFF\xBF"},
        {"all bits", "AP8A/w==", std::string("\x00\xFF\x00\xFF", 4)},
        {"missing pad", "Zg", std::nullopt},
        {"pad inside", "Zg==Zm9v", std::nullopt},
        {"three pads", "Z===", std::nullopt},
        {"pad before data", "Z=g=", std::nullopt},
        {"URL alphabet", "-_-_", std::nullopt},
        {"line break", "Zm9v\nZm9v", std::nullopt},
        {"trailing space", "Zm9v ", std::nullopt},
        {"bits left over", "Zh==", std::nullopt},
        {"bits left over after one pad", "Zm9=", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeBase64(c.text), c.bytes);
        // Only good cases are encoded back, so the encoder must produce exactly this padded text.
        if (c.bytes) {
            EXPECT_EQ(EncodeBase64(*c.bytes), c.text);
        }
    }
}

TEST(Base64, EveryByteValueSurvivesTheRoundTrip) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    // Sizes 0, 85, 170 and 255 leave remainders 0, 1, 2 and 0 when divided by 3, so every padding
    // count is met.
    for (std::size_t size = 0; size <= bytes.size(); size += 85) {
        SCOPED_TRACE(size);
        EXPECT_EQ(DecodeBase64(EncodeBase64(bytes.substr(0, size))), bytes.substr(0, size));
    }
}

}  // namespace
}  // namespace fendrel::text
