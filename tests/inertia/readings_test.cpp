// Repeated readings against hand calculations: the value taken, its Type A
// uncertainty, the readings that stand out, the reference body's verdict,
// and how the Type A part joins the instrument's in the results.
#include "inertia/readings.h"
#include "inertia/uncertainty.h"
#include "tests/inertia/worked_example.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <utility>

namespace orv {
namespace {

using namespace orv::testing;

struct TakenCase {
    const char* name;
    QuantityReadings readings;
    double value;
    double typeA;
};

void PrintTo(const TakenCase& c, std::ostream* out) { *out << c.name; }

class ValueTakenTest : public ::testing::TestWithParam<TakenCase> { };

TEST_P(ValueTakenTest, MeanLessTareAndItsTypeAUncertainty)
{
    const TakenCase& c = GetParam();
    ASSERT_TRUE(ValueTaken(c.readings).has_value());
    EXPECT_NEAR(*ValueTaken(c.readings), c.value, 1e-12);
    EXPECT_NEAR(TypeAUncertainty(c.readings), c.typeA, 1e-12);
}

// By hand: s^2 = sum of squared deviations / (n - 1); uA^2 = s_h^2/n_h + s_t^2/n_t.
INSTANTIATE_TEST_SUITE_P(
    HandCalculations, ValueTakenTest,
    ::testing::Values(
        // One reading, no tare: the reading itself, no spread to give.
        TakenCase{"one", {{10}, {}}, 10, 0},
        // One each: the difference, still no Type A part.
        TakenCase{"one_with_tare", {{10}, {2.5}}, 7.5, 0},
        // s_h^2 = 2, /2 = 1; the tare's s is 0.
        TakenCase{"two", {{10, 12}, {2, 2}}, 9, 1},
        // s_h^2 = 10/4 = 2.5, /5 = 0.5; s_t^2 = 10/4, /5 = 0.5; uA = 1.
        TakenCase{"five", {{100, 101, 102, 103, 104}, {10, 12, 11, 13, 9}}, 91, 1},
        // s_h^2 = 8/2 = 4, /3; s_t^2 = 2, /2 = 1; uA^2 = 7/3.
        TakenCase{"unequal", {{50, 52, 54}, {1, 3}}, 50, std::sqrt(7.0 / 3)},
        // A single head reading with a repeated tare: the tare's spread alone.
        TakenCase{"single_head_repeated_tare", {{20}, {1, 2, 3}}, 18, std::sqrt(1.0 / 3)}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Readings, NoHeadReadingTakesNoValue)
{
    EXPECT_FALSE(ValueTaken({{}, {1, 2}}).has_value());
    EXPECT_EQ(TypeAUncertainty({}), 0);
}

TEST(Readings, SpreadIsTheSampleStandardDeviation)
{
    const std::vector<double> readings = {2, 4, 4, 4, 5, 5, 7, 9};
    const ReadingSpread spread = SpreadOf(readings);
    EXPECT_EQ(spread.n, 8u);
    EXPECT_DOUBLE_EQ(spread.mean, 5);
    EXPECT_DOUBLE_EQ(spread.s, std::sqrt(32.0 / 7));
}

struct OutlierCase {
    const char* name;
    std::vector<double> readings;
    std::vector<bool> flagged;
};

void PrintTo(const OutlierCase& c, std::ostream* out) { *out << c.name; }

class OutlierTest : public ::testing::TestWithParam<OutlierCase> { };

TEST_P(OutlierTest, FlagsReadingsFarFromTheOthers)
{
    EXPECT_EQ(Outliers(GetParam().readings), GetParam().flagged);
}

// Grubbs' statistic G = |x - mean| / s of the farthest reading against the
// critical values 1.1543 (n = 3), 1.4812 (n = 4), 1.7150 (n = 5) and 2.2900
// (n = 10).
INSTANTIATE_TEST_SUITE_P(
    Cases, OutlierTest,
    ::testing::Values(
        // G = 1.788.
        OutlierCase{"wild_last", {10, 10.1, 9.9, 10, 15}, {false, false, false, false, true}},
        // Of three, one far from two that nearly agree (G = 1.15466), not
        // from two that spread (G = 1.14993): the most three can give is
        // 2 / sqrt(3) = 1.15470.
        OutlierCase{"three_far", {10, 10.1, 20}, {false, false, true}},
        OutlierCase{"three_near", {10, 10.1, 11}, {false, false, false}},
        OutlierCase{"three_two_agree", {100, 10, 10}, {true, false, false}},
        OutlierCase{"steady", {10, 10.2, 9.8, 10.1}, {false, false, false, false}},
        // G = 1.4697 and 1.4950 about the critical 1.4812.
        OutlierCase{"below_critical", {9.9, 10, 10.1, 10.8}, {false, false, false, false}},
        OutlierCase{"above_critical", {9.9, 10, 10.1, 12}, {false, false, false, true}},
        // Low as well as high.
        OutlierCase{"low", {12, 12.1, 12.2, 10}, {false, false, false, true}},
        // The others agree exactly: G = 1.5, the most four can give.
        OutlierCase{"others_equal", {5, 5, 5, 5.001}, {false, false, false, true}},
        OutlierCase{"all_equal", {5, 5, 5, 5}, {false, false, false, false}},
        // Two wild readings: only the farther (G = 2.52) is flagged, one a set.
        OutlierCase{"two_wild",
                    {10, 10.1, 9.9, 10, 10.1, 9.9, 10, 10, 50, 30},
                    {false, false, false, false, false, false, false, false, true, false}},
        OutlierCase{"two", {10, 100}, {false, false}}, OutlierCase{"none", {}, {}}),
    [](const auto& param) { return std::string(param.param.name); });

// The published table of the two-sided test at 0.05 (1.155, 1.481, 1.715,
// 1.887, 2.020, 2.127, 2.215, 2.290, 2.708, 3.128, 3.384), to four decimals
// as Student's t density integrated apart from Boost gives them.
TEST(Readings, GrubbsCriticalValuesAreTheTables)
{
    const std::pair<std::size_t, double> table[] = {
        {3, 1.1543}, {4, 1.4812},  {5, 1.7150},  {6, 1.8871},  {7, 2.0200},  {8, 2.1266},
        {9, 2.2150}, {10, 2.2900}, {20, 2.7082}, {50, 3.1282}, {100, 3.3841}};
    for (const auto& [n, critical] : table)
        EXPECT_NEAR(GrubbsCriticalValue(n), critical, 1e-4) << n;
    // Kept and worked out alike on either side of the values kept.
    for (std::size_t n = 60; n < 70; ++n)
        EXPECT_LT(GrubbsCriticalValue(n), GrubbsCriticalValue(n + 1)) << n;
}

// Clean normal sets are flagged as often as the significance says: 5 %
// +- 1 % (20000 sets a size: the rate's own spread is 0.15 %).
TEST(Readings, CleanSetsAreFlaggedAtTheSignificance)
{
    std::mt19937_64 random(20261214);
    std::normal_distribution<double> reading(250, 0.3);
    constexpr int kSets = 20000;
    for (std::size_t n = 3; n <= 10; ++n) {
        std::vector<double> set(n);
        int flagged = 0;
        for (int trial = 0; trial < kSets; ++trial) {
            std::ranges::generate(set, [&] { return reading(random); });
            const std::vector<bool> flags = Outliers(set);
            const auto count = std::ranges::count(flags, true);
            ASSERT_LE(count, 1);
            flagged += static_cast<int>(count);
        }
        const double rate = static_cast<double>(flagged) / kSets;
        EXPECT_NEAR(rate, kOutlierSignificance, 0.01) << "n = " << n;
    }
}

// A reading 5 standard deviations of the other seven from their mean, among
// them at a place drawn at random, is the one flagged in at least 90 % of
// sets of 8.
TEST(Readings, AReadingFiveSpreadsAwayIsFound)
{
    std::mt19937_64 random(42);
    std::normal_distribution<double> reading(0, 1);
    std::uniform_int_distribution<std::size_t> place(0, 7);
    std::bernoulli_distribution high(0.5);
    constexpr int kSets = 2000;
    int found = 0;
    for (int trial = 0; trial < kSets; ++trial) {
        std::vector<double> others(7);
        std::ranges::generate(others, [&] { return reading(random); });
        const ReadingSpread spread = SpreadOf(others);
        std::vector<double> set = others;
        const std::size_t at = place(random);
        set.insert(set.begin() + static_cast<std::ptrdiff_t>(at),
                   spread.mean + (high(random) ? 5 : -5) * spread.s);
        found += OutlierOf(set) == at ? 1 : 0;
    }
    EXPECT_GE(found, kSets * 9 / 10);
}

TEST(Readings, TakeValuesWritesOnlyTheQuantitiesRead)
{
    ClubMeasurements club = WorkedExample();
    const ClubMeasurements before = club;
    HeadReadings readings;
    readings[ReadQuantity::Ixx] = {{3000, 3002}, {100, 100}};
    readings[ReadQuantity::Mass] = {{200, 201, 202}, {}};
    TakeValues(readings, club);
    EXPECT_EQ(club.Ixx, 2901.0f);
    EXPECT_EQ(club.Mass, 201.0f);
    EXPECT_EQ(club.Iyy, before.Iyy);
    EXPECT_EQ(club.CMx, before.CMx);
}

TEST(Readings, AHeadWithoutReadingsHasTheInstrumentsUncertaintiesBitForBit)
{
    InputUncertainties instrument;
    instrument.mass = 0.3;
    instrument.reading = 0.5;
    instrument.readingInPercent = true;
    const InputUncertainties own = WithReadings(instrument, HeadReadings{});
    EXPECT_EQ(own, instrument);
    const ClubMeasurements club = WorkedExample(200, 60);
    const ResultUncertainties a = UncertaintiesOf(club, instrument);
    const ResultUncertainties b = UncertaintiesOf(club, own);
    EXPECT_EQ(std::memcmp(a.data(), b.data(), sizeof(a)), 0);
}

// Type A and Type B of every quantity in quadrature are the same as an
// instrument whose uncertainty is their root sum of squares.
TEST(Readings, TheTypeAPartJoinsTheInstrumentsInQuadrature)
{
    const ClubMeasurements club = WorkedExample(200, 60);
    InputUncertainties withTypeA;
    withTypeA.mass = 0.3;
    withTypeA.centre = 0.05;
    withTypeA.reading = 0.6;
    withTypeA.volume = 1;
    for (ReadQuantity quantity : kAllReadQuantities)
        withTypeA.typeA[IndexOf(quantity)] = IndexOf(quantity) == 0 ? 0.4
                                             : HasTare(quantity)    ? 0.8
                                                                    : 0.12;
    InputUncertainties combined;
    combined.mass = 0.5;
    combined.centre = std::hypot(0.05, 0.12);
    combined.reading = 1.0;
    combined.volume = 1;
    const ResultUncertainties a = UncertaintiesOf(club, withTypeA);
    const ResultUncertainties b = UncertaintiesOf(club, combined);
    for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_NEAR(a[k], b[k], 1e-9 * std::max(1.0, b[k])) << kResultReals[k].name;
        EXPECT_GT(a[k], 0) << kResultReals[k].name;
    }
}

TEST(Readings, TheTypeAPartOfOneSetUpMovesOnlyWhatItReaches)
{
    const ClubMeasurements club = WorkedExample(200, 60);
    InputUncertainties u;
    u.typeA[IndexOf(ReadQuantity::Izz)] = 0.5;
    EXPECT_TRUE(AnyKnown(u));
    const ResultUncertainties results = UncertaintiesOf(club, u);
    // Izz reaches the tensor's zz element, never the volume's result.
    EXPECT_GT(results[11], 0);
    EXPECT_EQ(results[13], 0);
}

struct CalibrationCase {
    const char* name;
    CalibrationCheck check;
    double reading;
    bool inPercent;
    double deviation;
    double combined;
    bool within;
};

void PrintTo(const CalibrationCase& c, std::ostream* out) { *out << c.name; }

class CalibrationTest : public ::testing::TestWithParam<CalibrationCase> { };

TEST_P(CalibrationTest, DeviationAgainstTwiceTheCombinedUncertainty)
{
    const CalibrationCase& c = GetParam();
    InputUncertainties instrument;
    instrument.reading = c.reading;
    instrument.readingInPercent = c.inPercent;
    const std::optional<CalibrationVerdict> verdict = JudgeCalibration(c.check, instrument);
    ASSERT_TRUE(verdict.has_value());
    EXPECT_NEAR(verdict->deviation, c.deviation, 1e-9);
    EXPECT_NEAR(verdict->combined, c.combined, 1e-9);
    EXPECT_NEAR(verdict->expanded, 2 * c.combined, 1e-9);
    EXPECT_EQ(verdict->within, c.within);
}

// Readings {1012, 1014} less tare {10, 10}: 1003, uA = 1. Certificate 1000.
INSTANTIATE_TEST_SUITE_P(
    HandCalculations, CalibrationTest,
    ::testing::Values(
        // uB 1, u_cert 1: combined sqrt(3) = 1.73, 2u = 3.46 >= 3.
        CalibrationCase{
            "within", {1000, 1, {{1012, 1014}, {10, 10}}}, 1, false, 3, std::sqrt(3.0), true},
        // uB 0.5, u_cert 0.5: combined sqrt(1.5) = 1.22, 2u = 2.45 < 3.
        CalibrationCase{
            "outside", {1000, 0.5, {{1012, 1014}, {10, 10}}}, 0.5, false, 3, std::sqrt(1.5), false},
        // 0.1 % of the value taken: uB = 1.003.
        CalibrationCase{"percent",
                        {1000, 1, {{1012, 1014}, {10, 10}}},
                        0.1,
                        true,
                        3,
                        std::sqrt(1 + 1.003 * 1.003 + 1),
                        true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Readings, AReferenceBodyWithoutReadingsHasNoVerdict)
{
    EXPECT_FALSE(JudgeCalibration({1000, 1, {}}, {}).has_value());
}

} // namespace
} // namespace orv
