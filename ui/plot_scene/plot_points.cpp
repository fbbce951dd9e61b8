/*
 * Builds the plot's points and axes from heads' quantities. AxisOf titles an axis and scales the
 * rule's limit, PointOf takes the two chosen values and their uncertainties and scales them, and
 * SetPlot loads a scene in the order points, hidden count, axes, fit, caption. SceneOfDocument
 * does this for every slot of a club list. Points and limits are both multiplied by ScaleOf of
 * their quantity's kind, so they share the display units.
 */
#include "ui/plot_scene/plot_points.h"

#include <cmath>

namespace orv::ui {

PlotAxis AxisOf(std::size_t quantity, const DisplayUnits& units)
{
    const HeadQuantity& of = HeadQuantities()[quantity];
    PlotAxis axis;
    axis.title = QString::fromLatin1(of.name.data(), static_cast<qsizetype>(of.name.size()));
    if (const std::string text = UnitText(of.kind, units); !text.empty())
        axis.title += QStringLiteral(" (") + QString::fromStdString(text) + QLatin1Char(')');
    if (const std::optional<double> limit = RuleLimitOf(of)) {
        // Scaled like the values, so the limit's line falls among the points in the same units.
        axis.limit = *limit * ScaleOf(of.kind, units);
        // A margin is what is left below the limit: beyond it is below 0.
        axis.limitIsLeast = of.kind == QuantityKind::MarginGCm2;
    }
    return axis;
}

PlotPoint PointOf(int slot, HeadType type, std::span<const QuantityValue> values,
                  const PlotChoice& choice, ReadingsStanding standing)
{
    const std::span<const HeadQuantity> quantities = HeadQuantities();
    // choice.x and choice.y index values directly, so values must hold one entry for each of
    // HeadQuantities().
    const double xScale = ScaleOf(quantities[choice.x].kind, choice.units);
    const double yScale = ScaleOf(quantities[choice.y].kind, choice.units);
    const QuantityValue& x = values[choice.x];
    const QuantityValue& y = values[choice.y];
    return {x.value * xScale,
            y.value * yScale,
            x.uncertainty * xScale,
            y.uncertainty * yScale,
            type,
            slot,
            standing};
}

QString PlotCaption(int heads, int shown)
{
    QString caption = heads == 1 ? QStringLiteral("1 head")
                                 : QString::number(heads) + QStringLiteral(" heads");
    // heads 12, shown 11 gives "12 heads; 1 without values is not shown"; a missing count of 0 or
    // below adds nothing.
    const int missing = heads - shown;
    if (missing == 1)
        caption += QStringLiteral("; 1 without values is not shown");
    else if (missing > 1)
        caption += QStringLiteral("; ") + QString::number(missing)
                   + QStringLiteral(" without values are not shown");
    return caption;
}

void SetPlot(PlotScene& scene, std::vector<PlotPoint> points, int heads, const PlotChoice& choice)
{
    int hidden = 0;
    // Only points with finite x and y count as hidden; non-finite ones are dropped later by
    // SetPoints whatever the choice.
    if (choice.hideNoRigidBody)
        hidden = static_cast<int>(std::erase_if(points, [](const PlotPoint& point) {
            return point.standing == ReadingsStanding::NoRigidBody && std::isfinite(point.x)
                   && std::isfinite(point.y);
        }));
    scene.SetPoints(std::move(points));
    scene.SetHidden(hidden);
    scene.SetAxes(AxisOf(choice.x, choice.units), AxisOf(choice.y, choice.units));
    // Fit replaces the ranges SetAxes set, so it must come after SetAxes.
    scene.Fit();
    // Hidden heads have values, so they count as shown here; the points SetPoints dropped as
    // non-finite make up the missing count.
    scene.SetCaption(PlotCaption(heads, static_cast<int>(scene.Points().size()) + hidden));
}

PlotScene SceneOfDocument(const ClubList& clubs, const QuantityJudging& judging,
                          const PlotChoice& choice)
{
    // One buffer, passed to QuantitiesOfHead for each head and read by PointOf right after.
    std::vector<QuantityValue> values(HeadQuantities().size());
    std::vector<PlotPoint> points;
    points.reserve(static_cast<std::size_t>(clubs.HighestIndex()));
    // Every slot from 1 to HighestIndex gets a point; those whose x or y is not finite are dropped
    // by SetPoints.
    for (int slot = 1; slot <= clubs.HighestIndex(); ++slot) {
        const ReadingsStanding standing = QuantitiesOfHead(slot, clubs.At(slot), judging, values);
        points.push_back(PointOf(slot, judging.Head(static_cast<std::size_t>(slot)).type, values,
                                 choice, standing));
    }
    PlotScene scene;
    SetPlot(scene, std::move(points), clubs.HighestIndex(), choice);
    return scene;
}

} // namespace orv::ui
