// The lean runs against the stages they stand in for: every value of the
// geometry, bit for bit, over many clubs from a seeded generator: real
// heads (turned boxes, measured), heads with equal moments, and fields that
// no head has (zeros, negatives, NaN, infinities, the single range's ends).
// A run may decline (its caller then runs the stages), but never on a real
// head, whose runs are the ones to make fast.
#include "inertia/internal/computation_state.h"
#include "inertia/internal/lean_run.h"
#include "tests/inertia/rotated_box.h"
#include "tests/inertia/worked_example.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace orv {
namespace {

using namespace orv::testing;
using Random = std::mt19937_64;

std::string Exactly(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

// The differing values of two geometries, by their bits, but for the radii
// of gyration, which the lean runs leave; empty when they are the same.
std::string Differences(const EllipsoidGeometry& lean, const EllipsoidGeometry& stages)
{
    std::string differences;
    const auto compare = [&](const char* name, double a, double b) {
        if (std::bit_cast<std::uint64_t>(a) != std::bit_cast<std::uint64_t>(b))
            differences += std::string(name) + ": " + Exactly(a) + " (lean) vs " + Exactly(b)
                           + "; ";
    };
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            compare("tensor", lean.tensor[i][j], stages.tensor[i][j]);
            compare("axis", lean.principalAxes[i][j], stages.principalAxes[i][j]);
        }
        compare("moment", lean.principalMoments[i], stages.principalMoments[i]);
        compare("ths", lean.ths[i], stages.ths[i]);
        compare("phs", lean.phs[i], stages.phs[i]);
        compare("semi-axis", lean.semiAxes[i], stages.semiAxes[i]);
        compare("report semi-axis", lean.reportSemiAxes[i], stages.reportSemiAxes[i]);
    }
    compare("volume", lean.equivalentVolume, stages.equivalentVolume);
    compare("Izc'", lean.izcPrime, stages.izcPrime);
    if (lean.principalAxesFound != stages.principalAxesFound)
        differences += "axes found; ";
    if (lean.raisedToFloor != stages.raisedToFloor)
        differences += "floor; ";
    if (lean.cutAtCap != stages.cutAtCap)
        differences += "cap; ";
    return differences;
}

std::string Describe(const ClubMeasurements& club)
{
    std::string text;
    for (const MeasuredReal& field : kMeasuredRealsInFileOrder)
        text += std::string(field.name) + "=" + Exactly(club.*field.member) + " ";
    return text;
}

// A real head: a uniform box of a driver's mass and size, turned and
// measured, at any lie; `equalSides` gives it two equal moments.
ClubMeasurements RealHead(Random& random, bool equalSides)
{
    std::uniform_real_distribution<double> unit(0, 1);
    const auto between = [&](double low, double high) { return low + (high - low) * unit(random); };
    Box box{between(0.15, 0.25),
            {between(5, 12), between(5, 12), between(3, 8)},
            {between(-180, 180), between(-90, 90), between(-180, 180)},
            {between(-4, 4), between(-4, 4), between(-4, 4)}};
    if (equalSides)
        box.sidesCm[1] = box.sidesCm[0];
    ClubMeasurements club = Measure(box, Describe(box));
    club.LieAngle = static_cast<float>(between(0, 90));
    club.Azimuth = unit(random) < 0.8 ? 180.0f : static_cast<float>(between(-360, 360));
    return club;
}

// A field's value as no instrument gives it, or as a real head has it.
float WildValue(Random& random, float real)
{
    std::uniform_real_distribution<double> unit(0, 1);
    const float sign = unit(random) < 0.5 ? -1.0f : 1.0f;
    switch (std::uniform_int_distribution<int>(0, 9)(random)) {
    case 0:
        return sign * 0.0f;
    case 1:
        return std::numeric_limits<float>::quiet_NaN();
    case 2:
        return sign * std::numeric_limits<float>::infinity();
    case 3:
        return sign * FLT_MAX;
    case 4:
        return sign * std::numeric_limits<float>::denorm_min();
    case 5:
        // Anywhere in the single range.
        return sign * static_cast<float>(std::pow(10.0, -38 + 76 * unit(random)));
    case 6:
        return -real;
    default:
        return real;
    }
}

ClubMeasurements WildHead(Random& random)
{
    ClubMeasurements club = RealHead(random, false);
    std::uniform_real_distribution<double> unit(0, 1);
    for (const MeasuredReal& field : kMeasuredRealsInFileOrder)
        if (unit(random) < 0.2)
            club.*field.member = WildValue(random, club.*field.member);
    return club;
}

EllipsoidGeometry StagesWithoutStoredAngles(const ClubMeasurements& club)
{
    inertia::ComputationState state(club);
    state.withStoredAngles = false;
    inertia::RunStages(state);
    return inertia::GeometryOf(state);
}

struct Tally {
    int lean = 0;
    int declined = 0;
};

void CheckLeanRun(const ClubMeasurements& club, Tally& tally)
{
    const EllipsoidGeometry stages = StagesWithoutStoredAngles(club);
    EllipsoidGeometry lean;
    if (!inertia::LeanGeometry(club, lean)) {
        ++tally.declined;
        return;
    }
    ++tally.lean;
    EXPECT_EQ(Differences(lean, stages), "") << Describe(club);
}

// A head and the runs its uncertainties make, as the propagation orders
// them: runs that share the centre or the lie angle follow one another.
void CheckRunsOfAHead(const ClubMeasurements& head, Tally& tally)
{
    CheckLeanRun(head, tally);
    for (const MeasuredReal& field : kMeasuredRealsInFileOrder) {
        ClubMeasurements perturbed = head;
        perturbed.*field.member = std::nextafter(head.*field.member, FLT_MAX);
        CheckLeanRun(perturbed, tally);
    }
}

TEST(LeanRun, EqualsTheStagesBitForBitOnRealHeads)
{
    Random random(20261213);
    Tally tally;
    for (int n = 0; n < 5000; ++n)
        CheckRunsOfAHead(RealHead(random, n % 5 == 0), tally);
    // Real heads take the lean way: the comparison above is not vacuous.
    EXPECT_EQ(tally.declined, 0);
}

TEST(LeanRun, EqualsTheStagesBitForBitOrDeclinesOnWildHeads)
{
    Random random(37);
    Tally tally;
    for (int n = 0; n < 5000; ++n)
        CheckRunsOfAHead(WildHead(random), tally);
    EXPECT_GT(tally.lean, 10000);
    EXPECT_GT(tally.declined, 10000);
}

TEST(LeanRun, EqualsTheStagesOnTheWorkedExampleAndItsEdges)
{
    Tally tally;
    for (const ClubMeasurements& club :
         {WorkedExample(), WorkedExample(460, 60), DiagonalTensor(2, 3, 3.5f),
          DiagonalTensor(3, 3, 3), DiagonalTensor(1, 1, 2), DiagonalTensor(0, 0, 0),
          DiagonalTensor(1, 1, 5), WorkedExample(1e30f), WorkedExample(1e-30f)})
        CheckLeanRun(club, tally);
    EXPECT_GE(tally.lean, 5);
}

// The runs that go on from a base run's axes with another volume or lie
// angle, as the propagation makes them.
void CheckLeanRunAfterAxes(const ClubMeasurements& base, bool withStoredAngles,
                           const ClubMeasurements& changed, Tally& tally)
{
    inertia::ComputationState baseState(base);
    baseState.withStoredAngles = withStoredAngles;
    inertia::RunStagesToAxes(baseState);
    const inertia::StageValues afterAxes = baseState;

    inertia::ComputationState state(afterAxes, changed);
    state.withStoredAngles = false;
    inertia::RunStagesAfterAxes(state);
    const EllipsoidGeometry stages = inertia::GeometryOf(state);
    EllipsoidGeometry lean;
    if (!inertia::LeanGeometryAfterAxes(afterAxes, changed, lean)) {
        ++tally.declined;
        return;
    }
    ++tally.lean;
    EXPECT_EQ(Differences(lean, stages), "") << Describe(changed);
}

TEST(LeanRun, AfterTheAxesEqualsTheStagesBitForBit)
{
    Random random(60);
    std::uniform_real_distribution<double> unit(0, 1);
    Tally real;
    Tally wild;
    for (int n = 0; n < 10000; ++n) {
        const bool isWild = n % 2 == 1;
        const ClubMeasurements base = isWild ? WildHead(random) : RealHead(random, n % 6 == 0);
        ClubMeasurements changed = base;
        changed.Volume = static_cast<float>(base.Volume * (1 + 1e-4 * unit(random)));
        changed.LieAngle = isWild ? WildValue(random, base.LieAngle)
                                  : static_cast<float>(base.LieAngle + 1e-3);
        CheckLeanRunAfterAxes(base, n % 3 == 0, changed, isWild ? wild : real);
    }
    EXPECT_EQ(real.declined, 0);
    EXPECT_GT(wild.lean, 1000);
    EXPECT_GT(wild.declined, 500);
}

} // namespace
} // namespace orv
