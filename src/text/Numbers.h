#pragma once
// The one reader of numbers in text. Each caller's rule (a count typed by the user, a value in
// a settings file, a port in the site data, a link parameter) is a few lines on top of it, so
// two places that read the same text cannot come to different numbers.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fendrel::text {

/// What comes before the digits.
enum class Lead {
    Digits,        ///< the digits start at once: a blank or a sign means there is no number
    BlanksAndSign, ///< white space is skipped, then one '+' or '-' is taken (as strtoul does)
};

struct NumberReading {
    std::uint64_t value = 0;  ///< the digits' value; UINT64_MAX when it does not fit
    bool negative = false;    ///< a '-' came before the digits
    bool overflow = false;    ///< the digits' value does not fit 64 bits
    std::size_t digits = 0;   ///< how many digits were read; 0 when there is no number
    std::size_t end = 0;      ///< where reading stopped: the first byte after the digits
};

/// Reads the number at the start of `text` in `base` (2 to 36; letters of either case are
/// digits above 9) and stops at the first byte that is not a digit of the base.
NumberReading ReadNumber(std::string_view text, int base = 10, Lead lead = Lead::BlanksAndSign);

/// strtoul-like: blanks skipped, one sign taken, stops at the first byte that is not a digit of
/// `base`; no digits give 0. A negative value wraps like the C library does; an overflow gives
/// 0xFFFFFFFF.
std::uint32_t ParseUnsigned(std::string_view text, int base = 10);

/// A count as typed into a field or kept in a settings file: blanks skipped, then the value of
/// the decimal digits, held at 0xFFFFFFFF when larger. Text whose first non-blank is not a digit,
/// a sign included, reads as 0.
std::uint32_t ReadLeadingDigits(std::string_view text);

}  // namespace fendrel::text
