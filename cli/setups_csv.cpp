// The set-ups CSV is checked whole, as the readings CSV is, before anything
// of the document changes.
#include "cli/setups_csv.h"

#include "cli/club_csv.h"
#include "cli/csv.h"
#include "inertia/readings.h"
#include "numeric/number_text.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <set>

namespace orv::cli {
namespace {

// Marked [[noreturn]], so it can close a catch block whose variable is used afterwards; the
// message is "line N: problem".
[[noreturn]] void Fail(int line, const std::string& problem)
{
    throw SetUpsCsvError("line " + std::to_string(line) + ": " + problem);
}

// Reads one of Nx, Ny, Nz: surrounding spaces are trimmed and the whole rest must be one number,
// so " +0.5 " gives 0.5, while "0.5x" fails because from_chars stops before the x. The message
// quotes the field as written, untrimmed.
double ReadComponent(std::string_view field, const std::string& setUp, int line)
{
    std::string_view text = TrimmedOfSpaces(field);
    // from_chars takes no leading '+', so a single one is dropped; in "+-1" it is kept, and the
    // field fails as not a number.
    if (text.starts_with('+') && !text.substr(1).starts_with('-'))
        text.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc{} || result.ptr != text.data() + text.size())
        Fail(line, "the direction of \"" + setUp + "\" has \"" + std::string(field)
                       + "\", which is not a number");
    return value;
}

// The digits given to FormatGeneral: moments, directions and fitted values get 7, derived
// statistics such as residual, redundancy and W get 4.
constexpr int kMomentDigits = 7;
constexpr int kStatisticDigits = 4;

// Infinity is written as "inf" directly and never reaches FormatGeneral.
std::string Number(double value, int digits)
{
    if (std::isinf(value))
        return "inf";
    return FormatGeneral(value, digits);
}

// An absent value becomes an empty CSV field.
std::string Optional(const std::optional<double>& value, int digits)
{
    return value ? Number(*value, digits) : std::string();
}

// Each field goes through AppendCsvField, commas go only between fields, and every row ends with
// CRLF, the line end the header rows use too.
void AddRow(std::string& out, std::initializer_list<std::string_view> fields)
{
    bool first = true;
    for (std::string_view field : fields) {
        if (!first)
            out += ',';
        first = false;
        AppendCsvField(out, field);
    }
    out += "\r\n";
}

// The head's fit and the set-ups it took, or nothing for a head whose
// readings give none.
struct HeadFit {
    // Index k here pairs with fit.setUps[k]; AppendFitRows and FitFields rely on that order.
    std::vector<SetUpObservation> observations;
    TensorFit fit;
};
// Both kinds of failure, readings giving no observations and FitTensor refusing, end as nullopt;
// the reason is dropped, since callers only write empty fields or no rows.
std::optional<HeadFit> FitOf(const HeadReadings& readings, std::span<const SetUp> fixture,
                             const InputUncertainties& instrument)
{
    auto observations = ObservationsOf(readings, fixture, instrument);
    auto* list = std::get_if<std::vector<SetUpObservation>>(&observations);
    if (list == nullptr)
        return std::nullopt;
    FitOutcome outcome = FitTensor(*list);
    if (auto* fit = std::get_if<TensorFit>(&outcome))
        return HeadFit{std::move(*list), std::move(*fit)};
    return std::nullopt;
}

// In the order of DesignScore::deviations, which PlanText reads by the same index.
constexpr std::array<const char*, 6> kElementNames = {"Jxx", "Jyy", "Jzz", "Jxy", "Jyz", "Jzx"};

} // namespace

// Rows are checked in CSV order against the fixture as built so far: the standard six, then the
// earlier rows. A row whose name StandardSetUpQuantity recognises is listed but not added to the
// fixture a second time.
SetUpsCsv ReadSetUpsCsv(std::string_view csv)
{
    const std::vector<std::string> header = {"SetUp", "Nx", "Ny", "Nz"};
    std::vector<CsvRow> rows;
    try {
        rows = ParseCsvWithHeader(csv, header);
    } catch (const CsvSyntaxError& error) {
        Fail(error.line(), error.what());
    }
    SetUpsCsv read{{}, StandardFixture()};
    std::vector<SetUp>& fixture = read.fixture;
    std::set<std::string, std::less<>> named;
    // Row 0 is the header, already matched by ParseCsvWithHeader.
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        if (row.fields.size() != header.size())
            Fail(row.line, "has " + std::to_string(row.fields.size())
                               + " fields; a set-up has 4: " + kSetUpsCsvHeader);
        SetUp setUp{row.fields[0], {}};
        for (std::size_t i = 0; i < 3; ++i)
            setUp.direction[i] = ReadComponent(row.fields[i + 1], setUp.name, row.line);
        // Any repeat, standard name or not, fails on its second row; the transparent std::less<>
        // lets the set be searched by string_view.
        if (!named.insert(setUp.name).second)
            Fail(row.line, "the set-up \"" + setUp.name + "\" is named twice");
        if (const std::optional<std::string> fault = SetUpFault(fixture, setUp))
            Fail(row.line, *fault);
        read.listed.push_back(setUp);
        if (!StandardSetUpQuantity(setUp.name))
            fixture.push_back(std::move(setUp));
    }
    return read;
}

// Works in two passes so that a throw leaves the document as it was: the first checks every head
// and takes its values into copies, and only once all have passed does the second store the
// set-ups and the copies. Slot 0 is skipped, and only slots that both the extras and the document
// have are visited.
void SetFixture(Document& document, const std::vector<SetUp>& fixture)
{
    const std::span<const HeadExtras> all = document.Extras.Heads.Stored();
    std::vector<std::pair<std::size_t, ClubMeasurements>> taken;
    for (std::size_t slot = 1; slot < all.size() && slot < document.Slots.size(); ++slot) {
        const std::string head = "ClubNo \"" + document.Slots[slot].Measurements.ClubNo + "\"";
        for (const auto& [name, readings] : all[slot].readings.otherSetUps)
            if (FindSetUp(fixture, name) == nullptr)
                throw SetUpsCsvError(head + " has readings on the set-up \"" + name
                                     + "\", which the CSV leaves out");
        // A head that needs no fit keeps its measurements and results untouched.
        if (!NeedsFit(all[slot].readings))
            continue;
        ClubMeasurements club = document.Slots[slot].Measurements;
        if (const std::optional<FitRefusal> refusal = TakeHeadValues(all[slot].readings, fixture,
                                                                     {}, club))
            throw SetUpsCsvError(head + ": " + refusal->why);
        taken.emplace_back(slot, std::move(club));
    }
    // Drops the first kStandardSetUps entries, so the fixture must begin with the standard
    // set-ups, as ReadSetUpsCsv's does.
    document.Extras.SetUps.assign(fixture.begin() + kStandardSetUps, fixture.end());
    for (auto& [slot, club] : taken) {
        ClubRecord& record = document.Slots[slot];
        record.Measurements = std::move(club);
        // Results are computed again from the new measurements so that they follow the values just
        // taken.
        record.Results = ResultsAsCalculated(record.Measurements);
    }
}

// Only the moment columns carry the unit in their names; Redundancy, W and Flag have none.
std::string FitHeader(MomentUnit unit)
{
    std::string out;
    AddRow(out, {"ClubNo", "SetUp", "Nx", "Ny", "Nz", NameInUnit("Taken", unit),
                 NameInUnit("u", unit), NameInUnit("Fitted", unit), NameInUnit("Residual", unit),
                 "Redundancy", "W", NameInUnit("MDB", unit), "Flag"});
    return out;
}

void AppendFitRows(std::string& out, const ClubMeasurements& club, const HeadReadings& readings,
                   std::span<const SetUp> fixture, const InputUncertainties& instrument,
                   MomentUnit unit)
{
    const std::optional<HeadFit> head = FitOf(readings, fixture, instrument);
    if (!head)
        return;
    // Readings are held in kg-cm2; taken, u, fitted, residual and MDB are multiplied by this
    // factor, while directions, redundancy and W are written unscaled.
    const double per = PerKgCm2(unit);
    for (std::size_t k = 0; k < head->observations.size(); ++k) {
        const SetUpObservation& o = head->observations[k];
        const SetUpResidual& row = head->fit.setUps[k];
        const std::string mdb = row.mdb ? Number(*row.mdb * per, kStatisticDigits) : std::string();
        // u is left empty unless it is greater than zero, and MDB is empty when the fit gives
        // none.
        AddRow(out, {club.ClubNo, o.name, Number(o.direction[0], kMomentDigits),
                     Number(o.direction[1], kMomentDigits), Number(o.direction[2], kMomentDigits),
                     Number(o.taken * per, kMomentDigits),
                     o.u > 0 ? Number(o.u * per, kStatisticDigits) : std::string(),
                     Number(row.fitted * per, kMomentDigits),
                     Number(row.residual * per, kStatisticDigits),
                     Number(row.redundancy, kStatisticDigits), Optional(row.w, kStatisticDigits),
                     mdb, SetUpFlagName(row.flag)});
    }
}

// The six fields follow kFitColumns: observation count, degrees of freedom, chi-squared, p, the
// worst set-up's name and its W; without a fit all six are empty strings.
std::array<std::string, 6> FitFields(const HeadReadings& readings, std::span<const SetUp> fixture,
                                     const InputUncertainties& instrument)
{
    const std::optional<HeadFit> head = FitOf(readings, fixture, instrument);
    if (!head)
        return {};
    const TensorFit& fit = head->fit;
    const auto worst = fit.worst;
    return {std::to_string(head->observations.size()),
            std::to_string(fit.dof),
            Number(fit.chi2, kStatisticDigits),
            Optional(fit.p, kStatisticDigits),
            worst ? head->observations[*worst].name : std::string(),
            worst ? Number(*fit.setUps[*worst].w, kStatisticDigits) : std::string()};
}

// Builds the fixture from the workbook's own set-ups, so a head read on them is fitted as the fit
// command would fit it. Heads without a fit are skipped; a u that is zero, negative or NaN fails
// the greater-than-zero test. The row named is the slot number.
std::optional<std::string> SetUpWithoutUncertainty(const WorkbookExtras& extras,
                                                   const InputUncertainties& instrument)
{
    const std::vector<SetUp> fixture = FixtureOf(extras);
    const std::span<const HeadExtras> heads = extras.Heads.Stored();
    for (std::size_t slot = 1; slot < heads.size(); ++slot) {
        const std::optional<HeadFit> head = FitOf(heads[slot].readings, fixture, instrument);
        if (!head)
            continue;
        for (const SetUpObservation& o : head->observations)
            if (!(o.u > 0))
                return "row " + std::to_string(slot) + ": the set-up \"" + o.name
                       + "\" has no uncertainty";
    }
    return std::nullopt;
}

// A refused design is thrown as SetUpsCsvError, not written as text.
std::string PlanText(std::span<const SetUp> setUps, std::optional<double> u)
{
    const auto outcome = ScoreDesign(setUps);
    if (const auto* refusal = std::get_if<FitRefusal>(&outcome))
        throw SetUpsCsvError(refusal->why + ": no fit can be made of their readings");
    const DesignScore& score = std::get<DesignScore>(outcome);
    // With u given, deviations and MDB are multiplied by it and labelled kg-cm2; u = 0.2 turns a
    // deviation of 1.5 into 0.3 kg-cm2. Without it they stay in units of u. Redundancy is never
    // scaled.
    const double scale = u.value_or(1);
    const std::string unit = u ? std::string(" kg-cm2") : std::string(" u");
    std::string text = "Set-ups: " + std::to_string(setUps.size()) + ", "
                       + std::to_string(setUps.size() - kStandardSetUps)
                       + " more than the six the tensor needs\n";
    text += "cond(A): " + Number(score.condition, kStatisticDigits) + "\n";
    text += "Standard deviation of each element:";
    for (std::size_t j = 0; j < kElementNames.size(); ++j)
        text += std::string(" ") + kElementNames[j] + " "
                + Number(score.deviations[j] * scale, kStatisticDigits) + unit
                + (j + 1 < kElementNames.size() ? "," : "\n");
    // min_element and max_element take the first set-up on a tie.
    const auto least = static_cast<std::size_t>(std::ranges::min_element(score.redundancy)
                                                - score.redundancy.begin());
    const auto largest = static_cast<std::size_t>(std::ranges::max_element(score.mdb)
                                                  - score.mdb.begin());
    text += "Least redundancy: " + Number(score.redundancy[least], kStatisticDigits) + " (set-up "
            + setUps[least].name + ")\n";
    text += "Largest MDB: " + Number(score.mdb[largest] * scale, kStatisticDigits) + unit
            + " (set-up " + setUps[largest].name + ")\n";
    std::string untestable;
    // Set-ups whose redundancy falls below kLeastTestableRedundancy are gathered, comma-separated,
    // for the warning line.
    for (std::size_t k = 0; k < setUps.size(); ++k)
        if (score.redundancy[k] < kLeastTestableRedundancy)
            untestable += (untestable.empty() ? "" : ", ") + setUps[k].name;
    if (!untestable.empty())
        text += "These set-ups cannot be tested by the others: a blunder on them cannot be seen: "
                + untestable + "\n";
    else
        text += "Every set-up is tested by the others.\n";
    return text;
}

// Only 9 and 10 give a CSV. Every direction is written normalised, so the unnormalised lines below
// only fix each row's axis.
std::optional<std::string> ProposalCsv(int axes)
{
    constexpr double kPhi = std::numbers::phi;
    std::vector<std::pair<std::string, Direction>> rows;
    if (axes == 9) {
        // Each nonzero component of a standard direction becomes 1, so any sign or size is
        // dropped; after normalisation, a direction with x and y both nonzero is written as 1/√2
        // in each.
        for (const SetUp& standard : StandardSetUps())
            rows.emplace_back(standard.name, Direction{standard.direction[0] == 0 ? 0.0 : 1.0,
                                                       standard.direction[1] == 0 ? 0.0 : 1.0,
                                                       standard.direction[2] == 0 ? 0.0 : 1.0});
        rows.emplace_back("xy-", Direction{1, -1, 0});
        rows.emplace_back("yz-", Direction{0, 1, -1});
        rows.emplace_back("zx-", Direction{-1, 0, 1});
    } else if (axes == 10) {
        // Each line has length √3: for (0, 1/φ, φ), 1/φ² + φ² = 3, just as 1 + 1 + 1 = 3 for (1,
        // 1, 1). The rows are named d1 to d10.
        const std::vector<Direction> lines = {
            {1, 1, 1},           {1, 1, -1},           {1, -1, 1},          {-1, 1, 1},
            {0, 1 / kPhi, kPhi}, {0, 1 / kPhi, -kPhi}, {1 / kPhi, kPhi, 0}, {-1 / kPhi, kPhi, 0},
            {kPhi, 0, 1 / kPhi}, {kPhi, 0, -1 / kPhi}};
        for (std::size_t k = 0; k < lines.size(); ++k)
            rows.emplace_back("d" + std::to_string(k + 1), lines[k]);
    } else {
        return std::nullopt;
    }
    std::string csv = std::string(kSetUpsCsvHeader) + "\r\n";
    for (const auto& [name, n] : rows) {
        // (1, 1, 1) has length √3, giving about 0.57735 for each component; components are written
        // with 17 digits, not the 7 that moments get.
        const double length = std::hypot(n[0], n[1], n[2]);
        AddRow(csv, {name, Number(n[0] / length, 17), Number(n[1] / length, 17),
                     Number(n[2] / length, 17)});
    }
    return csv;
}

} // namespace orv::cli
