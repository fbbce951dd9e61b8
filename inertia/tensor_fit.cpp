// The fit is solved by a singular value decomposition of the weighted
// design matrix: its rank is plain to see (a set of set-ups that cannot
// determine the tensor is never solved), and the covariance and the hat
// matrix's diagonal come from the same factors without forming the normal
// equations, whose condition is the square of the design's.
#include "inertia/tensor_fit.h"

#include "inertia/readings.h"

#include <Eigen/Dense>
#include <boost/math/distributions/chi_squared.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv {
namespace {

// A singular value this far below the largest is a direction the set-ups
// do not see: the rank is short.
constexpr double kRankTolerance = 1e-10;
// A symmetric 3 x 3 tensor has six independent elements.
constexpr Eigen::Index kElements = 6;

using Matrix = Eigen::MatrixXd;
using Vector = Eigen::VectorXd;

// The set-ups' names separated by commas, for the refusals.
std::string NamesOf(std::span<const SetUpObservation> observations)
{
    std::string names;
    for (const SetUpObservation& o : observations)
        names += (names.empty() ? "" : ", ") + o.name;
    return names;
}

// Copies the matrix row by row into the plain arrays that TensorFit holds.
Covariance6 ToArray(const Eigen::Matrix<double, 6, 6>& matrix)
{
    Covariance6 out{};
    for (Eigen::Index i = 0; i < kElements; ++i)
        for (Eigen::Index j = 0; j < kElements; ++j)
            out[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = matrix(i, j);
    return out;
}

// Runs after the residuals and redundancies are set. Weighted rows add (e / u)^2 to chi2 and get
// MDB = 4.13 u / sqrt(r), infinite at r = 0; rows below kLeastTestableRedundancy are marked
// untestable and get no w. Example: e = 0.5, u = 0.1 and r = 0.25 give w = 0.5 / (0.1 * 0.5) = 10,
// above 3.29, so the row is an outlier.
void SetStatistics(TensorFit& fit, std::span<const SetUpObservation> observations)
{
    // Starts below any |w|, so the first testable row becomes the worst even when its w is 0.
    double largest = -1;
    for (std::size_t k = 0; k < observations.size(); ++k) {
        SetUpResidual& row = fit.setUps[k];
        const double u = observations[k].u;
        if (fit.weighted) {
            fit.chi2 += (row.residual / u) * (row.residual / u);
            row.mdb = row.redundancy > 0 ? kMdbFactor * u / std::sqrt(row.redundancy)
                                         : std::numeric_limits<double>::infinity();
        }
        if (row.redundancy < kLeastTestableRedundancy) {
            row.flag = SetUpFlag::Untestable;
            continue;
        }
        if (!fit.weighted)
            continue;
        row.w = row.residual / (u * std::sqrt(row.redundancy));
        if (std::fabs(*row.w) > kOutlierW)
            row.flag = SetUpFlag::Outlier;
        if (std::fabs(*row.w) > largest) {
            largest = std::fabs(*row.w);
            fit.worst = k;
        }
    }
    // The upper tail of chi-squared with dof degrees, only when there is redundancy and there are
    // weights.
    if (fit.weighted && fit.dof > 0) {
        const boost::math::chi_squared distribution(static_cast<double>(fit.dof));
        fit.p = boost::math::cdf(boost::math::complement(distribution, fit.chi2));
    }
}

// With as many set-ups as elements the fit goes through every reading: what
// it gives back is the reading itself, not its rounding by the solve.
void PassThrough(TensorFit& fit, std::span<const SetUpObservation> observations)
{
    // Replaces the solve's rounding with the exact readings; the redundancy of 0 then marks every
    // row untestable in SetStatistics.
    for (std::size_t k = 0; k < observations.size(); ++k) {
        fit.setUps[k].fitted = observations[k].taken;
        fit.setUps[k].residual = 0;
        fit.setUps[k].redundancy = 0;
        for (std::size_t s = 0; s < kStandardSetUps; ++s)
            if (observations[k].direction == StandardSetUps()[s].direction)
                fit.standardMoments[s] = observations[k].taken;
    }
}

} // namespace

std::string_view SetUpFlagName(SetUpFlag flag)
{
    switch (flag) {
    case SetUpFlag::Outlier:
        return "outlier";
    case SetUpFlag::Untestable:
        return "untestable";
    case SetUpFlag::None:
        break;
    }
    // SetUpFlag::None names as the empty string.
    return "";
}

TensorElements DesignRow(const Direction& n)
{
    // The coefficients of n' J n: each product appears twice, hence the 2. Example: n = (1, 0, 0)
    // gives (1, 0, 0, 0, 0, 0), the xx element alone.
    return {n[0] * n[0],     n[1] * n[1],     n[2] * n[2],
            2 * n[0] * n[1], 2 * n[1] * n[2], 2 * n[2] * n[0]};
}

FitOutcome FitTensor(std::span<const SetUpObservation> observations)
{
    const auto n = static_cast<Eigen::Index>(observations.size());
    const std::string refusal = "the set-ups " + NamesOf(observations)
                                + " do not determine the tensor";
    // Refused before any solve: six elements cannot come from fewer readings.
    if (n < kElements)
        return FitRefusal{refusal + " (fewer than six)"};
    TensorFit fit;
    // A single u of 0 makes every weight 1 and leaves the fit without statistics.
    fit.weighted = std::ranges::all_of(observations,
                                       [](const SetUpObservation& o) { return o.u > 0; });
    Matrix design(n, kElements);
    Matrix weighted(n, kElements);
    Vector z(n);
    for (Eigen::Index k = 0; k < n; ++k) {
        const SetUpObservation& o = observations[static_cast<std::size_t>(k)];
        const TensorElements a = DesignRow(o.direction);
        // Dividing a row and its reading by u weighs the fit by 1 / u^2; `design` keeps the
        // unscaled rows for the fitted values.
        const double scale = fit.weighted ? o.u : 1.0;
        for (Eigen::Index j = 0; j < kElements; ++j) {
            design(k, j) = a[static_cast<std::size_t>(j)];
            weighted(k, j) = a[static_cast<std::size_t>(j)] / scale;
        }
        z(k) = o.taken / scale;
    }
    // Thin factors: U is n x 6 and V is 6 x 6.
    const Eigen::JacobiSVD<Matrix> svd(weighted, Eigen::ComputeThinU | Eigen::ComputeThinV);
    const Vector& sigma = svd.singularValues();
    // The singular values come sorted, largest first, so sigma(0) is the scale the tolerance is
    // set against.
    const Eigen::Index rank = (sigma.array() > kRankTolerance * sigma(0)).count();
    // Refused when the largest is not positive, any value is not finite, or fewer than six
    // directions are seen.
    if (!(sigma(0) > 0) || rank < kElements || !sigma.allFinite())
        return FitRefusal{refusal + " (rank " + std::to_string(rank) + " of 6)"};

    const Vector inverse = sigma.cwiseInverse();
    // theta = V S^-1 U' z, the least-squares solution taken from the factors.
    const Vector theta = svd.matrixV() * inverse.asDiagonal() * (svd.matrixU().transpose() * z);
    // V S^-2 V' is (A'WA)^-1.
    const Eigen::Matrix<double, 6, 6> covariance = svd.matrixV() * inverse.cwiseAbs2().asDiagonal()
                                                   * svd.matrixV().transpose();
    // Each row is the design row of a standard set-up, so standard * theta gives the moments about
    // them and S C S' their covariance.
    Eigen::Matrix<double, 6, 6> standard;
    for (std::size_t s = 0; s < kStandardSetUps; ++s) {
        const TensorElements a = DesignRow(StandardSetUps()[s].direction);
        for (std::size_t j = 0; j < a.size(); ++j)
            standard(static_cast<Eigen::Index>(s), static_cast<Eigen::Index>(j)) = a[j];
    }
    const Vector standardMoments = standard * theta;
    for (Eigen::Index j = 0; j < kElements; ++j) {
        fit.theta[static_cast<std::size_t>(j)] = theta(j);
        fit.standardMoments[static_cast<std::size_t>(j)] = standardMoments(j);
    }
    fit.covariance = ToArray(covariance);
    fit.standardCovariance = ToArray(standard * covariance * standard.transpose());
    // Never negative, since fewer than six set-ups are refused above.
    fit.dof = static_cast<std::size_t>(n - kElements);

    const Vector fitted = design * theta;
    fit.setUps.resize(observations.size());
    for (Eigen::Index k = 0; k < n; ++k) {
        SetUpResidual& row = fit.setUps[static_cast<std::size_t>(k)];
        row.fitted = fitted(k);
        row.residual = observations[static_cast<std::size_t>(k)].taken - fitted(k);
        // h_kk of A (A'WA)^-1 A'W is that of U U': the squared length of U's row.
        row.redundancy = std::clamp(1 - svd.matrixU().row(k).squaredNorm(), 0.0, 1.0);
    }
    // With no redundancy the fit passes through every reading exactly.
    if (fit.dof == 0)
        PassThrough(fit, observations);
    SetStatistics(fit, observations);
    return fit;
}

std::variant<DesignScore, FitRefusal> ScoreDesign(std::span<const SetUp> setUps)
{
    std::vector<SetUpObservation> unit;
    for (const SetUp& setUp : setUps)
        unit.push_back({setUp.name, setUp.direction, 0, 1});
    FitOutcome outcome = FitTensor(unit);
    if (auto* refusal = std::get_if<FitRefusal>(&outcome))
        return *refusal;
    const TensorFit& fit = std::get<TensorFit>(outcome);
    DesignScore score;
    Matrix design(static_cast<Eigen::Index>(setUps.size()), kElements);
    for (std::size_t k = 0; k < setUps.size(); ++k) {
        const TensorElements a = DesignRow(setUps[k].direction);
        for (std::size_t j = 0; j < a.size(); ++j)
            design(static_cast<Eigen::Index>(k), static_cast<Eigen::Index>(j)) = a[j];
    }
    // The unweighted design, which with every u = 1 equals the weighted one; the rank was accepted
    // in FitTensor, so the smallest of the six values is not zero.
    const Vector sigma = Eigen::JacobiSVD<Matrix>(design).singularValues();
    score.condition = sigma(0) / sigma(kElements - 1);
    for (std::size_t j = 0; j < score.deviations.size(); ++j)
        score.deviations[j] = std::sqrt(fit.covariance[j][j]);
    for (const SetUpResidual& row : fit.setUps) {
        score.redundancy.push_back(row.redundancy);
        // Always present, because every unit observation has u = 1.
        score.mdb.push_back(*row.mdb);
    }
    return score;
}

bool NeedsFit(const HeadReadings& readings)
{
    // Only readings on a set-up beyond the standard six count; an entry with no head readings does
    // not.
    return std::ranges::any_of(readings.otherSetUps,
                               [](const auto& setUp) { return !setUp.second.head.empty(); });
}

std::variant<std::vector<SetUpObservation>, FitRefusal>
ObservationsOf(const HeadReadings& readings, std::span<const SetUp> fixture,
               const InputUncertainties& instrument)
{
    std::vector<SetUpObservation> observations;
    const auto add = [&](const SetUp& setUp, const QuantityReadings& taken) {
        // Set-ups without a head reading are left out; the uncertainty is the instrument's Type B
        // at the value and the Type A part, in quadrature.
        if (const std::optional<double> value = ValueTaken(taken))
            observations.push_back(
                {setUp.name, setUp.direction, *value,
                 std::hypot(ReadingUncertainty(instrument, *value), TypeAUncertainty(taken))});
    };
    for (const SetUp& standard : StandardSetUps())
        add(standard, readings[*StandardSetUpQuantity(standard.name)]);
    for (const auto& [name, taken] : readings.otherSetUps) {
        const SetUp* setUp = FindSetUp(fixture, name);
        if (setUp == nullptr)
            return FitRefusal{"the set-up \"" + name + "\" is none of the fixture's"};
        add(*setUp, taken);
    }
    return observations;
}

FitOutcome FitHead(const HeadReadings& readings, std::span<const SetUp> fixture,
                   const InputUncertainties& instrument)
{
    auto observations = ObservationsOf(readings, fixture, instrument);
    if (auto* refusal = std::get_if<FitRefusal>(&observations))
        return *refusal;
    return FitTensor(std::get<std::vector<SetUpObservation>>(observations));
}

std::optional<FitRefusal> TakeHeadValues(const HeadReadings& readings,
                                         std::span<const SetUp> fixture,
                                         const InputUncertainties& instrument,
                                         ClubMeasurements& club)
{
    if (!NeedsFit(readings)) {
        // Without a fit the values are taken as they are, to the bit.
        TakeValues(readings, club);
        return std::nullopt;
    }
    const FitOutcome outcome = FitHead(readings, fixture, instrument);
    // A refusal returns before `club` is touched.
    if (const auto* refusal = std::get_if<FitRefusal>(&outcome))
        return *refusal;
    // Every quantity gets its value taken first, then the six standard moments are overwritten by
    // the fit's.
    TakeValues(readings, club);
    const TensorFit& fit = std::get<TensorFit>(outcome);
    for (std::size_t s = 0; s < kStandardSetUps; ++s)
        club.*FieldOf(*StandardSetUpQuantity(StandardSetUps()[s].name)) = static_cast<float>(
            fit.standardMoments[s]);
    return std::nullopt;
}

} // namespace orv
