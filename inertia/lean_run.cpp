// The stages' arithmetic on plain arrays. Each value is the one the stage
// stores in its matrix object, by the same step function or, for the sums
// and products the matrix component leaves to Eigen, by the same operations
// in the order Eigen takes for these small sizes (left to right, starting
// with the first term). The tests compare every bit with the stages'.
#include "inertia/internal/lean_run.h"

#include "numeric/rotate_vector.h"

#include <cstring>
#include <numeric>

namespace orv::inertia {
namespace {

// Column-major, as the matrix component keeps its elements.
using Matrix3x3 = std::array<double, 9>;

double At(const Matrix3x3& matrix, int row, int column) { return matrix[column * 3 + row]; }

struct CentreLines {
    Vec3 c, cx, cy, cxy, cyz, czx;
};

// The centre turned onto each measurement line. Seven of the ten runs of a
// club that decompose share its centre: the last centre's lines are kept,
// per thread, and told by their bits (-0 turns otherwise than 0).
CentreLines CentreLinesOf(const ClubMeasurements& club)
{
    const Vec3 c{CentreCoordinate(club.CMx), CentreCoordinate(club.CMy),
                 CentreCoordinate(club.CMz)};
    thread_local bool known = false;
    thread_local CentreLines last{};
    if (known && std::memcmp(&c, &last.c, sizeof c) == 0)
        return last;
    const Vec3 cx = RotateVector(c, "Y", 90);
    last = {c,
            cx,
            RotateVector(c, "X", 90),
            RotateVector(cx, "X", -45),
            RotateVector(c, "X", 45),
            RotateVector(c, "Y", -45)};
    known = true;
    return last;
}

// The tensor stage: the readings moved to the centre of gravity, the tensor
// formed.
Matrix3x3 TensorOf(const ClubMeasurements& club, float& m)
{
    const auto [c, cx, cy, cxy, cyz, czx] = CentreLinesOf(club);
    m = MassInKg(club.Mass);
    const double Jx = MomentAboutCentre(club.Ixx, m, cx);
    const double Jy = MomentAboutCentre(club.Iyy, m, cy);
    const double Jz = MomentAboutCentre(club.Izz, m, c);
    const double Jxy = MomentAboutCentre(club.Ixy, m, cxy);
    const double Jyz = MomentAboutCentre(club.Iyz, m, cyz);
    const double Jzx = MomentAboutCentre(club.Izx, m, czx);

    const double Txy = TensorElement(Jxy, Jx, Jy);
    const double Tyz = TensorElement(Jyz, Jy, Jz);
    const double Tzx = TensorElement(Jzx, Jz, Jx);
    return {Jx, Txy, Tzx, Txy, Jy, Tyz, Tzx, Tyz, Jz};
}

// The axes stage: Eigen's pairs negated and taken in reverse order, and the
// semi-axes of the uniform ellipsoid before the volume stage bounds them.
void PrincipalAxesOf(const Matrix3x3& tensor, float m, EllipsoidGeometry& geometry,
                     Vector3& semiAxes)
{
    std::array<double, 3> values{};
    Matrix3x3 vectors{};
    DecomposeSymmetric3(tensor, values, vectors);
    for (int i = 0; i < 3; ++i) {
        const int from = 2 - i;
        geometry.principalMoments[i] = values[from];
        for (int component = 0; component < 3; ++component)
            geometry.principalAxes[i][component] = -At(vectors, component, from);
    }
    geometry.principalAxesFound = true;

    const Vector3& moments = geometry.principalMoments;
    const double sum = Checked(std::accumulate(moments.begin(), moments.end(), 0.0));
    for (int i = 0; i < 3; ++i)
        semiAxes[i] = SemiAxisOf(SecondMomentAlong(sum, moments[i]), m);
}

// u^T T u as the matrix component multiplies: (u^T T) first, each sum
// left to right.
double QuadraticForm(const Vector3& u, const Matrix3x3& tensor)
{
    Vector3 row{};
    for (int j = 0; j < 3; ++j)
        row[j] = u[0] * At(tensor, 0, j) + u[1] * At(tensor, 1, j) + u[2] * At(tensor, 2, j);
    return row[0] * u[0] + row[1] * u[1] + row[2] * u[2];
}

// The volume stage: the floor where a semi-axis is 0, the scaling to the
// measured volume, the cap.
void BoundAndScale(Vector3 semiAxes, float volume, EllipsoidGeometry& geometry)
{
    if (semiAxes[0] == 0.0 || semiAxes[1] == 0.0 || semiAxes[2] == 0.0) {
        for (double& semiAxis : semiAxes) {
            if (semiAxis < kSemiAxisFloor) {
                semiAxis = kSemiAxisFloor;
                geometry.raisedToFloor = true;
            }
        }
    }
    double product = 1.0;
    for (double semiAxis : semiAxes)
        product = Checked(product * semiAxis);
    const double k = ScaleToVolume(volume, EllipsoidVolume(product));

    product = 1.0;
    for (double& semiAxis : semiAxes) {
        semiAxis = Checked(semiAxis * k);
        if (semiAxis > kSemiAxisCap) {
            semiAxis = kSemiAxisCap;
            geometry.cutAtCap = true;
        }
        product = Checked(product * semiAxis);
    }
    geometry.semiAxes = semiAxes;
    geometry.equivalentVolume = EllipsoidVolume(product);
}

// The stages after the axes, and the tensor as GeometryOf reads it.
void AfterAxes(const Matrix3x3& tensor, const Vector3& semiAxes, const ClubMeasurements& club,
               EllipsoidGeometry& geometry)
{
    const Vector3 u = LieAxis(Radians(club.LieAngle), Radians(club.Azimuth));
    geometry.izcPrime = Checked(QuadraticForm(u, tensor));
    BoundAndScale(semiAxes, club.Volume, geometry);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            geometry.tensor[i][j] = At(tensor, i, j);
}

template <typename Run> bool UnlessAStepFails(Run&& run)
{
    try {
        run();
        return true;
    } catch (const ArithmeticError&) {
    } catch (const MatrixError&) {
    }
    return false;
}

bool HasRows(const MatrixObject& matrix, int rows, int columns)
{
    return matrix.RowCount() == rows && matrix.ColCount() == columns;
}

} // namespace

bool LeanGeometry(const ClubMeasurements& club, EllipsoidGeometry& geometry)
{
    return UnlessAStepFails([&] {
        float m = 0;
        const Matrix3x3 tensor = TensorOf(club, m);
        Vector3 semiAxes{};
        PrincipalAxesOf(tensor, m, geometry, semiAxes);
        AfterAxes(tensor, semiAxes, club, geometry);
    });
}

bool LeanRunOf(const ClubMeasurements& club, LeanRun& run)
{
    return UnlessAStepFails([&] {
        float m = 0;
        run.tensor = TensorOf(club, m);
        PrincipalAxesOf(run.tensor, m, run.geometry, run.semiAxes);
        AfterAxes(run.tensor, run.semiAxes, club, run.geometry);
    });
}

bool LeanGeometryAfterAxes(const LeanRun& base, const ClubMeasurements& club,
                           EllipsoidGeometry& geometry)
{
    return UnlessAStepFails([&] {
        geometry.principalAxesFound = true;
        geometry.principalMoments = base.geometry.principalMoments;
        geometry.principalAxes = base.geometry.principalAxes;
        AfterAxes(base.tensor, base.semiAxes, club, geometry);
    });
}

bool LeanGeometryAfterAxes(const StageValues& afterAxes, const ClubMeasurements& club,
                           EllipsoidGeometry& geometry)
{
    const bool axesFound = HasRows(afterAxes.Values, 3, 1) && HasRows(afterAxes.X, 3, 1)
                           && HasRows(afterAxes.Y, 3, 1) && HasRows(afterAxes.Z, 3, 1);
    if (!axesFound || !HasRows(afterAxes.T, 3, 3) || !HasRows(afterAxes.q, 3, 1)
        || !HasRows(afterAxes.s, 3, 1) || !HasRows(afterAxes.Ths, 3, 1)
        || !HasRows(afterAxes.Phs, 3, 1))
        return false;
    return UnlessAStepFails([&] {
        Matrix3x3 tensor{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                tensor[j * 3 + i] = afterAxes.T.Item(i, j);
        geometry.principalAxesFound = true;
        Vector3 semiAxes{};
        for (int i = 0; i < 3; ++i) {
            geometry.principalMoments[i] = afterAxes.Values.Item(i, 0);
            geometry.principalAxes[i] = {afterAxes.X.Item(i, 0), afterAxes.Y.Item(i, 0),
                                         afterAxes.Z.Item(i, 0)};
            geometry.ths[i] = afterAxes.Ths.Item(i, 0);
            geometry.phs[i] = afterAxes.Phs.Item(i, 0);
            semiAxes[i] = afterAxes.s.Item(i, 0);
        }
        AfterAxes(tensor, semiAxes, club, geometry);
    });
}

} // namespace orv::inertia
