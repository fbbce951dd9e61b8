// The picture of a whole document: every head a point at its values of two
// quantities, with bars of twice its standard uncertainty, coloured by head
// type with a legend, the driver rule's limit as a line, axes with ticks
// and titles. The plot window shows it and orv-calc plot writes it as SVG,
// PNG or PDF, so it needs Qt Gui alone. Every size follows the painter's
// font, so the picture reads alike on any screen and on paper.
#pragma once

#include "clubs/head_type.h"
#include "inertia/head_quantities.h"

#include <QColor>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <optional>
#include <vector>

class QPainter;

namespace orv::ui {

// One head: its values in the axes' units, their standard uncertainties
// (0 or not finite: no bar), its type, its slot in the document and what
// the findings say of its readings. A head with findings is drawn above
// the others; one whose readings no rigid body gives is drawn hollow and
// stands outside Fit and the rule's count.
struct PlotPoint {
    double x = 0;
    double y = 0;
    double ux = 0;
    double uy = 0;
    HeadType type = HeadType::Unspecified;
    int slot = 0;
    ReadingsStanding standing = ReadingsStanding::Sound;
};

struct PlotAxis {
    QString title{}; // the quantity and its unit: "IzcAt60 (kg·cm²)"
    double low = 0;
    double high = 1;
    // The rule's limit in the axis's units, drawn across the plot; beyond
    // it are the values above it, or below it for a least value (a margin).
    std::optional<double> limit{};
    bool limitIsLeast = false;
};

// The map of values in xLow .. xHigh and yLow .. yHigh onto `area`, larger
// y upwards: a plot's or a chart panel's.
[[nodiscard]] QTransform ValuesOnto(const QRectF& area, double xLow, double xHigh, double yLow,
                                    double yHigh);

// The colour of a head type's points, the same on screen and on paper.
[[nodiscard]] QColor HeadTypeColour(HeadType type);

// A range that holds every value with its bars and the limit, with a
// little room on either side; 0 .. 1 when there is no value. The values of
// readings no rigid body gives count only when there are no others.
struct AxisRange {
    double low = 0;
    double high = 1;
};
[[nodiscard]] AxisRange FittedRange(const std::vector<PlotPoint>& points, bool horizontal,
                                    std::optional<double> limit);

// The tick values of a range: multiples of 1, 2 or 5 times a power of ten,
// about `wanted` of them.
[[nodiscard]] std::vector<double> TickValues(double low, double high, int wanted);

// How opaque the markers of `points` heads are filled: wholly for a few,
// less for many, so that where they crowd the colour deepens.
[[nodiscard]] double MarkerOpacity(std::size_t points);

// How many heads stand beyond the axis's limit, those whose readings no
// rigid body gives left out.
[[nodiscard]] int BeyondLimit(const std::vector<PlotPoint>& points, const PlotAxis& axis,
                              bool horizontal);

class PlotScene {
public:
    // The points, only those whose values are both numbers.
    void SetPoints(std::vector<PlotPoint> points);
    [[nodiscard]] const std::vector<PlotPoint>& Points() const { return m_points; }
    void SetAxes(PlotAxis x, PlotAxis y);
    [[nodiscard]] const PlotAxis& XAxis() const { return m_x; }
    [[nodiscard]] const PlotAxis& YAxis() const { return m_y; }
    // Both axes' ranges to the points.
    void Fit();
    // A line above the plot ("12 heads; 1 without values").
    void SetCaption(QString caption) { m_caption = std::move(caption); }
    [[nodiscard]] const QString& Caption() const { return m_caption; }
    // How many heads whose readings no rigid body gives are left out of
    // the points; the legend says so.
    void SetHidden(int heads) { m_hidden = heads; }
    [[nodiscard]] int Hidden() const { return m_hidden; }
    // The legend's lines, in order: the types shown, then what the marks
    // and the limit line mean.
    [[nodiscard]] QStringList LegendTexts() const;
    // The slots of the heads marked as selected, ascending.
    void SetMarked(std::vector<int> slots);
    [[nodiscard]] const std::vector<int>& Marked() const { return m_marked; }

    // Where the axes stand in a picture of `size` painted with `painter`'s
    // font: the rectangle the points are plotted in.
    [[nodiscard]] QRectF PlotArea(const QPainter& painter, const QRectF& picture) const;
    // A value pair's place in the plot area, and back.
    [[nodiscard]] QPointF ToPicture(double x, double y, const QRectF& area) const;
    [[nodiscard]] QPointF FromPicture(QPointF at, const QRectF& area) const;
    // The line across the plot area at `value` of the x axis (upright,
    // `horizontal`) or of the y axis (level): a grid line or a limit.
    [[nodiscard]] QLineF LineAt(double value, bool horizontal, const QRectF& area) const;

    // The whole picture: axes, points, limit, legend, marks.
    void Paint(QPainter& painter, const QRectF& picture) const;
    // The picture without the marks, and the marks alone over it: a window
    // keeps the first and paints the second as the selection changes.
    void PaintBase(QPainter& painter, const QRectF& picture) const;
    void PaintMarks(QPainter& painter, const QRectF& picture) const;

    // The slot of the point nearest `at` within `reach` device units, 0
    // for none.
    [[nodiscard]] int SlotAt(QPointF at, const QRectF& area, double reach) const;
    // The ranges zoomed by `factor` (above 1: closer) about a place of the
    // plot area, and moved by a drag of `by` device units.
    void ZoomAt(QPointF at, const QRectF& area, double factor);
    void PanBy(QPointF by, const QRectF& area);

    // A point's radius in device units for the painter's font.
    [[nodiscard]] static double MarkerRadius(const QPainter& painter);

private:
    void PaintAxes(QPainter& painter, const QRectF& picture, const QRectF& area) const;
    void PaintGrid(QPainter& painter, const QRectF& area, const std::vector<double>& xTicks,
                   const std::vector<double>& yTicks) const;
    void PaintTicks(QPainter& painter, const QRectF& area, const std::vector<double>& xTicks,
                    const std::vector<double>& yTicks) const;
    void PaintTitles(QPainter& painter, const QRectF& picture, const QRectF& area) const;
    void PaintLimits(QPainter& painter, const QRectF& area) const;
    void PaintPoints(QPainter& painter, const QRectF& area) const;
    void PaintBars(QPainter& painter, const QRectF& area, HeadType type, double opacity) const;
    void PaintLegend(QPainter& painter, const QRectF& picture, const QRectF& area) const;

    std::vector<PlotPoint> m_points;
    PlotAxis m_x;
    PlotAxis m_y;
    QString m_caption;
    std::vector<int> m_marked;
    int m_hidden = 0;
};

} // namespace orv::ui
