// The verdict per quantity is the driver rules' own Judge on |d| against t,
// so both speak of the coverage factor in one place.
#include "inertia/nominal_comparison.h"

#include "inertia/driver_rules.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orv {
namespace {

// Where each tensor quantity stands in the 3 x 3 tensor, Txx .. Tzx.
constexpr std::array<std::pair<int, int>, 6> kTensorElements = {
    {{0, 0}, {1, 1}, {2, 2}, {0, 1}, {1, 2}, {2, 0}}};
// Index of Txx: the six tensor quantities follow Mass, CMx, CMy and CMz in kTensorElements' order,
// so quantity index kFirstTensorQuantity + k is the tensor element kTensorElements[k].
constexpr std::size_t kFirstTensorQuantity = static_cast<std::size_t>(NominalQuantity::Txx);

// Undecided and NotSubject both become Undecided; only a decided Judge verdict yields Within or
// Outside.
NominalVerdict FromJudgement(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Conforming:
        return NominalVerdict::Within;
    case Verdict::Nonconforming:
        return NominalVerdict::Outside;
    case Verdict::Undecided:
    case Verdict::NotSubject:
        break;
    }
    return NominalVerdict::Undecided;
}

std::array<double, kNominalQuantities> MeasuredValues(const ClubMeasurements& club,
                                                      const EllipsoidGeometry& geometry)
{
    // Entries past the four readings start at zero and are filled from the tensor; e.g. k = 3
    // reads element (0, 1), Txy.
    std::array<double, kNominalQuantities> values{club.Mass, club.CMx, club.CMy, club.CMz};
    for (std::size_t k = 0; k < kTensorElements.size(); ++k) {
        const auto [i, j] = kTensorElements[k];
        values[kFirstTensorQuantity + k] = geometry.tensor[static_cast<std::size_t>(i)]
                                                          [static_cast<std::size_t>(j)];
    }
    return values;
}

std::array<double, kNominalQuantities>
MeasuredUncertainties(const ClubMeasurements& club,
                      const std::optional<std::vector<double>>& geometryUncertainties,
                      const InputUncertainties& inputs)
{
    using M = ClubMeasurements;
    // When no geometry uncertainties are given, the six tensor uncertainties stay zero from the
    // brace initialisation, which QuantityComparison reads as none known.
    std::array<double, kNominalQuantities> u{
        InputUncertaintyOf(&M::Mass, club, inputs), InputUncertaintyOf(&M::CMx, club, inputs),
        InputUncertaintyOf(&M::CMy, club, inputs), InputUncertaintyOf(&M::CMz, club, inputs)};
    if (!geometryUncertainties)
        return u;
    for (std::size_t k = 0; k < kTensorElements.size(); ++k) {
        const auto [i, j] = kTensorElements[k];
        // The geometry uncertainties hold the 3 x 3 tensor row by row from kGeometryTensor, so (i,
        // j) sits at 3i + j past it; e.g. Tzx, (2, 0), is at kGeometryTensor + 6.
        u[kFirstTensorQuantity + k] =
            (*geometryUncertainties)[kGeometryTensor + static_cast<std::size_t>(3 * i + j)];
    }
    return u;
}

} // namespace

const char* NominalVerdictName(NominalVerdict verdict)
{
    switch (verdict) {
    case NominalVerdict::Within:
        return "within";
    case NominalVerdict::Outside:
        return "outside";
    case NominalVerdict::Undecided:
        return "undecided";
    case NominalVerdict::NoTolerance:
        break;
    }
    // NoTolerance has no name and gives the empty string.
    return "";
}

std::optional<double> ToleranceOf(const HeadNominal& nominal, NominalQuantity quantity)
{
    const auto index = static_cast<std::size_t>(quantity);
    // Mass takes TolMass, the three centre coordinates (indices below the first tensor quantity)
    // take TolCM, and the tensor takes TolT.
    const std::optional<NominalTolerance>& given = quantity == NominalQuantity::Mass
                                                       ? nominal.TolMass
                                                   : index < kFirstTensorQuantity ? nominal.TolCM
                                                                                  : nominal.TolT;
    if (!given)
        return std::nullopt;
    if (!given->percent)
        return given->amount;
    // A percentage is of the nominal mass for the mass and of the largest diagonal element
    // otherwise; e.g. 2 percent with diagonals 4000, 3500 and 2500 gives 80.
    const double reference = quantity == NominalQuantity::Mass
                                 ? nominal.Mass
                                 : std::max(
                                     {nominal.Tensor[0], nominal.Tensor[1], nominal.Tensor[2]});
    // fabs keeps the tolerance non-negative when the reference is negative.
    return std::fabs(reference) * given->amount / 100;
}

NominalComparison
CompareWithNominal(const ClubMeasurements& club, const EllipsoidGeometry& geometry,
                   const std::optional<std::vector<double>>& geometryUncertainties,
                   const InputUncertainties& inputs, const HeadNominal& nominal)
{
    const auto measured = MeasuredValues(club, geometry);
    const auto u = MeasuredUncertainties(club, geometryUncertainties, inputs);
    const auto nominals = nominal.Values();
    NominalComparison comparison;
    bool anyUndecided = false;
    bool anyJudged = false;
    for (std::size_t k = 0; k < kNominalQuantities; ++k) {
        QuantityComparison& q = comparison.quantities[k];
        q.quantity = static_cast<NominalQuantity>(k);
        q.measured = measured[k];
        q.nominal = nominals[k];
        q.difference = measured[k] - nominals[k];
        q.uncertainty = u[k];
        q.tolerance = ToleranceOf(nominal, q.quantity);
        // A quantity without tolerance keeps the NoTolerance verdict and plays no part in the
        // overall verdict.
        if (!q.tolerance)
            continue;
        q.verdict = FromJudgement(Judge(std::fabs(q.difference), q.uncertainty, *q.tolerance));
        anyJudged = true;
        anyUndecided = anyUndecided || q.verdict == NominalVerdict::Undecided;
        // Only the first outside quantity in index order is recorded; later ones leave it
        // unchanged.
        if (q.verdict == NominalVerdict::Outside && !comparison.firstOutside)
            comparison.firstOutside = q.quantity;
    }
    // Outside outranks undecided, which outranks within; with nothing judged, overall stays
    // NoTolerance.
    if (comparison.firstOutside)
        comparison.overall = NominalVerdict::Outside;
    else if (anyUndecided)
        comparison.overall = NominalVerdict::Undecided;
    else if (anyJudged)
        comparison.overall = NominalVerdict::Within;
    return comparison;
}

std::string OverallVerdictText(const NominalComparison& comparison)
{
    std::string text = NominalVerdictName(comparison.overall);
    // E.g. an outside Txy yields "outside Txy"; otherwise the text is the bare verdict name.
    if (comparison.firstOutside)
        text += " "
                + std::string(
                    kNominalQuantityNames[static_cast<std::size_t>(*comparison.firstOutside)]);
    return text;
}

} // namespace orv
