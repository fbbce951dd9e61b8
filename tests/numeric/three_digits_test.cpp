// Three significant digits must be the text std::to_chars writes, byte for
// byte: check's CSV written before and after must not differ.
#include "numeric/three_digits.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace orv {
namespace {

std::string StandardText(double value)
{
    char buffer[64];
    return {
        buffer,
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 3).ptr};
}

std::string OurText(double value)
{
    char buffer[kThreeDigitsMaxChars];
    return {buffer, WriteThreeDigits(buffer, value)};
}

TEST(ThreeDigits, WritesTheUsualForms)
{
    struct Case {
        double value;
        const char* text;
    };
    for (const Case& c : {Case{0.0386, "0.0386"}, Case{0.000177, "0.000177"}, Case{1.8, "1.8"},
                          Case{1, "1"}, Case{4930, "4.93e+03"}, Case{0.0000177, "1.77e-05"},
                          Case{12.04, "12"}, Case{999.4, "999"}, Case{999.5, "1e+03"}})
        EXPECT_EQ(OurText(c.value), c.text) << c.value;
}

// Every decimal of up to five digits at every usual exponent, its
// neighbours, and the ties and boundaries where rounding is in doubt.
TEST(ThreeDigits, EqualsToCharsOnDecimalsAndTheirNeighbours)
{
    int compared = 0;
    for (int exponent = -18; exponent <= 18; ++exponent) {
        for (int mantissa = 1000; mantissa < 100000; mantissa += 7) {
            const double value = mantissa * std::pow(10.0, exponent - 4);
            for (double v : {value, std::nextafter(value, 0.0), std::nextafter(value, 1e300)}) {
                ASSERT_EQ(OurText(v), StandardText(v)) << v;
                ++compared;
            }
        }
    }
    for (double tie : {1.125, 0.5, 2.5e-5, 1.005, 99.95, 100.5, 999.5, 9.995, 0.0001, 0.00009995,
                       1e15, 1e-15, 1.125e10})
        EXPECT_EQ(OurText(tie), StandardText(tie)) << tie;
    // A power of ten scales to 100 give or take an ulp: on either side the
    // digits are 100.
    for (int exponent = -20; exponent <= 20; ++exponent) {
        const double power = std::pow(10.0, exponent);
        for (double v : {power, std::nextafter(power, 0.0), std::nextafter(power, 1e300)})
            EXPECT_EQ(OurText(v), StandardText(v)) << v;
    }
    EXPECT_GT(compared, 1000000);
}

TEST(ThreeDigits, EqualsToCharsOnRandomAndSpecialValues)
{
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> power(-320, 310);
    for (int n = 0; n < 1000000; ++n) {
        const double value = std::pow(10.0, power(random));
        ASSERT_EQ(OurText(value), StandardText(value)) << value;
        ASSERT_EQ(OurText(-value), StandardText(-value)) << -value;
    }
    for (double special :
         {0.0, -0.0, std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
          std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max()})
        EXPECT_EQ(OurText(special), StandardText(special)) << special;
}

} // namespace
} // namespace orv
