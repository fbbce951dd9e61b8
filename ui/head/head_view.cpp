/*
 * Wraps a HeadScene in a widget. Every setter forwards to the scene and then calls update(), so
 * the next paintEvent repaints through Paint, which hands the scene the widget's whole rectangle.
 * A mouse drag turns the view by the pixels moved since the last move event, and the wheel scales
 * the zoom; both go through SetView and SetZoom, so they repaint just as the setters do.
 */
#include "ui/head/head_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace orv::ui {
namespace {

// Each pixel dragged turns the view by 0.01 radians, so a 100-pixel drag turns it by 1 radian,
// about 57 degrees.
constexpr double kRadiansPerPixel = 0.01;

} // namespace

HeadDrawing DrawingOf(const HeadNumbers& numbers, bool pending, const DisplayUnits& units)
{
    // The drawing is made in the stored units first. Its moment factor and decimals are then
    // replaced by the ones MomentShown derives from those decimals for the chosen units.
    HeadDrawing drawing = DrawingOf(numbers.club, numbers.outcome.Geometry, pending);
    const ShownUnit moment = MomentShown(units, drawing.momentDecimals);
    drawing.momentPer = moment.per;
    drawing.momentDecimals = moment.decimals;
    return drawing;
}

HeadView::HeadView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("HeadView"));
    setMinimumSize(240, 220);
    setCursor(Qt::OpenHandCursor);
}

void HeadView::SetHead(std::optional<HeadDrawing> head)
{
    m_scene.SetHead(std::move(head));
    update();
}

void HeadView::SetCompared(std::optional<HeadDrawing> other)
{
    m_scene.SetCompared(std::move(other));
    update();
}

void HeadView::SetView(const ViewTurn& view)
{
    m_scene.SetView(view);
    update();
}

void HeadView::SetZoom(double zoom)
{
    m_scene.SetZoom(zoom);
    update();
}

QPointF HeadView::ToScreen(const Vector3& millimetres) const
{
    return m_scene.Mapping(rect()).ToDevice(millimetres);
}

double HeadView::PixelsPerMillimetre() const { return m_scene.Mapping(rect()).PerMillimetre(); }

void HeadView::Paint(QPainter& painter, QSize size) const
{
    m_scene.Paint(painter, QRectF(QPointF(), size));
}

void HeadView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter, size());
}

void HeadView::mousePressEvent(QMouseEvent* event)
{
    m_dragFrom = event->position().toPoint();
    setCursor(Qt::ClosedHandCursor);
}

void HeadView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // The step is taken from the last move, not from the press. The anchor moves on each time, so
    // each event turns the view only by its own increment.
    const QPoint moved = event->position().toPoint() - m_dragFrom;
    m_dragFrom = event->position().toPoint();
    SetView(m_scene.View().Turned(moved.x() * kRadiansPerPixel, moved.y() * kRadiansPerPixel));
}

void HeadView::mouseReleaseEvent(QMouseEvent*) { setCursor(Qt::OpenHandCursor); }

void HeadView::wheelEvent(QWheelEvent* event)
{
    // The zoom is multiplied by 1.0015 per unit of wheel angle. A usual notch of 120 gives
    // 1.0015^120 ≈ 1.197, about 20 % larger; turning the wheel back divides by the same factor.
    SetZoom(m_scene.Zoom() * std::pow(1.0015, event->angleDelta().y()));
    event->accept();
}

} // namespace orv::ui
