// The driver rules' verdicts on both sides of each limit, with and without
// an uncertainty, and the moment they judge checked against the lie-axis
// moment of the worked example.
#include "inertia/assessment.h"
#include "inertia/driver_rules.h"
#include "tests/inertia/worked_example.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv {
namespace {

struct VerdictCase {
    double value;
    double uncertainty;
    double limit;
    Verdict expected;
};

class VerdictTest : public ::testing::TestWithParam<VerdictCase> { };

TEST_P(VerdictTest, TakesTwiceTheUncertaintyEitherWay)
{
    const VerdictCase& c = GetParam();
    EXPECT_EQ(Judge(c.value, c.uncertainty, c.limit), c.expected)
        << c.value << " +- " << c.uncertainty << " against " << c.limit;
}

INSTANTIATE_TEST_SUITE_P(Limits, VerdictTest,
                         ::testing::Values(
                             // The moment limit, 6.0 kg-cm^2, without an uncertainty.
                             VerdictCase{5.99, 0, kMomentLimitAt60, Verdict::Conforming},
                             VerdictCase{6.0, 0, kMomentLimitAt60, Verdict::Conforming},
                             VerdictCase{6.01, 0, kMomentLimitAt60, Verdict::Nonconforming},
                             // With u = 0.04: 2u = 0.08 either way.
                             VerdictCase{5.91, 0.04, kMomentLimitAt60, Verdict::Conforming},
                             VerdictCase{5.93, 0.04, kMomentLimitAt60, Verdict::Undecided},
                             VerdictCase{6.07, 0.04, kMomentLimitAt60, Verdict::Undecided},
                             VerdictCase{6.09, 0.04, kMomentLimitAt60, Verdict::Nonconforming},
                             // The volume limit, 470 cc.
                             VerdictCase{470, 0, kVolumeLimit, Verdict::Conforming},
                             VerdictCase{470.5, 0, kVolumeLimit, Verdict::Nonconforming},
                             VerdictCase{465, 2, kVolumeLimit, Verdict::Conforming},
                             VerdictCase{467, 2, kVolumeLimit, Verdict::Undecided},
                             VerdictCase{473, 2, kVolumeLimit, Verdict::Undecided},
                             VerdictCase{475, 2, kVolumeLimit, Verdict::Nonconforming},
                             // Exactly at the edges, in numbers binary holds exactly:
                             // value + 2u = limit conforms, value - 2u = limit is
                             // not yet beyond it, and 1.9u either way would decide.
                             VerdictCase{5.5, 0.25, kMomentLimitAt60, Verdict::Conforming},
                             VerdictCase{6.5, 0.25, kMomentLimitAt60, Verdict::Undecided},
                             VerdictCase{466, 2, kVolumeLimit, Verdict::Conforming},
                             VerdictCase{466.125, 2, kVolumeLimit, Verdict::Undecided},
                             VerdictCase{474, 2, kVolumeLimit, Verdict::Undecided},
                             VerdictCase{474.125, 2, kVolumeLimit, Verdict::Nonconforming},
                             // No derivative, or no number: nothing can be decided.
                             VerdictCase{5, std::numeric_limits<double>::infinity(),
                                         kMomentLimitAt60, Verdict::Undecided},
                             VerdictCase{std::numeric_limits<double>::quiet_NaN(), 0,
                                         kMomentLimitAt60, Verdict::Undecided}));

// The volume rule's limit, 460 + 10 cc, to an eighth of a cc either way.
TEST(DriverRules, TheVolumeLimitIs470ccToTheEighth)
{
    const struct {
        float volume;
        Verdict expected;
    } cases[] = {{469.875f, Verdict::Conforming},
                 {470, Verdict::Conforming},
                 {470.125f, Verdict::Nonconforming},
                 {470.25f, Verdict::Nonconforming}};
    for (const auto& c : cases) {
        const DriverRules rules = CheckDriverRules(testing::WorkedExample(c.volume), {});
        EXPECT_EQ(rules.volume.verdict, c.expected) << c.volume;
    }
}

TEST(DriverRules, JudgeIzcAtSixtyDegreesWhateverTheEnteredLie)
{
    // The worked example's Izc' at a 60 degree lie is 2.3317 kg-cm^2.
    for (const float lie : {0.0f, 57.0f}) {
        const DriverRules rules = CheckDriverRules(testing::WorkedExample(200, lie), {});
        EXPECT_NEAR(rules.moment.value, 2.331700, 5e-7) << lie;
        EXPECT_EQ(rules.moment.uncertainty, 0.0);
        EXPECT_EQ(rules.moment.verdict, Verdict::Conforming);
        EXPECT_NEAR(rules.MarginAt60(), 3668.3, 0.05);
        EXPECT_EQ(rules.volume.value, 200.0);
        EXPECT_EQ(rules.volume.verdict, Verdict::Conforming);
    }
}

TEST(DriverRules, UncertaintiesComeFromTheInstrument)
{
    InputUncertainties u;
    u.reading = 1;
    u.readingInPercent = true;
    u.volume = 3;
    const DriverRules rules = CheckDriverRules(testing::WorkedExample(468), u);
    // Izc' at 60 degrees is Txx s^2 + Tzz c^2 - 2 Tzx s c (s = sin 60,
    // c = cos 60), with Txx = Ixx - .., Tzz = Izz - .. and
    // Tzx = Izx - (Txx + Tzz) / 2: linear in Ixx, Izz and Izx, each 1%
    // uncertain.
    const double s = std::sin(60 * 3.14159 / 180);
    const double c = std::cos(60 * 3.14159 / 180);
    const double perIxx = (s * s + s * c) * 0.01 * 2.85;
    const double perIzz = (c * c + s * c) * 0.01 * 4.5;
    const double perIzx = 2 * s * c * 0.01 * 3.625;
    EXPECT_NEAR(rules.moment.uncertainty,
                std::sqrt(perIxx * perIxx + perIzz * perIzz + perIzx * perIzx), 1e-4);
    EXPECT_EQ(rules.volume.uncertainty, 3.0);
    EXPECT_EQ(rules.volume.verdict, Verdict::Undecided);
    ClubMeasurements damaged = testing::WorkedExample();
    damaged.Ixx = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(CheckDriverRules(damaged, {}).moment.verdict, Verdict::Undecided);
}

// Readings no rigid body gives get no verdict on the moment, whatever its
// value, and no margin; the volume is judged as ever.
TEST(DriverRules, ReadingsOfNoRigidBodyAreNotJudged)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ClubMeasurements massless = testing::WorkedExample(480);
    massless.Mass = 0;
    ClubMeasurements noNumber = testing::WorkedExample(480);
    noNumber.Iyy = nan;
    // Izc' at 60 degrees far beyond the limit, from a tensor with a negative
    // principal moment.
    ClubMeasurements negative = testing::DiagonalTensor(40, 3, -1);
    negative.Volume = 480;
    // 1 + 1 < 5: a moment beyond the sum of the other two.
    ClubMeasurements triangle = testing::DiagonalTensor(1, 1, 5);
    triangle.Volume = 480;
    const struct {
        const char* name;
        ClubMeasurements club;
        FindingCode finding;
    } cases[] = {{"mass-not-positive", massless, FindingCode::MassNotPositive},
                 {"non-finite-input", noNumber, FindingCode::NonFiniteInput},
                 {"not-positive-definite", negative, FindingCode::NotPositiveDefinite},
                 {"triangle-inequality", triangle, FindingCode::TriangleInequality}};
    for (const auto& c : cases) {
        const Assessment assessment = Assess(c.club, {}, {.rules = true});
        const bool found = std::ranges::any_of(
            assessment.ellipsoid.Findings, [&](const Finding& f) { return f.code == c.finding; });
        EXPECT_TRUE(found) << c.name;
        const DriverRules& rules = *assessment.rules;
        EXPECT_EQ(rules.moment.verdict, Verdict::Undecided) << c.name;
        EXPECT_EQ(rules.moment.reason, kNotARigidBody) << c.name;
        EXPECT_TRUE(std::isnan(rules.MarginAt60())) << c.name;
        EXPECT_EQ(rules.volume.verdict, Verdict::Nonconforming) << c.name; // 480 cc
        const std::string sentence = MomentRuleSentence(rules);
        EXPECT_TRUE(sentence.ends_with("undecided.")) << sentence;
        EXPECT_NE(sentence.find(kNotARigidBody), std::string::npos) << sentence;
        EXPECT_EQ(sentence.find("the limit"), std::string::npos) << sentence;
    }
    EXPECT_GT(IzcAt60(negative), kMomentLimitAt60);
    // A sound head has no reason and its margin.
    const DriverRules sound = CheckDriverRules(testing::WorkedExample(), {});
    EXPECT_EQ(sound.moment.reason, "");
    EXPECT_EQ(MomentRuleSentence(sound),
              "Driver rule (woods only), frame lie-0: Izc' at a 60 degree lie is 2.332 kg-cm^2, "
              "3668 g-cm^2 below the limit of 6 kg-cm^2: conforming.");
}

// Woods and heads of no stated type are judged; every other type is not
// subject to either rule, however far beyond the limits, and has no margin.
TEST(DriverRules, OnlyWoodsAndUnspecifiedHeadsAreJudged)
{
    ClubMeasurements heavy = testing::DiagonalTensor(9, 9, 9); // 9 kg-cm^2 about every axis
    heavy.Volume = 480;
    for (const HeadType type : kHeadTypes) {
        const DriverRules rules = CheckDriverRules(heavy, {}, {}, type);
        EXPECT_EQ(rules.type, type);
        EXPECT_NEAR(rules.moment.value, 9, 1e-5) << HeadTypeName(type);
        if (SubjectToDriverRules(type)) {
            EXPECT_EQ(rules.moment.verdict, Verdict::Nonconforming) << HeadTypeName(type);
            EXPECT_EQ(rules.volume.verdict, Verdict::Nonconforming) << HeadTypeName(type);
            EXPECT_NEAR(rules.MarginAt60(), -3000, 0.01) << HeadTypeName(type);
            continue;
        }
        EXPECT_EQ(rules.moment.verdict, Verdict::NotSubject) << HeadTypeName(type);
        EXPECT_EQ(rules.volume.verdict, Verdict::NotSubject) << HeadTypeName(type);
        EXPECT_TRUE(std::isnan(rules.MarginAt60())) << HeadTypeName(type);
        EXPECT_EQ(MomentRuleSentence(rules),
                  "Driver rule (woods only): not subject, the head is of type "
                      + std::string(HeadTypeName(type)) + ".");
    }
    EXPECT_TRUE(SubjectToDriverRules(HeadType::Wood));
    EXPECT_TRUE(SubjectToDriverRules(HeadType::Unspecified));
    for (const HeadType type :
         {HeadType::Hybrid, HeadType::Iron, HeadType::Wedge, HeadType::Putter, HeadType::Other})
        EXPECT_FALSE(SubjectToDriverRules(type)) << HeadTypeName(type);
}

TEST(DriverRules, VerdictsHaveTheirStableNames)
{
    EXPECT_STREQ(VerdictName(Verdict::Conforming), "conforming");
    EXPECT_STREQ(VerdictName(Verdict::Nonconforming), "nonconforming");
    EXPECT_STREQ(VerdictName(Verdict::Undecided), "undecided");
    EXPECT_STREQ(VerdictName(Verdict::NotSubject), "not-subject");
    EXPECT_STREQ(VerdictWords(Verdict::NotSubject), "not subject");
    EXPECT_STREQ(VerdictWords(Verdict::Undecided), "undecided");
}

} // namespace
} // namespace orv
