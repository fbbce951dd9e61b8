// The equivalent ellipsoid: the uniform solid ellipsoid with the head's mass
// and principal moments, its semi-axes held between 3 and 150 mm and scaled
// so that its volume matches the measured one; and the moment about the axis
// tilted from z by the lie angle.
#include "inertia/internal/computation_state.h"

#include "numeric/constants.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace orv::inertia {
namespace {

struct SinCos {
    double sin;
    double cos;
};

SinCos SineAndCosine(double radians)
{
    static const double halfTurn = 180 * kPi / 180.0;
    static const SinCos ofHalfTurn{std::sin(halfTurn), std::cos(halfTurn)};
    if (radians == halfTurn)
        return ofHalfTurn;
    return {std::sin(radians), std::cos(radians)};
}

// The dozen runs of a club's uncertainties share its lie angle: the sine and
// cosine of the last one are kept, per thread, and told by the angle's bits
// (-0 has a sine of its own).
SinCos OfLieAngle(double L)
{
    thread_local bool known = false;
    thread_local std::uint64_t last = 0;
    thread_local SinCos ofLast{};
    const auto bits = std::bit_cast<std::uint64_t>(L);
    if (!known || bits != last) {
        ofLast = {std::sin(L), std::cos(L)};
        last = bits;
        known = true;
    }
    return ofLast;
}

} // namespace

Vector3 LieAxis(double L, double A)
{
    // Each sine and cosine taken once; the azimuth is nearly always 180.
    const SinCos lie = OfLieAngle(L);
    const SinCos azimuth = SineAndCosine(A);
    return {lie.sin * azimuth.cos, lie.sin * azimuth.sin, lie.cos};
}

void ComputeAxisEllipsoid(ComputationState& state, int axis)
{
    Try([&] { state.q.SetItem(axis, 0, SecondMomentAlong(state.S, state.Values.Item(axis, 0))); });
    Try([&] { state.s.SetItem(axis, 0, SemiAxisOf(state.q.Item(axis, 0), state.m)); });
}

void ComputeLieAxisMoment(ComputationState& state)
{
    const ClubMeasurements& club = state.club;
    Try([&] { state.L = Radians(club.LieAngle); });
    Try([&] { state.A = Radians(club.Azimuth); });
    MatrixObject& u = state.u;
    Try([&] { u.Resize(3, 1); });
    const Vector3 axis = LieAxis(state.L, state.A);
    for (int i = 0; i < 3; ++i)
        Try([&] { u.SetItem(i, 0, axis[i]); });
    Try([&] { state.IzcPrime = Checked(u.Transpose().Multiply(state.T).Multiply(u).Item(0, 0)); });
}

void ComputeEquivalentVolume(ComputationState& state)
{
    MatrixObject& s = state.s;
    const int axes = state.q.RowCount();

    bool anyZero = false;
    for (int i = 0; i < axes; ++i)
        Try([&] { anyZero = anyZero || s.Item(i, 0) == 0.0; });
    if (anyZero) {
        for (int i = 0; i < axes; ++i)
            Try([&] {
                if (s.Item(i, 0) < kSemiAxisFloor) {
                    s.SetItem(i, 0, kSemiAxisFloor);
                    state.raisedToFloor = true;
                }
            });
    }

    state.P = 1.0;
    for (int i = 0; i < axes; ++i)
        Try([&] { state.P = Checked(state.P * s.Item(i, 0)); });
    Try([&] { state.Vell = EllipsoidVolume(state.P); });
    Try([&] { state.k = ScaleToVolume(state.club.Volume, state.Vell); });

    state.P = 1.0;
    for (int i = 0; i < axes; ++i) {
        Try([&] { s.SetItem(i, 0, Checked(s.Item(i, 0) * state.k)); });
        Try([&] {
            if (s.Item(i, 0) > kSemiAxisCap) {
                s.SetItem(i, 0, kSemiAxisCap);
                state.cutAtCap = true;
            }
        });
        Try([&] { state.P = Checked(state.P * s.Item(i, 0)); });
    }
    Try([&] { state.V = EllipsoidVolume(state.P); });
}

} // namespace orv::inertia
