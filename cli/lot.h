// orv-calc lot: the heads of a document grouped by their production lot and
// judged at one quantity against an upper limit, a row of statistics per
// lot, and the individuals and moving-range chart's table. The chart
// command and the report draw the same lots.
#pragma once

#include "cli/command_options.h"
#include "cli/judged_document.h"
#include "inertia/decision_rule.h"
#include "inertia/lot_statistics.h"

#include <string>
#include <vector>

namespace orv::cli {

// One head of the document at the quantity, judged for its lot.
struct LotMember {
    std::size_t slot = 0;
    LotHead head;
};

// A lot's heads in the order the chart takes them: by MeasuredAt, those
// without one after them in row order.
struct Lot {
    std::string name;
    std::vector<LotMember> members;
};

// What the lots are judged by.
struct LotJudging {
    std::size_t quantity = 0; // the index in HeadQuantities()
    double limit = 0;
    DecisionRule decision;
    InputUncertainties uncertainties;
};

// Every head of the document judged at the quantity, grouped by lot and
// sorted by the lot's name; the heads' work is spread over the cores.
[[nodiscard]] std::vector<Lot> LotsOf(const JudgedDocument& document, const LotJudging& judging);

// The values of a lot's heads that are left in, in chart order.
[[nodiscard]] std::vector<double> ChartValues(const Lot& lot);

// A lot's statistic by its column's name in lot's CSV, as its text there:
// empty where the statistic does not exist.
struct LotField {
    std::string name;
    std::string text;
};

// A lot's fields after its name: N,Excluded,Mean,SD,MeanU,ProcessSD,Limit,
// Ppu,PpuLower95,POver,PpmOver,Conforming,Nonconforming,Undecided, then
// PlanAccept (and PlanSecondStage for a double plan) with a plan. The CSV
// and the report's lot pages both give these.
[[nodiscard]] std::vector<LotField> LotFieldsOf(const Lot& lot, double limit,
                                                const std::optional<SamplingPlan>& plan);

// lot's CSV: Lot, then the fields of LotFieldsOf; a row per lot.
[[nodiscard]] std::string LotCsv(const std::vector<Lot>& lots, double limit,
                                 const std::optional<SamplingPlan>& plan);
// The I-MR table: Lot,ClubNo,Value,MR,CL,UCL,LCL,MRUCL,Rules, a row per
// head left in, lot by lot.
[[nodiscard]] std::string ImrCsv(const std::vector<Lot>& lots, const JudgedDocument& document);

} // namespace orv::cli
