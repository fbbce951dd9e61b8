// One assessment gives each uncertainty from one pass over the perturbed
// inputs. Each must be what the generic propagation gives for the same
// value computed by the whole computation, bit for bit: the head window's
// geometry, the driver rule's moment, and the results that have no axis to
// turn; and the results must not depend on what else was asked for.
#include "inertia/assessment.h"
#include "tests/inertia/worked_example.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace orv {
namespace {

using namespace orv::testing;

// One club to assess, with a name that every failure message carries so that a failing case can be
// told from the others.
struct Case {
    std::string name;
    ClubMeasurements club;
};

// The clubs every assessment test below walks through. Each case starts again from WorkedExample,
// so a change made for one case never carries into the next.
std::vector<Case> Cases()
{
    std::vector<Case> cases = {{"worked example", WorkedExample()},
                               {"driver at its lie", WorkedExample(460, 57)}};
    // A single reading made ten times larger, with the rest of the worked example left as it is.
    ClubMeasurements club = WorkedExample();
    club.Izz *= 10;
    cases.push_back({"a reading ten times too large", club});
    club = WorkedExample();
    club.Mass = 0;
    cases.push_back({"no mass", club});
    // The case name says this club's ellipsoid is cut at its cap. The results test reads that
    // through Geometry.cutAtCap and then expects an infinite volume uncertainty.
    club = WorkedExample(3e6f);
    cases.push_back({"an ellipsoid cut at its cap", club});
    // A lie angle so large that its step is lost in single precision: the
    // results have no uncertainty, the rule's moment (at 60 degrees) has.
    club = WorkedExample(200, 1e30f);
    cases.push_back({"a lie angle beyond any step", club});
    club = WorkedExample();
    // A lie angle that is NaN. SameBits still lets both paths be compared, where == would fail on
    // any NaN.
    club.LieAngle = std::numeric_limits<float>::quiet_NaN();
    cases.push_back({"a lie angle that is no number", club});
    club = WorkedExample();
    club.CMy = std::numeric_limits<float>::infinity();
    cases.push_back({"an infinite centre", club});
    return cases;
}

// Every input kind is given an uncertainty, so every term of the propagation is exercised. The
// reading's uncertainty is stated in percent.
const InputUncertainties kEvery{.mass = 0.1,
                                .centre = 0.05,
                                .reading = 0.5,
                                .readingInPercent = true,
                                .volume = 1,
                                .lieAngle = 0.2};

// Compares the stored bytes rather than the values. Two NaNs with the same bits count as equal,
// and 0.0 against -0.0 counts as different, so NaN and infinite results can be matched exactly.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(Assessment, GeometryUncertaintiesAreThoseOfTheWholeComputation)
{
    for (const Case& c : Cases()) {
        // Only the geometry uncertainties are asked for. The expectation is propagated separately
        // through the full ComputeEllipsoidOfInertia, starting from the calculated club.
        const Assessment assessment = Assess(c.club, kEvery, {.geometryUncertainties = true});
        const std::vector<double> expected = UncertaintiesOfValues(
            AsCalculated(c.club), kEvery, [](const ClubMeasurements& club) {
                return GeometryValues(ComputeEllipsoidOfInertia(club).Geometry);
            });
        // ASSERT returns from the whole test, so a missing or short vector stops the remaining
        // cases as well.
        ASSERT_TRUE(assessment.geometryUncertainties) << c.name;
        ASSERT_EQ(assessment.geometryUncertainties->size(), kGeometryValues) << c.name;
        for (std::size_t k = 0; k < kGeometryValues; ++k)
            EXPECT_TRUE(SameBits((*assessment.geometryUncertainties)[k], expected[k]))
                << c.name << ", value " << k << ": " << (*assessment.geometryUncertainties)[k]
                << " against " << expected[k];
    }
}

TEST(Assessment, RuleMomentUncertaintyIsThatOfIzcPrimeAtTheRulesLie)
{
    for (const Case& c : Cases()) {
        ClubMeasurements atRule = AsCalculated(c.club);
        // The rule's moment is taken at a lie of 60 degrees whatever the club's own lie, so the
        // expectation is propagated from a club with that lie set.
        atRule.LieAngle = 60;
        const double expected =
            UncertaintiesOfValues(atRule, kEvery, [](const ClubMeasurements& club) {
                return std::vector<double>{
                    ComputeEllipsoidOfInertia(club, ReportTexts::Skip).Geometry.izcPrime};
            }).front();
        // The rule's uncertainty must be the same whether or not the result uncertainties are
        // computed in the same assessment.
        for (const bool withResults : {false, true}) {
            const Assessment assessment = Assess(
                c.club, kEvery, {.rules = true, .resultUncertainties = withResults});
            ASSERT_TRUE(assessment.rules) << c.name;
            EXPECT_TRUE(SameBits(assessment.rules->moment.uncertainty, expected))
                << c.name << ": " << assessment.rules->moment.uncertainty << " against "
                << expected;
            EXPECT_EQ(assessment.rules->moment.value, IzcAt60(c.club)) << c.name;
        }
        // The stand-alone rule check must give the same bits as Assess.
        EXPECT_TRUE(SameBits(CheckDriverRules(c.club, kEvery).moment.uncertainty, expected))
            << c.name;
    }
}

TEST(Assessment, ResultUncertaintiesDoNotDependOnWhatElseIsAsked)
{
    for (const Case& c : Cases()) {
        const ResultUncertainties alone = *Assess(c.club, kEvery, {.resultUncertainties = true})
                                               .resultUncertainties;
        const Assessment everything = Assess(c.club, kEvery,
                                             {.hints = true,
                                              .rules = true,
                                              .resultUncertainties = true,
                                              .geometryUncertainties = true});
        // memcmp over the whole ResultUncertainties compares every entry's raw bytes, NaN payloads
        // included.
        EXPECT_EQ(std::memcmp(alone.data(), everything.resultUncertainties->data(), sizeof alone),
                  0)
            << c.name;
        // The separate entry point must agree with Assess to the bit too.
        const ResultUncertainties separately = UncertaintiesOf(c.club, kEvery);
        EXPECT_EQ(std::memcmp(alone.data(), separately.data(), sizeof alone), 0) << c.name;
    }
}

// The moments, the diagonal, Izc' and the volume have no axis to turn: their
// uncertainties are the generic propagation's of the same values.
TEST(Assessment, ResultsWithoutAnglesAreThoseOfTheWholeComputation)
{
    for (const Case& c : Cases()) {
        const ResultUncertainties u = *Assess(c.club, kEvery, {.resultUncertainties = true})
                                           .resultUncertainties;
        const std::vector<double> expected = UncertaintiesOfValues(
            AsCalculated(c.club), kEvery, [](const ClubMeasurements& club) {
                const EllipsoidGeometry g = ComputeEllipsoidOfInertia(club).Geometry;
                return std::vector<double>{g.principalMoments[0],
                                           g.principalMoments[1],
                                           g.principalMoments[2],
                                           g.tensor[0][0],
                                           g.tensor[1][1],
                                           g.tensor[2][2],
                                           g.izcPrime,
                                           g.equivalentVolume};
            });
        // The positions in ResultUncertainties of the eight values in expected, in the same order.
        // 0 to 2 are the principal moments, 9 to 11 the tensor's diagonal, 12 Izc' and 13 the
        // equivalent volume.
        const std::size_t results[] = {0, 1, 2, 9, 10, 11, 12, 13};
        // An assessment with no uncertainties and an empty scope, used only to read whether the
        // geometry was raised to its floor or cut at its cap.
        const EllipsoidGeometry g = Assess(c.club, {}, {}).ellipsoid.Geometry;
        const bool bounded = g.raisedToFloor || g.cutAtCap;
        for (std::size_t i = 0; i < std::size(results); ++i) {
            // For a bounded ellipsoid the volume's uncertainty is expected to be infinite rather
            // than the propagated value.
            if (results[i] == 13 && bounded) {
                EXPECT_TRUE(std::isinf(u[13])) << c.name;
                continue;
            }
            EXPECT_TRUE(SameBits(u[results[i]], expected[i]))
                << c.name << ", result " << results[i] << ": " << u[results[i]] << " against "
                << expected[i];
        }
    }
}

// A batch check asks for no whole computation and goes the lean way: the
// findings, the rules and the uncertainties are the same to the bit.
TEST(Assessment, TheLeanWayGivesTheSameFindingsRulesAndUncertainties)
{
    std::vector<Case> cases = Cases();
    // Two cases that only this test adds: a negative Iyy, and an ellipsoid raised to its floor.
    ClubMeasurements club = WorkedExample();
    club.Iyy = -3;
    cases.push_back({"readings no rigid body gives", club});
    club = WorkedExample(0.001f, 30);
    cases.push_back({"an ellipsoid raised to its floor", club});
    for (const Case& c : cases) {
        // The same scope is used twice, differing only in wholeComputation. Geometry uncertainties
        // are left out of it.
        AssessmentScope what{.hints = true, .rules = true, .resultUncertainties = true};
        const Assessment whole = Assess(c.club, kEvery, what);
        what.wholeComputation = false;
        const Assessment lean = Assess(c.club, kEvery, what);
        EXPECT_EQ(lean.ellipsoid.Findings, whole.ellipsoid.Findings) << c.name;
        // Only the number of hints is compared, not their contents.
        ASSERT_EQ(lean.hints.size(), whole.hints.size()) << c.name;
        EXPECT_TRUE(SameBits(lean.rules->moment.value, whole.rules->moment.value)) << c.name;
        EXPECT_TRUE(SameBits(lean.rules->moment.uncertainty, whole.rules->moment.uncertainty))
            << c.name;
        EXPECT_EQ(lean.rules->moment.verdict, whole.rules->moment.verdict) << c.name;
        EXPECT_EQ(std::memcmp(lean.resultUncertainties->data(), whole.resultUncertainties->data(),
                              sizeof(ResultUncertainties)),
                  0)
            << c.name;
    }
}

TEST(Assessment, GivesOnlyWhatIsAskedFor)
{
    // An empty scope fills none of the optional parts and no report text. The assessment still
    // carries the club.
    const Assessment bare = Assess(WorkedExample(), kEvery, {});
    EXPECT_FALSE(bare.rules);
    EXPECT_FALSE(bare.resultUncertainties);
    EXPECT_FALSE(bare.geometryUncertainties);
    EXPECT_TRUE(bare.ellipsoid.Report.Text1.empty());
    EXPECT_EQ(bare.club.Azimuth, 180);
    // Asking for texts gives the same first text as the whole computation does.
    const Assessment withTexts = Assess(WorkedExample(), kEvery,
                                        {.reportTexts = ReportTexts::Include});
    EXPECT_EQ(withTexts.ellipsoid.Report.Text1,
              ComputeEllipsoidOfInertia(WorkedExample()).Report.Text1);
}

} // namespace
} // namespace orv
