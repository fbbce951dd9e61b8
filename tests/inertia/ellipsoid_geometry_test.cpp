// The geometry the computation hands to windows and reports: checked against
// the worked example's figures and against the defining equations, not
// against the code that fills it.
#include "inertia/ellipsoid_of_inertia.h"
#include "tests/inertia/worked_example.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orv {
namespace {

using testing::WorkedExample;

// Converts the radians from atan2 into degrees to match the stored ThsX..PhsZ angles.
constexpr double kDegrees = 180.0 / std::numbers::pi;

double Dot(const Vector3& a, const Vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Multiplies row by row, so the eigen equation T·v = λ·v can be checked directly rather than
// through the solver.
Vector3 Times(const Matrix3& m, const Vector3& v)
{
    return {Dot(m[0], v), Dot(m[1], v), Dot(m[2], v)};
}

TEST(EllipsoidGeometry, TensorAndProductsOfInertiaWithTheirSigns)
{
    const EllipsoidGeometry g = ComputeEllipsoidOfInertia(WorkedExample()).Geometry;
    const double expected[3][3] = {{2.0, -0.1, 0.05}, {-0.1, 3.0, 0.2}, {0.05, 0.2, 3.5}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(g.tensor[i][j], expected[i][j], 1e-6) << i << "," << j;
    // P = integral of x y dm: minus the tensor's off-diagonal elements.
    const Vector3 p = ProductsOfInertia(g);
    // Each product is minus the off-diagonal element: tensor[0][1] = -0.1 gives Pxy = 0.1,
    // tensor[1][2] = 0.2 gives Pyz = -0.2, and tensor[2][0] = 0.05 gives Pzx = -0.05.
    EXPECT_NEAR(p[0], 0.1, 1e-6);   // Pxy
    EXPECT_NEAR(p[1], -0.2, 1e-6);  // Pyz
    EXPECT_NEAR(p[2], -0.05, 1e-6); // Pzx
}

TEST(EllipsoidGeometry, PrincipalAxesAreUnitEigenvectorsWhoseAnglesAreStored)
{
    const EllipsoidOfInertia outcome = ComputeEllipsoidOfInertia(WorkedExample(200, 60));
    const EllipsoidGeometry& g = outcome.Geometry;
    // Stops here so the loop never reads axes that were not found.
    ASSERT_TRUE(g.principalAxesFound);
    const float stored[3] = {outcome.Results.EigenX, outcome.Results.EigenY,
                             outcome.Results.EigenZ};
    const float ths[3] = {outcome.Results.ThsX, outcome.Results.ThsY, outcome.Results.ThsZ};
    const float phs[3] = {outcome.Results.PhsX, outcome.Results.PhsY, outcome.Results.PhsZ};
    for (int i = 0; i < 3; ++i) {
        const Vector3& v = g.principalAxes[i];
        EXPECT_NEAR(Dot(v, v), 1.0, 1e-12) << i;
        // Pairing i with (i + 1) % 3 covers (0,1), (1,2) and (2,0), all three pairs.
        EXPECT_NEAR(Dot(v, g.principalAxes[(i + 1) % 3]), 0.0, 1e-12) << i;
        const Vector3 tv = Times(g.tensor, v);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(tv[k], g.principalMoments[i] * v[k], 1e-12) << i << "," << k;
        // The stored float is exactly the double moment rounded once.
        EXPECT_EQ(static_cast<float>(g.principalMoments[i]), stored[i]);
        // The stored angles describe this very vector, not its opposite.
        EXPECT_NEAR(std::atan2(std::hypot(v[0], v[1]), v[2]) * kDegrees, ths[i], 1e-3) << i;
        EXPECT_NEAR(std::atan2(v[1], v[0]) * kDegrees, phs[i], 1e-3) << i;
        EXPECT_EQ(static_cast<float>(g.ths[i]), ths[i]);
        EXPECT_EQ(static_cast<float>(g.phs[i]), phs[i]);
        // Radius of gyration: sqrt(moment / mass), 0.2 kg.
        EXPECT_NEAR(g.radiiOfGyration[i], std::sqrt(g.principalMoments[i] / 0.2), 1e-6) << i;
    }
}

TEST(EllipsoidGeometry, EquivalentEllipsoidAndLieAxisMoment)
{
    const EllipsoidOfInertia outcome = ComputeEllipsoidOfInertia(WorkedExample(200, 60));
    const EllipsoidGeometry& g = outcome.Geometry;
    const double scaled[] = {26.623, 36.919, 48.579};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(g.semiAxes[i], scaled[i], 5e-4) << i;
    // Semi-axes are in mm, so dividing by 1000 gives cc. With a tolerance of 1e-9 this passes only
    // if equivalentVolume uses the same 3.14159, since π would differ by about 2e-4 cc at 200 cc.
    EXPECT_NEAR(4.0 / 3.0 * 3.14159 * g.semiAxes[0] * g.semiAxes[1] * g.semiAxes[2] / 1000,
                g.equivalentVolume, 1e-9);
    EXPECT_NEAR(g.equivalentVolume, 200.0, 1e-4);
    // At 200 cc no semi-axis needs raising or cutting.
    EXPECT_FALSE(g.raisedToFloor || g.cutAtCap);
    EXPECT_NEAR(g.izcPrime, 2.331700, 5e-7);
    EXPECT_EQ(static_cast<float>(g.izcPrime), outcome.Results.IzcPrime);
    // The report semi-axes are in cm and are the a, b and c printed in Text4.
    const double abc[] = {4.260908, 3.479017, 3.220943};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(g.reportSemiAxes[i], abc[i], 5e-7) << i;
}

TEST(EllipsoidGeometry, FilledTheSameWithoutTheReportTexts)
{
    const ClubMeasurements club = WorkedExample(350, 57);
    const EllipsoidGeometry full = ComputeEllipsoidOfInertia(club).Geometry;
    const EllipsoidGeometry bare = ComputeEllipsoidOfInertia(club, ReportTexts::Skip).Geometry;
    EXPECT_EQ(bare.tensor, full.tensor);
    EXPECT_EQ(bare.principalAxes, full.principalAxes);
    EXPECT_EQ(bare.reportSemiAxes, full.reportSemiAxes);
    // Checks that reportSemiAxes is still filled when the texts are skipped, not left at zero in
    // both runs.
    EXPECT_NE(bare.reportSemiAxes[0], 0.0);
}

TEST(EllipsoidGeometry, BoundsAndMissingQuantitiesAreSaid)
{
    // 10000 cc pushes the longest semi-axis past the 150 mm cap.
    ClubMeasurements capped = WorkedExample(10000);
    const EllipsoidGeometry large = ComputeEllipsoidOfInertia(capped).Geometry;
    EXPECT_TRUE(large.cutAtCap);
    EXPECT_EQ(large.semiAxes[2], 150.0);

    // Without a mass every semi-axis is raised to the floor, and no radius of gyration can be
    // given.
    ClubMeasurements massless = WorkedExample();
    massless.Mass = 0;
    const EllipsoidGeometry floor = ComputeEllipsoidOfInertia(massless).Geometry;
    EXPECT_TRUE(floor.raisedToFloor);
    for (double radius : floor.radiiOfGyration)
        EXPECT_TRUE(std::isnan(radius));
}

// Whichever way the computation points an axis, the comparable form points
// it along its nearest frame axis's positive side, largest moment first.
TEST(EllipsoidGeometry, ComparableAxesHaveOneSignAndOneOrder)
{
    // Axis 0 is at 0.3 rad in the xy plane with moment 2, axis 1 is along z with 3.5, and axis 2
    // is perpendicular to both with 3. Sorting gives indices 1, 2, 0. Both xy axes are nearest to
    // x or y on their positive side already, since cos 0.3 > sin 0.3.
    EllipsoidGeometry geometry;
    geometry.principalAxesFound = true;
    geometry.principalMoments = {2, 3.5, 3};
    const double c = std::cos(0.3), s = std::sin(0.3);
    geometry.principalAxes = {Vector3{c, s, 0}, Vector3{0, 0, 1}, Vector3{-s, c, 0}};
    const auto expected = ComparableAxes(geometry);
    EXPECT_EQ(expected[0].moment, 3.5);
    EXPECT_EQ(expected[1].moment, 3);
    EXPECT_EQ(expected[2].moment, 2);
    EXPECT_EQ(expected[0].direction, (Vector3{0, 0, 1}));
    EXPECT_EQ(expected[1].direction, (Vector3{-s, c, 0}));
    EXPECT_EQ(expected[2].direction, (Vector3{c, s, 0}));
    EXPECT_EQ(expected[0].index, 1u);
    EXPECT_EQ(expected[1].index, 2u);
    EXPECT_EQ(expected[2].index, 0u);
    // The three low bits of flips choose which axes to negate. Values 1 to 7 try every nonempty
    // set of sign flips.
    for (int flips = 1; flips < 8; ++flips) {
        EllipsoidGeometry flipped = geometry;
        for (int i = 0; i < 3; ++i)
            if ((flips >> i) & 1)
                for (double& v : flipped.principalAxes[static_cast<std::size_t>(i)])
                    v = -v;
        const auto got = ComparableAxes(flipped);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(got[i].direction, expected[i].direction)
                << "flips " << flips << ", axis " << i;
    }
}

} // namespace
} // namespace orv
