/*
 * Builds one fixed table of named head quantities, each with its kind and a function that reads it
 * from a shared QuantitySource. The table joins, at compile time and in this order, the readings,
 * the stored results, the driver-rule checks, the comparable principal-axis components and the
 * differences from a CAD nominal. To judge a head, WithSourceOf runs one assessment of its
 * readings with their uncertainties, compares it with the nominal when there is one, and hands the
 * source to every reader. Lookup by name, rule and upper limits recognised by the reader function,
 * and per-kind scale and unit text complete the table's use.
 */
#include "inertia/head_quantities.h"

#include "inertia/assessment.h"
#include "inertia/decision_rule.h"
#include "inertia/nominal_comparison.h"
#include "inertia/readings.h"
#include "inertia/tensor_fit.h"

#include <array>
#include <cmath>
#include <limits>

namespace orv {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// A reading's uncertainty is the instrument's for its kind of reading,
// with the head's own readings' spread; the azimuth is no reading.
template <float ClubMeasurements::*member> QuantityValue Reading(const QuantitySource& source)
{
    const ClubMeasurements& club = source.record.Measurements;
    return {club.*member, member == &ClubMeasurements::Azimuth
                              ? 0.0
                              : InputUncertaintyOf(member, club, source.inputs)};
}

// Returns stored result number index, with its propagated uncertainty when the assessment computed
// those uncertainties, and 0 otherwise.
template <std::size_t index> QuantityValue Result(const QuantitySource& source)
{
    const auto& uncertainties = source.assessment.resultUncertainties;
    return {source.record.Results.*kResultReals[index].member,
            uncertainties ? (*uncertainties)[index] : 0.0};
}

// The head's row number, as a plain value with no uncertainty.
QuantityValue Row(const QuantitySource& source) { return {static_cast<double>(source.row), 0}; }

QuantityValue RuleMoment(const QuantitySource& source)
{
    // Dereferences rules without a check, which holds because WithSourceOf always asks Assess for
    // the rules.
    const RuleCheck& moment = source.assessment.rules->moment;
    return {moment.value, moment.uncertainty};
}

// The margin is in g-cm^2 below the limit, so its uncertainty is the
// moment's in g-cm^2.
QuantityValue RuleMargin(const QuantitySource& source)
{
    const DriverRules& rules = *source.assessment.rules;
    // Multiplying by 1000 converts the moment's kg-cm^2 uncertainty to g-cm^2, so 0.05 kg-cm^2
    // becomes 50 g-cm^2.
    return {rules.MarginAt60(), rules.moment.uncertainty * 1000};
}

// The probability of conformity to a driver rule, whatever the decision
// rule: none where the rule does not judge the head.
template <RuleCheck DriverRules::*check> QuantityValue RuleConformity(const QuantitySource& source)
{
    // A probability carries no uncertainty of its own, so the second value is 0.
    return {ProbabilityOfConformity((*source.assessment.rules).*check), 0};
}

template <std::size_t axis, std::size_t component>
QuantityValue AxisComponent(const QuantitySource& source)
{
    const EllipsoidGeometry& geometry = source.assessment.ellipsoid.Geometry;
    // Returns NaN when no principal axes were found, rather than the zero vectors the geometry
    // holds.
    if (!geometry.principalAxesFound)
        return {kNone, 0};
    // Axes are numbered in comparable order, largest moment first, so Axis1 is the largest-moment
    // axis rather than the computation's X.
    return {ComparableAxes(geometry)[axis].direction[component], 0};
}

// A head's difference from its CAD nominal, measured - nominal, with the
// measured value's uncertainty; none for a head without a nominal.
template <std::size_t quantity> QuantityValue NominalDifference(const QuantitySource& source)
{
    // Returns NaN rather than 0 for a head without a nominal, so a missing comparison is not read
    // as a zero difference.
    if (source.nominal == nullptr)
        return {kNone, 0};
    const QuantityComparison& compared = source.nominal->quantities[quantity];
    return {compared.difference, compared.uncertainty};
}

// The fourteen kinds must follow kResultReals index for index: three moments, six angles, four
// moments and a volume.
constexpr QuantityKind kResultKinds[kResultReals.size()] = {
    QuantityKind::Moment, QuantityKind::Moment, QuantityKind::Moment, QuantityKind::Angle,
    QuantityKind::Angle,  QuantityKind::Angle,  QuantityKind::Angle,  QuantityKind::Angle,
    QuantityKind::Angle,  QuantityKind::Moment, QuantityKind::Moment, QuantityKind::Moment,
    QuantityKind::Moment, QuantityKind::Volume};

template <std::size_t index> constexpr HeadQuantity ResultRow()
{
    return {kResultReals[index].name, kResultKinds[index], Result<index>};
}

// Expands into one HeadQuantity per result index, each bound at compile time to its own
// Result<index> reader.
template <std::size_t... index>
constexpr std::array<HeadQuantity, sizeof...(index)> ResultRows(std::index_sequence<index...>)
{
    return {ResultRow<index>()...};
}

template <std::size_t axis> constexpr std::array<HeadQuantity, 3> AxisRows()
{
    constexpr std::string_view kNames[3][3] = {{"Axis1x", "Axis1y", "Axis1z"},
                                               {"Axis2x", "Axis2y", "Axis2z"},
                                               {"Axis3x", "Axis3y", "Axis3z"}};
    return {{{kNames[axis][0], QuantityKind::Number, AxisComponent<axis, 0>},
             {kNames[axis][1], QuantityKind::Number, AxisComponent<axis, 1>},
             {kNames[axis][2], QuantityKind::Number, AxisComponent<axis, 2>}}};
}

// Concatenates the parts in argument order; the fold advances next by each part's size after
// copying that part.
template <std::size_t... sizes>
constexpr auto Joined(const std::array<HeadQuantity, sizes>&... parts)
{
    std::array<HeadQuantity, (sizes + ...)> joined{};
    std::size_t next = 0;
    ((std::copy(parts.begin(), parts.end(), joined.begin() + next), next += sizes), ...);
    return joined;
}

using M = ClubMeasurements;
// Row comes first, then each measured field. The Volume entry's reader is also what UpperLimitOf
// recognises.
constexpr std::array<HeadQuantity, 14> kReadings = {{
    {"Row", QuantityKind::Number, Row},
    {"Mass", QuantityKind::Mass, Reading<&M::Mass>},
    {"Volume", QuantityKind::Volume, Reading<&M::Volume>},
    {"CMx", QuantityKind::Length, Reading<&M::CMx>},
    {"CMy", QuantityKind::Length, Reading<&M::CMy>},
    {"CMz", QuantityKind::Length, Reading<&M::CMz>},
    {"Ixx", QuantityKind::Moment, Reading<&M::Ixx>},
    {"Iyy", QuantityKind::Moment, Reading<&M::Iyy>},
    {"Izz", QuantityKind::Moment, Reading<&M::Izz>},
    {"Ixy", QuantityKind::Moment, Reading<&M::Ixy>},
    {"Iyz", QuantityKind::Moment, Reading<&M::Iyz>},
    {"Izx", QuantityKind::Moment, Reading<&M::Izx>},
    {"LieAngle", QuantityKind::Angle, Reading<&M::LieAngle>},
    {"Azimuth", QuantityKind::Angle, Reading<&M::Azimuth>},
}};

constexpr std::array<HeadQuantity, 4> kRules = {{
    {"IzcAt60", QuantityKind::Moment, RuleMoment},
    {"MarginAt60", QuantityKind::MarginGCm2, RuleMargin},
    {"PConf(IzcAt60)", QuantityKind::Number, RuleConformity<&DriverRules::moment>},
    {"PConf(Volume)", QuantityKind::Number, RuleConformity<&DriverRules::volume>},
}};

// As check --nominal names them.
constexpr std::array<HeadQuantity, kNominalQuantities> kNominalDifferences = {{
    {"d(Mass)", QuantityKind::Mass, NominalDifference<0>},
    {"d(CMx)", QuantityKind::Length, NominalDifference<1>},
    {"d(CMy)", QuantityKind::Length, NominalDifference<2>},
    {"d(CMz)", QuantityKind::Length, NominalDifference<3>},
    {"d(Txx)", QuantityKind::Moment, NominalDifference<4>},
    {"d(Tyy)", QuantityKind::Moment, NominalDifference<5>},
    {"d(Tzz)", QuantityKind::Moment, NominalDifference<6>},
    {"d(Txy)", QuantityKind::Moment, NominalDifference<7>},
    {"d(Tyz)", QuantityKind::Moment, NominalDifference<8>},
    {"d(Tzx)", QuantityKind::Moment, NominalDifference<9>},
}};

// Indices into kQuantities are positions in this joined order, so FindHeadQuantity's results and
// the value positions QuantitiesOfHead fills both depend on it.
constexpr auto kQuantities = Joined(
    kReadings, ResultRows(std::make_index_sequence<kResultReals.size()>()), kRules, AxisRows<0>(),
    AxisRows<1>(), AxisRows<2>(), kNominalDifferences);

} // namespace

std::span<const HeadQuantity> HeadQuantities() { return kQuantities; }

// A linear search by exact name: the first match wins, and an unknown name gives nullopt.
std::optional<std::size_t> FindHeadQuantity(std::string_view name)
{
    for (std::size_t k = 0; k < kQuantities.size(); ++k)
        if (kQuantities[k].name == name)
            return k;
    return std::nullopt;
}

// Recognises the quantity by its reader function. The rule moment's limit is kMomentLimitAt60; the
// margin's limit is 0, the point where the moment sits exactly at that limit.
std::optional<double> RuleLimitOf(const HeadQuantity& quantity)
{
    if (quantity.of == RuleMoment)
        return kMomentLimitAt60;
    if (quantity.of == RuleMargin)
        return 0.0;
    return std::nullopt;
}

// Only the rule moment and the volume reading have an upper limit; the margin has a rule limit but
// no upper one.
std::optional<double> UpperLimitOf(const HeadQuantity& quantity)
{
    if (quantity.of == RuleMoment)
        return kMomentLimitAt60;
    if (quantity.of == Reading<&ClubMeasurements::Volume>)
        return kVolumeLimit;
    return std::nullopt;
}

namespace {

// Calls `use` with the source every quantity of the head at `slot` is read
// from: one assessment.
template <typename Use>
void WithSourceOf(int slot, const ClubRecord& record, const QuantityJudging& judging, Use use)
{
    const HeadExtras& head = judging.Head(static_cast<std::size_t>(slot));
    const HeadNominal* nominal = head.nominal ? &*head.nominal : nullptr;
    // The head's own uncertainties: the instrument's with its readings'
    // spread and, for a head whose moments are a fit, the fit's covariance.
    const InputUncertainties inputs = judging.withReadings ? WithFittedReadings(
                                          judging.inputs, head.readings, judging.fixture)
                                                           : judging.inputs;
    // Result uncertainties are requested only when some input uncertainty is known; geometry
    // uncertainties also need a nominal to compare against.
    const bool known = AnyKnown(inputs);
    // Assesses the readings as the editor calculates them, with the azimuth fixed at 180 and the
    // rules always included.
    const Assessment assessment = Assess(ReadingsAsCalculated(record.Measurements), inputs,
                                         {.wholeComputation = false,
                                          .rules = true,
                                          .resultUncertainties = known,
                                          .geometryUncertainties = known && nominal != nullptr,
                                          .frame = judging.frame,
                                          .headType = head.type});
    // compared lives until use returns, so the nominal pointer in the source is valid only inside
    // that call.
    std::optional<NominalComparison> compared;
    if (nominal != nullptr)
        compared = CompareWithNominal(assessment.club, assessment.ellipsoid.Geometry,
                                      assessment.geometryUncertainties, inputs, *nominal);
    use(QuantitySource{slot, record, assessment, inputs, compared ? &*compared : nullptr});
}

} // namespace

const HeadExtras& QuantityJudging::Head(std::size_t slot) const
{
    // Used when heads is null, so Head always has a list to index into.
    static const HeadExtrasList kNone;
    return (heads != nullptr ? *heads : kNone).At(slot);
}

ReadingsStanding QuantitiesOfHead(int slot, const ClubRecord& record,
                                  const QuantityJudging& judging, std::span<QuantityValue> values)
{
    // The standing stays Sound unless there are findings; a no-rigid-body finding takes precedence
    // over any other finding.
    ReadingsStanding standing = ReadingsStanding::Sound;
    WithSourceOf(slot, record, judging, [&](const QuantitySource& source) {
        // Fills only as many entries as both the table and the span hold; any extra span entries
        // are left untouched.
        for (std::size_t k = 0; k < kQuantities.size() && k < values.size(); ++k)
            values[k] = kQuantities[k].of(source);
        const std::vector<Finding>& findings = source.assessment.ellipsoid.Findings;
        if (NoRigidBodyGives(findings))
            standing = ReadingsStanding::NoRigidBody;
        else if (!findings.empty())
            standing = ReadingsStanding::WithFindings;
    });
    return standing;
}

JudgedQuantity QuantityOfHead(int slot, const ClubRecord& record, const QuantityJudging& judging,
                              std::size_t quantity)
{
    JudgedQuantity judged;
    WithSourceOf(slot, record, judging, [&](const QuantitySource& source) {
        judged.value = kQuantities[quantity].of(source);
        // Copies the rule checks as well, so the caller can judge the value against the driver
        // rules.
        judged.rules = *source.assessment.rules;
    });
    return judged;
}

// Gives the factor from stored units to display units. Volumes, angles, plain numbers and the
// g-cm^2 margin are never converted, so they get 1.
double ScaleOf(QuantityKind kind, const DisplayUnits& units)
{
    switch (kind) {
    case QuantityKind::Moment:
        return PerKgCm2(units.moment);
    case QuantityKind::Mass:
        return PerGram(units.mass);
    case QuantityKind::Length:
        return PerMm(units.length);
    case QuantityKind::Number:
    case QuantityKind::Volume:
    case QuantityKind::Angle:
    case QuantityKind::MarginGCm2:
        break;
    }
    return 1.0;
}

std::string UnitText(QuantityKind kind, const DisplayUnits& units)
{
    switch (kind) {
    case QuantityKind::Number:
        return {};
    case QuantityKind::Mass:
        return std::string(MassUnitName(units.mass));
    case QuantityKind::Length:
        return std::string(LengthUnitName(units.length));
    case QuantityKind::Volume:
        return "cc";
    case QuantityKind::Angle:
        return "\u00B0";
    // The margin stays in g-cm^2 whatever moment unit is chosen, which matches ScaleOf's factor of
    // 1 for it.
    case QuantityKind::MarginGCm2:
        return std::string(MomentUnitSymbol(MomentUnit::GCm2));
    case QuantityKind::Moment:
        break;
    }
    return std::string(MomentUnitSymbol(units.moment));
}

} // namespace orv
