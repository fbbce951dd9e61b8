// The shortest text of a single must be the text std::to_chars writes, byte
// for byte: exported files written before and after must not differ.
#include "numeric/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace orv {
namespace {

std::string StandardText(float value)
{
    char buffer[64];
    return {buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr};
}

std::string OurText(float value)
{
    char buffer[kShortestTextMaxChars];
    return {buffer, WriteShortestText(buffer, value)};
}

struct TextCase {
    float value;
    const char* text;
};

class ShortestTextTest : public ::testing::TestWithParam<TextCase> { };

TEST_P(ShortestTextTest, WritesTheShorterOfFixedAndExponentForm)
{
    EXPECT_EQ(ShortestText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ShortestTextTest,
    ::testing::Values(TextCase{6.95f, "6.95"}, TextCase{195.25f, "195.25"}, TextCase{460, "460"},
                      TextCase{-20, "-20"}, TextCase{0, "0"}, TextCase{-0.0f, "-0"},
                      TextCase{0.001f, "0.001"},     // ties with 1e-03: fixed
                      TextCase{0.0001f, "1e-04"},    // exponent form is shorter
                      TextCase{0.00012f, "0.00012"}, // ties with 1.2e-04
                      TextCase{1e-07f, "1e-07"}, TextCase{10000, "10000"},
                      TextCase{100000, "1e+05"}, TextCase{1e6f, "1e+06"},
                      TextCase{1.5e7f, "1.5e+07"},
                      // A whole number in fixed form has its exact digits.
                      TextCase{123456790.0f, "123456792"}, TextCase{16777217.0f, "16777216"},
                      TextCase{3.5950763f, "3.5950763"}, TextCase{-174.28877f, "-174.28877"},
                      TextCase{std::numeric_limits<float>::max(), "3.4028235e+38"},
                      TextCase{std::numeric_limits<float>::min(), "1.1754944e-38"},
                      TextCase{std::numeric_limits<float>::denorm_min(), "1e-45"},
                      TextCase{std::numeric_limits<float>::infinity(), "inf"},
                      TextCase{-std::numeric_limits<float>::infinity(), "-inf"}));

TEST(ShortestText, IsStandardTextAcrossTheBitPatterns)
{
    // Every 2039th bit pattern (about two million, both signs, every
    // exponent) and, for each exponent, the ends of its mantissa, where the
    // interval that reads back is lopsided.
    int differences = 0;
    auto check = [&](std::uint32_t bits) {
        const float value = std::bit_cast<float>(bits);
        if (StandardText(value) != OurText(value) && ++differences <= 10)
            ADD_FAILURE() << "bits " << std::hex << bits << ": " << StandardText(value) << " vs "
                          << OurText(value);
    };
    for (std::uint64_t bits = 0; bits <= 0xffffffffu; bits += 2039)
        check(static_cast<std::uint32_t>(bits));
    for (std::uint32_t exponent = 0; exponent < 255; ++exponent) {
        for (std::uint32_t fraction : {0u, 1u, 2u, 0x7ffffeu, 0x7fffffu})
            check(exponent << 23 | fraction);
    }
    EXPECT_EQ(differences, 0);
}

TEST(ShortestText, ReadingsWithFewDecimalsAreStandardText)
{
    // What users type: a few decimals, across the limit of 8192 below which
    // such values take a shorter way, and either side of every power of two.
    int differences = 0;
    auto check = [&](float value) {
        if (StandardText(value) != OurText(value) && ++differences <= 10)
            ADD_FAILURE() << StandardText(value) << " vs " << OurText(value);
    };
    for (int i = 0; i < 200000; ++i) {
        check(static_cast<float>(i) / 1000);
        check(-static_cast<float>(i) / 8);
        check(static_cast<float>(i * 0.0125));
    }
    for (float power = 1.0f / 1024; power <= 16384; power *= 2)
        for (float value : {power, std::nextafter(power, 0.0f), std::nextafter(power, 1e9f)})
            check(value);
    EXPECT_EQ(differences, 0);
}

TEST(ShortestText, NotANumberIsWrittenAsTheStandardWritesIt)
{
    EXPECT_EQ(OurText(std::numeric_limits<float>::quiet_NaN()),
              StandardText(std::numeric_limits<float>::quiet_NaN()));
}

} // namespace
} // namespace orv
