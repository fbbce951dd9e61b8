// One pass over a club's uncertain inputs that gives every uncertainty an
// assessment asks for: each input is perturbed once and every value asked
// for is taken from that perturbed club, so that the results, the driver
// rule's moment and the head window's geometry share their perturbations.
#pragma once

#include "inertia/internal/computation_state.h"
#include "inertia/internal/lean_run.h"
#include "inertia/measuring_frame.h"
#include "inertia/uncertainty.h"

#include <vector>

namespace orv::inertia {

struct PropagationScope {
    bool results = false;    // the fourteen results'
    bool ruleMoment = false; // Izc' at the rule's lie angle
    bool geometry = false;   // GeometryValues'
    MeasuringFrame frame{};  // the rule moment's
};

struct Propagated {
    ResultUncertainties results{};
    double ruleMoment = 0;
    std::vector<double> geometry;
};

// The club's own computation, for the targets that compare with it: its
// geometry, and for the results' runs that go on from its axes either the
// stages' values as they stood after the axes or its lean run.
struct BaseRun {
    const StageValues* afterAxes;
    const LeanRun* lean;
    const EllipsoidGeometry& geometry; // the report's semi-axes included
};

// `club` as Calculate computes it (azimuth 180). `base` is needed for the
// results and the geometry, not for the rule's moment alone.
[[nodiscard]] Propagated PropagateInputs(const ClubMeasurements& club,
                                         const InputUncertainties& inputs, const BaseRun* base,
                                         PropagationScope scope);

// Every stage on `state`, giving the values as they stood after the axes.
[[nodiscard]] StageValues RunStagesKeepingAxes(ComputationState& state);

// The driver rule's moment: Izc' of the club as it stands (its own lie
// angle, azimuth 180), from the stages it needs only.
[[nodiscard]] double LieAxisMomentOf(const ClubMeasurements& club);
// The club as Calculate computes it, its lie angle replaced by the tilt
// that turns Izc' about the rule's vertical in `frame`: its Izc' is the
// rule's moment, and a change of that lie is one of setting the head at 60
// degrees (in the entered-lie frame, of the head's own lie).
[[nodiscard]] ClubMeasurements AtRuleLie(const ClubMeasurements& club, const MeasuringFrame& frame);

} // namespace orv::inertia
