#include "numeric/three_digits.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace orv {
namespace {

// The powers of ten a double holds exactly.
constexpr std::array<double, 23> kPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactPower = 22;
// The value scaled to 100 .. 1000 is off by at most an ulp of 1000, some
// 1e-13: a margin far wider decides whether its rounding is certain.
constexpr double kMargin = 1e-9;
constexpr double kLog10Of2 = 0.30102999566398120;

// The three digits (100 .. 999) and decimal exponent of a positive value,
// when the rounding of its exact binary value to them is certain.
bool RoundedToThreeDigits(double value, int& digits, int& exponent)
{
    if (!(value >= 1e-15 && value < 1e15))
        return false;
    // value is 2^e times 1 to 2, e read from its bits (it is normal);
    // floor(log10(value)) is then floor(e log10(2)) or one more.
    const int e = static_cast<int>((std::bit_cast<std::uint64_t>(value) >> 52) & 0x7ff) - 1023;
    exponent = static_cast<int>(std::floor(e * kLog10Of2));
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int shift = 2 - exponent;
        if (shift > kLargestExactPower || -shift > kLargestExactPower)
            return false;
        const double scaled = shift >= 0 ? value * kPowersOfTen[static_cast<std::size_t>(shift)]
                                         : value / kPowersOfTen[static_cast<std::size_t>(-shift)];
        if (scaled >= 1000) {
            ++exponent;
            continue;
        }
        // Just below 100 the value has the exponent below, and its digits
        // round up to 1000 there: the same 100. Near 999.5 the rounding is in
        // doubt.
        if (scaled < 100 + kMargin) {
            digits = 100;
            return scaled > 100 - kMargin;
        }
        if (scaled >= 999.5 - kMargin)
            return false;
        const double whole = std::floor(scaled);
        const double fraction = scaled - whole;
        if (std::fabs(fraction - 0.5) < kMargin)
            return false;
        digits = static_cast<int>(whole) + (fraction > 0.5 ? 1 : 0);
        return true;
    }
    return false;
}

// The digits with the point after the first `integerDigits` of them (none
// where that is 0 or 3), trailing zeros after the point dropped.
char* WriteDigits(char* out, const std::array<char, 3>& d, int integerDigits)
{
    int last = 2;
    while (last >= integerDigits && last > 0 && d[static_cast<std::size_t>(last)] == '0')
        --last;
    for (int i = 0; i <= last; ++i) {
        if (i == integerDigits && i > 0)
            *out++ = '.';
        *out++ = d[static_cast<std::size_t>(i)];
    }
    return out;
}

} // namespace

char* WriteThreeDigits(char* out, double value)
{
    if (std::bit_cast<std::uint64_t>(value) == 0) {
        *out = '0';
        return out + 1;
    }
    int digits = 0;
    int exponent = 0;
    if (!RoundedToThreeDigits(value, digits, exponent))
        return std::to_chars(out, out + kThreeDigitsMaxChars, value, std::chars_format::general, 3)
            .ptr;
    const std::array<char, 3> d = {static_cast<char>('0' + digits / 100),
                                   static_cast<char>('0' + digits / 10 % 10),
                                   static_cast<char>('0' + digits % 10)};
    if (exponent < -4 || exponent >= 3) {
        out = WriteDigits(out, d, 1);
        *out++ = 'e';
        *out++ = exponent < 0 ? '-' : '+';
        const int magnitude = std::abs(exponent);
        *out++ = static_cast<char>('0' + magnitude / 10);
        *out++ = static_cast<char>('0' + magnitude % 10);
        return out;
    }
    if (exponent >= 0)
        return WriteDigits(out, d, exponent + 1);
    *out++ = '0';
    *out++ = '.';
    for (int zeros = -exponent - 1; zeros > 0; --zeros)
        *out++ = '0';
    return WriteDigits(out, d, 0);
}

} // namespace orv
