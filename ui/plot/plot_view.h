// The plot on screen: the scene painted once into an image that is kept
// until the points or the ranges change, with the selected heads' marks
// painted over it, so that following the grids' selection repaints no
// point of 32767. The wheel zooms about the pointer, a drag pans, a click
// chooses the head under the pointer and hovering names it.
#pragma once

#include "ui/plot_scene/plot_scene.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

namespace orv::ui {

class PlotView : public QWidget {
    Q_OBJECT

public:
    explicit PlotView(QWidget* parent);

    [[nodiscard]] PlotScene& Scene() { return m_scene; }
    [[nodiscard]] const PlotScene& Scene() const { return m_scene; }
    // The points or the ranges changed: the kept image is painted again.
    void SceneChanged();
    void SetMarked(std::vector<int> slots);
    // The label a head shows on hover ("7  Driver 460").
    void SetLabel(std::function<QString(int slot)> label) { m_label = std::move(label); }
    // Where the points are plotted in the widget, as the painter lays it out.
    [[nodiscard]] QRectF PlotArea() const;
    // Whether the user zoomed or panned since the ranges were last fitted.
    [[nodiscard]] bool Moved() const { return m_moved; }
    void Fitted() { m_moved = false; }

Q_SIGNALS:
    void HeadChosen(int slot);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void PaintBase();
    // An image the scene lays out in as it does on this widget: the
    // screen's logical resolution, so that its font has the same size.
    [[nodiscard]] QImage Canvas(QSize pixels) const;
    [[nodiscard]] int SlotUnder(QPointF at) const;

    PlotScene m_scene;
    QImage m_base; // the scene without marks, at the screen's pixel ratio
    bool m_baseCurrent = false;
    bool m_moved = false;
    std::optional<QPointF> m_pressedAt;
    QPointF m_lastAt;
    bool m_dragged = false;
    std::function<QString(int)> m_label;
};

} // namespace orv::ui
