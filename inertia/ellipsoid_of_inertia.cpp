/*
 * Drives the computation. A ComputationState built from the club runs the stages in two halves:
 * first the tensor and principal axes, then the lie-axis moment and the equivalent volume. The
 * results are then read out of that state in a fixed order. GeometryOf gives the double-precision
 * geometry, StoreResults derives the stored results from it, and the report's semi-axes come from
 * those stored results.
 */
#include "inertia/ellipsoid_of_inertia.h"

#include "inertia/internal/computation_state.h"

namespace orv {

void inertia::RunStages(ComputationState& state)
{
    RunStagesToAxes(state);
    RunStagesAfterAxes(state);
}

void inertia::RunStagesToAxes(ComputationState& state)
{
    ComputeInertiaTensor(state);
    ComputePrincipalAxes(state);
}

void inertia::RunStagesAfterAxes(ComputationState& state)
{
    ComputeLieAxisMoment(state);
    ComputeEquivalentVolume(state);
}

inertia::Computed inertia::Compute(const ClubMeasurements& club)
{
    ComputationState state(club);
    RunStages(state);
    return ComputedFrom(state);
}

inertia::Computed inertia::ComputedFrom(const ComputationState& state)
{
    Computed computed;
    computed.geometry = GeometryOf(state);
    StoreResults(computed.geometry, computed.results);
    // This step must come after StoreResults, because the report's semi-axes are computed from the
    // stored results, not from the double-precision geometry.
    computed.geometry.reportSemiAxes = ReportSemiAxes(computed.results).abc;
    return computed;
}

// Runs the same stages as Compute but skips the report semi-axes, texts and findings. StoreResults
// never reads reportSemiAxes, so the stored results come out the same.
ClubResults ComputeResults(const ClubMeasurements& club)
{
    inertia::ComputationState state(club);
    inertia::RunStages(state);
    ClubResults results;
    inertia::StoreResults(inertia::GeometryOf(state), results);
    return results;
}

ClubMeasurements ReadingsAsCalculated(const ClubMeasurements& club)
{
    ClubMeasurements readings;
    // Copies only the measured reals into a default record, so no text field is copied, and then
    // fixes the azimuth at 180.
    for (const MeasuredReal& field : kMeasuredRealsInFileOrder)
        readings.*field.member = club.*field.member;
    return AsCalculated(readings);
}

EllipsoidOfInertia ComputeEllipsoidOfInertia(const ClubMeasurements& club, ReportTexts texts)
{
    return inertia::EllipsoidOf(club, inertia::Compute(club), texts);
}

EllipsoidOfInertia inertia::EllipsoidOf(const ClubMeasurements& club, const Computed& computed,
                                        ReportTexts texts)
{
    EllipsoidOfInertia outcome;
    // With Skip, the report stays as four empty strings; geometry, results and findings are filled
    // either way.
    if (texts == ReportTexts::Include)
        outcome.Report = inertia::ReportOf(computed.geometry, computed.results);
    outcome.Findings = inertia::FindingsOf(club, computed.geometry);
    outcome.Geometry = computed.geometry;
    outcome.Results = computed.results;
    return outcome;
}

} // namespace orv
