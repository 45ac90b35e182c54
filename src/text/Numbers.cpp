/*
 * Reads numbers from text in one place. ReadNumber walks optional blanks and a sign, then the
 * digits of the base, and records the value, sign, overflow, digit count and end. ParseUnsigned
 * and ReadLeadingDigits narrow that reading to 32 bits under their own rules.
 */
#include "text/Numbers.h"

#include <limits>

namespace fendrel::text {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    // 99 is above every base up to 36, so any non-digit stops the loop at d >= base.
    return 99;
}

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

}  // namespace

NumberReading ReadNumber(std::string_view text, int base, Lead lead) {
    NumberReading r;
    std::size_t i = 0;
    if (lead == Lead::BlanksAndSign) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) r.negative = text[i++] == '-';
    }
    const auto b = static_cast<std::uint64_t>(base);
    for (; i < text.size(); ++i) {
        const int d = DigitValue(text[i]);
        // Letters beyond the base stop the number as well; in base 10, 'a' (10) ends it.
        if (d >= base) break;
        ++r.digits;
        // After an overflow the digits are still counted, so end lands after all of them.
        if (r.overflow) continue;
        const auto digit = static_cast<std::uint64_t>(d);
        // Tests value*b + digit <= kMax without overflowing. In base 10, value 1844674407370955161
        // takes digit 5 and reaches kMax exactly, but digit 6 overflows.
        if (r.value > (kMax - digit) / b) {
            r.overflow = true;
            r.value = kMax;
            continue;
        }
        r.value = r.value * b + digit;
    }
    // Without digits nothing was read, not even the blanks and the sign.
    if (r.digits == 0) return NumberReading{};
    r.end = i;
    return r;
}

std::uint32_t ParseUnsigned(std::string_view text, int base) {
    const NumberReading r = ReadNumber(text, base, Lead::BlanksAndSign);
    // The sign is applied after clamping, so "-5" gives 0 - 5 = 0xFFFFFFFB, and any value too
    // large, negative or not, gives 0xFFFFFFFF.
    if (r.value > 0xFFFFFFFFu) return 0xFFFFFFFFu;
    const auto v = static_cast<std::uint32_t>(r.value);
    return r.negative ? static_cast<std::uint32_t>(0u - v) : v;
}

std::uint32_t ReadLeadingDigits(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    // Blanks are already skipped and Lead::Digits is used, so a sign after them means no number
    // and gives 0.
    const NumberReading r = ReadNumber(text.substr(i), 10, Lead::Digits);
    return r.value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(r.value);
}

}  // namespace fendrel::text
