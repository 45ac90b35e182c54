// The number readers against the C library's strtoull, which the program's readers follow
// except where they say otherwise (no "0x" prefix taken in base 16, a clamp at 32 bits).
//
// Input: one byte that picks the base and the lead rule, then the text to read.
#include <cerrno>
#include <cstdlib>

#include "FuzzCheck.h"
#include "app/LinkLaunch.h"
#include "text/Numbers.h"

namespace {

using fendrel::text::Lead;
using fendrel::text::NumberReading;

// The six characters isspace accepts in the C locale, which strtoull skips before a number.
bool IsCBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Letters give 10 to 35 for bases up to 36; 99 is above every base in use, so a byte that is no
// digit fails each "< base" test.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

struct Oracle {
    unsigned long long value = 0;
    bool range = false;       // strtoull said ERANGE
    std::size_t end = 0;      // 0 when nothing was read
    bool negative = false;
    bool hexPrefix = false;   // strtoull would take "0x": the readers do not, so no comparison
};

// The blanks and sign are skipped here only to learn the sign and whether "0x" follows; the value
// and the end come from strtoull.
Oracle Strtoull(const std::string& text, int base) {
    Oracle o;
    std::size_t i = 0;
    while (i < text.size() && IsCBlank(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) o.negative = text[i++] == '-';
    o.hexPrefix = base == 16 && i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X');
    char* end = nullptr;
    // strtoull sets errno only on error, so it is cleared first to tell ERANGE apart from a stale
    // value.
    errno = 0;
    o.value = std::strtoull(text.c_str(), &end, base);
    o.range = errno == ERANGE;
    // When nothing converts, strtoull sets the end to the start of the text, so end is 0.
    o.end = static_cast<std::size_t>(end - text.c_str());
    return o;
}

// For "-5" strtoull gives 2^64-5; negating gives the magnitude 5, and the result wraps to
// 0xFFFFFFFB. A magnitude of 2^32 or more, like ERANGE, clamps to 0xFFFFFFFF.
std::uint32_t Clamp32(const Oracle& o) {
    if (o.range) return 0xFFFFFFFFu;
    // strtoull gave the negated magnitude for a sign; the 32-bit reader wraps the magnitude.
    const unsigned long long magnitude = o.negative ? 0ULL - o.value : o.value;
    if (magnitude > 0xFFFFFFFFULL) return 0xFFFFFFFFu;
    const auto m = static_cast<std::uint32_t>(magnitude);
    return o.negative ? 0u - m : m;
}

void CheckReadNumber(const std::string& text, int base, Lead lead) {
    const NumberReading r = fendrel::text::ReadNumber(text, base, lead);
    FUZZ_CHECK(r.end <= text.size(), "reading stops inside the text");
    // Blanks or a lone sign with no digit after them must count as nothing read, so end stays 0.
    FUZZ_CHECK((r.digits == 0) == (r.end == 0), "no digits, nothing read");
    if (r.digits == 0) FUZZ_CHECK(r.value == 0 && !r.negative && !r.overflow, "no number has no value");
    if (r.digits > 0) {
        FUZZ_CHECK(r.digits <= r.end, "digits lie inside what was read");
        // The digits are the last r.digits bytes before end, after any blanks and sign.
        for (std::size_t i = r.end - r.digits; i < r.end; ++i)
            FUZZ_CHECK(DigitValue(text[i]) < base, "every digit read is a digit of the base");
        FUZZ_CHECK(r.end == text.size() || DigitValue(text[r.end]) >= base, "reading stops at a non-digit");
    }
    // An overflow saturates rather than wrapping.
    if (r.overflow) FUZZ_CHECK(r.value == UINT64_MAX, "an overflow reads as the largest value");

    const bool digitFirst = !text.empty() && DigitValue(text[0]) < base;
    // With Lead::Digits no blanks or sign are skipped, so a text not starting with a digit reads
    // nothing; strtoull would skip them, so there is no comparison.
    if (lead == Lead::Digits && !digitFirst) {
        FUZZ_CHECK(r.digits == 0, "without a leading digit there is no number");
        return;
    }
    const Oracle o = Strtoull(text, base);
    // strtoull reads "0x1F" whole while the readers stop after the "0", so the ends would differ.
    if (o.hexPrefix) return;
    FUZZ_CHECK(r.end == o.end, "stops where strtoull stops");
    if (r.digits == 0) return;
    FUZZ_CHECK(r.negative == o.negative, "sign as strtoull reads it");
    FUZZ_CHECK(r.overflow == o.range, "overflow where strtoull overflows");
    if (!r.overflow) {
        // The reader keeps the magnitude with a separate sign: "-5" in base 10 reads as 5 with
        // negative set, so strtoull's 2^64-5 is negated back.
        const std::uint64_t expected = r.negative ? 0ULL - o.value : o.value;
        FUZZ_CHECK(r.value == expected, "value as strtoull reads it");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte gives a base from 2 to 36 and, by its top bit, the lead rule: 0x88 is 136,
    // 136 % 35 is 31, so base 33 with Lead::Digits.
    const int base = 2 + data[0] % 35;
    const Lead lead = (data[0] & 0x80) ? Lead::Digits : Lead::BlanksAndSign;
    const std::string text(fendrel::fuzz::AsText(data + 1, size - 1));

    CheckReadNumber(text, base, lead);
    // Base 10 with blanks and sign is also checked on every input, whatever the first byte picked.
    CheckReadNumber(text, 10, Lead::BlanksAndSign);

    const Oracle o = Strtoull(text, base);
    if (!o.hexPrefix)
        FUZZ_CHECK(fendrel::text::ParseUnsigned(text, base) == Clamp32(o), "ParseUnsigned is strtoul held at 32 bits");

    std::size_t i = 0;
    while (i < text.size() && IsCBlank(text[i])) ++i;
    // Blanks are skipped, but a sign is not: "  -7" counts 0 while " 12ab" counts 12, clamped at
    // 32 bits.
    std::uint32_t leading = 0;
    if (i < text.size() && text[i] >= '0' && text[i] <= '9') leading = Clamp32(Strtoull(text.substr(i), 10));
    FUZZ_CHECK(fendrel::text::ReadLeadingDigits(text) == leading, "a count is its leading decimal digits");

    const bool allDigits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    // An index exists exactly for a non-empty all-digit text and reads clamped, so "99999999999"
    // gives 0xFFFFFFFF.
    const auto index = fendrel::app::LinkIndex(text);
    FUZZ_CHECK(index.has_value() == allDigits, "a link index is made of digits only");
    if (index) FUZZ_CHECK(*index == Clamp32(Strtoull(text, 10)), "a link index reads as its digits");
    return 0;
}
