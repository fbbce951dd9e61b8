/*
 * Paints the three lot charts onto a painter. PaintLotChart fills the picture white, draws the
 * title band and hands the rest to the IMR, histogram or Q-Q painter. Each of those builds one or
 * two Panels, whose value ranges come from RangeOf and whose areas Inner shrinks from the body. It
 * then draws the frame with PaintFrame and places levels and points through the panel's At. Line
 * widths, dot radii and margins are all fractions or multiples of the painter's font metrics, so
 * the chart scales with its font. Pens and brushes change freely inside, and only PaintLotChart
 * saves and restores the painter.
 */
#include "ui/lot_scene/lot_chart.h"

#include "clubs/head_lot.h"
#include "inertia/lot_statistics.h"
#include "ui/plot_scene/plot_scene.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace orv::ui {
namespace {

// The tick count asked of TickValues on each axis of every panel.
constexpr int kWantedTicks = 6;
const QColor kPointColour(0x1f, 0x5f, 0xa8);
const QColor kBrokenColour(0xc0, 0x20, 0x20);
const QColor kControlColour(0x2e, 0x8b, 0x57);
const QColor kLimitColour(0xb0, 0x30, 0x30);

// Where the values of a panel go: x and y ranges mapped onto a rectangle.
struct Panel {
    QRectF area;
    double xLow = 0;
    double xHigh = 1;
    double yLow = 0;
    double yHigh = 1;

    // Every tick, level, dot and bar goes through this one mapping, so they all line up within a
    // panel.
    [[nodiscard]] QPointF At(double x, double y) const
    {
        return ValuesOnto(area, xLow, xHigh, yLow, yHigh).map(QPointF(x, y));
    }
};

double LineWidth(const QPainter& painter) { return QFontMetricsF(painter.font()).height() / 12; }

// A range holding every value given, with a twentieth of room either way.
std::pair<double, double> RangeOf(std::initializer_list<std::vector<double>> lists)
{
    // Start inverted, so that a list with no finite value leaves low above high and falls to the
    // {0, 1} default below.
    double low = INFINITY;
    double high = -INFINITY;
    for (const std::vector<double>& list : lists)
        for (const double v : list)
            if (std::isfinite(v)) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
    if (!(low <= high))
        return {0, 1};
    // Equal values would give a zero-width range: 5 and 5 give room max(0.05, 0.001) = 0.05, so
    // the range is 4.95..5.05.
    if (high - low < 1e-12) {
        const double room = std::max(std::fabs(low) * 0.01, 1e-3);
        return {low - room, high + room};
    }
    // E.g. values from 10 to 30 give room 1 and the range 9..31, which keeps the extreme points
    // off the frame.
    const double room = (high - low) / 20;
    return {low - room, high + room};
}

// Six significant digits, so long fractions don't crowd the tick labels.
QString Number(double value) { return QString::number(value, 'g', 6); }

// The panel's frame, ticks on both axes and the titles.
void PaintFrame(QPainter& painter, const Panel& panel, const QString& xTitle, const QString& yTitle)
{
    const QFontMetricsF metrics(painter.font());
    painter.setPen(QPen(Qt::black, LineWidth(painter)));
    painter.drawRect(panel.area);
    // The x labels sit below each tick in a box 80 characters wide and centred on the tick, so a
    // long number is centred rather than clipped.
    for (const double x : TickValues(panel.xLow, panel.xHigh, kWantedTicks)) {
        const QPointF at = panel.At(x, panel.yLow);
        painter.drawLine(at, at + QPointF(0, metrics.height() / 4));
        painter.drawText(QRectF(at.x() - 40 * metrics.averageCharWidth(),
                                at.y() + metrics.height() / 4, 80 * metrics.averageCharWidth(),
                                metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, Number(x));
    }
    // The y labels are right-aligned in an 11-character box that ends one character left of the
    // frame, inside the 15 characters Inner leaves.
    for (const double y : TickValues(panel.yLow, panel.yHigh, kWantedTicks)) {
        const QPointF at = panel.At(panel.xLow, y);
        painter.drawLine(at, at - QPointF(metrics.height() / 4, 0));
        painter.drawText(QRectF(panel.area.left() - 12 * metrics.averageCharWidth(),
                                at.y() - metrics.height() / 2, 11 * metrics.averageCharWidth(),
                                metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, Number(y));
    }
    // The x title sits 1.3 lines below the frame, under the tick labels, within the 3 lines Inner
    // keeps at the bottom.
    painter.drawText(QRectF(panel.area.left(), panel.area.bottom() + metrics.height() * 1.3,
                            panel.area.width(), metrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop, xTitle);
    painter.save();
    // Moves the origin to the left margin at the panel's mid-height and turns it, so the y title
    // reads upward, centred on the panel's height.
    painter.translate(panel.area.left() - 13 * metrics.averageCharWidth(), panel.area.center().y());
    painter.rotate(-90);
    painter.drawText(
        QRectF(-panel.area.height() / 2, -metrics.height(), panel.area.height(), metrics.height()),
        Qt::AlignHCenter | Qt::AlignBottom, yTitle);
    painter.restore();
}

// A labelled line across the panel at y.
void PaintLevel(QPainter& painter, const Panel& panel, double y, const QColor& colour,
                Qt::PenStyle style, const QString& label)
{
    // A level outside the panel's y range is not drawn at all, rather than crossing the frame;
    // callers widen the range to include the levels they want shown.
    if (!std::isfinite(y) || y < panel.yLow || y > panel.yHigh)
        return;
    painter.setPen(QPen(colour, LineWidth(painter), style));
    const QPointF from = panel.At(panel.xLow, y);
    const QPointF to = panel.At(panel.xHigh, y);
    painter.drawLine(from, to);
    const QFontMetricsF metrics(painter.font());
    // The label goes right of the frame's right edge, in the 12 characters that Inner leaves free
    // there.
    painter.drawText(QRectF(to.x() + metrics.averageCharWidth() / 2, to.y() - metrics.height() / 2,
                            20 * metrics.averageCharWidth(), metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, label);
}

void PaintDots(QPainter& painter, const Panel& panel, const std::vector<QPointF>& points,
               const std::vector<bool>& broken)
{
    // The points are joined in order by one polyline, then each gets a filled dot drawn over the
    // line.
    const double radius = QFontMetricsF(painter.font()).height() / 5;
    QPolygonF line;
    for (const QPointF& p : points)
        line << panel.At(p.x(), p.y());
    painter.setPen(QPen(kPointColour, LineWidth(painter)));
    painter.drawPolyline(line);
    for (std::size_t k = 0; k < points.size(); ++k) {
        // A `broken` shorter than `points` (the moving-range panel passes none) leaves the
        // remaining dots in the point colour.
        const QColor colour = k < broken.size() && broken[k] ? kBrokenColour : kPointColour;
        painter.setPen(colour);
        painter.setBrush(colour);
        painter.drawEllipse(line[static_cast<int>(k)], radius, radius);
    }
    // Clears the brush so that later frames and rectangles are not filled.
    painter.setBrush(Qt::NoBrush);
}

QRectF Inner(const QPainter& painter, const QRectF& box)
{
    const QFontMetricsF metrics(painter.font());
    // Margins: 15 characters left for the y labels and title, half a line on top, 12 characters
    // right for level labels, 3 lines below for the x labels and title.
    return box.adjusted(15 * metrics.averageCharWidth(), metrics.height() * 0.5,
                        -12 * metrics.averageCharWidth(), -metrics.height() * 3);
}

void PaintImr(QPainter& painter, const QRectF& body, const LotChartData& data)
{
    const ImrChart chart = ImrChartOf(data.values);
    // Heads sit at x = 1..n with half a unit of room either side; one head still gets the axis
    // 0.5..2.5.
    const auto count = static_cast<double>(std::max<std::size_t>(data.values.size(), 2));
    const QRectF top(body.left(), body.top(), body.width(), body.height() * 0.6);
    // The individuals take the top 60% of the body and the moving ranges the bottom 40%, sharing
    // one x scale.
    const QRectF bottom(body.left(), top.bottom(), body.width(), body.height() * 0.4);
    // The control limits and the rule's limit join the values in the range, so PaintLevel never
    // skips them.
    std::vector<double> levels = {chart.upper, chart.lower, chart.centre};
    if (data.limit)
        levels.push_back(*data.limit);
    const auto [low, high] = RangeOf({data.values, levels});
    const Panel individuals{Inner(painter, top), 0.5, count + 0.5, low, high};
    PaintFrame(painter, individuals, QString(),
               data.unit.isEmpty() ? QStringLiteral("value") : data.unit);
    PaintLevel(painter, individuals, chart.centre, kControlColour, Qt::SolidLine,
               QStringLiteral("CL"));
    PaintLevel(painter, individuals, chart.upper, kControlColour, Qt::DashLine,
               QStringLiteral("UCL"));
    PaintLevel(painter, individuals, chart.lower, kControlColour, Qt::DashLine,
               QStringLiteral("LCL"));
    if (data.limit)
        PaintLevel(painter, individuals, *data.limit, kLimitColour, Qt::DashDotLine,
                   QStringLiteral("limit"));
    std::vector<QPointF> points;
    std::vector<bool> broken;
    for (std::size_t k = 0; k < chart.points.size(); ++k) {
        points.emplace_back(static_cast<double>(k + 1), chart.points[k].value);
        broken.push_back(chart.points[k].rules.any());
    }
    PaintDots(painter, individuals, points, broken);
    const QFontMetricsF metrics(painter.font());
    painter.setPen(kBrokenColour);
    // Points that break a rule get the rule text centred above them, 1.4 lines up, in the broken
    // colour.
    for (std::size_t k = 0; k < chart.points.size(); ++k)
        if (chart.points[k].rules.any()) {
            const QPointF at = individuals.At(points[k].x(), points[k].y());
            painter.drawText(QRectF(at.x() - 10 * metrics.averageCharWidth(),
                                    at.y() - metrics.height() * 1.4,
                                    20 * metrics.averageCharWidth(), metrics.height()),
                             Qt::AlignHCenter | Qt::AlignBottom,
                             QString::fromStdString(ControlRulesText(chart.points[k].rules)));
        }
    std::vector<double> ranges;
    std::vector<QPointF> rangePoints;
    // The first head has no moving range. Range k is placed at x = k + 1, beside the later of its
    // two heads, so the lower panel lines up with the upper.
    for (std::size_t k = 1; k < chart.points.size(); ++k) {
        ranges.push_back(chart.points[k].movingRange);
        rangePoints.emplace_back(static_cast<double>(k + 1), chart.points[k].movingRange);
    }
    // The range always includes 0 and the moving-range upper limit.
    const auto [rLow, rHigh] = RangeOf({ranges, {0.0, chart.movingRangeUpper}});
    const Panel moving{Inner(painter, bottom), 0.5, count + 0.5, rLow, rHigh};
    PaintFrame(painter, moving, QStringLiteral("head, in the order measured"),
               QStringLiteral("moving range"));
    PaintLevel(painter, moving, chart.movingRangeUpper, kControlColour, Qt::DashLine,
               QStringLiteral("MRUCL"));
    PaintDots(painter, moving, rangePoints, {});
}

void PaintHistogram(QPainter& painter, const QRectF& body, const LotChartData& data)
{
    std::vector<double> values;
    std::ranges::copy_if(data.values, std::back_inserter(values),
                         [](double v) { return std::isfinite(v); });
    // The limit joins the values in the x range, so the limit line falls inside the histogram.
    std::vector<double> edges = values;
    if (data.limit)
        edges.push_back(*data.limit);
    const auto [low, high] = RangeOf({edges});
    // Sturges' number of bins.
    const auto bins = static_cast<std::size_t>(
        std::ceil(std::log2(static_cast<double>(std::max<std::size_t>(values.size(), 1)))) + 1);
    const double width = (high - low) / static_cast<double>(bins);
    std::vector<double> counts(bins, 0.0);
    for (const double v : values)
        counts[std::min(bins - 1, static_cast<std::size_t>((v - low) / width))] += 1;
    std::vector<LotHead> heads;
    // Each finite value is wrapped as a head so that StatisticsOf gives its mean and sd.
    for (const double v : values)
        heads.push_back({v, 0, Verdict::Conforming, false});
    const LotStatistics s = StatisticsOf(heads, data.limit.value_or(0));
    double top = *std::ranges::max_element(counts);
    // The normal density at the mean, scaled by count and bin width, is the curve's height in
    // heads; it raises the y range so the curve's top fits. With a non-finite sd the curve is
    // skipped.
    const double peak = NormalDensity(s.mean, s.mean, s.sd) * static_cast<double>(values.size())
                        * width;
    if (std::isfinite(peak))
        top = std::max(top, peak);
    // The y range starts at zero and is at least 1, with a tenth of room above the tallest bar or
    // curve.
    const Panel panel{Inner(painter, body), low, high, 0, std::max(top, 1.0) * 1.1};
    PaintFrame(painter, panel, data.unit, QStringLiteral("heads"));
    painter.setPen(QPen(kPointColour, LineWidth(painter)));
    painter.setBrush(QColor(0x1f, 0x5f, 0xa8, 0x60));
    for (std::size_t b = 0; b < bins; ++b) {
        const double from = low + width * static_cast<double>(b);
        // Each bar spans from its count down to zero over its bin's width.
        painter.drawRect(QRectF(panel.At(from, counts[b]), panel.At(from + width, 0)));
    }
    painter.setBrush(Qt::NoBrush);
    if (std::isfinite(peak)) {
        QPainterPath curve;
        constexpr int kSteps = 120;
        for (int k = 0; k <= kSteps; ++k) {
            // The curve is sampled at 121 evenly spaced x values across the panel, using the same
            // scaling as the peak.
            const double x = low + (high - low) * k / kSteps;
            const QPointF at = panel.At(x, NormalDensity(x, s.mean, s.sd)
                                               * static_cast<double>(values.size()) * width);
            if (k == 0)
                curve.moveTo(at);
            else
                curve.lineTo(at);
        }
        painter.setPen(QPen(kControlColour, LineWidth(painter) * 1.5));
        painter.drawPath(curve);
    }
    if (data.limit) {
        painter.setPen(QPen(kLimitColour, LineWidth(painter) * 1.5, Qt::DashDotLine));
        painter.drawLine(panel.At(*data.limit, panel.yLow), panel.At(*data.limit, panel.yHigh));
        const QFontMetricsF metrics(painter.font());
        const QPointF at = panel.At(*data.limit, panel.yHigh);
        painter.drawText(QRectF(at.x() + metrics.averageCharWidth() / 2, at.y(),
                                20 * metrics.averageCharWidth(), metrics.height()),
                         Qt::AlignLeft | Qt::AlignTop, QStringLiteral("limit"));
    }
}

void PaintQq(QPainter& painter, const QRectF& body, const LotChartData& data)
{
    std::vector<double> values;
    std::ranges::copy_if(data.values, std::back_inserter(values),
                         [](double v) { return std::isfinite(v); });
    // Sorted values pair in order with NormalScores' scores, the k-th smallest value against the
    // k-th score.
    std::ranges::sort(values);
    const std::vector<double> scores = NormalScores(values.size());
    const auto [xLow, xHigh] = RangeOf({scores});
    const auto [yLow, yHigh] = RangeOf({values});
    const Panel panel{Inner(painter, body), xLow, xHigh, yLow, yHigh};
    PaintFrame(painter, panel, QStringLiteral("normal score"), data.unit);
    std::vector<LotHead> heads;
    for (const double v : values)
        heads.push_back({v, 0, Verdict::Conforming, false});
    const LotStatistics s = StatisticsOf(heads, 0);
    if (std::isfinite(s.sd)) {
        // The line a normal lot's points lie on: mean + sd * score.
        painter.setPen(QPen(kControlColour, LineWidth(painter), Qt::DashLine));
        painter.save();
        // The line's ends at the x range can fall outside the y range, so it is clipped to the
        // panel. Save and restore undo the clip before the dots are drawn.
        painter.setClipRect(panel.area);
        painter.drawLine(panel.At(xLow, s.mean + s.sd * xLow),
                         panel.At(xHigh, s.mean + s.sd * xHigh));
        painter.restore();
    }
    const double radius = QFontMetricsF(painter.font()).height() / 5;
    painter.setPen(kPointColour);
    painter.setBrush(kPointColour);
    for (std::size_t k = 0; k < values.size(); ++k)
        painter.drawEllipse(panel.At(scores[k], values[k]), radius, radius);
    painter.setBrush(Qt::NoBrush);
}

} // namespace

QString LotChartTitle(std::string_view lot, std::string_view quantity)
{
    // The lot goes through LotWords; the quantity is taken as UTF-8 bytes of the given length.
    return QStringLiteral("Lot %1: %2")
        .arg(QString::fromStdString(LotWords(lot)),
             QString::fromUtf8(quantity.data(), static_cast<qsizetype>(quantity.size())));
}

std::optional<LotChartKind> ParseLotChartKind(const QString& name)
{
    // Names match exactly and are case sensitive.
    if (name == QLatin1String("imr"))
        return LotChartKind::Imr;
    if (name == QLatin1String("histogram"))
        return LotChartKind::Histogram;
    if (name == QLatin1String("qq"))
        return LotChartKind::Qq;
    return std::nullopt;
}

void PaintLotChart(QPainter& painter, const QRectF& picture, LotChartKind kind,
                   const LotChartData& data)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The title band is 1.5 lines high, and the chart body is everything beneath it.
    painter.fillRect(picture, Qt::white);
    const QFontMetricsF metrics(painter.font());
    painter.setPen(Qt::black);
    painter.drawText(QRectF(picture.left(), picture.top(), picture.width(), metrics.height() * 1.5),
                     Qt::AlignHCenter | Qt::AlignVCenter, data.title);
    const QRectF body = picture.adjusted(0, metrics.height() * 1.5, 0, 0);
    // An empty list shows the message alone. Any kind other than Imr or Histogram is drawn as a
    // Q-Q plot.
    if (data.values.empty()) {
        painter.drawText(body, Qt::AlignCenter, QStringLiteral("No head of the lot is left in."));
    } else if (kind == LotChartKind::Imr) {
        PaintImr(painter, body, data);
    } else if (kind == LotChartKind::Histogram) {
        PaintHistogram(painter, body, data);
    } else {
        PaintQq(painter, body, data);
    }
    painter.restore();
}

} // namespace orv::ui
