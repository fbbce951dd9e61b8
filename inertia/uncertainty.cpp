#include "inertia/uncertainty.h"

#include "inertia/ellipsoid_of_inertia.h"
#include "inertia/internal/computation_state.h"
#include "inertia/internal/lean_run.h"
#include "inertia/internal/propagation.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

namespace orv {
namespace {

constexpr double kInfinite = std::numeric_limits<double>::infinity();
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr std::size_t kResults = kResultReals.size();
constexpr double kRoundingUlps = 64;
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
// An axis whose x-y component is below this lies along z: its azimuth is
// undefined.
constexpr double kUndefinedAzimuth = 1e-6;

// The values one computation gives, in double precision where it has them.
struct Outcome {
    bool complete = false;
    std::array<double, 3> moments{};
    std::array<std::array<double, 3>, 3> axes{}; // axes[i]: x, y, z of axis i
    std::array<double, 3> ths{};                 // degrees, of axes[i]
    std::array<double, 3> phs{};
    std::array<double, 3> diagonal{};
    double izcPrime = 0;
    double volume = 0;
    bool bounded = false;
};

// `sameAxes`: an outcome whose axes are these, bit for bit, whose angles
// need not be worked out again.
Outcome OutcomeOf(const EllipsoidGeometry& geometry, const Outcome* sameAxes = nullptr)
{
    Outcome outcome;
    if (!geometry.principalAxesFound)
        return outcome;
    outcome.moments = geometry.principalMoments;
    outcome.axes = geometry.principalAxes;
    for (int i = 0; i < 3; ++i) {
        const auto& v = outcome.axes[i];
        // Unit vectors: no overflow for hypot to guard against.
        outcome.ths[i] = sameAxes != nullptr
                             ? sameAxes->ths[i]
                             : std::atan2(std::sqrt(v[0] * v[0] + v[1] * v[1]), v[2])
                                   * kDegreesPerRadian;
        outcome.phs[i] = sameAxes != nullptr ? sameAxes->phs[i]
                                             : std::atan2(v[1], v[0]) * kDegreesPerRadian;
        outcome.diagonal[i] = geometry.tensor[i][i];
    }
    // The double-precision values, not the stored singles: a derivative
    // taken from rounded results is quantised to their ulps.
    outcome.izcPrime = geometry.izcPrime;
    outcome.volume = geometry.equivalentVolume;
    outcome.bounded = geometry.raisedToFloor || geometry.cutAtCap;
    outcome.complete = true;
    return outcome;
}

// The stages alone: neither the stored results, their angles nor the
// report's axes.
Outcome Compute(const ClubMeasurements& club)
{
    // The same values the lean way, unless a step would fail.
    if (EllipsoidGeometry lean; inertia::LeanGeometry(club, lean))
        return OutcomeOf(lean);
    inertia::ComputationState state(club);
    state.withStoredAngles = false;
    inertia::RunStages(state);
    return OutcomeOf(inertia::GeometryOf(state));
}

// A run that changes only what the stages after the axes read (the volume
// or the lie angle) goes on from the unchanged run's tensor and axes: the
// same values, without the eigen decomposition.
Outcome ComputeAfterAxes(const inertia::BaseRun& base, const Outcome& baseOutcome,
                         const ClubMeasurements& club)
{
    // The same values the lean way, unless a step would fail; the axes are
    // the unchanged run's, and so are their angles.
    EllipsoidGeometry lean;
    if (base.lean != nullptr ? inertia::LeanGeometryAfterAxes(*base.lean, club, lean)
                             : inertia::LeanGeometryAfterAxes(*base.afterAxes, club, lean))
        return OutcomeOf(lean, &baseOutcome);
    if (base.lean != nullptr)
        return Compute(club);
    inertia::ComputationState state(*base.afterAxes, club);
    state.withStoredAngles = false;
    inertia::RunStagesAfterAxes(state);
    return OutcomeOf(inertia::GeometryOf(state));
}

bool ReadAfterTheAxesOnly(float ClubMeasurements::*field)
{
    return field == &ClubMeasurements::Volume || field == &ClubMeasurements::LieAngle;
}

double WrappedDegrees(double difference)
{
    while (difference > 180)
        difference -= 360;
    while (difference <= -180)
        difference += 360;
    return difference;
}

// The change of every result from `base` to `other`, the axes of `other`
// turned to point as those of `base` do.
std::array<double, kResults> Change(const Outcome& base, const Outcome& other)
{
    std::array<double, kResults> change{};
    for (int i = 0; i < 3; ++i) {
        change[i] = other.moments[i] - base.moments[i];
        const auto& axis = other.axes[i];
        const auto& b = base.axes[i];
        // The opposite direction has the supplementary polar angle and the
        // azimuth half a turn away.
        const bool opposite = axis[0] * b[0] + axis[1] * b[1] + axis[2] * b[2] < 0;
        const double ths = opposite ? 180 - other.ths[i] : other.ths[i];
        const double phs = opposite ? other.phs[i] + 180 : other.phs[i];
        change[3 + i] = ths - base.ths[i];
        change[6 + i] = WrappedDegrees(phs - base.phs[i]);
        change[9 + i] = other.diagonal[i] - base.diagonal[i];
    }
    change[12] = other.izcPrime - base.izcPrime;
    change[13] = other.volume - base.volume;
    // A change within a few dozen ulps of the value is the rounding of the
    // double-precision steps, not a derivative (the equivalent volume, say,
    // which the scaling holds at the measured volume).
    const std::array<double, kResults> values = {
        base.moments[0],  base.moments[1],  base.moments[2], base.ths[0], base.ths[1],
        base.ths[2],      base.phs[0],      base.phs[1],     base.phs[2], base.diagonal[0],
        base.diagonal[1], base.diagonal[2], base.izcPrime,   base.volume};
    for (std::size_t k = 0; k < kResults; ++k)
        if (std::fabs(change[k]) <= kRoundingUlps * kEpsilon * std::fabs(values[k]))
            change[k] = 0;
    return change;
}

struct Input {
    float ClubMeasurements::*field;
    double uncertainty;
    double step;     // a small change of the input, in its unit
    int moment = -1; // 0 .. 5 for a fitted moment, propagated with its covariance
};

// The uncertainty the instrument gives one reading, and a small change of
// it in its unit.
Input InstrumentInputOf(float ClubMeasurements::*field, const ClubMeasurements& club,
                        const InputUncertainties& u)
{
    const double value = std::fabs(static_cast<double>(club.*field));
    const auto relative = [value](double floor) { return 1e-4 * std::max(value, floor); };
    if (field == &ClubMeasurements::Mass)
        return {field, u.mass, relative(1)};
    if (field == &ClubMeasurements::Volume)
        return {field, u.volume, relative(1)};
    if (field == &ClubMeasurements::LieAngle)
        return {field, u.lieAngle, 1e-3};
    if (field == &ClubMeasurements::CMx || field == &ClubMeasurements::CMy
        || field == &ClubMeasurements::CMz)
        return {field, u.centre, 1e-3};
    return {field, ReadingUncertainty(u, value), relative(1e-3)};
}

// The instrument's uncertainty of a reading combined with the head's own
// Type A part; without one, the instrument's to the bit.
double Combined(double typeB, float ClubMeasurements::*field, const InputUncertainties& u)
{
    const std::optional<ReadQuantity> quantity = QuantityOf(field);
    const double typeA = quantity ? u.typeA[IndexOf(*quantity)] : 0;
    return typeA > 0 ? std::hypot(typeB, typeA) : typeB;
}

// The uncertainty of one reading of this head, and a small change of it.
Input InputOf(float ClubMeasurements::*field, const ClubMeasurements& club,
              const InputUncertainties& u)
{
    Input input = InstrumentInputOf(field, club, u);
    const std::optional<ReadQuantity> quantity = QuantityOf(field);
    if (u.momentCovariance && quantity && IndexOf(*quantity) >= IndexOf(ReadQuantity::Ixx)) {
        input.moment = static_cast<int>(IndexOf(*quantity) - IndexOf(ReadQuantity::Ixx));
        const auto i = static_cast<std::size_t>(input.moment);
        input.uncertainty = std::sqrt(std::max(0.0, (*u.momentCovariance)[i][i]));
        return input;
    }
    input.uncertainty = Combined(input.uncertainty, field, u);
    return input;
}

double Squared(double change, double step, double uncertainty)
{
    const double contribution = change / step * uncertainty;
    return contribution * contribution;
}

// The variance of some values, input by input: an independent input adds
// the square of its change; the six fitted moments, correlated, add
// s' C s over their slopes s once all are known.
class VarianceSum {
public:
    VarianceSum(std::size_t values, const InputUncertainties& u)
        : m_variance(values, 0.0)
        , m_covariance(u.momentCovariance ? &*u.momentCovariance : nullptr)
    {
        if (m_covariance != nullptr)
            for (std::vector<double>& slopes : m_slopes)
                slopes.assign(values, 0.0);
    }
    void Add(const Input& input, std::size_t k, double change, double step)
    {
        if (input.moment >= 0 && m_covariance != nullptr)
            m_slopes[static_cast<std::size_t>(input.moment)][k] = change / step;
        else
            m_variance[k] += Squared(change, step, input.uncertainty);
    }
    [[nodiscard]] double operator[](std::size_t k) const
    {
        double variance = m_variance[k];
        if (m_covariance != nullptr)
            for (std::size_t i = 0; i < m_slopes.size(); ++i)
                for (std::size_t j = 0; j < m_slopes.size(); ++j)
                    variance += m_slopes[i][k] * (*m_covariance)[i][j] * m_slopes[j][k];
        return variance;
    }

private:
    std::vector<double> m_variance;
    const std::array<std::array<double, 6>, 6>* m_covariance;
    std::array<std::vector<double>, 6> m_slopes;
};

// Every entered reading, in the order of the club data file.
using AllInputs = std::array<Input, kEnteredReals.size()>;
AllInputs Inputs(const ClubMeasurements& club, const InputUncertainties& u)
{
    AllInputs inputs{};
    std::size_t next = 0;
    for (const MeasuredReal& field : kMeasuredRealsInFileOrder)
        if (field.member != &ClubMeasurements::Azimuth)
            inputs[next++] = InputOf(field.member, club, u);
    return inputs;
}

bool AllFinite(const ClubMeasurements& club)
{
    for (const MeasuredReal& field : kEnteredReals)
        if (!std::isfinite(club.*field.member))
            return false;
    return true;
}

// A change within a few dozen ulps of the value is the rounding of the
// double-precision steps, not a derivative.
double WithoutRounding(double change, double value)
{
    return std::fabs(change) <= kRoundingUlps * kEpsilon * std::fabs(value) ? 0 : change;
}

// One input of a club changed by its step for as long as it lives, the
// club given back as it was after: a dozen changes of one club copy it
// once.
class Perturbation {
public:
    Perturbation(ClubMeasurements& club, float ClubMeasurements::*field, double by)
        : m_club(club)
        , m_field(field)
        , m_before(club.*field)
    {
        float& value = club.*field;
        value = static_cast<float>(value + by);
        m_step = static_cast<double>(value) - m_before;
    }
    ~Perturbation() { m_club.*m_field = m_before; }
    Perturbation(const Perturbation&) = delete;
    Perturbation& operator=(const Perturbation&) = delete;

    // The change the single-precision value really got; 0 when it got none.
    [[nodiscard]] double Step() const { return m_step; }

private:
    ClubMeasurements& m_club;
    float ClubMeasurements::*m_field;
    float m_before;
    double m_step = 0;
};

// Where the derivative does not exist, no number is honest.
void MarkUndefined(ResultUncertainties& result, const Outcome& base)
{
    const double largest = std::max(
        {std::fabs(base.moments[0]), std::fabs(base.moments[1]), std::fabs(base.moments[2])});
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        if (inertia::IndistinctMoments(base.moments[i], base.moments[j], largest))
            for (int axis : {i, j})
                result[3 + axis] = result[6 + axis] = kInfinite;
    }
    // An axis along z has no azimuth.
    for (int i = 0; i < 3; ++i)
        if (std::hypot(base.axes[i][0], base.axes[i][1]) < kUndefinedAzimuth)
            result[6 + i] = kInfinite;
    if (base.bounded)
        result[13] = kInfinite;
}

// The summed squares of one kind of value, and whether every change of it
// could be had; a value whose change could not be had has no uncertainty.
struct Sums {
    Sums(bool startComplete, std::size_t values, const InputUncertainties& u)
        : complete(startComplete)
        , variance(values, u)
    {
    }
    [[nodiscard]] double Uncertainty(std::size_t k, double base) const
    {
        return complete && std::isfinite(base) && std::isfinite(variance[k])
                   ? std::sqrt(variance[k])
                   : kInfinite;
    }
    bool complete;
    VarianceSum variance;
};

inertia::Propagated PropagateAll(const ClubMeasurements& club, const InputUncertainties& u,
                                 const inertia::BaseRun* base, inertia::PropagationScope scope)
{
    // Perturbed a dozen times: copies without texts allocate nothing.
    const ClubMeasurements readings = ReadingsAsCalculated(club);
    const ClubMeasurements atRule = scope.ruleMoment ? inertia::AtRuleLie(readings, scope.frame)
                                                     : readings;
    const Outcome baseOutcome = scope.results ? OutcomeOf(base->geometry) : Outcome{};
    const double ruleBase = scope.ruleMoment ? inertia::LieAxisMomentOf(atRule) : 0;
    const std::vector<double> geometryBase = scope.geometry ? GeometryValues(base->geometry)
                                                            : std::vector<double>{};

    VarianceSum resultVariance(kResults, u);
    bool resultsComplete = scope.results && AllFinite(readings) && baseOutcome.complete;
    Sums rule(scope.ruleMoment && AllFinite(atRule), scope.ruleMoment ? 1 : 0, u);
    Sums geometry(scope.geometry && AllFinite(readings), geometryBase.size(), u);

    ClubMeasurements perturbed = readings;
    ClubMeasurements rulePerturbed = atRule;
    for (const Input& input : Inputs(readings, u)) {
        if (!(input.uncertainty > 0))
            continue;
        if (resultsComplete || geometry.complete) {
            const Perturbation perturbation(perturbed, input.field, input.step);
            const double step = perturbation.Step();
            if (step == 0)
                resultsComplete = geometry.complete = false;
            std::optional<Outcome> other;
            if (geometry.complete) {
                // The whole computation, which the results' changes share.
                const EllipsoidGeometry changed = inertia::Compute(perturbed).geometry;
                const std::vector<double> values = GeometryValues(changed);
                for (std::size_t k = 0; k < values.size(); ++k)
                    geometry.variance.Add(
                        input, k, WithoutRounding(values[k] - geometryBase[k], geometryBase[k]),
                        step);
                other = OutcomeOf(changed);
            } else if (resultsComplete) {
                other = ReadAfterTheAxesOnly(input.field)
                            ? ComputeAfterAxes(*base, baseOutcome, perturbed)
                            : Compute(perturbed);
            }
            if (resultsComplete && !other->complete)
                resultsComplete = false;
            if (resultsComplete) {
                const std::array<double, kResults> change = Change(baseOutcome, *other);
                for (std::size_t k = 0; k < kResults; ++k)
                    resultVariance.Add(input, k, change[k], step);
            }
        }
        if (rule.complete) {
            const Perturbation perturbation(rulePerturbed, input.field, input.step);
            if (perturbation.Step() == 0)
                rule.complete = false;
            else
                rule.variance.Add(
                    input, 0,
                    WithoutRounding(inertia::LieAxisMomentOf(rulePerturbed) - ruleBase, ruleBase),
                    perturbation.Step());
        }
    }

    inertia::Propagated propagated;
    if (scope.results) {
        for (std::size_t k = 0; k < kResults; ++k)
            propagated.results[k] = resultsComplete ? std::sqrt(resultVariance[k]) : kInfinite;
        if (resultsComplete)
            MarkUndefined(propagated.results, baseOutcome);
    }
    if (scope.ruleMoment)
        propagated.ruleMoment = rule.Uncertainty(0, ruleBase);
    for (std::size_t k = 0; k < geometryBase.size(); ++k)
        propagated.geometry.push_back(geometry.Uncertainty(k, geometryBase[k]));
    return propagated;
}

} // namespace

double ReadingUncertainty(const InputUncertainties& u, double value)
{
    return u.readingInPercent ? u.reading / 100 * std::fabs(value) : u.reading;
}

double InputUncertaintyOf(float ClubMeasurements::*field, const ClubMeasurements& club,
                          const InputUncertainties& u)
{
    return InputOf(field, club, u).uncertainty;
}

std::vector<double> GeometryValues(const EllipsoidGeometry& g)
{
    std::vector<double> values;
    values.reserve(kGeometryValues);
    for (const Vector3& row : g.tensor)
        values.insert(values.end(), row.begin(), row.end());
    values.insert(values.end(), g.radiiOfGyration.begin(), g.radiiOfGyration.end());
    values.insert(values.end(), g.semiAxes.begin(), g.semiAxes.end());
    values.push_back(g.equivalentVolume);
    values.insert(values.end(), g.reportSemiAxes.begin(), g.reportSemiAxes.end());
    return values;
}

inertia::StageValues inertia::RunStagesKeepingAxes(ComputationState& state)
{
    RunStagesToAxes(state);
    StageValues afterAxes = state;
    RunStagesAfterAxes(state);
    return afterAxes;
}

inertia::Propagated inertia::PropagateInputs(const ClubMeasurements& club,
                                             const InputUncertainties& inputs, const BaseRun* base,
                                             PropagationScope scope)
{
    return PropagateAll(club, inputs, base, scope);
}

std::vector<double>
UncertaintiesOfValues(const ClubMeasurements& club, const InputUncertainties& u,
                      const std::function<std::vector<double>(const ClubMeasurements&)>& values)
{
    const std::vector<double> base = values(club);
    Sums sums(AllFinite(club), base.size(), u);
    ClubMeasurements perturbed = club;
    for (const Input& input : Inputs(club, u)) {
        if (!(input.uncertainty > 0))
            continue;
        const Perturbation perturbation(perturbed, input.field, input.step);
        const double step = perturbation.Step();
        if (step == 0) {
            sums.complete = false;
            break;
        }
        const std::vector<double> changed = values(perturbed);
        for (std::size_t k = 0; k < base.size(); ++k)
            sums.variance.Add(input, k, WithoutRounding(changed[k] - base[k], base[k]), step);
    }
    std::vector<double> result;
    for (std::size_t k = 0; k < base.size(); ++k)
        result.push_back(sums.Uncertainty(k, base[k]));
    return result;
}

ResultUncertainties UncertaintiesOf(const ClubMeasurements& club, const InputUncertainties& u)
{
    const ClubMeasurements asCalculated = ReadingsAsCalculated(club);
    inertia::ComputationState state(asCalculated);
    state.withStoredAngles = false;
    const inertia::StageValues afterAxes = inertia::RunStagesKeepingAxes(state);
    const EllipsoidGeometry geometry = inertia::GeometryOf(state);
    const inertia::BaseRun base{&afterAxes, nullptr, geometry};
    return PropagateAll(asCalculated, u, &base, {.results = true}).results;
}

} // namespace orv
