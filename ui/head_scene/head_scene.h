// The drawing of a head, apart from any window: the equivalent ellipsoid of
// a head about its centre of gravity, shaded, with its principal sections,
// the measuring frame's axes, the principal axes labelled with their
// moments and the lie-angle axis, every label inside the drawing however it
// is zoomed; a second head's ellipsoid as an outline at the same scale; a
// scale bar in millimetres and a triad of the frame's axes showing the
// view's direction. The head window and the report paint the same scene,
// so it needs Qt Gui only: a program that prints the report starts no
// widgets.
#pragma once

#include "clubs/club_record.h"
#include "inertia/ellipsoid_geometry.h"
#include "ui/head_scene/head_projection.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace orv::ui {

// What the drawing shows of one head.
struct HeadDrawing {
    Ellipsoid ellipsoid;        // mm, about the centre of gravity
    Vector3 principalMoments{}; // kg-cm^2, of ellipsoid.axes[i]
    Vector3 lieAxis{0, 0, 1};   // unit direction of the lie-angle axis
    QString title;              // "Head 7: Driver"
    // The labels' moments in the unit the reader chose: this many of it
    // per kg-cm^2, with these decimals.
    double momentPer = 1;
    int momentDecimals = 3;
};

// Where a label of `size` stands for a point `at` of an axis from `centre`:
// just beyond it, away from the centre, and always inside `target` (the
// point moved back along the axis, the label pushed off the edge).
[[nodiscard]] QRectF LabelBox(QSizeF size, const QRectF& target, QPointF centre, QPointF at);

// The scale bar's length: 1, 2 or 5 times a power of ten millimetres, about
// 80 device units long at this many units per millimetre.
[[nodiscard]] double ScaleBarMillimetres(double perMillimetre);

// Draws the scale bar of that length at the target's bottom left.
void PaintScaleBar(QPainter& painter, const QRectF& target, double perMillimetre);

// What the drawing shows of a head and its computed geometry; `pending`
// marks values the editor calculated but did not store.
[[nodiscard]] HeadDrawing DrawingOf(const ClubMeasurements& club, const EllipsoidGeometry& geometry,
                                    bool pending);

// Where the scene's millimetres stand on the painter: the centre of gravity
// at the target's centre, the view's right to the right and its up upwards,
// one scale for every length of both heads.
class SceneMapping {
public:
    SceneMapping(const ViewTurn& view, QPointF centre, double perMillimetre);

    // A point of the measuring frame, mm from the centre of gravity.
    [[nodiscard]] QPointF ToDevice(const Vector3& millimetres) const;
    // A point of the view's plane, mm right of and above the centre.
    [[nodiscard]] QPointF InPlane(double right, double up) const;
    [[nodiscard]] QPointF Centre() const { return m_centre; }
    [[nodiscard]] double PerMillimetre() const { return m_perMillimetre; }

private:
    ViewTurn m_view;
    QPointF m_centre;
    double m_perMillimetre;
};

class HeadScene {
public:
    void SetHead(std::optional<HeadDrawing> head) { m_head = std::move(head); }
    void SetCompared(std::optional<HeadDrawing> other) { m_compared = std::move(other); }
    void SetView(const ViewTurn& view) { m_view = view; }
    [[nodiscard]] const ViewTurn& View() const { return m_view; }
    // Kept within 0.2 .. 8; 1 shows the larger ellipsoid's longest
    // semi-axis over 0.36 of the target's smaller side.
    void SetZoom(double zoom);
    [[nodiscard]] double Zoom() const { return m_zoom; }

    [[nodiscard]] SceneMapping Mapping(const QRectF& target) const;

    // The whole picture over `target`, with the painter's font; lines
    // beyond the target are the caller's to clip. It leaves the painter's
    // pen, brush and hints as it drew: a saved and restored state would
    // write an empty group into an SVG file.
    void Paint(QPainter& painter, const QRectF& target) const;

private:
    [[nodiscard]] double Extent() const;
    void PaintHead(QPainter& painter, const QRectF& target) const;
    void PaintTriad(QPainter& painter, const QRectF& target) const;

    std::optional<HeadDrawing> m_head;
    std::optional<HeadDrawing> m_compared;
    ViewTurn m_view = ViewTurn::Oblique();
    double m_zoom = 1;
};

} // namespace orv::ui
