// A tolerance's text read once for the nominal CSV and the head window: what
// each kind of text gives, and why the others are refused, in the order the
// callers' messages rely on; a nominal made from its ten values gives them
// back.
#include "clubs/head_nominal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string>

namespace orv {
namespace {

// Reads a plain number, as a caller would, and says what it was asked.
struct Reader {
    std::string asked;
    bool askedPercent = false;

    std::optional<double> operator()(std::string_view number, bool percent)
    {
        asked = number;
        askedPercent = percent;
        double value = 0;
        const auto read = std::from_chars(number.data(), number.data() + number.size(), value);
        if (number.empty() || read.ec != std::errc{} || read.ptr != number.data() + number.size())
            return std::nullopt;
        return value;
    }
};

TEST(ToleranceText, ReadsNoneAnAmountAndAPercentage)
{
    const struct {
        const char* text;
        bool mayBePercent;
        std::optional<NominalTolerance> read;
    } cases[] = {
        {"", true, std::nullopt},
        {"1.5", true, NominalTolerance{1.5, false}},
        {"0", false, NominalTolerance{0, false}},
        {"2%", true, NominalTolerance{2, true}},
        {"100%", true, NominalTolerance{100, true}},
        {"0%", true, NominalTolerance{0, true}},
        {"250", true, NominalTolerance{250, false}}, // an amount may be any size
    };
    for (const auto& c : cases) {
        Reader reader;
        const ToleranceRead read = ReadToleranceText(c.text, c.mayBePercent, std::ref(reader));
        ASSERT_TRUE(std::holds_alternative<std::optional<NominalTolerance>>(read)) << c.text;
        EXPECT_EQ(std::get<std::optional<NominalTolerance>>(read), c.read) << c.text;
    }
}

TEST(ToleranceText, GivesTheReaderTheNumberWithoutItsPercentSign)
{
    Reader reader;
    (void)ReadToleranceText("12.5%", true, std::ref(reader));
    EXPECT_EQ(reader.asked, "12.5");
    EXPECT_TRUE(reader.askedPercent);
    (void)ReadToleranceText("3", true, std::ref(reader));
    EXPECT_EQ(reader.asked, "3");
    EXPECT_FALSE(reader.askedPercent);
}

TEST(ToleranceText, SaysWhyATextIsNoTolerance)
{
    const struct {
        const char* text;
        bool mayBePercent;
        ToleranceFault fault;
    } cases[] = {
        {"5%", false, ToleranceFault::PercentNotTaken},
        // Not a percentage is said before not a number.
        {"x%", false, ToleranceFault::PercentNotTaken},
        {"x%", true, ToleranceFault::NotANumber},
        {"%", true, ToleranceFault::NotANumber},
        {"1,5", true, ToleranceFault::NotANumber},
        {"-1", true, ToleranceFault::BelowZero},
        {"-1%", true, ToleranceFault::BelowZero},
        {"-0.001", false, ToleranceFault::BelowZero},
        {"100.5%", true, ToleranceFault::OverAHundredPercent},
        {"150%", true, ToleranceFault::OverAHundredPercent},
    };
    for (const auto& c : cases) {
        Reader reader;
        const ToleranceRead read = ReadToleranceText(c.text, c.mayBePercent, std::ref(reader));
        ASSERT_TRUE(std::holds_alternative<ToleranceFault>(read)) << c.text;
        EXPECT_EQ(std::get<ToleranceFault>(read), c.fault) << c.text;
    }
}

TEST(HeadNominal, OfValuesIsTheInverseOfValues)
{
    const std::array<double, kNominalQuantities> values = {200,  10.5, -20,  5,   2,
                                                           3.25, 3.5,  -0.1, 0.2, 0.05};
    const HeadNominal nominal = HeadNominal::OfValues(values);
    EXPECT_EQ(nominal.Values(), values);
    EXPECT_EQ(nominal.Mass, 200);
    EXPECT_EQ(nominal.CM, (std::array<double, 3>{10.5, -20, 5}));
    EXPECT_EQ(nominal.Tensor, (std::array<double, 6>{2, 3.25, 3.5, -0.1, 0.2, 0.05}));
    EXPECT_FALSE(nominal.TolMass || nominal.TolCM || nominal.TolT);
}

} // namespace
} // namespace orv
