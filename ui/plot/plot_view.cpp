/*
 * Shows a PlotScene in a widget and turns wheel, drag, click and hover into range changes, chosen
 * heads and tooltips. The scene's base picture is painted into m_base only when SceneChanged or a
 * resize clears m_baseCurrent, or when the image no longer matches the widget's device size. Each
 * paint event draws that image and paints only the marks over it. Layout questions (PlotArea,
 * SlotUnder) are answered by laying the scene out on a 1×1 image at the screen's logical
 * resolution, so they get the rectangle PaintBase drew. A press sets m_pressedAt; moves past a
 * slack turn it into a pan, and a release without one is a click.
 */
#include "ui/plot/plot_view.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>

namespace orv::ui {
namespace {

// A press that moves less than this is a click, not a drag.
constexpr double kClickSlack = 4;
// One notch of the wheel zooms by this much.
constexpr double kZoomPerNotch = 1.25;
// How near the pointer a point must be to be chosen, in its radii.
constexpr double kReachInRadii = 2.5;

} // namespace

PlotView::PlotView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("picPlot"));
    // With tracking on, moves arrive with no button held as well; mouseMoveEvent ignores them
    // while m_pressedAt is empty.
    setMouseTracking(true);
    setMinimumSize(320, 240);
    // Each paint covers the whole widget with m_base, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Plot"));
}

void PlotView::SceneChanged()
{
    m_baseCurrent = false;
    update();
}

void PlotView::SetMarked(std::vector<int> slots)
{
    m_scene.SetMarked(std::move(slots));
    update();
}

QImage PlotView::Canvas(QSize pixels) const
{
    QImage image(pixels, QImage::Format_RGB32);
    // Dots per metre from dots per inch, at 0.0254 metres to the inch: 96 dpi gives lround(96 /
    // 0.0254) = 3780.
    image.setDotsPerMeterX(static_cast<int>(std::lround(logicalDpiX() / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(logicalDpiY() / 0.0254)));
    return image;
}

QRectF PlotView::PlotArea() const
{
    QImage probe = Canvas(QSize(1, 1));
    QPainter painter(&probe);
    painter.setFont(font());
    return m_scene.PlotArea(painter, QRectF(rect()));
}

void PlotView::PaintBase()
{
    const qreal ratio = devicePixelRatioF();
    // The image is in device pixels: a 400×300 widget at ratio 2 gives 800×600, and setting the
    // ratio lets the painter keep drawing in the widget's 400×300 logical coordinates.
    m_base = Canvas(size() * ratio);
    m_base.setDevicePixelRatio(ratio);
    QPainter painter(&m_base);
    painter.setFont(font());
    m_scene.PaintBase(painter, QRectF(rect()));
    m_baseCurrent = true;
}

void PlotView::paintEvent(QPaintEvent*)
{
    // A stale flag or an image whose size no longer matches the widget times its pixel ratio both
    // repaint the base.
    if (!m_baseCurrent || m_base.size() != size() * devicePixelRatioF())
        PaintBase();
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_base);
    painter.setFont(font());
    m_scene.PaintMarks(painter, QRectF(rect()));
}

void PlotView::resizeEvent(QResizeEvent* event)
{
    m_baseCurrent = false;
    QWidget::resizeEvent(event);
}

void PlotView::wheelEvent(QWheelEvent* event)
{
    // angleDelta is in eighths of a degree, 120 to a usual notch; a fine wheel's half notch gives
    // 0.5 and a factor of 1.25^0.5, about 1.118, and a backward turn gives a factor below 1. A
    // purely sideways scroll gives 0 and is ignored.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0)
        return;
    m_scene.ZoomAt(event->position(), PlotArea(), std::pow(kZoomPerNotch, notches));
    m_moved = true;
    SceneChanged();
    event->accept();
}

void PlotView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressedAt = event->position();
    m_lastAt = event->position();
    m_dragged = false;
}

void PlotView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressedAt)
        return;
    const QPointF delta = event->position() - *m_pressedAt;
    // Nothing pans until the pointer has gone kClickSlack from the press; once a drag has begun,
    // every move pans, even back inside the slack.
    if (!m_dragged && std::hypot(delta.x(), delta.y()) < kClickSlack)
        return;
    m_dragged = true;
    setCursor(Qt::ClosedHandCursor);
    // Pans by the step since the last move, not since the press, as the ranges have already
    // followed the earlier steps.
    m_scene.PanBy(event->position() - m_lastAt, PlotArea());
    m_lastAt = event->position();
    m_moved = true;
    SceneChanged();
}

void PlotView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressedAt)
        return;
    const bool click = !m_dragged;
    m_pressedAt.reset();
    unsetCursor();
    if (!click)
        return;
    // SlotAt gives 0 when no head is in reach, so only slots from 1 are emitted.
    if (const int slot = SlotUnder(event->position()); slot >= 1)
        Q_EMIT HeadChosen(slot);
}

int PlotView::SlotUnder(QPointF at) const
{
    QImage probe = Canvas(QSize(1, 1));
    QPainter painter(&probe);
    painter.setFont(font());
    const QRectF area = m_scene.PlotArea(painter, QRectF(rect()));
    // Outside the plot area no head is found, even where a marker's reach would cross the area's
    // edge.
    if (!area.contains(at))
        return 0;
    // A marker of radius r is reachable within 2.5 r of its centre.
    return m_scene.SlotAt(at, area, PlotScene::MarkerRadius(painter) * kReachInRadii);
}

bool PlotView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int slot = SlotUnder(help->pos());
        // With no label function set, hovering over a head hides any tooltip.
        if (slot >= 1 && m_label)
            QToolTip::showText(help->globalPos(), m_label(slot), this);
        else
            QToolTip::hideText();
        // Returning true keeps QWidget's own tooltip handling from running for this event.
        return true;
    }
    return QWidget::event(event);
}

} // namespace orv::ui
