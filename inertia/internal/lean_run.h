// The runs the uncertainty propagation makes for its derivatives, a dozen
// per club, without the stages' matrix objects and their failure policy:
// fixed-size values worked out by the stages' own step functions in the
// stages' order, so that every bit is what the stages give. Where a step
// would fail there is no lean value, and the caller runs the stages, whose
// policy then decides (a failed step reads 0 and the computation goes on).
#pragma once

#include "inertia/internal/computation_state.h"

namespace orv::inertia {

// Sets `geometry` (a default one) to GeometryOf every stage run on `club`
// without the stored angles (withStoredAngles false: ths and phs read 0),
// but for the radii of gyration, which no derivative reads (they stay 0);
// false where a step would fail, `geometry` then being of no use.
[[nodiscard]] bool LeanGeometry(const ClubMeasurements& club, EllipsoidGeometry& geometry);

// The same for the stages after the axes run on from `afterAxes` (the values
// of a run as RunStagesToAxes left them) for `club`, the stored angles as
// `afterAxes` holds them; false also where `afterAxes` is not a run that
// found its axes.
[[nodiscard]] bool LeanGeometryAfterAxes(const StageValues& afterAxes, const ClubMeasurements& club,
                                         EllipsoidGeometry& geometry);

// A club's own run the lean way, kept for the runs after the axes that go
// on from it: its geometry as LeanGeometry gives it, the tensor and the
// semi-axes as the axes stage left them, before the volume stage.
struct LeanRun {
    EllipsoidGeometry geometry;
    std::array<double, 9> tensor{}; // column-major
    Vector3 semiAxes{};
};
[[nodiscard]] bool LeanRunOf(const ClubMeasurements& club, LeanRun& run);

// LeanGeometryAfterAxes going on from a lean run instead of the stages'
// values; the stored angles read 0.
[[nodiscard]] bool LeanGeometryAfterAxes(const LeanRun& base, const ClubMeasurements& club,
                                         EllipsoidGeometry& geometry);

} // namespace orv::inertia
