/*
 * Implements the view geometry as plain functions with no shared state. A turn is a 3 x 3 matrix
 * whose rows are the view's axes, and a point is projected by multiplying it by that matrix.
 * Outline and Section pass the ellipsoid's centre and axes through ViewTurn::Apply, so any turn
 * that Turned builds serves both of them.
 */
#include "ui/head_scene/head_projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv::ui {
namespace {

Vector3 Times(const Matrix3& m, const Vector3& v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

Matrix3 Product(const Matrix3& a, const Matrix3& b)
{
    Matrix3 p{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                p[i][j] += a[i][k] * b[k][j];
    return p;
}

} // namespace

// Right is y, up is z and x points at the viewer.
ViewTurn ViewTurn::AlongX() { return {{{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}}}; }
// Right is -x, up is z and y points at the viewer.
ViewTurn ViewTurn::AlongY() { return {{{{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}}}; }
ViewTurn ViewTurn::AlongZ() { return {{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}}; }
ViewTurn ViewTurn::Oblique() { return AlongX().Turned(-0.6, 0.45); }

ViewTurn ViewTurn::Turned(double yaw, double pitch) const
{
    // Yaw about the screen's up axis, then pitch about its right axis.
    const double cy = std::cos(yaw), sy = std::sin(yaw);
    const double cp = std::cos(pitch), sp = std::sin(pitch);
    const Matrix3 aboutUp{{{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}}};
    const Matrix3 aboutRight{{{1, 0, 0}, {0, cp, -sp}, {0, sp, cp}}};
    // The current turn is applied first, then yaw, then pitch, so the pitch always tilts about the
    // screen's present right axis.
    return {Product(aboutRight, Product(aboutUp, rows))};
}

Vector3 ViewTurn::Apply(const Vector3& point) const { return Times(rows, point); }

std::array<double, 2> Ellipse2::At(double t) const
{
    const double ca = std::cos(angle), sa = std::sin(angle);
    const double u = semiMajor * std::cos(t), v = semiMinor * std::sin(t);
    return {centreX + u * ca - v * sa, centreY + u * sa + v * ca};
}

Ellipsoid EquivalentEllipsoid(const EllipsoidGeometry& geometry)
{
    return {{0, 0, 0}, geometry.semiAxes, geometry.principalAxes};
}

Ellipse2 Outline(const Ellipsoid& ellipsoid, const ViewTurn& view)
{
    // B = sum over axes of s_i^2 (V e_i)(V e_i)^T, its upper 2 x 2 block.
    double bxx = 0, bxy = 0, byy = 0;
    for (int i = 0; i < 3; ++i) {
        const Vector3 d = view.Apply(ellipsoid.axes[i]);
        const double s2 = ellipsoid.semiAxes[i] * ellipsoid.semiAxes[i];
        bxx += s2 * d[0] * d[0];
        bxy += s2 * d[0] * d[1];
        byy += s2 * d[1] * d[1];
    }
    // The 2 x 2 block [bxx bxy; bxy byy] has eigenvalues mean ± spread. For example, bxx = 4, byy
    // = 1 and bxy = 0 give mean 2.5 and spread 1.5, so the semi-axes are 2 and 1 at angle 0.
    const double mean = (bxx + byy) / 2;
    const double spread = std::sqrt(((bxx - byy) / 2) * ((bxx - byy) / 2) + bxy * bxy);
    const Vector3 c = view.Apply(ellipsoid.centre);
    Ellipse2 e;
    e.centreX = c[0];
    e.centreY = c[1];
    // Clamping at zero keeps rounding from handing sqrt a small negative value.
    e.semiMajor = std::sqrt(std::max(mean + spread, 0.0));
    e.semiMinor = std::sqrt(std::max(mean - spread, 0.0));
    // A circle (bxx = byy, bxy = 0) gets angle 0.
    e.angle = 0.5 * std::atan2(2 * bxy, bxx - byy);
    return e;
}

SectionEllipse Section(const Ellipsoid& ellipsoid, int first, int second, const ViewTurn& view)
{
    const Vector3 a = view.Apply(ellipsoid.axes[first]);
    const Vector3 b = view.Apply(ellipsoid.axes[second]);
    const Vector3 c = view.Apply(ellipsoid.centre);
    const double sa = ellipsoid.semiAxes[first];
    const double sb = ellipsoid.semiAxes[second];
    // The depth of the point at t is sa a_z cos t + sb b_z sin t, largest
    // at `nearest`.
    const double depthA = sa * a[2];
    // For example, sa = 3 with a_z = 0.6 and b_z = 0 gives nearest = 0, so t from -pi/2 to pi/2 is
    // the front half. When both depths are near zero relative to the larger semi-axis, the section
    // lies flat in the screen and counts as facing.
    const double depthB = sb * b[2];
    const double reach = std::max(sa, sb);
    return {{c[0], c[1]},
            {sa * a[0], sa * a[1]},
            {sb * b[0], sb * b[1]},
            std::atan2(depthB, depthA),
            std::hypot(depthA, depthB) <= 1e-12 * reach};
}

} // namespace orv::ui
