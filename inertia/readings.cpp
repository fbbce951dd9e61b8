// The statistics of repeated readings, kept apart from the computation: the
// club record only ever sees the value taken, and the propagation only the
// Type A part that goes with it.
#include "inertia/readings.h"

#include <cmath>
#include <numeric>

namespace orv {
namespace {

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
    return spread.n < 2 ? 0 : spread.s * spread.s / static_cast<double>(spread.n);
}

} // namespace

ReadingSpread SpreadOf(std::span<const double> readings)
{
    ReadingSpread spread;
    spread.n = readings.size();
    spread.mean = Mean(readings);
    if (spread.n < 2)
        return spread;
    double squares = 0;
    for (double reading : readings)
        squares += (reading - spread.mean) * (reading - spread.mean);
    spread.s = std::sqrt(squares / static_cast<double>(spread.n - 1));
    return spread;
}

std::optional<double> ValueTaken(const QuantityReadings& readings)
{
    if (readings.head.empty())
        return std::nullopt;
    return Mean(readings.head) - Mean(readings.tare);
}

double TypeAUncertainty(const QuantityReadings& readings)
{
    return std::sqrt(VarianceOfMean(readings.head) + VarianceOfMean(readings.tare));
}

std::vector<bool> Outliers(std::span<const double> readings)
{
    constexpr std::size_t kFewestJudged = 4;
    constexpr double kSpreads = 3;
    std::vector<bool> outliers(readings.size(), false);
    if (readings.size() < kFewestJudged)
        return outliers;
    std::vector<double> others;
    others.reserve(readings.size() - 1);
    for (std::size_t i = 0; i < readings.size(); ++i) {
        others.clear();
        for (std::size_t j = 0; j < readings.size(); ++j)
            if (j != i)
                others.push_back(readings[j]);
        const ReadingSpread spread = SpreadOf(others);
        outliers[i] = std::fabs(readings[i] - spread.mean) > kSpreads * spread.s;
    }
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
    if (!value)
        return std::nullopt;
    CalibrationVerdict verdict;
    verdict.valueTaken = *value;
    verdict.deviation = *value - check.certificate;
    verdict.typeA = TypeAUncertainty(check.readings);
    verdict.typeB = ReadingUncertainty(instrument, *value);
    verdict.combined = std::sqrt(verdict.typeA * verdict.typeA + verdict.typeB * verdict.typeB
                                 + check.certificateUncertainty * check.certificateUncertainty);
    verdict.expanded = 2 * verdict.combined;
    verdict.within = std::fabs(verdict.deviation) <= verdict.expanded;
    return verdict;
}

} // namespace orv
