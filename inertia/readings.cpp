// The statistics of repeated readings, kept apart from the computation: the
// club record only ever sees the value taken, and the propagation only the
// Type A part that goes with it.
#include "inertia/readings.h"

#include <boost/math/distributions/students_t.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace orv {
namespace {

// Gives 0 for no readings instead of dividing by zero, which is what makes SpreadOf's mean 0 for
// an empty set and ValueTaken's tare 0 when the empty fixture was never read.
double Mean(std::span<const double> readings)
{
    return readings.empty() ? 0
                            : std::accumulate(readings.begin(), readings.end(), 0.0)
                                  / static_cast<double>(readings.size());
}

// The spread's share of the mean's uncertainty: s^2 / n, nothing for a
// single reading.
double VarianceOfMean(std::span<const double> readings)
{
    const ReadingSpread spread = SpreadOf(readings);
    // Example: readings 10, 12 and 14 give s = 2, so the mean's variance is 4 / 3.
    return spread.n < 2 ? 0 : spread.s * spread.s / static_cast<double>(spread.n);
}

// Grubbs' formula needs n - 2 >= 1 degrees of freedom, so smaller sets are never judged and their
// table entries stay 0.
constexpr std::size_t kFewestJudged = 3;

double GrubbsFormula(std::size_t n)
{
    const double count = static_cast<double>(n);
    // Defined only for n >= 3; every caller keeps n at least kFewestJudged.
    const boost::math::students_t distribution(count - 2);
    // The upper tail at alpha / (2n): for n = 5 that is 0.05 / 10 = 0.005.
    const double t = boost::math::quantile(
        boost::math::complement(distribution, kOutlierSignificance / (2 * count)));
    return (count - 1) / std::sqrt(count) * std::sqrt(t * t / (count - 2 + t * t));
}

} // namespace

ReadingSpread SpreadOf(std::span<const double> readings)
{
    ReadingSpread spread;
    spread.n = readings.size();
    spread.mean = Mean(readings);
    if (spread.n < 2)
        return spread;
    // A second pass over the deviations from the mean already found, divided by n - 1. Example:
    // 10, 12 and 14 have mean 12, squares 4 + 0 + 4 = 8, and s = sqrt(8 / 2) = 2.
    double squares = 0;
    for (double reading : readings)
        squares += (reading - spread.mean) * (reading - spread.mean);
    spread.s = std::sqrt(squares / static_cast<double>(spread.n - 1));
    return spread;
}

std::optional<double> ValueTaken(const QuantityReadings& readings)
{
    // Only the head side is required; a tare without readings has mean 0 and leaves the head's
    // mean as the value.
    if (readings.head.empty())
        return std::nullopt;
    return Mean(readings.head) - Mean(readings.tare);
}

double TypeAUncertainty(const QuantityReadings& readings)
{
    // The two means' variances add because head and tare are read apart; a side of fewer than two
    // readings adds 0.
    return std::sqrt(VarianceOfMean(readings.head) + VarianceOfMean(readings.tare));
}

double GrubbsCriticalValue(std::size_t n)
{
    // The sets people measure are small and judged on every edit: their
    // values are worked out once.
    constexpr std::size_t kKept = 64;
    // Built once on the first call by a lambda; entries below kFewestJudged stay 0.
    static const std::array<double, kKept> kept = [] {
        std::array<double, kKept> values{};
        for (std::size_t k = kFewestJudged; k < kKept; ++k)
            values[k] = GrubbsFormula(k);
        return values;
    }();
    // Sets of kKept readings or more are worked out on each call.
    return n < kKept ? kept[n] : GrubbsFormula(n);
}

std::optional<std::size_t> OutlierOf(std::span<const double> readings)
{
    if (readings.size() < kFewestJudged)
        return std::nullopt;
    const ReadingSpread spread = SpreadOf(readings);
    // Written negated so that a NaN spread is rejected too; readings that all agree stop here.
    if (!(spread.s > 0))
        return std::nullopt;
    const auto distance = [&spread](double reading) { return std::fabs(reading - spread.mean); };
    // On equal distances max_element keeps the first, so a tie names the earliest reading.
    const auto farthest = std::ranges::max_element(
        readings, [&distance](double a, double b) { return distance(a) < distance(b); });
    // Negated so that a NaN ratio flags nothing.
    if (!(distance(*farthest) / spread.s > GrubbsCriticalValue(readings.size())))
        return std::nullopt;
    return static_cast<std::size_t>(farthest - readings.begin());
}

std::vector<bool> Outliers(std::span<const double> readings)
{
    std::vector<bool> outliers(readings.size(), false);
    // OutlierOf names at most one reading, so at most one flag is set.
    if (const std::optional<std::size_t> at = OutlierOf(readings))
        outliers[*at] = true;
    return outliers;
}

void TakeValues(const HeadReadings& readings, ClubMeasurements& club)
{
    for (ReadQuantity quantity : kAllReadQuantities)
        if (const std::optional<double> value = ValueTaken(readings[quantity]))
            club.*FieldOf(quantity) = static_cast<float>(*value);
}

InputUncertainties WithReadings(const InputUncertainties& instrument, const HeadReadings& readings)
{
    InputUncertainties combined = instrument;
    for (ReadQuantity quantity : kAllReadQuantities)
        combined.typeA[IndexOf(quantity)] = TypeAUncertainty(readings[quantity]);
    return combined;
}

std::optional<CalibrationVerdict> JudgeCalibration(const CalibrationCheck& check,
                                                   const InputUncertainties& instrument)
{
    const std::optional<double> value = ValueTaken(check.readings);
    // No head reading of the reference body means no verdict.
    if (!value)
        return std::nullopt;
    CalibrationVerdict verdict;
    verdict.valueTaken = *value;
    verdict.deviation = *value - check.certificate;
    verdict.typeA = TypeAUncertainty(check.readings);
    verdict.typeB = ReadingUncertainty(instrument, *value);
    // Type A, the instrument's Type B and the certificate's own uncertainty add in quadrature.
    // Example: 0.3, 0.4 and 0 give combined 0.5 and expanded 1.0, so a deviation of 0.8 is within.
    verdict.combined = std::sqrt(verdict.typeA * verdict.typeA + verdict.typeB * verdict.typeB
                                 + check.certificateUncertainty * check.certificateUncertainty);
    verdict.expanded = 2 * verdict.combined;
    verdict.within = std::fabs(verdict.deviation) <= verdict.expanded;
    return verdict;
}

} // namespace orv
