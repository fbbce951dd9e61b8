// From the heads' quantities to the plot's points and axes, the same for
// the plot window and orv-calc plot: the two quantities chosen, moments,
// lengths and masses in the units chosen, the rule's limit on the axis that
// shows its moment.
#pragma once

#include "clubs/club_list.h"
#include "inertia/head_quantities.h"
#include "numeric/moment_units.h"
#include "ui/plot_scene/plot_scene.h"

#include <span>
#include <vector>

namespace orv::ui {

// The quantities on the axes, as indexes of HeadQuantities(), the units
// they are shown in, and whether the heads whose readings no rigid body
// gives are left out of the picture.
struct PlotChoice {
    std::size_t x = 0;
    std::size_t y = 0;
    DisplayUnits units{};
    bool hideNoRigidBody = false;
};

// An axis of a quantity: its name and unit as title ("IzcAt60 (kg·cm²)"),
// the rule's limit where it has one; its range still to be fitted.
[[nodiscard]] PlotAxis AxisOf(std::size_t quantity, const DisplayUnits& units);

// The point of a head from its values of every quantity, in the order of
// HeadQuantities(), and the standing of its readings.
[[nodiscard]] PlotPoint PointOf(int slot, HeadType type, std::span<const QuantityValue> values,
                                const PlotChoice& choice,
                                ReadingsStanding standing = ReadingsStanding::Sound);

// The line above the plot: how many heads it shows, and how many it
// cannot for want of a value ("12 heads; 1 without values is not shown").
[[nodiscard]] QString PlotCaption(int heads, int shown);

// The scene of a whole document at once: every head's point, the axes
// fitted to them, the caption.
[[nodiscard]] PlotScene SceneOfDocument(const ClubList& clubs, const QuantityJudging& judging,
                                        const PlotChoice& choice);

// Puts the points and axes into a scene and fits them, with the caption of
// `heads` heads; the heads the choice hides are counted, not kept.
void SetPlot(PlotScene& scene, std::vector<PlotPoint> points, int heads, const PlotChoice& choice);

} // namespace orv::ui
