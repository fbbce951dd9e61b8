// Every number of a head's ellipsoid of inertia as the head window and the
// report show it: the tensor about the centre of gravity and the products of
// inertia with their sign convention, the principal moments with their axes,
// radii of gyration, the equivalent ellipsoid, Izc', the driver rules'
// verdicts, the findings and hints in words; beside each number its
// standard uncertainty when the instrument's are known ("—" where it has
// none), in the units the user reads them in, each header naming its unit.
#pragma once

#include "clubs/club_record.h"
#include "clubs/fixture_setups.h"
#include "clubs/head_lot.h"
#include "clubs/head_readings.h"
#include "inertia/decision_rule.h"
#include "inertia/driver_rules.h"
#include "inertia/ellipsoid_of_inertia.h"
#include "inertia/repair_hints.h"
#include "inertia/uncertainty.h"
#include "numeric/moment_units.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

namespace orv::ui {

// One head's numbers, computed once.
struct HeadNumbers {
    ClubMeasurements club;
    EllipsoidOfInertia outcome;
    DriverRules rules;
    std::vector<RepairHint> hints;
    // With known instrument uncertainties: those of the fourteen results and
    // of the values below; none otherwise.
    std::optional<ResultUncertainties> resultUncertainties;
    std::optional<std::vector<double>> geometryUncertainties;
    // Where the head comes from, stated under its name when known.
    HeadLot lot;
    // The rule the verdicts above were taken by, stated with them.
    DecisionRule decision;
};

// The numbers with the driver rules' verdicts taken again by `rule`.
void DecideBy(HeadNumbers& numbers, const DecisionRule& rule);

// The numbers of a head as Calculate computes them (azimuth 180), its
// driver rules judged in `frame` for a head of `type`.
[[nodiscard]] HeadNumbers ComputeHeadNumbers(const ClubMeasurements& club,
                                             const InputUncertainties& uncertainties,
                                             const MeasuringFrame& frame = {},
                                             HeadType type = HeadType::Unspecified);

// The numbers as headings, tables and paragraphs, for a painter that lays
// them out itself (the report). A table's first column is a row's name, the
// others numbers.
struct NumbersBlock {
    enum class Kind { Heading, Table, Paragraph };
    Kind kind = Kind::Paragraph;
    QStringList header; // a table's; may be empty
    std::vector<QStringList> rows;
    QString text; // a heading's or a paragraph's
};
[[nodiscard]] std::vector<NumbersBlock> NumbersBlocks(const HeadNumbers& numbers,
                                                      const DisplayUnits& units = {});
// The fit of the tensor over the head's set-ups, beside its readings: a
// heading, the verdict in words and a row per set-up; nothing for a head
// read on the six standard set-ups alone.
[[nodiscard]] std::vector<NumbersBlock> FitBlocks(const HeadReadings& readings,
                                                  std::span<const SetUp> fixture,
                                                  const InputUncertainties& instrument,
                                                  const DisplayUnits& units = {});
// Blocks as HTML for a text view.
[[nodiscard]] QString BlocksHtml(const std::vector<NumbersBlock>& blocks);

// As an HTML document for a text view, and as plain text for the clipboard.
// The principal axes come largest moment first, each signed as
// ComparableAxes signs it.
[[nodiscard]] QString NumbersHtml(const HeadNumbers& numbers, const DisplayUnits& units = {});
[[nodiscard]] QString NumbersText(const HeadNumbers& numbers, const DisplayUnits& units = {});
// Two heads side by side, with the second's difference from the first:
// principal moments (largest first), Izc' at a 60 degree lie, mass and
// centre of gravity.
[[nodiscard]] QString ComparisonHtml(const HeadNumbers& head, const HeadNumbers& other,
                                     const DisplayUnits& units = {});

// A quantity's factor from the stored unit and the unit's name, for a
// header: moments from kg-cm^2, lengths from mm or from cm (shown in cm
// unless inches are chosen), masses from g.
struct ShownUnit {
    double per = 1;
    QString name;
    int decimals = 0; // as many as the stored unit's `decimals` carry
};
[[nodiscard]] ShownUnit MomentShown(const DisplayUnits& units, int decimals);
[[nodiscard]] ShownUnit MmShown(const DisplayUnits& units, int decimals);
[[nodiscard]] ShownUnit CmShown(const DisplayUnits& units, int decimals);
[[nodiscard]] ShownUnit MassShown(const DisplayUnits& units, int decimals);

} // namespace orv::ui
