/*
 * Checks the ellipsoid computation stage by stage. The inertia tests build an
 * inertia::ComputationState from the measurements and run ComputeInertiaTensor alone. The
 * equivalent-ellipsoid tests run every stage through inertia::RunStages and read the intermediate
 * members S, Values, q, s, Vell, k and V. The later tests go through the public
 * ComputeEllipsoidOfInertia and check its stored results and report texts. The last tests check
 * that ReportSemiAxes and the ComputeResults shortcut agree with the full run.
 */
#include "inertia/ellipsoid_of_inertia.h"
#include "inertia/internal/computation_state.h"
#include "tests/inertia/worked_example_results.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include <string>

namespace orv {
namespace {

using testing::WorkedExample;

// Builds the state, runs every stage on it in place and returns it by value, so a test can read
// any intermediate figure.
inertia::ComputationState RunStages(const ClubMeasurements& club)
{
    inertia::ComputationState state(club);
    inertia::RunStages(state);
    return state;
}

// Walks back over count CRLF separators and returns what follows the last one found. Each search
// starts at pos - 1 so it cannot find the same separator again. For example, count 3 on Text4
// starts at the "Izc' = " line. The text must hold at least count separators.
std::string LastLines(const std::string& text, int count)
{
    std::size_t pos = text.size();
    for (int i = 0; i < count; ++i)
        pos = text.rfind("\r\n", pos - 1);
    return text.substr(pos + 2);
}

TEST(InertiaTensor, WorkedExampleGivesTheTensorAboutTheCentreOfGravity)
{
    const ClubMeasurements club = WorkedExample();
    inertia::ComputationState state(club);
    inertia::ComputeInertiaTensor(state);

    // m is the mass as 0.2, the kg figure the radius-of-gyration check divides by, and c is the
    // centre of gravity.
    EXPECT_EQ(state.m, 0.2f);
    EXPECT_EQ(state.c, (Vec3{1, -2, 0.5f}));
    const double expected[3][3] = {{2.0, -0.1, 0.05}, {-0.1, 3.0, 0.2}, {0.05, 0.2, 3.5}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(state.T.Item(i, j), expected[i][j], 1e-6) << i << "," << j;
    // These pin the exact float rounding of the transferred diagonal, just under 2 and 3, so a
    // change in the order of arithmetic shows here.
    EXPECT_EQ(static_cast<float>(state.T.Item(0, 0)), 1.9999996f);
    EXPECT_EQ(static_cast<float>(state.T.Item(1, 1)), 2.9999995f);
    EXPECT_EQ(state.T.Item(0, 1), state.T.Item(1, 0));
}

// With the centre of gravity at the origin there is no transfer. The diagonal is the raw reading,
// and an off-diagonal is the paired reading less the mean of its two axis moments: 3.35 -
// 0.5·(2.85 + 3.25) = 0.30.
TEST(InertiaTensor, CentreOfGravityAtTheOriginNeedsNoTransfer)
{
    ClubMeasurements club = WorkedExample();
    club.CMx = club.CMy = club.CMz = 0;
    inertia::ComputationState state(club);
    inertia::ComputeInertiaTensor(state);
    EXPECT_DOUBLE_EQ(state.T.Item(0, 0), 2.85f);
    EXPECT_DOUBLE_EQ(state.T.Item(2, 2), 4.5f);
    EXPECT_DOUBLE_EQ(state.T.Item(0, 1), double(3.35f) - 0.5 * (double(2.85f) + double(3.25f)));
}

// Zero mass multiplies any offset by nothing. T(1,2) is 4.275 - 0.5·(3.25 + 4.5) = 0.4 exactly as
// without an offset.
TEST(InertiaTensor, ZeroMassMeansNoTransferWhateverTheCentreOfGravity)
{
    ClubMeasurements club = WorkedExample();
    club.Mass = 0;
    inertia::ComputationState state(club);
    inertia::ComputeInertiaTensor(state);
    EXPECT_DOUBLE_EQ(state.T.Item(1, 1), 3.25f);
    EXPECT_DOUBLE_EQ(state.T.Item(1, 2), double(4.275f) - 0.5 * (double(3.25f) + double(4.5f)));
}

// Each off-diagonal is 2.5 - 0.5·(2.5 + 2.5) = 0, which leaves 2.5 times the unit matrix exactly.
TEST(InertiaTensor, EqualReadingsAtTheOriginGiveAMultipleOfTheUnitMatrix)
{
    ClubMeasurements club;
    club.Mass = 150;
    club.Ixx = club.Iyy = club.Izz = club.Ixy = club.Iyz = club.Izx = 2.5f;
    inertia::ComputationState state(club);
    inertia::ComputeInertiaTensor(state);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(state.T.Item(i, j), i == j ? 2.5 : 0.0);
}

// A 500 mm offset makes the transferred Iyy and Izz far below the reading of 1. This stage only
// computes and leaves the negative values in place.
TEST(InertiaTensor, FarCentreOfGravityGivesNegativeDiagonalWithoutComplaint)
{
    ClubMeasurements club;
    club.Mass = 200;
    club.CMx = 500;
    club.Iyy = club.Izz = 1;
    inertia::ComputationState state(club);
    inertia::ComputeInertiaTensor(state);
    EXPECT_LT(state.T.Item(1, 1), 0.0);
    EXPECT_LT(state.T.Item(2, 2), 0.0);
}

// S is the trace, 2 + 3 + 3.5, and each q is S/2 less a principal moment: 4.25 - 3.57028 =
// 0.67972. The semi-axes grow as sqrt(q). k = (200 / 742.467)^(1/3) = 0.645829 scales them so the
// volume is V.
TEST(EquivalentEllipsoid, WorkedExampleFollowsEveryIntermediateFigure)
{
    const inertia::ComputationState state = RunStages(WorkedExample());
    EXPECT_NEAR(state.S, 8.5, 1e-5);
    const double moments[] = {3.57028, 2.94289, 1.98683};
    const double q[] = {0.67972, 1.30711, 2.26317};
    const double scaled[] = {26.623, 36.919, 48.579};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(state.Values.Item(i, 0), moments[i], 5e-6);
        EXPECT_NEAR(state.q.Item(i, 0), q[i], 5e-6);
        EXPECT_NEAR(state.s.Item(i, 0), scaled[i], 5e-4);
    }
    EXPECT_NEAR(state.Vell, 742.467, 5e-4);
    EXPECT_NEAR(state.k, 0.645829, 5e-7);
    EXPECT_EQ(static_cast<float>(state.V), 200.0f);
}

// At 10000 cc the longest semi-axis would be about 179 mm, so it is cut to 150. V then falls to
// 4/3·π·98.079·136.009·150/1000 ≈ 8381.5 cc.
TEST(EquivalentEllipsoid, LargeVolumeCapsTheLongestSemiAxis)
{
    const inertia::ComputationState state = RunStages(WorkedExample(10000));
    EXPECT_NEAR(state.k, 2.379255, 5e-7);
    EXPECT_NEAR(state.s.Item(0, 0), 98.079, 5e-4);
    EXPECT_NEAR(state.s.Item(1, 0), 136.009, 5e-4);
    EXPECT_EQ(state.s.Item(2, 0), 150.0);
    EXPECT_NEAR(static_cast<float>(state.V), 8381.499f, 5e-3);
}

TEST(EquivalentEllipsoid, ZeroMassRaisesEverySemiAxisToTheFloor)
{
    ClubMeasurements club = WorkedExample();
    club.Mass = 0;
    const inertia::ComputationState state = RunStages(club);
    EXPECT_NEAR(state.Vell, 0.113097, 5e-7);
    EXPECT_NEAR(state.k, 12.092776, 5e-6);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(state.s.Item(i, 0), 36.278, 5e-4);
    EXPECT_NEAR(static_cast<float>(state.V), 200.0f, 1e-4);
}

// The expected Izc' of 3.5 at a lie of 0 equals the tensor's Tzz. Polar angles lie in [0, 180] and
// azimuths in [-180, 180].
TEST(EllipsoidOfInertia, WorkedExampleResults)
{
    const ClubResults r = ComputeEllipsoidOfInertia(WorkedExample()).Results;
    testing::ExpectWorkedExampleResults(r, 3.5f);
    for (float angle : {r.ThsX, r.ThsY, r.ThsZ})
        EXPECT_TRUE(angle >= 0 && angle <= 180) << angle;
    for (float angle : {r.PhsX, r.PhsY, r.PhsZ})
        EXPECT_TRUE(angle >= -180 && angle <= 180) << angle;
}

// Text1 holds the three principal moments, and Text2 and Text3 hold three CRLF-separated lines
// each.
TEST(EllipsoidOfInertia, WorkedExampleReport)
{
    const EllipsoidReport report = ComputeEllipsoidOfInertia(WorkedExample()).Report;
    EXPECT_EQ(report.Text1, "3.570\r\n2.943\r\n1.987");
    EXPECT_EQ(report.Text4, " 2.000  -0.100   0.050\r\n"
                            "-0.100   3.000   0.200\r\n"
                            " 0.050   0.200   3.500\r\n"
                            "Izc' = 3.5\r\n"
                            "Equivalent Ellipsoid Volume = 200\r\n"
                            "a = 4.26cm; b = 3.48cm; c = 3.22cm");
    EXPECT_EQ(std::count(report.Text2.begin(), report.Text2.end(), '\n'), 2);
    EXPECT_EQ(std::count(report.Text3.begin(), report.Text3.end(), '\n'), 2);
}

// The 14 characters taken include the trailing CR, so the line must read exactly 2.3317 with no
// further digits.
TEST(EllipsoidOfInertia, LieAngleSixtyTiltsTheAxisTowardsMinusX)
{
    const EllipsoidOfInertia outcome = ComputeEllipsoidOfInertia(WorkedExample(200, 60));
    EXPECT_NEAR(outcome.Results.IzcPrime, 2.331700f, 5e-7);
    EXPECT_EQ(LastLines(outcome.Report.Text4, 3).substr(0, 14), "Izc' = 2.3317\r");
}

// ReportSemiAxes works from the stored ClubResults alone, with no computation state. The abc
// figures are those the geometry test expects in reportSemiAxes.
TEST(EllipsoidOfInertia, ReportSemiAxesFromTheStoredDiagonal)
{
    const ClubResults results = ComputeEllipsoidOfInertia(WorkedExample()).Results;
    const inertia::ReportAxes axes = inertia::ReportSemiAxes(results);
    EXPECT_NEAR(axes.K, 6.025833, 5e-7);
    EXPECT_NEAR(axes.abc[0], 4.260908, 5e-7);
    EXPECT_NEAR(axes.abc[1], 3.479017, 5e-7);
    EXPECT_NEAR(axes.abc[2], 3.220943, 5e-7);
}

// Skipping the texts must change nothing in Results and must leave the report empty.
TEST(EllipsoidOfInertia, ResultsAloneMatchTheFullComputation)
{
    const ClubMeasurements club = WorkedExample(350, 57);
    const EllipsoidOfInertia full = ComputeEllipsoidOfInertia(club);
    const EllipsoidOfInertia bare = ComputeEllipsoidOfInertia(club, ReportTexts::Skip);
    EXPECT_EQ(bare.Results, full.Results);
    EXPECT_TRUE(bare.Report.Text4.empty());
}

// The batch commands' shortcut must store what Calculate stores, failed
// steps included: compared bit for bit.
TEST(EllipsoidOfInertia, StoredResultsAloneAreTheFullComputationsBitForBit)
{
    // Each variant starts from the 460 cc, 60 degree example and applies one change.
    const auto with = [](auto change) {
        ClubMeasurements club = WorkedExample(460, 60);
        change(club);
        return club;
    };
    // The variants cover zero and NaN mass, negative and overflowing volume, a scaled Izz, an
    // infinite reading, a far centre of gravity, an azimuth and a default-constructed club.
    const ClubMeasurements clubs[] = {
        WorkedExample(350, 57),
        with([](ClubMeasurements& c) { c.Mass = 0; }),
        with([](ClubMeasurements& c) { c.Mass = std::numeric_limits<float>::quiet_NaN(); }),
        with([](ClubMeasurements& c) { c.Volume = -5; }),
        with([](ClubMeasurements& c) { c.Volume = 3e38f; }),
        with([](ClubMeasurements& c) { c.Izz *= 10; }),
        with([](ClubMeasurements& c) { c.Ixx = std::numeric_limits<float>::infinity(); }),
        with([](ClubMeasurements& c) { c.CMx = 900; }),
        with([](ClubMeasurements& c) { c.Azimuth = 37; }),
        ClubMeasurements{},
    };
    for (const ClubMeasurements& club : clubs) {
        const ClubResults full = ComputeEllipsoidOfInertia(club).Results;
        const ClubResults alone = ComputeResults(club);
        // A NaN field never equals itself under float comparison. memcmp lets runs that end in NaN
        // match, and demands the same bits.
        EXPECT_EQ(std::memcmp(&full, &alone, sizeof full), 0) << club.Mass << " " << club.Volume;
    }
}

} // namespace
} // namespace orv
