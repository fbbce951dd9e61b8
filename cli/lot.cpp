/*
 * Judges each head of a document at one quantity, groups the judged heads by lot, and turns the
 * lots into the statistics table and the I-MR chart table. LotsOf fills one LotHead per row index
 * from 1 up to the highest index, in parallel, and then groups those heads by lot. LotFieldsOf and
 * ImrCsv only read the lots that LotsOf builds. LotCsv pairs ColumnNames with LotFieldsOf, so its
 * header and rows carry the same columns.
 */
#include "cli/lot.h"

#include "cli/csv.h"
#include "cli/parallel.h"
#include "clubs/head_lot.h"
#include "inertia/head_quantities.h"

#include <algorithm>
#include <cmath>

namespace orv::cli {
namespace {

// A statistic's digits: the spread of a lot is not known to more.
constexpr int kValueDigits = 6;
// Ppu, PpuLower95, POver, PpmOver and the plan outcomes are written to four significant digits,
// which is coarser than the values' six.
constexpr int kIndexDigits = 4;

// The third argument is true only when the moment check's verdict is not NotSubject and its reason
// is empty; any other outcome passes false.
LotHead Judged(const JudgedQuantity& judged, const LotJudging& judging)
{
    const RuleCheck& moment = judged.rules.moment;
    return LotHeadOf(judged.value.value, judged.value.uncertainty,
                     moment.verdict != Verdict::NotSubject && moment.reason.empty(),
                     judging.decision, judging.limit);
}

// These names match by position the texts that LotFieldsOf builds, so a column added here must be
// added there at the same place.
constexpr const char* kStatisticColumns[] = {
    "N",   "Excluded",   "Mean",  "SD",      "MeanU",      "ProcessSD",     "Limit",
    "Ppu", "PpuLower95", "POver", "PpmOver", "Conforming", "Nonconforming", "Undecided"};

// The plan columns follow the fourteen statistics: PlanAccept for any plan, and PlanSecondStage as
// well for a double plan, under the same tests that LotFieldsOf uses to push their texts.
std::vector<std::string> ColumnNames(const std::optional<SamplingPlan>& plan)
{
    std::vector<std::string> names(std::begin(kStatisticColumns), std::end(kStatisticColumns));
    if (plan)
        names.emplace_back("PlanAccept");
    if (plan && plan->IsDouble())
        names.emplace_back("PlanSecondStage");
    return names;
}

} // namespace

std::vector<Lot> LotsOf(const JudgedDocument& document, const LotJudging& judging)
{
    const int last = document.clubs.HighestIndex();
    // There is one entry per row index 1 to HighestIndex, so heads[i] belongs to row i + 1; a
    // highest index below 0 yields an empty vector rather than a huge size.
    std::vector<LotHead> heads(static_cast<std::size_t>(std::max(last, 0)));
    const QuantityJudging quantityJudging{
        .frame = document.frame, .inputs = judging.uncertainties, .heads = &document.heads};
    // Each task writes only its own heads[i] and only reads the document and the judging, so the
    // tasks never write to the same element.
    ForEachInParallel(heads.size(), [&](std::size_t i) {
        const int row = static_cast<int>(i) + 1;
        heads[i] = Judged(
            QuantityOfHead(row, document.clubs.At(row), quantityJudging, judging.quantity),
            judging);
    });
    std::vector<Lot> lots;
    // GroupByLot receives the head count and a lookup of each slot's lot; the slots it returns are
    // counted from 1, which is why heads[slot - 1] is used below.
    for (LotSlots& grouped :
         GroupByLot([&](std::size_t slot) -> const HeadLot& { return document.heads.At(slot).lot; },
                    heads.size())) {
        Lot& lot = lots.emplace_back(Lot{std::move(grouped.name), {}});
        lot.members.reserve(grouped.heads.size());
        for (const std::size_t slot : grouped.heads)
            lot.members.push_back({slot, heads[slot - 1]});
    }
    return lots;
}

// Excluded heads are skipped, so the values keep member order but may be fewer than the members;
// ImrCsv walks the chart points in step with the kept members only.
std::vector<double> ChartValues(const Lot& lot)
{
    std::vector<double> values;
    for (const LotMember& member : lot.members)
        if (!member.head.excluded)
            values.push_back(member.head.value);
    return values;
}

std::vector<LotField> LotFieldsOf(const Lot& lot, double limit,
                                  const std::optional<SamplingPlan>& plan)
{
    std::vector<LotHead> heads;
    heads.reserve(lot.members.size());
    for (const LotMember& member : lot.members)
        heads.push_back(member.head);
    // StatisticsOf receives every member, including the excluded ones, so that it can count them.
    const LotStatistics s = StatisticsOf(heads, limit);
    // Counts are written as integers. Every other statistic goes through GeneralNumber, which
    // yields an empty text for a non-finite value, so such a statistic leaves its column empty.
    std::vector<std::string> texts = {std::to_string(s.n),
                                      std::to_string(s.excluded),
                                      GeneralNumber(s.mean, kValueDigits),
                                      GeneralNumber(s.sd, kValueDigits),
                                      GeneralNumber(s.meanU, kValueDigits),
                                      GeneralNumber(s.processSd, kValueDigits),
                                      GeneralNumber(limit, kValueDigits),
                                      GeneralNumber(s.ppu, kIndexDigits),
                                      GeneralNumber(s.ppuLower95, kIndexDigits),
                                      GeneralNumber(s.pOver, kIndexDigits),
                                      GeneralNumber(s.ppmOver, kIndexDigits),
                                      std::to_string(s.conforming),
                                      std::to_string(s.nonconforming),
                                      std::to_string(s.undecided)};
    if (plan) {
        // The plan's outcome is derived from the lot's estimated proportion over the limit, pOver.
        const PlanOutcome outcome = PlanOutcomeOf(*plan, s.pOver);
        texts.push_back(GeneralNumber(outcome.accept, kIndexDigits));
        if (plan->IsDouble())
            texts.push_back(GeneralNumber(outcome.secondStage, kIndexDigits));
    }
    std::vector<std::string> names = ColumnNames(plan);
    std::vector<LotField> fields;
    fields.reserve(names.size());
    // names and texts have the same length because both add the plan columns under the same
    // conditions, so indexing texts by names' positions stays in range.
    for (std::size_t i = 0; i < names.size(); ++i)
        fields.push_back({std::move(names[i]), std::move(texts[i])});
    return fields;
}

std::string LotCsv(const std::vector<Lot>& lots, double limit,
                   const std::optional<SamplingPlan>& plan)
{
    std::string csv = "Lot";
    for (const std::string& name : ColumnNames(plan))
        csv += ',' + name;
    csv += "\r\n";
    for (const Lot& lot : lots) {
        // Only the lot name goes through AppendCsvField; the statistics are numbers or empty,
        // which hold no comma or quote, and are appended as they are.
        AppendCsvField(csv, lot.name);
        for (const LotField& field : LotFieldsOf(lot, limit, plan))
            csv += ',' + field.text;
        csv += "\r\n";
    }
    return csv;
}

std::string ImrCsv(const std::vector<Lot>& lots, const JudgedDocument& document)
{
    std::string csv = "Lot,ClubNo,Value,MR,CL,UCL,LCL,MRUCL,Rules\r\n";
    for (const Lot& lot : lots) {
        // The chart is built from the kept values only; k counts the kept members, so
        // chart.points[k] is the point in the same order as ChartValues.
        const ImrChart chart = ImrChartOf(ChartValues(lot));
        std::size_t k = 0;
        for (const LotMember& member : lot.members) {
            if (member.head.excluded)
                continue;
            const ImrPoint& point = chart.points[k++];
            AppendCsvField(csv, lot.name);
            csv += ',';
            // The club number is looked up by the member's slot and quoted when it needs to be.
            AppendCsvField(csv,
                           document.clubs.At(static_cast<int>(member.slot)).Measurements.ClubNo);
            // Every row repeats the lot's centre line and limits alongside its own value and
            // moving range.
            for (const double number : {point.value, point.movingRange, chart.centre, chart.upper,
                                        chart.lower, chart.movingRangeUpper})
                csv += ',' + GeneralNumber(number, kValueDigits);
            csv += ',' + ControlRulesText(point.rules) + "\r\n";
        }
    }
    return csv;
}

} // namespace orv::cli
