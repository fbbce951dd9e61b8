#include "inertia/assessment.h"

#include "inertia/internal/computation_state.h"
#include "inertia/internal/lean_run.h"
#include "inertia/internal/propagation.h"

#include <optional>

namespace orv {
namespace {

inertia::PropagationScope ScopeOf(const AssessmentScope& what)
{
    return {.results = what.resultUncertainties,
            .ruleMoment = what.rules,
            .geometry = what.geometryUncertainties,
            .frame = what.frame};
}

// What follows the club's own run, whichever way it went.
void AssessFrom(Assessment& assessment, const InputUncertainties& inputs,
                const AssessmentScope& what, const inertia::BaseRun& base)
{
    const ClubMeasurements& club = assessment.club;
    if (what.hints)
        assessment.hints = RepairHintsOf(club);
    const inertia::Propagated propagated = inertia::PropagateInputs(club, inputs, &base,
                                                                    ScopeOf(what));
    if (what.rules)
        assessment.rules = RulesOf(club, inputs, propagated.ruleMoment,
                                   assessment.ellipsoid.Findings, what.frame, what.headType);
    if (what.resultUncertainties)
        assessment.resultUncertainties = propagated.results;
    if (what.geometryUncertainties)
        assessment.geometryUncertainties = propagated.geometry;
}

// The lean way, where the whole computation is not asked for and no step
// of the club's own run would fail.
bool AssessLean(Assessment& assessment, const InputUncertainties& inputs,
                const AssessmentScope& what)
{
    if (what.wholeComputation || what.reportTexts == ReportTexts::Include
        || what.geometryUncertainties)
        return false;
    inertia::LeanRun lean;
    if (!inertia::LeanRunOf(assessment.club, lean))
        return false;
    assessment.ellipsoid.Geometry = lean.geometry;
    assessment.ellipsoid.Findings = inertia::FindingsOf(assessment.club, lean.geometry);
    AssessFrom(assessment, inputs, what, inertia::BaseRun{nullptr, &lean, lean.geometry});
    return true;
}

} // namespace

Assessment Assess(const ClubMeasurements& entered, const InputUncertainties& inputs,
                  const AssessmentScope& what)
{
    Assessment assessment;
    assessment.club = AsCalculated(entered);
    if (AssessLean(assessment, inputs, what))
        return assessment;
    inertia::ComputationState state(assessment.club);
    // The values after the axes are kept only for the results' runs that go
    // on from them: a copy of them is not free.
    std::optional<inertia::StageValues> afterAxes;
    if (what.resultUncertainties)
        afterAxes = inertia::RunStagesKeepingAxes(state);
    else
        inertia::RunStages(state);
    assessment.ellipsoid = inertia::EllipsoidOf(assessment.club, inertia::ComputedFrom(state),
                                                what.reportTexts);
    AssessFrom(assessment, inputs, what,
               inertia::BaseRun{afterAxes ? &*afterAxes : nullptr, nullptr,
                                assessment.ellipsoid.Geometry});
    return assessment;
}

} // namespace orv
