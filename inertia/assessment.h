// The assessment of one head: everything the program says about a club's
// readings, put together in one place for every window and command that
// says it: the computation (geometry, results, report texts, findings),
// what probably went wrong, the driver rules' verdicts and the
// uncertainties of the results and of the geometry. The uncertainties come
// from one pass over the perturbed inputs, which the results, the rule's
// moment and the geometry share.
#pragma once

#include "clubs/club_record.h"
#include "clubs/head_type.h"
#include "inertia/driver_rules.h"
#include "inertia/ellipsoid_of_inertia.h"
#include "inertia/measuring_frame.h"
#include "inertia/repair_hints.h"
#include "inertia/uncertainty.h"

#include <optional>
#include <vector>

namespace orv {

// What an assessment works out beyond the computation and its findings.
struct AssessmentScope {
    // Without the whole computation the assessment has no stored results,
    // stored angles, radii of gyration or report axes (they read 0), and a
    // batch that needs none of them goes the lean way; the findings, rules
    // and uncertainties are the same to the bit.
    bool wholeComputation = true;
    ReportTexts reportTexts = ReportTexts::Skip;
    bool hints = false;
    bool rules = false;
    // The fourteen results' uncertainties, and the geometry's (kGeometry...).
    bool resultUncertainties = false;
    bool geometryUncertainties = false;
    // The frame the readings were taken in and the head's type, for the
    // driver rules.
    MeasuringFrame frame{};
    HeadType headType = HeadType::Unspecified;
};

struct Assessment {
    // The club as Calculate computes it: its azimuth 180.
    ClubMeasurements club;
    EllipsoidOfInertia ellipsoid;
    std::vector<RepairHint> hints;
    // With AssessmentScope::rules; the moment's uncertainty is 0 when no
    // input's is known.
    std::optional<DriverRules> rules;
    std::optional<ResultUncertainties> resultUncertainties;
    std::optional<std::vector<double>> geometryUncertainties;
};

[[nodiscard]] Assessment Assess(const ClubMeasurements& club, const InputUncertainties& inputs,
                                const AssessmentScope& what);

} // namespace orv
