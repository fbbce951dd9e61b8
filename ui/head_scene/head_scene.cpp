#include "ui/head_scene/head_scene.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv::ui {
namespace {

constexpr int kOutlinePoints = 120;
// The larger ellipsoid fills this share of the smaller side at zoom 1.
constexpr double kFill = 0.36;

const QColor kBackground(0xFA, 0xFA, 0xF7);
const QColor kAxisColours[3] = {QColor(0xC0, 0x30, 0x30), QColor(0x20, 0x90, 0x40),
                                QColor(0x30, 0x50, 0xC0)};
const QColor kFrameAxis(0x70, 0x70, 0x70);
const QColor kLieAxis(0xD0, 0x80, 0x10);

QString Moment(double value) { return QString::number(value, 'f', 3); }

QPainterPath OutlinePath(const Ellipse2& e, const SceneMapping& mapping)
{
    QPainterPath path;
    for (int k = 0; k <= kOutlinePoints; ++k) {
        const auto p = e.At(2 * std::numbers::pi * k / kOutlinePoints);
        const QPointF q = mapping.InPlane(p[0], p[1]);
        k == 0 ? path.moveTo(q) : path.lineTo(q);
    }
    return path;
}

Vector3 Scaled(const Vector3& v, double factor)
{
    return {v[0] * factor, v[1] * factor, v[2] * factor};
}

} // namespace

HeadDrawing DrawingOf(const ClubMeasurements& club, const EllipsoidGeometry& geometry, bool pending)
{
    HeadDrawing drawing;
    drawing.ellipsoid = EquivalentEllipsoid(geometry);
    drawing.principalMoments = geometry.principalMoments;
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
        painter.drawText(screen(tip) + QPointF(4, -4), frameNames[i]);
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
    for (const auto& [a, b] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{2, 0}}) {
        const auto section = Section(m_head->ellipsoid, a, b, m_view, 96);
        for (std::size_t k = 1; k < section.size(); ++k) {
            QPainterPath& half = section[k].front && section[k - 1].front ? front : back;
            half.moveTo(mapping.InPlane(section[k - 1].x, section[k - 1].y));
            half.lineTo(mapping.InPlane(section[k].x, section[k].y));
        }
    }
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
        const QPointF at = screen(tip);
        const QPointF away = at - centre;
        const double length = std::max(std::hypot(away.x(), away.y()), 1.0);
        const QString label = QStringLiteral("I%1 %2").arg(i + 1).arg(
            Moment(m_head->principalMoments[i]));
        const QRectF box = painter.fontMetrics().boundingRect(label);
        // Beyond the tip, on the side away from the centre.
        const QPointF anchor = at + away / length * 10
                               + QPointF(away.x() < 0 ? -box.width() : 0,
                                         away.y() > 0 ? box.height() : 0);
        painter.drawText(anchor, label);
    }

    // The lie-angle axis.
    const Vector3 lieTip = Scaled(Scaled(m_head->lieAxis, 1.2), extent);
    painter.setPen(QPen(kLieAxis, 1.5, Qt::DashLine));
    painter.drawLine(centre, screen(lieTip));
    painter.drawText(screen(lieTip) + QPointF(4, 12), QStringLiteral("lie"));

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
    painter.setPen(kFrameAxis);
    painter.drawText(QRectF(target.left() + 8, target.bottom() - 22, target.width() - 16, 18),
                     Qt::AlignLeft | Qt::AlignBottom,
                     QStringLiteral("scale: %1 px per 10 mm").arg(scale * 10, 0, 'f', 1));
}

} // namespace orv::ui
