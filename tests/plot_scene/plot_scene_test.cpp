// The plot's scene: its ranges hold every value with its bars and the
// limit, its mapping is linear and goes back, a click finds the nearest
// head, zoom and pan keep what they promise, a picture has one marker
// per head, the rule's limit is drawn where its value is on either axis and
// the selection's ring goes round the selected head.
#include "ui/plot_scene/plot_files.h"
#include "ui/plot_scene/plot_points.h"
#include "ui/plot_scene/plot_scene.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

namespace orv::ui {
namespace {

const QRectF kArea(100, 50, 400, 300);

PlotScene SceneOf(std::vector<PlotPoint> points, std::optional<double> yLimit = std::nullopt)
{
    PlotScene scene;
    scene.SetPoints(std::move(points));
    PlotAxis y{QStringLiteral("IzcAt60 (kg\u00B7cm\u00B2)")};
    y.limit = yLimit;
    scene.SetAxes({QStringLiteral("Mass (g)")}, y);
    scene.Fit();
    return scene;
}

TEST(PlotTicks, AreRoundStepsWithinTheRange)
{
    const struct {
        double low, high;
        std::vector<double> expected;
    } cases[] = {
        {0, 1, {0, 0.2, 0.4, 0.6, 0.8, 1}},
        {-3, 7, {-2, 0, 2, 4, 6}},
        {195.3, 209.9, {196, 198, 200, 202, 204, 206, 208}},
        {5, 5, {}},
        {1, 0, {}},
    };
    for (const auto& [low, high, expected] : cases) {
        const std::vector<double> ticks = TickValues(low, high, 6);
        ASSERT_EQ(ticks.size(), expected.size()) << low << " .. " << high;
        for (std::size_t k = 0; k < ticks.size(); ++k)
            EXPECT_NEAR(ticks[k], expected[k], 1e-9);
    }
}

TEST(PlotRange, HoldsValuesBarsAndTheLimit)
{
    const std::vector<PlotPoint> points = {{200, 5, 1, 0.1}, {210, 5.5, 0, 0}};
    const AxisRange x = FittedRange(points, true, std::nullopt);
    EXPECT_LT(x.low, 198);
    EXPECT_GT(x.high, 210);
    EXPECT_NEAR(x.high - x.low, 12 * 1.1, 1e-9);
    const AxisRange y = FittedRange(points, false, 6.0);
    EXPECT_GT(y.high, 6);
    EXPECT_LT(y.low, 4.8);
    // An infinite uncertainty (no derivative) draws no bar and is no part
    // of the range.
    const AxisRange unbounded = FittedRange({{1, 1, INFINITY, 0}}, true, std::nullopt);
    EXPECT_TRUE(std::isfinite(unbounded.low) && std::isfinite(unbounded.high));
    const AxisRange none = FittedRange({}, true, std::nullopt);
    EXPECT_EQ(none.low, 0);
    EXPECT_EQ(none.high, 1);
    const AxisRange one = FittedRange({{7, 7}}, true, std::nullopt);
    EXPECT_LT(one.low, 7);
    EXPECT_GT(one.high, 7);
}

TEST(PlotMapping, IsLinearAndGoesBack)
{
    const PlotScene scene = SceneOf({{200, 5}, {210, 6}});
    const QPointF a = scene.ToPicture(200, 5, kArea);
    const QPointF b = scene.ToPicture(205, 5.5, kArea);
    const QPointF c = scene.ToPicture(210, 6, kArea);
    EXPECT_NEAR(b.x() - a.x(), c.x() - b.x(), 1e-9);
    EXPECT_NEAR(b.y() - a.y(), c.y() - b.y(), 1e-9);
    EXPECT_LT(c.y(), a.y()); // up is larger
    const QPointF back = scene.FromPicture(b, kArea);
    EXPECT_NEAR(back.x(), 205, 1e-9);
    EXPECT_NEAR(back.y(), 5.5, 1e-9);
    EXPECT_TRUE(kArea.contains(a) && kArea.contains(c));
}

TEST(PlotScene, DropsHeadsWithoutBothValues)
{
    const PlotScene scene = SceneOf({{1, NAN, 0, 0, HeadType::Wood, 1},
                                     {2, 3, 0, 0, HeadType::Wood, 2},
                                     {INFINITY, 3, 0, 0, HeadType::Wood, 3}});
    ASSERT_EQ(scene.Points().size(), 1u);
    EXPECT_EQ(scene.Points()[0].slot, 2);
}

TEST(PlotScene, AClickFindsTheNearestHeadWithinReach)
{
    const PlotScene scene = SceneOf({{200, 5, 0, 0, HeadType::Wood, 4},
                                     {201, 5, 0, 0, HeadType::Iron, 9},
                                     {210, 6, 0, 0, HeadType::Wood, 12}});
    const QPointF nine = scene.ToPicture(201, 5, kArea);
    EXPECT_EQ(scene.SlotAt(nine + QPointF(1, 1), kArea, 5), 9);
    EXPECT_EQ(scene.SlotAt(scene.ToPicture(210, 6, kArea), kArea, 5), 12);
    EXPECT_EQ(scene.SlotAt(scene.ToPicture(205, 5.5, kArea), kArea, 5), 0);
}

TEST(PlotScene, ZoomKeepsThePlaceUnderThePointerAndPanFollowsTheDrag)
{
    PlotScene scene = SceneOf({{200, 5}, {210, 6}});
    const QPointF at = scene.ToPicture(203, 5.2, kArea);
    const double width = scene.XAxis().high - scene.XAxis().low;
    scene.ZoomAt(at, kArea, 2);
    EXPECT_NEAR(scene.XAxis().high - scene.XAxis().low, width / 2, 1e-9);
    const QPointF still = scene.FromPicture(at, kArea);
    EXPECT_NEAR(still.x(), 203, 1e-9);
    EXPECT_NEAR(still.y(), 5.2, 1e-9);
    const QPointF before = scene.ToPicture(204, 5.3, kArea);
    scene.PanBy(QPointF(30, -20), kArea);
    const QPointF after = scene.ToPicture(204, 5.3, kArea);
    EXPECT_NEAR(after.x() - before.x(), 30, 1e-9);
    EXPECT_NEAR(after.y() - before.y(), -20, 1e-9);
}

int Count(const QByteArray& svg, const QString& element)
{
    return static_cast<int>(
        QString::fromUtf8(svg).count(QStringLiteral("<") + element + QLatin1Char(' ')));
}

TEST(PlotPicture, HasOneMarkerPerHeadAndTwoMoreForEachMark)
{
    std::vector<PlotPoint> points;
    for (int slot = 1; slot <= 12; ++slot)
        points.push_back({195.0 + slot, 4.5 + slot * 0.1, 0.1, 0.02,
                          slot % 3 == 0 ? HeadType::Iron : HeadType::Wood, slot});
    PlotScene scene = SceneOf(points, 6.0);
    EXPECT_EQ(Count(PlotFileBytes(scene, PlotFileFormat::Svg, {}), QStringLiteral("circle")), 12);
    scene.SetMarked({3, 5});
    EXPECT_EQ(Count(PlotFileBytes(scene, PlotFileFormat::Svg, {}), QStringLiteral("circle")), 16);
    // The legend names each type shown once.
    const QString svg = QString::fromUtf8(PlotFileBytes(scene, PlotFileFormat::Svg, {}));
    EXPECT_TRUE(svg.contains(QStringLiteral(">Wood<")));
    EXPECT_TRUE(svg.contains(QStringLiteral(">Iron<")));
    EXPECT_FALSE(svg.contains(QStringLiteral(">Putter<")));
}

TEST(PlotPicture, EveryFormatIsWritten)
{
    const PlotScene scene = SceneOf({{200, 5}, {210, 6}});
    EXPECT_TRUE(PlotFileBytes(scene, PlotFileFormat::Pdf, {}).startsWith("%PDF"));
    const QImage image = QImage::fromData(PlotFileBytes(scene, PlotFileFormat::Png, {}), "PNG");
    EXPECT_EQ(image.width(), kPlotWidthInches * kPlotPngDpi);
    EXPECT_EQ(image.height(), kPlotHeightInches * kPlotPngDpi);
}

TEST(PlotPoints, AxesNameTheirUnitAndScaleMoments)
{
    const std::size_t mass = *FindHeadQuantity("Mass");
    const std::size_t rule = *FindHeadQuantity("IzcAt60");
    EXPECT_EQ(AxisOf(mass, {MomentUnit::GCm2}).title, QStringLiteral("Mass (g)"));
    EXPECT_FALSE(AxisOf(mass, {MomentUnit::GCm2}).limit.has_value());
    const PlotAxis moment = AxisOf(rule, {MomentUnit::GCm2});
    EXPECT_EQ(moment.title, QStringLiteral("IzcAt60 (g\u00B7cm\u00B2)"));
    EXPECT_EQ(moment.limit, 6000);
    EXPECT_EQ(AxisOf(*FindHeadQuantity("Row"), {}).title, QStringLiteral("Row"));
    std::vector<QuantityValue> values(HeadQuantities().size());
    values[mass] = {200, 0.1};
    values[rule] = {5.5, 0.01};
    const PlotPoint point = PointOf(7, HeadType::Wood, values, {mass, rule, MomentUnit::GCm2});
    EXPECT_EQ(point.x, 200);
    EXPECT_EQ(point.ux, 0.1);
    EXPECT_EQ(point.y, 5500);
    EXPECT_EQ(point.uy, 10);
    EXPECT_EQ(point.slot, 7);
    EXPECT_EQ(point.type, HeadType::Wood);
}

// Lengths and masses follow the units chosen as moments do; the rule's
// margin keeps the rule's own unit, and beyond it is below 0.
TEST(PlotPoints, EveryAxisInTheUnitsChosen)
{
    const DisplayUnits imperial{MomentUnit::OzIn2, LengthUnit::In, MassUnit::Oz};
    const std::size_t mass = *FindHeadQuantity("Mass");
    const std::size_t cmy = *FindHeadQuantity("CMy");
    const std::size_t margin = *FindHeadQuantity("MarginAt60");
    EXPECT_EQ(AxisOf(mass, imperial).title, QStringLiteral("Mass (oz)"));
    EXPECT_EQ(AxisOf(cmy, imperial).title, QStringLiteral("CMy (in)"));
    EXPECT_EQ(AxisOf(*FindHeadQuantity("d(CMx)"), imperial).title, QStringLiteral("d(CMx) (in)"));
    EXPECT_EQ(AxisOf(*FindHeadQuantity("Ixx"), imperial).title,
              QStringLiteral("Ixx (oz\u00B7in\u00B2)"));
    const PlotAxis marginAxis = AxisOf(margin, imperial);
    EXPECT_EQ(marginAxis.title, QStringLiteral("MarginAt60 (g\u00B7cm\u00B2)"));
    EXPECT_TRUE(marginAxis.limitIsLeast);
    EXPECT_FALSE(AxisOf(*FindHeadQuantity("IzcAt60"), imperial).limitIsLeast);
    std::vector<QuantityValue> values(HeadQuantities().size());
    values[mass] = {198.45, 0.1};
    values[cmy] = {25.4, 0.254};
    const PlotPoint point = PointOf(3, HeadType::Wood, values, {mass, cmy, imperial});
    EXPECT_DOUBLE_EQ(point.x, 198.45 / 28.349523125);
    EXPECT_DOUBLE_EQ(point.ux, 0.1 / 28.349523125);
    EXPECT_DOUBLE_EQ(point.y, 1.0);
    EXPECT_DOUBLE_EQ(point.uy, 0.01);
}

TEST(PlotPoints, CaptionCountsHeadsNotShown)
{
    EXPECT_EQ(PlotCaption(1, 1), QStringLiteral("1 head"));
    EXPECT_EQ(PlotCaption(12, 12), QStringLiteral("12 heads"));
    EXPECT_EQ(PlotCaption(12, 11), QStringLiteral("12 heads; 1 without values is not shown"));
    EXPECT_EQ(PlotCaption(12, 9), QStringLiteral("12 heads; 3 without values are not shown"));
}

PlotPoint At(double x, double y, int slot, HeadType type = HeadType::Wood,
             ReadingsStanding standing = ReadingsStanding::Sound)
{
    return {x, y, 0, 0, type, slot, standing};
}

QColor PixelAt(const PlotScene& scene, const QImage& image, double x, double y)
{
    QPainter painter;
    const QRectF picture(0, 0, image.width(), image.height());
    QImage probe(1, 1, QImage::Format_ARGB32);
    painter.begin(&probe);
    const QRectF area = scene.PlotArea(painter, picture);
    painter.end();
    return image.pixelColor(scene.ToPicture(x, y, area).toPoint());
}

// The whole picture, or without the marks.
QImage Painted(const PlotScene& scene, bool marks = true)
{
    QImage image(900, 600, QImage::Format_ARGB32);
    QPainter painter(&image);
    const QRectF picture(0, 0, image.width(), image.height());
    if (marks)
        scene.Paint(painter, picture);
    else
        scene.PaintBase(painter, picture);
    return image;
}

// Readings no rigid body gives are hollow, stand outside Fit and outside
// the count beyond the limit, and the legend says so; hidden, the legend
// counts them.
TEST(PlotScene, NoRigidBodysReadingsAreHollowUnfittedAndUnjudged)
{
    std::vector<PlotPoint> points = {
        At(200, 5.0, 1), At(210, 6.5, 2),
        At(205.3, 5.55, 3, HeadType::Wood, ReadingsStanding::NoRigidBody),
        At(-900, 40, 4, HeadType::Wood, ReadingsStanding::NoRigidBody)};
    const PlotScene scene = SceneOf(points, 6.0);
    EXPECT_GT(scene.XAxis().low, 190);
    EXPECT_LT(scene.YAxis().high, 7);
    EXPECT_EQ(BeyondLimit(scene.Points(), scene.YAxis(), false), 1);
    EXPECT_TRUE(
        scene.LegendTexts().contains(QStringLiteral("No rigid body's: not fitted or judged")));
    EXPECT_TRUE(scene.LegendTexts().contains(QStringLiteral("Rule's limit: 1 beyond")));
    const QImage image = Painted(scene);
    EXPECT_EQ(PixelAt(scene, image, 205.3, 5.55), QColor(Qt::white));
    EXPECT_NE(PixelAt(scene, image, 200, 5.0), QColor(Qt::white));
    // Only readings no rigid body gives: they are all there is to fit.
    const PlotScene unsound = SceneOf({points[2], points[3]});
    EXPECT_LT(unsound.XAxis().low, -900);

    PlotScene hidden;
    SetPlot(hidden, points, 4, {*FindHeadQuantity("Mass"), *FindHeadQuantity("IzcAt60"), {}, true});
    EXPECT_EQ(hidden.Points().size(), 2U);
    EXPECT_EQ(hidden.Hidden(), 2);
    EXPECT_TRUE(hidden.LegendTexts().contains(QStringLiteral("No rigid body's: 2 hidden")));
    EXPECT_EQ(hidden.Caption(), QStringLiteral("4 heads"));
}

// A margin's limit is a least value: beyond it is below.
TEST(PlotScene, BeyondALeastLimitIsBelowIt)
{
    PlotAxis margin{QStringLiteral("MarginAt60")};
    margin.limit = 0;
    margin.limitIsLeast = true;
    const std::vector<PlotPoint> points = {
        At(1, -50, 1), At(2, 30, 2), At(3, -10, 3),
        At(4, -70, 4, HeadType::Wood, ReadingsStanding::NoRigidBody)};
    EXPECT_EQ(BeyondLimit(points, margin, false), 2);
}

// Thousands of heads: translucent markers, so that where they crowd the
// colour deepens, and the heads with findings drawn over the rest.
TEST(PlotScene, CrowdsShowTheirDensityAndFindingsStayOnTop)
{
    EXPECT_EQ(MarkerOpacity(12), 1.0);
    EXPECT_LT(MarkerOpacity(32767), 0.5);
    std::vector<PlotPoint> points;
    for (int slot = 1; slot <= 2000; ++slot)
        points.push_back(At(100 + slot % 40, 10 + slot % 37, slot + 100));
    for (int slot = 1; slot <= 8; ++slot)
        points.push_back(At(181.3, 81.3, slot));
    points.push_back(At(171.3, 81.3, 9));
    // An iron's marker is drawn after a wood's; the wood with findings
    // is drawn above it all the same.
    points.push_back(At(161.3, 81.3, 10, HeadType::Wood, ReadingsStanding::WithFindings));
    points.push_back(At(161.3, 81.3, 11, HeadType::Iron));
    const PlotScene scene = SceneOf(points);
    const QImage image = Painted(scene);
    const QColor crowded = PixelAt(scene, image, 181.3, 81.3);
    const QColor single = PixelAt(scene, image, 171.3, 81.3);
    EXPECT_LT(crowded.lightness(), single.lightness());
    EXPECT_NE(single, HeadTypeColour(HeadType::Wood));
    EXPECT_EQ(PixelAt(scene, image, 161.3, 81.3), HeadTypeColour(HeadType::Wood));
    EXPECT_TRUE(scene.LegendTexts().contains(QStringLiteral("With findings, on top")));
}

QRectF AreaOf(const PlotScene& scene, const QImage& image)
{
    QImage probe(1, 1, QImage::Format_ARGB32);
    QPainter painter(&probe);
    return scene.PlotArea(painter, QRectF(0, 0, image.width(), image.height()));
}

// The limit's red, or a blend of it with white: no head type's colour, nor
// the grid's grey, is that.
bool Reddish(const QColor& colour)
{
    return colour.red() - colour.green() > 40 && colour.red() - colour.blue() > 40
           && std::abs(colour.green() - colour.blue()) < 30;
}

// How many pixels along the line of the plot area `at` device units from its
// left (an upright line) or top (a level one) are the limit's red, give or
// take a pixel across.
int RedAlong(const QImage& image, const QRectF& area, double at, bool upright)
{
    const int across = static_cast<int>(std::lround(at));
    const auto red = [&](int along) {
        for (int off = -1; off <= 1; ++off)
            if (Reddish(upright ? image.pixelColor(across + off, along)
                                : image.pixelColor(along, across + off)))
                return 1;
        return 0;
    };
    const QRectF within = area.adjusted(2, 2, -2, -2);
    int count = 0;
    for (int along = static_cast<int>(upright ? within.top() : within.left());
         along < static_cast<int>(upright ? within.bottom() : within.right()); ++along)
        count += red(along);
    return count;
}

// The rule's limit is a dashed line across the plot at its value, on
// whichever axis shows the rule's moment or margin, and nowhere else.
TEST(PlotScene, TheRulesLimitIsDrawnAtItsValueOnEitherAxis)
{
    const struct {
        const char* x;
        const char* y;
        double limit;
        bool onX;
        std::vector<PlotPoint> points;
    } cases[] = {
        {"IzcAt60", "Mass", 6.0, true, {At(5.2, 200, 1), At(6.9, 210, 2)}},
        {"MarginAt60", "Mass", 0, true, {At(-300, 200, 1), At(450, 205, 2)}},
        {"Mass", "IzcAt60", 6.0, false, {At(200, 5.2, 1), At(210, 6.9, 2)}},
    };
    for (const auto& c : cases) {
        PlotScene scene;
        SetPlot(scene, c.points, static_cast<int>(c.points.size()),
                {*FindHeadQuantity(c.x), *FindHeadQuantity(c.y), {}, false});
        const PlotAxis& limited = c.onX ? scene.XAxis() : scene.YAxis();
        ASSERT_EQ(limited.limit, c.limit) << c.x << " by " << c.y;
        EXPECT_FALSE((c.onX ? scene.YAxis() : scene.XAxis()).limit) << c.x << " by " << c.y;
        const QImage image = Painted(scene);
        const QRectF area = AreaOf(scene, image);
        const QLineF line = scene.LineAt(c.limit, c.onX, area);
        const double at = c.onX ? line.x1() : line.y1();
        const QPointF value = c.onX ? scene.ToPicture(c.limit, 0, area)
                                    : scene.ToPicture(0, c.limit, area);
        EXPECT_NEAR(at, c.onX ? value.x() : value.y(), 1e-9);
        const double length = c.onX ? area.height() : area.width();
        // Dashed: a good share of its length, and not a pixel of red a
        // little way off it on either side.
        EXPECT_GT(RedAlong(image, area, at, c.onX), length / 4) << c.x << " by " << c.y;
        for (const double off : {-6.0, 6.0})
            EXPECT_EQ(RedAlong(image, area, at + off, c.onX), 0) << c.x << " by " << c.y << off;
        // Across the other way there is none.
        const double middle = c.onX ? area.center().y() : area.center().x();
        EXPECT_LT(RedAlong(image, area, middle, !c.onX), 4) << c.x << " by " << c.y;
    }
}

// The smallest rectangle of pixels that differ between two pictures.
QRect Changed(const QImage& a, const QImage& b)
{
    QRect changed;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    return changed;
}

// The selection's ring is round the selected head's point, wider than its
// marker, whichever head is selected; a slot no point has gets none.
TEST(PlotScene, TheSelectionsRingIsRoundTheSelectedHead)
{
    PlotScene scene = SceneOf({At(200, 5.0, 1), At(204, 5.8, 2), At(210, 6.5, 3)}, 6.0);
    const QImage base = Painted(scene, false);
    const QRectF area = AreaOf(scene, base);
    QImage probe(1, 1, QImage::Format_ARGB32);
    QPainter painter(&probe);
    const double marker = PlotScene::MarkerRadius(painter);
    for (const PlotPoint& point : scene.Points()) {
        scene.SetMarked({point.slot});
        const QRect ring = Changed(base, Painted(scene));
        ASSERT_FALSE(ring.isEmpty()) << point.slot;
        const QPointF at = scene.ToPicture(point.x, point.y, area);
        EXPECT_NEAR(QRectF(ring).center().x(), at.x(), 1.0) << point.slot;
        EXPECT_NEAR(QRectF(ring).center().y(), at.y(), 1.0) << point.slot;
        EXPECT_GT(ring.width(), 3 * marker) << point.slot;
        EXPECT_NEAR(ring.width(), ring.height(), 1.0) << point.slot;
    }
    scene.SetMarked({7});
    EXPECT_TRUE(Changed(base, Painted(scene)).isEmpty());
}

} // namespace
} // namespace orv::ui
