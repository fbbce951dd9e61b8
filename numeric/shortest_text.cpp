// The shortest text of a single, written the way std::to_chars writes it,
// faster and with copies of a fixed length only: export writes close to a
// million of them. It is kept rather than std::to_chars because on the
// values export writes it is about twice as fast (shortest_text_bench,
// GCC 12's library).
// The digits come from the Ryu method (Ulf Adams, "Ryū: fast float-to-string
// conversion", PLDI 2018): the bounds of the interval that reads back to the
// value are scaled by a power of ten with one 32 x 64-bit multiplication,
// then digits are dropped while the bounds still differ. The layout is
// to_chars': fixed or exponent form, whichever is shorter, fixed on a tie,
// and a fixed whole number printed with its exact digits. A test compares
// the two over a sample of every bit pattern.
#include "numeric/number_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace orv {
namespace {

constexpr int kMantissaBits = 23;
constexpr int kExponentBias = 127;
constexpr int kPow5InverseBits = 59;
constexpr int kPow5Bits = 61;

__extension__ using Wide = unsigned __int128;

// ceil(log2(5^e)), and 1 for e = 0.
constexpr int Pow5Bits(int e)
{
    return static_cast<int>((static_cast<std::uint32_t>(e) * 1217359u) >> 19) + 1;
}
// floor(log10(2^e)) and floor(log10(5^e)).
constexpr std::uint32_t Log10Pow2(int e) { return (static_cast<std::uint32_t>(e) * 78913u) >> 18; }
constexpr std::uint32_t Log10Pow5(int e) { return (static_cast<std::uint32_t>(e) * 732923u) >> 20; }

constexpr Wide Pow5(int e)
{
    Wide p = 1;
    for (int i = 0; i < e; ++i)
        p *= 5;
    return p;
}

// floor(2^(Pow5Bits(i) - 1 + 59) / 5^i) + 1.
constexpr auto kPow5Inverse = [] {
    std::array<std::uint64_t, 31> table{};
    for (int i = 0; i < static_cast<int>(table.size()); ++i) {
        const int shift = Pow5Bits(i) - 1 + kPow5InverseBits;
        // 2^128 does not fit, but 5^i does not divide it: 2^128 - 1 has the same quotient.
        const Wide power = shift >= 128 ? ~Wide{0} : Wide{1} << shift;
        table[static_cast<std::size_t>(i)] = static_cast<std::uint64_t>(power / Pow5(i)) + 1;
    }
    return table;
}();

// The top 61 bits of 5^i.
constexpr auto kPow5 = [] {
    std::array<std::uint64_t, 48> table{};
    for (int i = 0; i < static_cast<int>(table.size()); ++i) {
        const int shift = Pow5Bits(i) - kPow5Bits;
        const Wide power = Pow5(i);
        table[static_cast<std::size_t>(i)] = static_cast<std::uint64_t>(
            shift >= 0 ? power >> shift : power << -shift);
    }
    return table;
}();

constexpr std::uint32_t MulShift(std::uint32_t m, std::uint64_t factor, int shift)
{
    const std::uint64_t low = static_cast<std::uint64_t>(m) * static_cast<std::uint32_t>(factor);
    const std::uint64_t high = static_cast<std::uint64_t>(m) * (factor >> 32);
    return static_cast<std::uint32_t>(((low >> 32) + high) >> (shift - 32));
}

constexpr bool MultipleOfPow5(std::uint32_t value, std::uint32_t power)
{
    std::uint32_t count = 0;
    for (; value % 5 == 0 && count < power; value /= 5)
        ++count;
    return count >= power;
}

constexpr bool MultipleOfPow2(std::uint32_t value, std::uint32_t power)
{
    return (value & ((1u << power) - 1)) == 0;
}

// The shortest digits and exponent that read back to the value:
// value = digits x 10^exponent.
struct Decimal {
    std::uint32_t digits;
    int exponent;
};

Decimal ShortestDecimal(std::uint32_t biasedExponent, std::uint32_t fraction)
{
    const int e2 = (biasedExponent == 0 ? 1 : static_cast<int>(biasedExponent)) - kExponentBias
                   - kMantissaBits - 2;
    const std::uint32_t m2 = biasedExponent == 0 ? fraction : (1u << kMantissaBits) | fraction;
    const bool acceptBounds = (m2 & 1) == 0;
    const std::uint32_t mv = 4 * m2;
    const std::uint32_t mp = mv + 2;
    const std::uint32_t lowerGapIsNarrow = fraction != 0 || biasedExponent <= 1 ? 1 : 0;
    const std::uint32_t mm = mv - 1 - lowerGapIsNarrow;

    std::uint32_t vr = 0, vp = 0, vm = 0;
    int e10 = 0;
    bool vmTrailingZeros = false, vrTrailingZeros = false;
    std::uint32_t lastRemoved = 0;
    if (e2 >= 0) {
        const std::uint32_t q = Log10Pow2(e2);
        const int qi = static_cast<int>(q);
        e10 = qi;
        const int shift = -e2 + qi + kPow5InverseBits + Pow5Bits(qi) - 1;
        vr = MulShift(mv, kPow5Inverse[q], shift);
        vp = MulShift(mp, kPow5Inverse[q], shift);
        vm = MulShift(mm, kPow5Inverse[q], shift);
        if (q != 0 && (vp - 1) / 10 <= vm / 10) {
            const int previous = -e2 + qi - 1 + kPow5InverseBits + Pow5Bits(qi - 1) - 1;
            lastRemoved = MulShift(mv, kPow5Inverse[q - 1], previous) % 10;
        }
        if (q <= 9) {
            if (mv % 5 == 0)
                vrTrailingZeros = MultipleOfPow5(mv, q);
            else if (acceptBounds)
                vmTrailingZeros = MultipleOfPow5(mm, q);
            else
                vp -= MultipleOfPow5(mp, q) ? 1 : 0;
        }
    } else {
        const std::uint32_t q = Log10Pow5(-e2);
        const int qi = static_cast<int>(q);
        e10 = qi + e2;
        const int i = -e2 - qi;
        const int shift = qi - (Pow5Bits(i) - kPow5Bits);
        vr = MulShift(mv, kPow5[static_cast<std::size_t>(i)], shift);
        vp = MulShift(mp, kPow5[static_cast<std::size_t>(i)], shift);
        vm = MulShift(mm, kPow5[static_cast<std::size_t>(i)], shift);
        if (q != 0 && (vp - 1) / 10 <= vm / 10) {
            const int previous = qi - 1 - (Pow5Bits(i + 1) - kPow5Bits);
            lastRemoved = MulShift(mv, kPow5[static_cast<std::size_t>(i + 1)], previous) % 10;
        }
        if (q <= 1) {
            vrTrailingZeros = true;
            if (acceptBounds)
                vmTrailingZeros = lowerGapIsNarrow == 1;
            else
                --vp;
        } else if (q < 31) {
            vrTrailingZeros = MultipleOfPow2(mv, q - 1);
        }
    }

    int removed = 0;
    auto dropDigit = [&] {
        lastRemoved = vr % 10;
        vr /= 10;
        vp /= 10;
        vm /= 10;
        ++removed;
    };
    if (vmTrailingZeros || vrTrailingZeros) {
        // Rare (a few percent): the digits dropped may all be zeros, which
        // decides a tie.
        while (vp / 10 > vm / 10) {
            vmTrailingZeros &= vm % 10 == 0;
            vrTrailingZeros &= lastRemoved == 0;
            dropDigit();
        }
        while (vmTrailingZeros && vm % 10 == 0) {
            vrTrailingZeros &= lastRemoved == 0;
            dropDigit();
        }
        if (vrTrailingZeros && lastRemoved == 5 && vr % 2 == 0)
            lastRemoved = 4;
        const bool up = (vr == vm && (!acceptBounds || !vmTrailingZeros)) || lastRemoved >= 5;
        return {vr + (up ? 1u : 0u), e10 + removed};
    }
    while (vp / 10 > vm / 10)
        dropDigit();
    return {vr + (vr == vm || lastRemoved >= 5 ? 1u : 0u), e10 + removed};
}

// Readings typed with up to three decimals (195.25, 460, 4.275) are much of
// what export writes. Below 8192 the interval that reads back to a single is
// narrower than 1/1000, so it holds at most one multiple of 1/1000, and any
// shorter text would be such a multiple: where the nearest one reads back,
// it is the shortest text, found without the general method. The arithmetic
// is exact: 24 bits of value times 1000 fit a double. Such a single is
// m x 2^e with e <= -11, and a multiple of 1/1000 lies from it an integer
// number of 2^e / 1000, an even one (never 500, the interval's end), and
// below a power of two either 0 or at least 2048 (never within the narrower
// gap there): one strict comparison with half a unit in the last place
// decides.
std::optional<Decimal> FewDecimals(float value, std::uint32_t biasedExponent)
{
    const double magnitude = std::fabs(static_cast<double>(value));
    if (biasedExponent == 0 || !(magnitude < 8192))
        return std::nullopt;
    const double scaled = magnitude * 1000;
    const double nearest = std::nearbyint(scaled);
    // Half a unit in the last place, 2^(exponent - 151), times 1000.
    const double reach = 1000
                         * std::bit_cast<double>(std::uint64_t{biasedExponent + 1023 - 151} << 52);
    if (nearest == 0 || !(std::fabs(scaled - nearest) < reach))
        return std::nullopt;
    Decimal decimal{static_cast<std::uint32_t>(nearest), -3};
    while (decimal.digits % 10 == 0) {
        decimal.digits /= 10;
        ++decimal.exponent;
    }
    return decimal;
}

constexpr std::array<std::uint64_t, 20> kPowersOf10 = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

int DigitCount(std::uint64_t value)
{
    // bit_width x log10(2), which is the count or one less.
    const int estimate = (std::bit_width(value | 1) * 1233) >> 12;
    return estimate + (value >= kPowersOf10[static_cast<std::size_t>(estimate)] ? 1 : 0);
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The `count` digits of `value`, most significant first. Copies here have a
// fixed length, which the compiler turns into a few moves; what they write
// past the text stays within kShortestTextMaxChars.
void WriteDigits(char* out, std::uint64_t value, int count)
{
    char* p = out + count;
    while (value >= 100) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * (value % 100), 2);
        value /= 100;
    }
    if (value >= 10) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * value, 2);
    } else {
        *--p = static_cast<char>('0' + value);
    }
}

char* WriteExponentForm(char* out, Decimal decimal, int count)
{
    // d.ddde+XX: the digits with a point after the first.
    WriteDigits(out + 1, decimal.digits, count);
    out[0] = out[1];
    if (count > 1) {
        out[1] = '.';
        out += count + 1;
    } else {
        out += 1;
    }
    int exponent = decimal.exponent + count - 1;
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    // A single's decimal exponent lies between -45 and 38: two digits.
    std::memcpy(out, kDigitPairs + 2 * std::abs(exponent), 2);
    return out + 2;
}

char* WriteFixedForm(char* out, Decimal decimal, int count, std::uint32_t biasedExponent,
                     std::uint32_t fraction)
{
    if (decimal.exponent >= 0) {
        // A whole number: its exact value, as printf's %.0f writes it, which
        // may have more digits than the shortest form before the zeros.
        const int shift = static_cast<int>(biasedExponent) - kExponentBias - kMantissaBits;
        const std::uint64_t mantissa = (1u << kMantissaBits) | fraction;
        const std::uint64_t whole = shift >= 0 ? mantissa << shift : mantissa >> -shift;
        const int wholeCount = DigitCount(whole);
        WriteDigits(out, whole, wholeCount);
        return out + wholeCount;
    }
    const int point = count + decimal.exponent; // digits before the point
    if (point > 0) {
        char digits[32]{};
        WriteDigits(digits, decimal.digits, count);
        std::memcpy(out, digits, 16);
        out[point] = '.';
        std::memcpy(out + point + 1, digits + point, 16);
        return out + count + 1;
    }
    // 0.000ddd: zeros, then the digits over the last of them.
    std::memset(out, '0', 16);
    out[1] = '.';
    WriteDigits(out + 2 - point, decimal.digits, count);
    return out + 2 - point + count;
}

int FixedLength(Decimal decimal, int count)
{
    if (decimal.exponent >= 0)
        return count + decimal.exponent;
    if (count + decimal.exponent > 0)
        return count + 1;
    return 2 - decimal.exponent; // 0.000ddd
}

} // namespace

char* WriteShortestText(char* out, float value)
{
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t biasedExponent = (bits >> kMantissaBits) & 0xffu;
    const std::uint32_t fraction = bits & ((1u << kMantissaBits) - 1);
    if (biasedExponent == 0xffu || (biasedExponent == 0 && fraction == 0))
        return std::to_chars(out, out + kShortestTextMaxChars, value).ptr;
    if (bits >> 31)
        *out++ = '-';

    const std::optional<Decimal> few = FewDecimals(value, biasedExponent);
    const Decimal decimal = few ? *few : ShortestDecimal(biasedExponent, fraction);
    const int count = DigitCount(decimal.digits);
    const int exponentLength = count + (count > 1 ? 1 : 0) + 4;
    if (FixedLength(decimal, count) <= exponentLength)
        return WriteFixedForm(out, decimal, count, biasedExponent, fraction);
    return WriteExponentForm(out, decimal, count);
}

std::string ShortestText(float value)
{
    char buffer[kShortestTextMaxChars];
    return {buffer, WriteShortestText(buffer, value)};
}

} // namespace orv
