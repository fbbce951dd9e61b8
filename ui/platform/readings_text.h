// A head's repeated readings in words, for every place that shows them (the
// head window, the report's head page) and the reference body's check (the
// readings window, the report's summary): one wording, so that they cannot
// say it differently.
#pragma once

#include "clubs/head_readings.h"
#include "inertia/uncertainty.h"
#include "numeric/moment_units.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace orv::ui {

// A table with a row per quantity read: n, mean, s, the tare's n, mean and
// s, the value taken and its Type A uncertainty, and how many readings
// stand out. No rows for a head without readings.
struct ReadingsTable {
    QStringList header;
    std::vector<QStringList> rows;
};
// Means, spreads and values taken in `units`, the unit named beside each
// quantity.
[[nodiscard]] ReadingsTable ReadingsRows(const HeadReadings& readings,
                                         const DisplayUnits& units = {});
// The same as HTML under a heading, the outlier test's note under it;
// empty for a head without readings.
[[nodiscard]] QString ReadingsHtml(const HeadReadings& readings, const DisplayUnits& units = {});

// "Grubbs' two-sided test at α = 0.05".
[[nodiscard]] QString OutlierTestName();
// What the Outliers column counts: "Outliers: Grubbs' two-sided test at
// α = 0.05, at most one reading of a set; a reading that stands out is
// kept.", said under every table of readings.
[[nodiscard]] QString OutlierTestNote();

// A read quantity's unit as shown ("g", "in", "kg·cm²"), and how many of
// it one stored unit (g, mm, kg-cm^2) is.
struct ShownIn {
    double per;
    QString name;
};
[[nodiscard]] ShownIn ReadingUnit(ReadQuantity quantity, const DisplayUnits& units);

// `value` to `digits` significant digits (QLocale::FloatingPointShortest:
// as many as read back to the bit), in plain digits where they read better
// than an exponent ("1500000", not "1.5e+06").
[[nodiscard]] QString PlainNumber(double value, int digits);

// A stored value as a box shows it, to ten digits, in a unit `per` times
// the stored one,
// and the stored value of such a box's text: the value it was filled with
// (`filled`, where it keeps it) while the text is as shown, so that a
// value shown in another unit reads back to the bit; else the number
// `read` finds in the text, divided by `per`.
[[nodiscard]] QString ShownNumber(double stored, double per);
[[nodiscard]] std::optional<double> StoredNumber(const QString& text, double per,
                                                 const QVariant& filled,
                                                 std::optional<double> (*read)(const QString&));

// The mark a head with readings gets where its row or window is shown:
// "Readings: n of Mass, ..., n of d1" in a line (the six set-ups by their
// quantities, the fixture's own by name); empty for a head without.
[[nodiscard]] QString ReadingsMark(const HeadReadings& readings);

// "Calibration: reference 1000 ± 1 kg·cm², measured 1003 (uA 1),
// deviation +3, within 2u = 3.46" (or OUTSIDE), in the moment unit of
// `units`; "..., not measured" when the reference body has no reading;
// empty without a reference body.
[[nodiscard]] QString CalibrationText(const std::optional<CalibrationCheck>& check,
                                      const InputUncertainties& instrument,
                                      const DisplayUnits& units = {});

} // namespace orv::ui
