// The head window's drawing as a widget: it shows the head's scene
// (ui/head_scene/head_scene.h) at its own size. Drag to turn it, the wheel
// to zoom; it never turns by itself.
#pragma once

#include "ui/head/head_numbers.h"
#include "ui/head_scene/head_scene.h"

#include <QPointF>
#include <QWidget>

#include <optional>

namespace orv::ui {

// What the drawing shows of a head's numbers; `pending` marks values the
// editor calculated but did not store.
[[nodiscard]] HeadDrawing DrawingOf(const HeadNumbers& numbers, bool pending,
                                    const DisplayUnits& units = {});

class HeadView : public QWidget {
    Q_OBJECT

public:
    explicit HeadView(QWidget* parent = nullptr);

    void SetHead(std::optional<HeadDrawing> head);
    void SetCompared(std::optional<HeadDrawing> other);
    void SetView(const ViewTurn& view);
    [[nodiscard]] const ViewTurn& View() const { return m_scene.View(); }
    void SetZoom(double zoom);

    // Where a point of the measuring frame (mm from the centre of gravity)
    // stands in the widget, and the scale both ellipsoids share.
    [[nodiscard]] QPointF ToScreen(const Vector3& millimetres) const;
    [[nodiscard]] double PixelsPerMillimetre() const;

    // Draws the whole picture into `painter` over `size`, as on screen.
    void Paint(QPainter& painter, QSize size) const;

    [[nodiscard]] QSize sizeHint() const override { return {460, 420}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    HeadScene m_scene;
    QPoint m_dragFrom;
};

} // namespace orv::ui
