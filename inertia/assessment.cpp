#include "inertia/assessment.h"

#include "inertia/internal/computation_state.h"
#include "inertia/internal/propagation.h"

#include <optional>

namespace orv {

Assessment Assess(const ClubMeasurements& entered, const InputUncertainties& inputs,
                  const AssessmentScope& what)
{
    Assessment assessment;
    assessment.club = AsCalculated(entered);
    const ClubMeasurements& club = assessment.club;
    inertia::ComputationState state(club);
    // The values after the axes are kept only for the results' runs that go
    // on from them: a copy of them is not free.
    std::optional<inertia::StageValues> afterAxes;
    if (what.resultUncertainties)
        afterAxes = inertia::RunStagesKeepingAxes(state);
    else
        inertia::RunStages(state);
    assessment.ellipsoid = inertia::EllipsoidOf(club, inertia::ComputedFrom(state),
                                                what.reportTexts);
    if (what.hints)
        assessment.hints = RepairHintsOf(club);

    const inertia::PropagationScope scope{.results = what.resultUncertainties,
                                          .ruleMoment = what.rules,
                                          .geometry = what.geometryUncertainties};
    const inertia::BaseRun base{afterAxes ? &*afterAxes : nullptr, assessment.ellipsoid.Geometry};
    const inertia::Propagated propagated = inertia::PropagateInputs(club, inputs, &base, scope);
    if (what.rules)
        assessment.rules = RulesOf(club, inputs, propagated.ruleMoment);
    if (what.resultUncertainties)
        assessment.resultUncertainties = propagated.results;
    if (what.geometryUncertainties)
        assessment.geometryUncertainties = propagated.geometry;
    return assessment;
}

} // namespace orv
