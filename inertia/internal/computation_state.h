// The scratch values of one computation and the rule every step runs under.
// Only the computation's own files and its tests include this header; the
// rest of the program sees the result types of ellipsoid_of_inertia.h.
#pragma once

#include "clubs/club_record.h"
#include "inertia/ellipsoid_of_inertia.h"
#include "inertia/internal/matrix_object.h"
#include "numeric/arithmetic_error.h"
#include "numeric/constants.h"
#include "numeric/vec3.h"

#include <array>
#include <cmath>
#include <vector>

namespace orv::inertia {

// Runs one step; a failed step is abandoned and the computation goes on.
template <typename Step> void Try(Step&& step)
{
    try {
        step();
    } catch (const ArithmeticError&) {
    } catch (const MatrixError&) {
    }
}

// The values the stages work out. Values that a failed step never set read
// 0, as the computation relies on.
struct StageValues {
    // Inertia tensor about the centre of gravity.
    Vec3 c, cx, cy, cxy, cyz, czx;
    float m = 0.0f;
    double Jx = 0, Jy = 0, Jz = 0, Jxy = 0, Jyz = 0, Jzx = 0;
    double Txy = 0, Tyz = 0, Tzx = 0;
    MatrixObject T;

    // Principal moments and axes.
    MatrixObject Values, ValuesImaginary, Vectors, VectorsImaginary;
    std::vector<int> Order;
    MatrixObject X, Y, Z, Phs, Ths;
    double r = 0;

    // Equivalent ellipsoid and lie-axis moment.
    double S = 0;
    MatrixObject q, s, u;
    double L = 0, A = 0;
    // Izc' and the equivalent volume V before their rounding to single
    // precision, which storing the results does.
    double IzcPrime = 0;
    double P = 0, Vell = 0, k = 0;
    double V = 0;
    // Whether a semi-axis was raised to the floor or cut at the cap.
    bool raisedToFloor = false;
    bool cutAtCap = false;
};

// One computation: the measurements it reads and the values it works out.
struct ComputationState : StageValues {
    explicit ComputationState(const ClubMeasurements& measured)
        : club(measured)
    {
    }
    // Going on from values worked out for other measurements, for a run
    // whose measurements differ only where the stages still to come read.
    ComputationState(const StageValues& values, const ClubMeasurements& measured)
        : StageValues(values)
        , club(measured)
    {
    }

    const ClubMeasurements& club;
    // Whether the stages work out the stored angles Ths and Phs; runs made
    // only for derivatives take their angles from the axes themselves.
    bool withStoredAngles = true;
};

// The stages up to the results, in their order: those up to the principal
// axes, which read the masses, centre and moments alone, and those after,
// which read the lie angle, azimuth and volume as well.
void RunStages(ComputationState& state);
void RunStagesToAxes(ComputationState& state);
void RunStagesAfterAxes(ComputationState& state);

void ComputeInertiaTensor(ComputationState& state);
// The two halves of the tensor stage: the centre of gravity turned onto each
// measurement line (it depends on the centre alone), then the readings moved
// to the centre and the tensor formed.
void RotateCentre(ComputationState& state);
void TransferToCentre(ComputationState& state);
void ComputePrincipalAxes(ComputationState& state);
void ComputeAxisEllipsoid(ComputationState& state, int axis);
void ComputeLieAxisMoment(ComputationState& state);
void ComputeEquivalentVolume(ComputationState& state);

// The arithmetic of single steps, shared by the stages and by the lean runs
// for derivatives (lean_run.h) so that both round alike, inline because a
// club's uncertainties take each a dozen times. Each throws ArithmeticError
// where its step fails.
inline constexpr int kSemiAxisFloor = 3; // mm
inline constexpr int kSemiAxisCap = 150; // mm
inline constexpr double kEllipsoidFactor = 4.0 / 3.0 * kPi;

// cm, from the entered mm.
[[nodiscard]] inline float CentreCoordinate(float mm) { return ToSingle(mm / 10.0); }
// kg, from the entered g.
[[nodiscard]] inline float MassInKg(float grams) { return ToSingle(grams / 1000.0); }

// A reading about a line through the origin moved to the parallel line
// through the centre of gravity, `offset` being the centre with that line
// turned onto the z axis, where its squared distance is x^2 + y^2.
[[nodiscard]] inline double MomentAboutCentre(float reading, float mass, const Vec3& offset)
{
    const double x = offset.x;
    const double y = offset.y;
    return Checked(reading - mass * (x * x + y * y));
}

// The tensor's element between two axes from the moment about their
// diagonal and the moments about each.
[[nodiscard]] inline double TensorElement(double diagonalMoment, double first, double second)
{
    return Checked(diagonalMoment - 0.5 * Checked(first + second));
}

// The second moment of the mass along a principal axis, from the sum of the
// principal moments and the axis's own.
[[nodiscard]] inline double SecondMomentAlong(double sumOfMoments, double moment)
{
    return Checked(sumOfMoments / 2.0 - moment);
}

// mm: the semi-axis of the uniform ellipsoid with that second moment.
[[nodiscard]] inline double SemiAxisOf(double secondMoment, float mass)
{
    const double massFactor = CheckedDivide(5.0, mass);
    const double root = CheckedSqrt(Checked(massFactor * secondMoment));
    return Checked(10.0 * root);
}

[[nodiscard]] inline double Radians(float degrees) { return Checked(degrees * kPi / 180.0); }

// The unit vector tilted from z by the lie angle L towards azimuth A.
[[nodiscard]] Vector3 LieAxis(double L, double A);

// cc: the volume of an ellipsoid whose semi-axes multiply to `product` mm^3.
[[nodiscard]] inline double EllipsoidVolume(double product)
{
    return Checked(kEllipsoidFactor * product / 1000.0);
}

// The factor that scales the semi-axes to the measured volume.
[[nodiscard]] inline double ScaleToVolume(float volume, double ellipsoidVolume)
{
    return CheckedPow(CheckedDivide(volume, ellipsoidVolume), 1.0 / 3.0);
}

// The geometry the stages settled; the report's semi-axes are left to
// ReportSemiAxes, which needs the stored results.
[[nodiscard]] EllipsoidGeometry GeometryOf(const ComputationState& state);
// The fourteen results, rounded to single precision from the geometry.
void StoreResults(const EllipsoidGeometry& geometry, ClubResults& results);

// The report's a, b, c and the factor K they share, from the stored
// diagonal moments and volume; an axis whose step failed reads 0.
struct ReportAxes {
    double K = 0;
    Vector3 abc{};
};
[[nodiscard]] ReportAxes ReportSemiAxes(const ClubResults& results);
[[nodiscard]] EllipsoidReport ReportOf(const EllipsoidGeometry& geometry,
                                       const ClubResults& results);

// One club through every stage: its geometry (report semi-axes included)
// and its stored results.
struct Computed {
    EllipsoidGeometry geometry;
    ClubResults results;
};
[[nodiscard]] Computed Compute(const ClubMeasurements& club);
// The same from a state every stage ran on.
[[nodiscard]] Computed ComputedFrom(const ComputationState& state);
// What ComputeEllipsoidOfInertia gives, from the club's computation.
[[nodiscard]] EllipsoidOfInertia EllipsoidOf(const ClubMeasurements& club, const Computed& computed,
                                             ReportTexts texts);

// Whether two principal moments are too close, against the largest, for real
// instruments to tell their axes apart.
[[nodiscard]] bool IndistinctMoments(double a, double b, double largest);
// What no rigid body has: a principal moment not above 0, or one larger than
// the sum of the other two (beyond rounding, against the largest).
[[nodiscard]] bool NotPositiveDefinite(const std::array<double, 3>& moments);
[[nodiscard]] bool BreaksTriangleInequality(double moment, double sumOfTheOthers, double largest);
// Neither of those: the moments can be a rigid body's.
[[nodiscard]] bool FitsARigidBody(const std::array<double, 3>& moments);
// What the measurements and the computation say about the readings, the
// numbers in `units` (the stored ones unless asked).
[[nodiscard]] std::vector<Finding> FindingsOf(const ClubMeasurements& club,
                                              const EllipsoidGeometry& geometry,
                                              const DisplayUnits& units = {});

} // namespace orv::inertia
