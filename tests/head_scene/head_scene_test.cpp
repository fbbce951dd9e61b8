// The head's scene against what a viewer expects of it, worked out here
// from the views' definitions and the scale rule, not from the scene's
// code: the larger ellipsoid's longest semi-axis spans 0.36 of the target's
// smaller side times the zoom, the centre of gravity stands at the target's
// centre, and up in the view is up on the device. The painted pixels are
// checked too, so that no part of the drawing goes its own way.
#include "ui/head_scene/head_scene.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace orv::testing {
namespace {

constexpr double kShare = 0.36;
constexpr double kLong = 40, kWide = 8, kThin = 6; // semi-axes, mm

// A long, narrow head: its long axis in the y-z plane, tilted `tilt`
// radians from y towards z; seen along x that is up and to the right.
ui::HeadDrawing Cigar(double tilt)
{
    const double c = std::cos(tilt), s = std::sin(tilt);
    ui::HeadDrawing drawing;
    drawing.ellipsoid.semiAxes = {kLong, kWide, kThin};
    drawing.ellipsoid.axes = {Vector3{0, c, s}, Vector3{0, -s, c}, Vector3{1, 0, 0}};
    drawing.principalMoments = {1, 2, 3};
    drawing.title = QStringLiteral("Head 1: cigar");
    return drawing;
}

struct Target {
    QRectF rect;
    double zoom;
};

const Target kTargets[] = {
    {QRectF(0, 0, 400, 400), 1},
    {QRectF(0, 0, 520, 400), 1}, // the height is the smaller side
    {QRectF(30, 12, 400, 640), 0.8},
};

double PixelsPerMillimetre(const Target& t)
{
    return kShare * std::min(t.rect.width(), t.rect.height()) / kLong * t.zoom;
}

TEST(HeadScene, MapsEachViewWithItsAxesWhereTheViewPutsThem)
{
    // Ten millimetres along a frame axis, in device units from the centre:
    // x grows to the right, y downwards.
    const struct {
        const char* view;
        ui::ViewTurn turn;
        Vector3 point;
        double right, down;
    } cases[] = {
        {"along x", ui::ViewTurn::AlongX(), {0, 0, 10}, 0, -10},
        {"along x", ui::ViewTurn::AlongX(), {0, 10, 0}, 10, 0},
        {"along x", ui::ViewTurn::AlongX(), {10, 0, 0}, 0, 0},
        {"along y", ui::ViewTurn::AlongY(), {0, 0, 10}, 0, -10},
        {"along y", ui::ViewTurn::AlongY(), {10, 0, 0}, -10, 0},
        {"along z", ui::ViewTurn::AlongZ(), {0, 10, 0}, 0, -10},
        {"along z", ui::ViewTurn::AlongZ(), {10, 0, 0}, 10, 0},
    };
    for (const Target& t : kTargets) {
        for (const auto& c : cases) {
            ui::HeadScene scene;
            scene.SetHead(Cigar(0.5));
            scene.SetView(c.turn);
            scene.SetZoom(t.zoom);
            const ui::SceneMapping mapping = scene.Mapping(t.rect);
            const double scale = PixelsPerMillimetre(t);
            EXPECT_NEAR(mapping.PerMillimetre(), scale, 1e-9);
            const QPointF at = mapping.ToDevice(c.point);
            EXPECT_NEAR(at.x(), t.rect.center().x() + c.right * scale, 1e-9) << c.view;
            EXPECT_NEAR(at.y(), t.rect.center().y() + c.down * scale, 1e-9) << c.view;
        }
    }
}

// The body's colours are all blue-grey; the background, the frame's axes,
// the texts and the other axes are not.
bool Body(QRgb pixel) { return qBlue(pixel) - qRed(pixel) >= 15 && qBlue(pixel) > qGreen(pixel); }

class PaintedHead : public ::testing::TestWithParam<Target> {
protected:
    static constexpr double kTilt = 30 * std::numbers::pi / 180;

    PaintedHead()
        : image(static_cast<int>(GetParam().rect.right()),
                static_cast<int>(GetParam().rect.bottom()), QImage::Format_ARGB32)
    {
        image.fill(Qt::white);
        ui::HeadScene scene;
        scene.SetHead(Cigar(kTilt));
        scene.SetView(ui::ViewTurn::AlongX());
        scene.SetZoom(GetParam().zoom);
        QPainter painter(&image);
        scene.Paint(painter, GetParam().rect);
    }

    // The device point of a point of the view's plane given along the long
    // axis's outline and across it, mm: along x the view's right is y and
    // its up is z.
    [[nodiscard]] QPointF At(double along, double across, bool mirrored = false) const
    {
        const double c = std::cos(kTilt), s = std::sin(kTilt);
        const double right = along * c - across * s;
        const double up = along * s + across * c;
        const double scale = PixelsPerMillimetre(GetParam());
        const QPointF centre = GetParam().rect.center();
        return {centre.x() + right * scale, centre.y() - (mirrored ? -up : up) * scale};
    }

    [[nodiscard]] QRgb Pixel(QPointF p) const { return image.pixel(p.toPoint()); }

    QImage image;
};

// Half way out and off the axis's line the body is painted; the same point
// mirrored upside down is not.
TEST_P(PaintedHead, StandsTheRightWayUp)
{
    for (const double along : {-0.6 * kLong, 0.6 * kLong}) {
        for (const double across : {-0.5 * kWide, 0.5 * kWide}) {
            EXPECT_TRUE(Body(Pixel(At(along, across))))
                << along << " " << across << ": " << std::hex << Pixel(At(along, across));
            EXPECT_FALSE(Body(Pixel(At(along, across, true)))) << along << " " << across;
        }
    }
}

// Along a line a millimetre off the long axis (clear of the axis's own
// line), the body ends where the ellipse does, sqrt(1 - 1/64) of the long
// semi-axis from the middle; the outline's pen and its antialiasing reach
// up to 2 pixels beyond.
TEST_P(PaintedHead, EndsWhereTheScaleRulePutsItsOutline)
{
    const double across = 1;
    const double scale = PixelsPerMillimetre(GetParam());
    const double expected = kLong * std::sqrt(1 - 1.0 / 64) * scale;
    for (const double direction : {1.0, -1.0}) {
        double farthest = 0;
        for (double mm = 0; mm < 1.5 * kLong; mm += 0.02)
            if (Body(Pixel(At(direction * mm, across))))
                farthest = mm * scale;
        EXPECT_GE(farthest, expected - 0.5) << direction;
        EXPECT_LE(farthest, expected + 2) << direction;
    }
}

std::string TargetName(const ::testing::TestParamInfo<Target>& target)
{
    const QRectF& r = target.param.rect;
    return std::to_string(static_cast<int>(r.width())) + "x"
           + std::to_string(static_cast<int>(r.height())) + "_zoom"
           + std::to_string(static_cast<int>(target.param.zoom * 10));
}

INSTANTIATE_TEST_SUITE_P(Targets, PaintedHead, ::testing::ValuesIn(kTargets), TargetName);

} // namespace
} // namespace orv::testing

namespace orv::testing {
namespace {

// Axis tips inside the drawing and beyond each of its edges and corners, as
// zooming in puts them.
struct LabelCase {
    const char* name;
    QPointF tip;
};

class LabelPlacement : public ::testing::TestWithParam<LabelCase> { };

TEST_P(LabelPlacement, StaysInsideTheDrawingOnItsAxisSide)
{
    const QRectF target(0, 0, 400, 300);
    const QPointF centre = target.center();
    const QSizeF size(70, 14);
    const QRectF box = ui::LabelBox(size, target, centre, GetParam().tip);
    EXPECT_TRUE(target.contains(box)) << GetParam().name;
    EXPECT_EQ(box.size(), size);
    // On the tip's side of the centre: the label names that half of the
    // axis, not the other.
    const QPointF toTip = GetParam().tip - centre;
    const QPointF toBox = box.center() - centre;
    EXPECT_GT(toTip.x() * toBox.x() + toTip.y() * toBox.y(), 0) << GetParam().name;
    // Beside the axis it names, not in a corner far from it.
    const double along = std::hypot(toTip.x(), toTip.y());
    const double offAxis = std::abs(toBox.x() * toTip.y() - toBox.y() * toTip.x()) / along;
    EXPECT_LE(offAxis, std::hypot(size.width(), size.height()) / 2 + 8) << GetParam().name;
}

TEST(LabelPlacement, ATipInsideIsLabelledJustBeyondIt)
{
    const QRectF target(0, 0, 400, 300);
    const QPointF tip(300, 150);
    const QRectF box = ui::LabelBox(QSizeF(40, 14), target, target.center(), tip);
    EXPECT_GT(box.left(), tip.x());
    EXPECT_LT(box.left(), tip.x() + 12);
    EXPECT_NEAR(box.center().y(), tip.y(), 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Tips, LabelPlacement,
    ::testing::Values(LabelCase{"inside", {330, 90}}, LabelCase{"right", {2000, 160}},
                      LabelCase{"left", {-900, 140}}, LabelCase{"above", {210, -700}},
                      LabelCase{"below", {190, 5000}}, LabelCase{"corner", {3000, 2800}},
                      LabelCase{"upper-left", {-1000, -400}}, LabelCase{"near-edge", {398, 150}},
                      LabelCase{"steep", {2000, 1000}}),
    [](const ::testing::TestParamInfo<LabelCase>& tip) {
        std::string name = tip.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST(ScaleBar, IsARoundNumberOfMillimetresOfAHandyLength)
{
    for (const double perMillimetre : {0.05, 0.4, 1.0, 3.7, 7.874, 19.7, 60.0, 400.0}) {
        const double millimetres = ui::ScaleBarMillimetres(perMillimetre);
        const double mantissa = millimetres / std::pow(10.0, std::floor(std::log10(millimetres)));
        EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9
                    || std::abs(mantissa - 5) < 1e-9)
            << perMillimetre << ": " << millimetres;
        EXPECT_LE(millimetres * perMillimetre, 80.0001) << perMillimetre;
        EXPECT_GE(millimetres * perMillimetre, 32) << perMillimetre;
    }
    // 300 dpi paper: 11.81 dots per mm; 5 mm is 59 dots.
    EXPECT_EQ(ui::ScaleBarMillimetres(300 / 25.4), 5);
}

} // namespace
} // namespace orv::testing
