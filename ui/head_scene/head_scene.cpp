#include "ui/head_scene/head_scene.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv::ui {
namespace {

// The larger ellipsoid fills this share of the smaller side at zoom 1.
constexpr double kFill = 0.36;

const QColor kBackground(0xFA, 0xFA, 0xF7);
const QColor kAxisColours[3] = {QColor(0xC0, 0x30, 0x30), QColor(0x20, 0x90, 0x40),
                                QColor(0x30, 0x50, 0xC0)};
const QColor kFrameAxis(0x70, 0x70, 0x70);
const QColor kLieAxis(0xD0, 0x80, 0x10);

// The map of the unit circle onto the ellipse centre + p cos t + q sin t of
// the view's plane on the device: the ellipse is then drawn as a circle's
// few curves, not as many short lines.
QTransform UnitCircleOnto(const SceneMapping& mapping, const std::array<double, 2>& centre,
                          const std::array<double, 2>& p, const std::array<double, 2>& q)
{
    const double s = mapping.PerMillimetre();
    const QPointF origin = mapping.InPlane(centre[0], centre[1]);
    // A unit circle's arc at Qt's angle theta is (cos theta, -sin theta):
    // t = -theta.
    return {s * p[0], -s * p[1], s * q[0], -s * q[1], origin.x(), origin.y()};
}

const QRectF kUnitCircle(-1, -1, 2, 2);

QPainterPath OutlinePath(const Ellipse2& e, const SceneMapping& mapping)
{
    const std::array<double, 2> centre{e.centreX, e.centreY};
    const auto along = [&](double t) {
        const auto point = e.At(t);
        return std::array<double, 2>{point[0] - centre[0], point[1] - centre[1]};
    };
    QPainterPath circle;
    circle.addEllipse(kUnitCircle);
    return UnitCircleOnto(mapping, centre, along(0), along(std::numbers::pi / 2)).map(circle);
}

// Adds a principal section's front half to `front` and its back half to
// `back`.
void AddSection(QPainterPath& front, QPainterPath& back, const SectionEllipse& section,
                const SceneMapping& mapping)
{
    const QTransform onto = UnitCircleOnto(mapping, section.centre, section.p, section.q);
    if (section.facing) {
        QPainterPath whole;
        whole.addEllipse(kUnitCircle);
        front.addPath(onto.map(whole));
        return;
    }
    constexpr double kDegrees = 180 / std::numbers::pi;
    // The front half runs from t = nearest - 90 to nearest + 90 degrees.
    const double frontStart = -(section.nearest * kDegrees - 90);
    for (const auto& [half, start] :
         {std::pair{&front, frontStart}, std::pair{&back, frontStart + 180}}) {
        QPainterPath arc;
        arc.arcMoveTo(kUnitCircle, start);
        arc.arcTo(kUnitCircle, start, -180);
        half->addPath(onto.map(arc));
    }
}

Vector3 Scaled(const Vector3& v, double factor)
{
    return {v[0] * factor, v[1] * factor, v[2] * factor};
}

// Labels keep this far from the drawing's edges.
constexpr double kLabelMargin = 4;

// The point of the segment from `from` (inside `room`) towards `to` that is
// farthest along it and still inside `room`: where a label of an axis whose
// tip lies beyond the view still shows which axis it names.
QPointF InsideAlong(QPointF from, QPointF to, const QRectF& room)
{
    double reach = 1;
    const QPointF step = to - from;
    const auto limit = [&reach](double start, double delta, double low, double high) {
        if (delta > 0 && start + delta * reach > high)
            reach = std::max(0.0, (high - start) / delta);
        if (delta < 0 && start + delta * reach < low)
            reach = std::max(0.0, (low - start) / delta);
    };
    limit(from.x(), step.x(), room.left(), room.right());
    limit(from.y(), step.y(), room.top(), room.bottom());
    return from + step * reach;
}

void DrawLabel(QPainter& painter, const QRectF& target, QPointF centre, QPointF at,
               const QString& label)
{
    const QRectF text = painter.fontMetrics().boundingRect(label);
    painter.drawText(LabelBox(QSizeF(text.width() + 2, text.height()), target, centre, at),
                     Qt::AlignCenter, label);
}

} // namespace

QRectF LabelBox(QSizeF size, const QRectF& target, QPointF centre, QPointF at)
{
    const QRectF inner = target.adjusted(kLabelMargin, kLabelMargin, -kLabelMargin, -kLabelMargin);
    const QPointF point = InsideAlong(centre, at, inner);
    const QPointF away = point - centre;
    const double length = std::max(std::hypot(away.x(), away.y()), 1.0);
    // Beyond the point on the side away from the centre, clear of the line.
    QRectF box(QPointF(), size);
    box.moveCenter(point
                   + away / length
                         * (6 + size.width() / 2 * std::abs(away.x()) / length
                            + size.height() / 2 * std::abs(away.y()) / length));
    box.moveLeft(
        std::clamp(box.left(), inner.left(), std::max(inner.left(), inner.right() - box.width())));
    box.moveTop(
        std::clamp(box.top(), inner.top(), std::max(inner.top(), inner.bottom() - box.height())));
    return box;
}

double ScaleBarMillimetres(double perMillimetre)
{
    constexpr double kAboutPixels = 80;
    const double wanted = kAboutPixels / perMillimetre;
    const double power = std::pow(10.0, std::floor(std::log10(wanted)));
    for (const double step : {5.0, 2.0}) {
        if (step * power <= wanted)
            return step * power;
    }
    return power;
}

void PaintScaleBar(QPainter& painter, const QRectF& target, double perMillimetre)
{
    // At the bottom left: on paper it measures with a ruler, on screen it
    // shows the zoom.
    const double millimetres = ScaleBarMillimetres(perMillimetre);
    const double length = millimetres * perMillimetre;
    const QPointF start(target.left() + 10, target.bottom() - 10);
    const QPointF end = start + QPointF(length, 0);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawLine(start, end);
    painter.drawLine(start, start - QPointF(0, 5));
    painter.drawLine(end, end - QPointF(0, 5));
    painter.drawText(QRectF(start.x(), start.y() - 22, std::max(length, 60.0), 16),
                     Qt::AlignLeft | Qt::AlignBottom,
                     QStringLiteral("%1 mm").arg(millimetres, 0, 'g', 3));
}

HeadDrawing DrawingOf(const ClubMeasurements& club, const EllipsoidGeometry& geometry, bool pending)
{
    HeadDrawing drawing;
    drawing.ellipsoid = EquivalentEllipsoid(geometry);
    // I1, I2, I3 largest moment first, as the numbers list them.
    const Ellipsoid computed = drawing.ellipsoid;
    const std::array<ComparableAxis, 3> order = ComparableAxes(geometry);
    for (std::size_t k = 0; k < 3; ++k) {
        drawing.ellipsoid.semiAxes[k] = computed.semiAxes[order[k].index];
        drawing.ellipsoid.axes[k] = computed.axes[order[k].index];
        drawing.principalMoments[k] = order[k].moment;
    }
    // The lie-angle axis as the computation takes it: the z axis tilted by
    // the lie angle towards -x (azimuth 180).
    const double lie = club.LieAngle * 3.14159 / 180;
    drawing.lieAxis = {-std::sin(lie), 0, std::cos(lie)};
    drawing.title = QStringLiteral("Head %1: %2")
                        .arg(QString::fromStdString(club.ClubNo),
                             QString::fromStdString(club.ClubName))
                    + (pending ? QStringLiteral(" (calculated, not yet stored)") : QString());
    return drawing;
}

SceneMapping::SceneMapping(const ViewTurn& view, QPointF centre, double perMillimetre)
    : m_view(view)
    , m_centre(centre)
    , m_perMillimetre(perMillimetre)
{
}

QPointF SceneMapping::ToDevice(const Vector3& millimetres) const
{
    const Vector3 v = m_view.Apply(millimetres);
    return InPlane(v[0], v[1]);
}

QPointF SceneMapping::InPlane(double right, double up) const
{
    return {m_centre.x() + right * m_perMillimetre, m_centre.y() - up * m_perMillimetre};
}

void HeadScene::SetZoom(double zoom) { m_zoom = std::clamp(zoom, 0.2, 8.0); }

double HeadScene::Extent() const
{
    double extent = 0;
    for (const auto* drawing : {&m_head, &m_compared})
        if (*drawing)
            for (double s : (*drawing)->ellipsoid.semiAxes)
                extent = std::max(extent, s);
    return extent > 0 ? extent : 50;
}

SceneMapping HeadScene::Mapping(const QRectF& target) const
{
    return {m_view, target.center(),
            kFill * std::min(target.width(), target.height()) / Extent() * m_zoom};
}

void HeadScene::Paint(QPainter& painter, const QRectF& target) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(target, kBackground);
    if (m_head) {
        PaintHead(painter, target);
    } else {
        painter.setPen(kFrameAxis);
        painter.drawText(target, Qt::AlignCenter,
                         QStringLiteral("No head to show: add one, or choose a row."));
    }
}

void HeadScene::PaintHead(QPainter& painter, const QRectF& target) const
{
    const SceneMapping mapping = Mapping(target);
    const double scale = mapping.PerMillimetre();
    const double extent = Extent();
    const QPointF centre = mapping.Centre();
    const auto screen = [&](const Vector3& p) { return mapping.ToDevice(p); };

    // The measuring frame's axes through the centre of gravity.
    const QString frameNames[3] = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    for (int i = 0; i < 3; ++i) {
        Vector3 tip{};
        tip[i] = 1.35 * extent;
        painter.setPen(QPen(kFrameAxis, 1, Qt::DotLine));
        painter.drawLine(screen(Scaled(tip, -1)), screen(tip));
        painter.setPen(kFrameAxis);
        DrawLabel(painter, target, centre, screen(tip), frameNames[i]);
    }

    // The head's ellipsoid, lit from the upper left of the screen.
    const Ellipse2 outline = Outline(m_head->ellipsoid, m_view);
    const double radius = std::max(outline.semiMajor * scale, 1.0);
    QRadialGradient shade(centre, radius * 1.15, centre + QPointF(-0.35, -0.4) * radius);
    shade.setColorAt(0, QColor(0xE8, 0xF0, 0xFF));
    shade.setColorAt(0.55, QColor(0x8C, 0xA8, 0xD8));
    shade.setColorAt(1, QColor(0x3A, 0x55, 0x8C));
    painter.setPen(QPen(QColor(0x2A, 0x3C, 0x60), 1.2));
    painter.setBrush(shade);
    painter.drawPath(OutlinePath(outline, mapping));
    painter.setBrush(Qt::NoBrush);

    // Its three principal sections: the front half drawn, the back faint;
    // each half one path, so that a redraw stays quick.
    QPainterPath front, back;
    for (const auto& [a, b] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{2, 0}})
        AddSection(front, back, Section(m_head->ellipsoid, a, b, m_view), mapping);
    // Opaque colours: a translucent pen makes a PDF page rasterise the
    // drawing.
    painter.setPen(QPen(QColor(0x9C, 0xA8, 0xBC), 1, Qt::DashLine));
    painter.drawPath(back);
    painter.setPen(QPen(QColor(0xEE, 0xF2, 0xFA), 1));
    painter.drawPath(front);

    // The principal axes with their moments.
    for (int i = 0; i < 3; ++i) {
        const double reach = std::max(m_head->ellipsoid.semiAxes[i] * 1.25, 0.3 * extent);
        const Vector3 tip = Scaled(m_head->ellipsoid.axes[i], reach);
        painter.setPen(QPen(kAxisColours[i], 2));
        painter.drawLine(screen(Scaled(tip, -1)), screen(tip));
        DrawLabel(
            painter, target, centre, screen(tip),
            QStringLiteral("I%1 %2").arg(i + 1).arg(QString::number(
                m_head->principalMoments[i] * m_head->momentPer, 'f', m_head->momentDecimals)));
    }

    // The lie-angle axis.
    const Vector3 lieTip = Scaled(Scaled(m_head->lieAxis, 1.2), extent);
    painter.setPen(QPen(kLieAxis, 1.5, Qt::DashLine));
    painter.drawLine(centre, screen(lieTip));
    DrawLabel(painter, target, centre, screen(lieTip), QStringLiteral("lie"));

    // A second head at the same scale.
    if (m_compared) {
        painter.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.6, Qt::DashLine));
        painter.drawPath(OutlinePath(Outline(m_compared->ellipsoid, m_view), mapping));
    }

    painter.setPen(Qt::black);
    QString caption = m_head->title;
    if (m_compared)
        caption += QStringLiteral("\ndashed: ") + m_compared->title;
    painter.drawText(QRectF(target.left() + 8, target.top() + 6, target.width() - 16, 40),
                     Qt::AlignLeft | Qt::AlignTop, caption);
    PaintScaleBar(painter, target, scale);
    PaintTriad(painter, target);
}

void HeadScene::PaintTriad(QPainter& painter, const QRectF& target) const
{
    // The measuring frame's axes as the view turns them, at the bottom
    // right: which way one looks at the head. An axis towards the viewer is
    // a dot in a circle, away from the viewer a cross in one.
    constexpr double kArm = 22;
    const QPointF origin(target.right() - 34, target.bottom() - 34);
    const char* names[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        Vector3 unit{};
        unit[i] = 1;
        const Vector3 v = m_view.Apply(unit);
        const QPointF tip = origin + QPointF(v[0], -v[1]) * kArm;
        painter.setPen(QPen(kFrameAxis, 1.2));
        if (std::hypot(v[0], v[1]) > 0.2) {
            painter.drawLine(origin, tip);
        } else {
            painter.drawEllipse(origin, 4, 4);
            if (v[2] > 0)
                painter.drawPoint(origin);
            else
                painter.drawLine(origin + QPointF(-3, -3), origin + QPointF(3, 3));
        }
        const QPointF label = origin + QPointF(v[0], -v[1]) * (kArm + 7);
        painter.drawText(QRectF(label.x() - 6, label.y() - 8, 12, 16), Qt::AlignCenter,
                         QString::fromLatin1(names[i]));
    }
}

} // namespace orv::ui
