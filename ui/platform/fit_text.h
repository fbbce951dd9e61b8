// The tensor's fit over a head's set-ups in words, for every place that
// shows it (the readings window's Fit page, the head window, the report's
// head page): one table and one sentence, so that they cannot say it
// differently.
#pragma once

#include "clubs/fixture_setups.h"
#include "clubs/head_readings.h"
#include "inertia/uncertainty.h"
#include "numeric/moment_units.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

namespace orv::ui {

// A row per set-up read: its name, direction, value taken and u, the fitted
// moment, the residual, the redundancy, w, the MDB and its flag ("outlier",
// "untestable"), the moments in the chosen unit named in the header; and
// the fit's verdict in words under it.
struct FitTable {
    QStringList header;
    std::vector<QStringList> rows;
    std::vector<bool> outliers; // by row
    // "χ²/ν = 6.1/4 = 1.53, p = 0.19: the readings agree with one rigid
    // body", "... set-up zx disagrees by 4.1 u", or why there is no fit.
    QString summary;
    [[nodiscard]] bool AnyOutlier() const;
};

// The fit of a head read on more set-ups than the six standard ones, or
// on others; nothing for a head whose readings need none. A fit refused
// (set-ups that cannot determine the tensor) has no rows and says why.
[[nodiscard]] std::optional<FitTable> FitRows(const HeadReadings& readings,
                                              std::span<const SetUp> fixture,
                                              const InputUncertainties& instrument,
                                              const DisplayUnits& units = {});

// "Fit of the set-ups", the heading every place gives the table.
[[nodiscard]] QString FitHeading();

} // namespace orv::ui
