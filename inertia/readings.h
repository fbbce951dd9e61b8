// What a head's repeated readings say: the value taken for each quantity
// (the mean of the head's readings less the mean of the empty fixture's),
// its Type A standard uncertainty from the readings' spread, the readings
// that stand out from the others, and the instrument's check against a
// reference body. The uncertainties a head's results are given combine the
// Type A part with the instrument's own (Type B) in quadrature.
#pragma once

#include "clubs/club_record.h"
#include "clubs/head_readings.h"
#include "inertia/uncertainty.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace orv {

// n, the mean and the sample standard deviation (n - 1 in the denominator)
// of some readings; s is 0 for fewer than two, the mean 0 for none.
struct ReadingSpread {
    std::size_t n = 0;
    double mean = 0;
    double s = 0;
};
[[nodiscard]] ReadingSpread SpreadOf(std::span<const double> readings);

// mean(head) - mean(tare); nothing without a head reading.
[[nodiscard]] std::optional<double> ValueTaken(const QuantityReadings& readings);

// sqrt(s_head^2 / n_head + s_tare^2 / n_tare); a side of a single reading
// (or none) has no spread to give and contributes nothing.
[[nodiscard]] double TypeAUncertainty(const QuantityReadings& readings);

// Which reading stands out, by Grubbs' two-sided test at a significance
// of 0.05: with n >= 3 readings of mean m and sample standard deviation s,
// the reading farthest from m is flagged when |x - m| / s exceeds
// GrubbsCriticalValue(n). At most one reading of a set is flagged, and it
// is only named, never dropped. Readings that all agree have s = 0 and
// none stands out. One pass over the readings and one quantile: linear in n.
inline constexpr double kOutlierSignificance = 0.05;
// The test as the windows, the report and orv-calc name it (UTF-8).
inline constexpr std::string_view kOutlierTestName = "Grubbs' two-sided test at \u03B1 = 0.05";
[[nodiscard]] std::optional<std::size_t> OutlierOf(std::span<const double> readings);
// The same as a flag per reading.
[[nodiscard]] std::vector<bool> Outliers(std::span<const double> readings);

// Grubbs' critical value for n >= 3 readings at kOutlierSignificance:
// (n - 1) / sqrt(n) * sqrt(t^2 / (n - 2 + t^2)), t the upper alpha / (2 n)
// quantile of Student's t with n - 2 degrees of freedom.
[[nodiscard]] double GrubbsCriticalValue(std::size_t n);

// Writes each quantity's value taken into its field of `club`; quantities
// without head readings keep what the club holds.
void TakeValues(const HeadReadings& readings, ClubMeasurements& club);

// The instrument's uncertainties with the Type A part of each quantity the
// head has readings of; a head without readings gets the instrument's
// alone.
[[nodiscard]] InputUncertainties WithReadings(const InputUncertainties& instrument,
                                              const HeadReadings& readings);

// The reference body measured as a set-up, against its certificate.
struct CalibrationVerdict {
    double valueTaken = 0; // kg-cm^2
    double deviation = 0;  // value taken - certificate
    double typeA = 0;      // of the value taken
    double typeB = 0;      // the instrument's for a reading of that value
    double combined = 0;   // sqrt(uA^2 + uB^2 + u_cert^2), k = 1
    double expanded = 0;   // 2 * combined
    bool within = false;   // |deviation| <= expanded
};
// Nothing when the reference body has no reading yet.
[[nodiscard]] std::optional<CalibrationVerdict>
JudgeCalibration(const CalibrationCheck& check, const InputUncertainties& instrument);

} // namespace orv
