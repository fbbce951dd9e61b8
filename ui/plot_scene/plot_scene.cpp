/*
 * Lays out and paints a scatter plot of heads: axes with round ticks, the rule's dashed limits,
 * error bars, markers by type and standing, a legend and a caption, and rings round marked heads.
 * Paint is PaintBase, which draws everything but the marks, followed by PaintMarks, which a caller
 * can paint over a kept base. Every size comes from the painter's font line height on its device,
 * and PlotArea is worked out again wherever it is needed, so the same font and resolution give the
 * same area each time. ValuesOnto maps the m_x and m_y ranges onto that area, and ToPicture,
 * FromPicture, ZoomAt and PanBy all go through those ranges.
 */
#include "ui/plot_scene/plot_scene.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace orv::ui {
namespace {

// Every size is a share of the font's line, so the picture keeps its
// proportions at any resolution.
constexpr double kMarkerShare = 0.22;
// Radius of the ring round a marked head, about twice a marker's.
constexpr double kMarkShare = 0.45;
// Width of a thin pen; heavier pens are multiples of it.
constexpr double kThinShare = 0.06;
// Share of a range added on each side when fitting, and of a value's size when widening a range of
// no width.
constexpr double kFitRoom = 0.05;
// Ticks aimed for on each axis; TickValues may give a few more or fewer.
constexpr int kWantedTicks = 6;

const QColor kLimitColour(0xc0, 0x10, 0x10);
const QString kLimitCaption = QStringLiteral("Rule's limit");

// An uncertainty gets a bar only when it is finite and above zero; zero, negative and NaN draw
// none.
bool Shows(double u) { return std::isfinite(u) && u > 0; }

QString TypeCaption(HeadType type)
{
    const std::string_view name = HeadTypeName(type);
    QString caption = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    // Only the first letter is raised; an empty name stays empty.
    if (!caption.isEmpty())
        caption[0] = caption[0].toUpper();
    return caption;
}

QString TickText(double value, double step)
{
    // A value a rounding step away from 0 is 0, not 1e-17.
    if (std::fabs(value) < step * 1e-9)
        value = 0;
    // Six significant digits, in fixed or exponent form, whichever is shorter.
    return QString::number(value, 'g', 6);
}

std::vector<HeadType> TypesShown(const std::vector<PlotPoint>& points)
{
    // Indexed by the type's value, so each HeadType must be below kHeadTypes.size().
    std::array<bool, kHeadTypes.size()> present{};
    for (const PlotPoint& point : points)
        present[static_cast<std::size_t>(point.type)] = true;
    std::vector<HeadType> types;
    // Listed in kHeadTypes order, not the points' order, so legend and drawing order do not depend
    // on the data.
    for (const HeadType type : kHeadTypes)
        if (present[static_cast<std::size_t>(type)])
            types.push_back(type);
    return types;
}

bool Sound(const PlotPoint& point) { return point.standing != ReadingsStanding::NoRigidBody; }

// A line of the legend: a type's swatch, or what the other marks mean.
enum class Swatch { Type, Findings, Hollow, Limit };
// type matters only for Swatch::Type lines; the others carry Unspecified.
struct LegendLine {
    Swatch swatch;
    HeadType type;
    QString text;
};

// Built afresh on each call; PlotArea sizes the right margin and PaintLegend draws from the same
// lines, so they agree.
std::vector<LegendLine> LegendOf(const PlotScene& scene)
{
    std::vector<LegendLine> lines;
    const std::vector<PlotPoint>& points = scene.Points();
    for (const HeadType type : TypesShown(points))
        lines.push_back({Swatch::Type, type, TypeCaption(type)});
    const auto any = [&points](ReadingsStanding standing) {
        return std::ranges::any_of(
            points, [standing](const PlotPoint& point) { return point.standing == standing; });
    };
    if (any(ReadingsStanding::WithFindings))
        lines.push_back(
            {Swatch::Findings, HeadType::Unspecified, QStringLiteral("With findings, on top")});
    // When NoRigidBody points remain in the picture, the hidden count is not mentioned.
    if (any(ReadingsStanding::NoRigidBody))
        lines.push_back({Swatch::Hollow, HeadType::Unspecified,
                         QStringLiteral("No rigid body's: not fitted or judged")});
    else if (scene.Hidden() > 0)
        lines.push_back({Swatch::Hollow, HeadType::Unspecified,
                         QStringLiteral("No rigid body's: %1 hidden").arg(scene.Hidden())});
    if (scene.XAxis().limit || scene.YAxis().limit) {
        // The two axes' counts are added, so a head beyond both limits counts twice.
        const int beyond = BeyondLimit(points, scene.XAxis(), true)
                           + BeyondLimit(points, scene.YAxis(), false);
        lines.push_back({Swatch::Limit, HeadType::Unspecified,
                         kLimitCaption
                             + (beyond == 0 ? QStringLiteral(": none beyond")
                                            : QStringLiteral(": %1 beyond").arg(beyond))});
    }
    return lines;
}

double Line(const QPainter& painter)
{
    // The line height on the painter's own device, so a 9 point font gives more units on a 300 dpi
    // PDF than on screen.
    return QFontMetricsF(painter.font(), painter.device()).height();
}

// A range that cannot be divided by: one of no width becomes one around it.
AxisRange Widened(double low, double high)
{
    if (high > low)
        return {low, high};
    // low = high = 40 gives half 2 and 38 to 42; at 0 the half is 0.5, giving -0.5 to 0.5.
    const double half = std::max(std::fabs(low) * kFitRoom, 0.5);
    return {low - half, high + half};
}

} // namespace

QTransform ValuesOnto(const QRectF& area, double xLow, double xHigh, double yLow, double yHigh)
{
    // perY is negative because values rise upwards while the picture's y grows downwards: xLow
    // maps to the area's left, yLow to its bottom. Area from 100, 400 wide, x from 0 to 10: perX
    // 40, so x = 5 lands at 300.
    const double perX = area.width() / (xHigh - xLow);
    const double perY = -area.height() / (yHigh - yLow);
    return {perX, 0, 0, perY, area.left() - xLow * perX, area.bottom() - yLow * perY};
}

QColor HeadTypeColour(HeadType type)
{
    switch (type) {
    case HeadType::Unspecified:
        return {0x40, 0x40, 0x40};
    case HeadType::Wood:
        return {0x1f, 0x5f, 0xbf};
    case HeadType::Hybrid:
        return {0x00, 0x8b, 0x8b};
    case HeadType::Iron:
        return {0xe0, 0x70, 0x00};
    case HeadType::Wedge:
        return {0x80, 0x30, 0xa0};
    case HeadType::Putter:
        return {0x2e, 0x8b, 0x2e};
    case HeadType::Other:
        return {0x8b, 0x5a, 0x2b};
    }
    return Qt::black;
}

AxisRange FittedRange(const std::vector<PlotPoint>& points, bool horizontal,
                      std::optional<double> limit)
{
    double low = INFINITY;
    double high = -INFINITY;
    const auto take = [&](double value) {
        low = std::min(low, value);
        high = std::max(high, value);
    };
    // When any point is sound, NoRigidBody points do not stretch the range; when none is, they all
    // count, so such a plot is still framed.
    const bool anySound = std::ranges::any_of(points, Sound);
    for (const PlotPoint& point : points) {
        if (anySound && !Sound(point))
            continue;
        const double value = horizontal ? point.x : point.y;
        const double u = horizontal ? point.ux : point.uy;
        take(value);
        // An uncertainty stretches the range to two of it either side, the span PaintBars draws.
        if (Shows(u)) {
            take(value - 2 * u);
            take(value + 2 * u);
        }
    }
    // The limit always lies inside the fitted range, so its line is on the plot.
    if (limit)
        take(*limit);
    // No points and no limit leave low at +inf above high at -inf, and the range defaults to 0 to
    // 1.
    if (!(low <= high))
        return {0, 1};
    const AxisRange range = Widened(low, high);
    // Points from 10 to 20 give room 0.5 and a range of 9.5 to 20.5.
    const double room = (range.high - range.low) * kFitRoom;
    return {range.low - room, range.high + room};
}

std::vector<double> TickValues(double low, double high, int wanted)
{
    std::vector<double> ticks;
    if (!(high > low) || !std::isfinite(high - low) || wanted < 1)
        return ticks;
    // Of 1, 2 and 5 times a power of ten, the step whose count of ticks
    // is nearest the count wanted.
    const double rough = (high - low) / wanted;
    // low 0, high 37, wanted 6: rough 6.17, power 1; steps 1, 2, 5 and 10 give 37, 18.5, 7.4 and
    // 3.7 ticks, 5 is nearest 6, so ticks run 0, 5, … 35. A tie keeps the smaller step.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (const double factor : {2.0, 5.0, 10.0})
        if (std::fabs((high - low) / (factor * power) - wanted)
            < std::fabs((high - low) / step - wanted))
            step = factor * power;
    // Starts at the first multiple of step at or above low; the tolerance keeps a top tick that
    // rounding puts just above high.
    for (double k = std::ceil(low / step); k * step <= high + step * 1e-9; ++k)
        ticks.push_back(k * step);
    return ticks;
}

double MarkerOpacity(std::size_t points)
{
    // Wholly opaque up to a hundred heads, a third at a thousand and a
    // sixth from four thousand on, where a dozen markers stacked read as
    // one solid one and a lone one still shows.
    constexpr double kLeast = 0.16;
    // 10 / sqrt(n): 400 heads give 0.5; no heads is taken as one, which gives 1, so nothing
    // divides by zero.
    return std::clamp(10 / std::sqrt(static_cast<double>(std::max<std::size_t>(points, 1))), kLeast,
                      1.0);
}

int BeyondLimit(const std::vector<PlotPoint>& points, const PlotAxis& axis, bool horizontal)
{
    if (!axis.limit)
        return 0;
    const double limit = *axis.limit;
    return static_cast<int>(std::ranges::count_if(points, [&](const PlotPoint& point) {
        const double value = horizontal ? point.x : point.y;
        // A least limit counts values below it, any other counts values above it; a value equal to
        // the limit is not beyond, and NoRigidBody points never count.
        return Sound(point) && (axis.limitIsLeast ? value < limit : value > limit);
    }));
}

QStringList PlotScene::LegendTexts() const
{
    QStringList texts;
    for (const LegendLine& line : LegendOf(*this))
        texts << line.text;
    return texts;
}

void PlotScene::SetPoints(std::vector<PlotPoint> points)
{
    // Only drawable points are kept, so ranges, tick layout and SlotAt see no infinities or NaNs.
    std::erase_if(points, [](const PlotPoint& point) {
        return !std::isfinite(point.x) || !std::isfinite(point.y);
    });
    // Sorted by slot, equal slots kept in their given order, so PaintMarks can binary-search by
    // slot.
    std::ranges::stable_sort(points, {}, &PlotPoint::slot);
    m_points = std::move(points);
}

void PlotScene::SetAxes(PlotAxis x, PlotAxis y)
{
    m_x = std::move(x);
    m_y = std::move(y);
    // Widened gives a range of no width a usable span, so ValuesOnto does not divide by zero
    // before Fit runs.
    const AxisRange xRange = Widened(m_x.low, m_x.high);
    const AxisRange yRange = Widened(m_y.low, m_y.high);
    m_x.low = xRange.low;
    m_x.high = xRange.high;
    m_y.low = yRange.low;
    m_y.high = yRange.high;
}

void PlotScene::Fit()
{
    const AxisRange x = FittedRange(m_points, true, m_x.limit);
    const AxisRange y = FittedRange(m_points, false, m_y.limit);
    m_x.low = x.low;
    m_x.high = x.high;
    m_y.low = y.low;
    m_y.high = y.high;
}

void PlotScene::SetMarked(std::vector<int> slots)
{
    // Sorted, so marks are drawn in slot order, later slots over earlier ones.
    std::ranges::sort(slots);
    m_marked = std::move(slots);
}

double PlotScene::MarkerRadius(const QPainter& painter) { return Line(painter) * kMarkerShare; }

QRectF PlotScene::PlotArea(const QPainter& painter, const QRectF& picture) const
{
    // Margins are in line heights: the left holds the rotated y title, the widest y tick label and
    // half a line; the right holds the widest legend text plus 3.2 lines for swatch and gaps, or
    // one line with no legend.
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double line = metrics.height();
    double tickWidth = 0;
    // The left margin follows the y ticks, so a change of y range can move the area; that is why
    // it is worked out again rather than kept.
    const std::vector<double> ticks = TickValues(m_y.low, m_y.high, kWantedTicks);
    const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1;
    for (const double tick : ticks)
        tickWidth = std::max(tickWidth, metrics.horizontalAdvance(TickText(tick, step)));
    double legendWidth = 0;
    for (const LegendLine& entry : LegendOf(*this))
        legendWidth = std::max(legendWidth, metrics.horizontalAdvance(entry.text));
    const double left = line * 1.6 + tickWidth + line * 0.5;
    const double right = legendWidth > 0 ? legendWidth + line * 3.2 : line;
    const double top = line * 1.8;
    const double bottom = line * 3;
    const QRectF area = picture.adjusted(left, top, -right, -bottom);
    // A picture too small for the margins gives a 1×1 area at its centre, which keeps the area's
    // width and height above zero for ValuesOnto and PanBy.
    return area.isValid() ? area : QRectF(picture.center(), QSizeF(1, 1));
}

QPointF PlotScene::ToPicture(double x, double y, const QRectF& area) const
{
    return ValuesOnto(area, m_x.low, m_x.high, m_y.low, m_y.high).map(QPointF(x, y));
}

QLineF PlotScene::LineAt(double value, bool horizontal, const QRectF& area) const
{
    if (horizontal) {
        // A vertical line at an x value; the y passed does not change the x that comes back.
        const double at = ToPicture(value, m_y.low, area).x();
        return {QPointF(at, area.top()), QPointF(at, area.bottom())};
    }
    const double at = ToPicture(m_x.low, value, area).y();
    return {QPointF(area.left(), at), QPointF(area.right(), at)};
}

QPointF PlotScene::FromPicture(QPointF at, const QRectF& area) const
{
    // The inverse of ToPicture's transform, giving the values under a point of the picture.
    return ValuesOnto(area, m_x.low, m_x.high, m_y.low, m_y.high).inverted().map(at);
}

void PlotScene::Paint(QPainter& painter, const QRectF& picture) const
{
    PaintBase(painter, picture);
    PaintMarks(painter, picture);
}

void PlotScene::PaintBase(QPainter& painter, const QRectF& picture) const
{
    // The outer save restores the caller's pen, brush and hints at the end; the inner one bounds
    // the clip to the limits and points.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(picture, Qt::white);
    const QRectF area = PlotArea(painter, picture);
    PaintAxes(painter, picture, area);
    painter.save();
    painter.setClipRect(area);
    // Limits before points, so markers sit over the dashed lines.
    PaintLimits(painter, area);
    PaintPoints(painter, area);
    painter.restore();
    PaintLegend(painter, picture, area);
    // The caption sits in the band between the picture's top and the area's, aligned with the
    // area's left edge.
    if (!m_caption.isEmpty()) {
        painter.setPen(Qt::black);
        painter.drawText(
            QRectF(area.left(), picture.top(), area.width(), area.top() - picture.top()),
            Qt::AlignLeft | Qt::AlignVCenter, m_caption);
    }
    painter.restore();
}

void PlotScene::PaintAxes(QPainter& painter, const QRectF& picture, const QRectF& area) const
{
    const std::vector<double> xTicks = TickValues(m_x.low, m_x.high, kWantedTicks);
    const std::vector<double> yTicks = TickValues(m_y.low, m_y.high, kWantedTicks);
    PaintGrid(painter, area, xTicks, yTicks);
    PaintTicks(painter, area, xTicks, yTicks);
    PaintTitles(painter, picture, area);
}

void PlotScene::PaintGrid(QPainter& painter, const QRectF& area, const std::vector<double>& xTicks,
                          const std::vector<double>& yTicks) const
{
    painter.setPen(QPen(QColor(0xe4, 0xe4, 0xe4), Line(painter) * kThinShare));
    for (const double x : xTicks)
        painter.drawLine(LineAt(x, true, area));
    for (const double y : yTicks)
        painter.drawLine(LineAt(y, false, area));
}

void PlotScene::PaintTicks(QPainter& painter, const QRectF& area, const std::vector<double>& xTicks,
                           const std::vector<double>& yTicks) const
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double line = metrics.height();
    const double tick = line * 0.3;
    painter.setPen(QPen(Qt::black, line * kThinShare));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
    const double xStep = xTicks.size() > 1 ? xTicks[1] - xTicks[0] : 1;
    for (const double x : xTicks) {
        const double at = ToPicture(x, m_y.low, area).x();
        painter.drawLine(QPointF(at, area.bottom()), QPointF(at, area.bottom() + tick));
        const QString text = TickText(x, xStep);
        const double width = metrics.horizontalAdvance(text);
        // A box twice the text's width, starting one width left of the tick, keeps the label
        // centred under it.
        painter.drawText(QRectF(at - width, area.bottom() + tick, 2 * width, line),
                         Qt::AlignHCenter | Qt::AlignTop, text);
    }
    const double yStep = yTicks.size() > 1 ? yTicks[1] - yTicks[0] : 1;
    for (const double y : yTicks) {
        const double at = ToPicture(m_x.low, y, area).y();
        painter.drawLine(QPointF(area.left() - tick, at), QPointF(area.left(), at));
        // Right-aligned in a box 20 lines wide that ends half a tick short of the tick mark.
        painter.drawText(
            QRectF(area.left() - tick - line * 20, at - line / 2, line * 20 - tick / 2, line),
            Qt::AlignRight | Qt::AlignVCenter, TickText(y, yStep));
    }
}

void PlotScene::PaintTitles(QPainter& painter, const QRectF& picture, const QRectF& area) const
{
    const double line = Line(painter);
    const double below = area.bottom() + line * 1.3;
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), below, area.width(), line * 1.5),
                     Qt::AlignHCenter | Qt::AlignVCenter, m_x.title);
    // The y axis's title reads upwards along the left edge.
    painter.save();
    // The origin moves to the left edge at the area's middle height; after turning by -90 degrees
    // x runs upwards, so a box from -height/2 centres the title on the area.
    painter.translate(QPointF(picture.left() + line * 0.2, area.center().y()));
    painter.rotate(-90);
    painter.drawText(QRectF(-area.height() / 2, -line * 0.1, area.height(), line * 1.2),
                     Qt::AlignHCenter | Qt::AlignTop, m_y.title);
    painter.restore();
}

void PlotScene::PaintLimits(QPainter& painter, const QRectF& area) const
{
    const double line = Line(painter);
    // Twice a thin pen and dashed; the legend's limit swatch uses the same pen.
    QPen pen(kLimitColour, line * kThinShare * 2, Qt::DashLine);
    painter.setPen(pen);
    if (m_x.limit)
        painter.drawLine(LineAt(*m_x.limit, true, area));
    if (m_y.limit)
        painter.drawLine(LineAt(*m_y.limit, false, area));
}

void PlotScene::PaintBars(QPainter& painter, const QRectF& area, HeadType type,
                          double opacity) const
{
    std::vector<QLineF> bars;
    for (const PlotPoint& point : m_points) {
        if (point.type != type)
            continue;
        // Bars reach two uncertainties each way, the span FittedRange keeps inside the range.
        if (Shows(point.ux))
            bars.emplace_back(ToPicture(point.x - 2 * point.ux, point.y, area),
                              ToPicture(point.x + 2 * point.ux, point.y, area));
        if (Shows(point.uy))
            bars.emplace_back(ToPicture(point.x, point.y - 2 * point.uy, area),
                              ToPicture(point.x, point.y + 2 * point.uy, area));
    }
    if (bars.empty())
        return;
    // Lighter than the type's colour and at the markers' opacity, so bars read as lying behind
    // points.
    QColor colour = HeadTypeColour(type).lighter(140);
    colour.setAlphaF(static_cast<float>(opacity));
    painter.setPen(QPen(colour, Line(painter) * kThinShare));
    painter.drawLines(bars.data(), static_cast<int>(bars.size()));
}

void PlotScene::PaintPoints(QPainter& painter, const QRectF& area) const
{
    const double line = Line(painter);
    const double radius = line * kMarkerShare;
    const double opacity = MarkerOpacity(m_points.size());
    const std::vector<HeadType> types = TypesShown(m_points);
    // Sound heads first, translucent so that their density shows; the
    // heads with findings above them, opaque and ringed, so that none is
    // lost in a crowd; the hollow rings of readings no rigid body gives
    // last.
    const auto paint = [&](ReadingsStanding standing, const auto& styled) {
        // The style is set once for each type, then every point of that type and standing is
        // drawn, so within one standing the types are layered in kHeadTypes order.
        for (const HeadType type : types) {
            styled(HeadTypeColour(type));
            for (const PlotPoint& point : m_points)
                if (point.type == type && point.standing == standing)
                    painter.drawEllipse(ToPicture(point.x, point.y, area), radius, radius);
        }
    };
    // Bars of every type are drawn before any marker, so no bar crosses a marker.
    for (const HeadType type : types)
        PaintBars(painter, area, type, opacity);
    paint(ReadingsStanding::Sound, [&](const QColor& colour) {
        QColor fill = colour;
        QColor edge = colour.darker(130);
        fill.setAlphaF(static_cast<float>(opacity));
        edge.setAlphaF(static_cast<float>(opacity));
        painter.setPen(QPen(edge, line * kThinShare));
        painter.setBrush(fill);
    });
    paint(ReadingsStanding::WithFindings, [&](const QColor& colour) {
        painter.setPen(QPen(Qt::black, line * kThinShare * 1.5));
        painter.setBrush(colour);
    });
    paint(ReadingsStanding::NoRigidBody, [&](const QColor& colour) {
        painter.setPen(QPen(colour, line * kThinShare * 2.5));
        painter.setBrush(Qt::NoBrush);
    });
}

void PlotScene::PaintLegend(QPainter& painter, const QRectF& picture, const QRectF& area) const
{
    const double line = Line(painter);
    const double swatch = line * 0.6;
    const double thin = line * kThinShare;
    const double x = area.right() + line;
    double y = area.top();
    for (const LegendLine& entry : LegendOf(*this)) {
        const QRectF box(x, y + (line - swatch) / 2, swatch, swatch);
        const QColor grey = HeadTypeColour(HeadType::Unspecified);
        switch (entry.swatch) {
        case Swatch::Type:
            painter.setPen(QPen(HeadTypeColour(entry.type).darker(130), thin));
            painter.setBrush(HeadTypeColour(entry.type));
            painter.drawRect(box);
            break;
        case Swatch::Findings:
            painter.setPen(QPen(Qt::black, thin * 1.5));
            painter.setBrush(grey);
            painter.drawEllipse(box);
            break;
        case Swatch::Hollow:
            painter.setPen(QPen(grey, thin * 2.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(box);
            break;
        case Swatch::Limit:
            painter.setPen(QPen(kLimitColour, thin * 2, Qt::DashLine));
            painter.drawLine(QPointF(x, y + line / 2), QPointF(x + swatch * 1.6, y + line / 2));
            break;
        }
        const double indent = entry.swatch == Swatch::Limit ? swatch * 1.6 : swatch;
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x + indent + line * 0.4, y, picture.right() - x, line),
                         Qt::AlignLeft | Qt::AlignVCenter, entry.text);
        y += line * 1.2;
    }
}

void PlotScene::PaintMarks(QPainter& painter, const QRectF& picture) const
{
    // With nothing marked or no points, nothing is drawn and the painter is untouched.
    if (m_marked.empty() || m_points.empty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The area is worked out with this painter, so marks land where PaintBase put the points when
    // font and device are the same.
    const QRectF area = PlotArea(painter, picture);
    painter.setClipRect(area);
    const double line = Line(painter);
    const double radius = line * kMarkerShare;
    painter.setPen(QPen(Qt::black, line * kThinShare * 2.5));
    for (const int slot : m_marked) {
        // A binary search over the points sorted by slot; a marked slot with no point, such as one
        // dropped as non-finite, is skipped.
        const auto found = std::ranges::lower_bound(m_points, slot, {}, &PlotPoint::slot);
        if (found == m_points.end() || found->slot != slot)
            continue;
        const QPointF at = ToPicture(found->x, found->y, area);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(at, line * kMarkShare, line * kMarkShare);
        // The mark keeps the head's own marker: filled, or hollow.
        if (Sound(*found))
            painter.setBrush(HeadTypeColour(found->type));
        painter.drawEllipse(at, radius, radius);
    }
    painter.restore();
}

int PlotScene::SlotAt(QPointF at, const QRectF& area, double reach) const
{
    int nearest = 0;
    // Only points within reach count; with <=, a tie goes to the later point in slot order, and 0
    // comes back when none is near.
    double best = reach * reach;
    for (const PlotPoint& point : m_points) {
        const QPointF d = ToPicture(point.x, point.y, area) - at;
        const double distance = QPointF::dotProduct(d, d);
        if (distance <= best) {
            best = distance;
            nearest = point.slot;
        }
    }
    return nearest;
}

void PlotScene::ZoomAt(QPointF at, const QRectF& area, double factor)
{
    // A zero, negative or NaN factor leaves the ranges as they are.
    if (!(factor > 0))
        return;
    const QPointF centre = FromPicture(at, area);
    // Each bound moves toward the value under the pointer so that value stays put: range 0 to 10,
    // centre 4, factor 2 gives 2 to 7.
    const auto scaled = [factor](double value, double about) {
        return about + (value - about) / factor;
    };
    m_x.low = scaled(m_x.low, centre.x());
    m_x.high = scaled(m_x.high, centre.x());
    m_y.low = scaled(m_y.low, centre.y());
    m_y.high = scaled(m_y.high, centre.y());
}

void PlotScene::PanBy(QPointF by, const QRectF& area)
{
    // Pixels become values by the range per pixel. x is negated so the content follows the
    // pointer, and y is not because the picture's y grows downwards. Dragging 40 pixels right over
    // a 400 pixel area showing 0 to 10 gives dx = -1, so -1 to 9.
    const double dx = -by.x() / area.width() * (m_x.high - m_x.low);
    const double dy = by.y() / area.height() * (m_y.high - m_y.low);
    m_x.low += dx;
    m_x.high += dx;
    m_y.low += dy;
    m_y.high += dy;
}

} // namespace orv::ui
