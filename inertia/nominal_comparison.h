// A measured head against its CAD nominal: per quantity the measured value,
// the nominal, their difference d = measured - nominal, the measured
// value's standard uncertainty u and the tolerance t, judged with the
// coverage factor k = 2 as the driver rules are: within when
// |d| + 2u <= t, outside when |d| - 2u > t, undecided otherwise. A
// quantity without a tolerance shows its difference and no verdict.
//
// The measured tensor is the computation's tensor about the centre of
// gravity in the measuring frame (EllipsoidGeometry::tensor), whose
// off-diagonal elements are minus the products of inertia, as the
// nominal's are; the measured mass and centre are the readings.
#pragma once

#include "clubs/club_record.h"
#include "clubs/head_nominal.h"
#include "inertia/ellipsoid_geometry.h"
#include "inertia/uncertainty.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace orv {

enum class NominalVerdict { Within, Outside, Undecided, NoTolerance };

// "within", "outside", "undecided", and "" for no tolerance.
[[nodiscard]] const char* NominalVerdictName(NominalVerdict verdict);

struct QuantityComparison {
    NominalQuantity quantity = NominalQuantity::Mass;
    double measured = 0;
    double nominal = 0;
    double difference = 0;           // measured - nominal
    double uncertainty = 0;          // of the measured value; 0 when none is known
    std::optional<double> tolerance; // in the quantity's unit, percentages worked out
    NominalVerdict verdict = NominalVerdict::NoTolerance;
};

struct NominalComparison {
    std::array<QuantityComparison, kNominalQuantities> quantities{};
    // Over the quantities that have a tolerance: outside when one is (the
    // first of them named by `firstOutside`), else undecided when one is,
    // else within; NoTolerance when none has a tolerance.
    NominalVerdict overall = NominalVerdict::NoTolerance;
    std::optional<NominalQuantity> firstOutside;
};

// The tolerance of `quantity` in its unit: a percentage of the nominal mass
// for the mass, of the nominal's largest diagonal element for the tensor.
[[nodiscard]] std::optional<double> ToleranceOf(const HeadNominal& nominal,
                                                NominalQuantity quantity);

// `geometryUncertainties`: the geometry's standard uncertainties as the
// assessment gives them (kGeometryTensor...), or none; the mass's and the
// centre's are the readings' own: the instrument's with the head's readings'
// spread in `inputs`.
[[nodiscard]] NominalComparison
CompareWithNominal(const ClubMeasurements& club, const EllipsoidGeometry& geometry,
                   const std::optional<std::vector<double>>& geometryUncertainties,
                   const InputUncertainties& inputs, const HeadNominal& nominal);

// The overall verdict as check writes it: "within", "undecided", "outside
// Txy" naming the first quantity outside, "" without any tolerance.
[[nodiscard]] std::string OverallVerdictText(const NominalComparison& comparison);

} // namespace orv
