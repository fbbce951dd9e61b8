// A nominal CSV is a few rows per document, read whole; every row is read
// before any nominal is set, so a bad row changes nothing.
#include "cli/nominal_csv.h"

#include "cli/club_csv.h"
#include "cli/csv.h"
#include "inertia/nominal_text.h"
#include "numeric/moment_units.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>
#include <variant>

namespace orv::cli {
namespace {

[[noreturn]] void Fail(int line, std::string_view column, const std::string& problem)
{
    throw ImportError("line " + std::to_string(line) + ", column " + std::string(column) + ": "
                      + problem);
}

// Reads a number from a field, allowing spaces around it. It returns nothing when the text is
// empty, has anything after the number, is out of range for from_chars, or reads as infinity or
// NaN.
std::optional<double> NumberIn(std::string_view field)
{
    std::string_view text = TrimmedOfSpaces(field);
    // from_chars accepts no leading plus, so one is dropped here; "+-1" keeps its plus and then
    // fails rather than reading as -1.
    if (text.starts_with('+') && !text.substr(1).starts_with('-'))
        text.remove_prefix(1);
    double value = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || read.ec != std::errc{} || read.ptr != text.data() + text.size()
        || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double ReadDouble(std::string_view field, int line, std::string_view column)
{
    const std::optional<double> value = NumberIn(field);
    if (!value)
        Fail(line, column, QuotedField(field) + " is not a number");
    return *value;
}

// Field positions of the header's columns. The club number and the nominal quantities must exist;
// the optional columns are empty when the header lacks them.
struct Columns {
    std::size_t clubNo = 0;
    std::array<std::size_t, kNominalQuantities> quantities{};
    std::optional<std::size_t> convention, units, tolMass, tolCM, tolT;
};

Columns FindColumns(const CsvRow& header)
{
    std::map<std::string, std::size_t, std::less<>> named;
    // A repeated non-empty name fails and reports both positions. Repeated empty names pass, and
    // since emplace keeps the first entry, the first position wins.
    for (std::size_t i = 0; i < header.fields.size(); ++i)
        if (!named.emplace(header.fields[i], i).second && !header.fields[i].empty())
            Fail(1, header.fields[i], RepeatedColumn(named.at(header.fields[i]), i));
    const auto find = [&named](std::string_view name) -> std::optional<std::size_t> {
        const auto found = named.find(name);
        return found == named.end() ? std::nullopt : std::optional(found->second);
    };
    const auto need = [&find](std::string_view name) {
        const std::optional<std::size_t> found = find(name);
        if (!found)
            Fail(1, name, "the column is missing");
        return *found;
    };
    Columns columns;
    // ClubNo and every name in kNominalQuantityNames are required; Convention, Units and the three
    // tolerance columns may be missing.
    columns.clubNo = need("ClubNo");
    for (std::size_t i = 0; i < kNominalQuantities; ++i)
        columns.quantities[i] = need(kNominalQuantityNames[i]);
    columns.convention = find("Convention");
    columns.units = find("Units");
    columns.tolMass = find("TolMass");
    columns.tolCM = find("TolCM");
    columns.tolT = find("TolT");
    return columns;
}

// How many of the row's moment unit one kg-cm^2 is.
double PerKgCm2Of(std::string_view field, int line)
{
    const std::string_view name = TrimmedOfSpaces(field);
    // An empty or absent Units field means the values are already in kg-cm^2, which is a factor of
    // 1.
    if (name.empty())
        return 1;
    // A unit CAD programs write that ORV shows nowhere.
    if (name == "g-mm2")
        return PerKgCm2(MassScale::G, LengthScale::Mm);
    // Any other name goes to ParseMomentUnit; a name it refuses reaches Fail, so the function
    // needs no final return.
    if (const std::optional<MomentUnit> unit = ParseMomentUnit(name))
        return PerKgCm2(*unit);
    Fail(line, "Units",
         QuotedField(field) + " is not a unit: kg-cm2, g-cm2, kg-m2, g-mm2, oz-in2 or lb-in2");
}

// What the row's off-diagonal columns are.
OffDiagonalConvention ConventionOf(std::string_view field, int line)
{
    const std::string_view name = TrimmedOfSpaces(field);
    // An empty or absent Convention field means the tensor convention.
    if (name.empty())
        return OffDiagonalConvention::Tensor;
    if (const std::optional<OffDiagonalConvention> convention = ParseConvention(name))
        return *convention;
    Fail(line, "Convention", QuotedField(field) + " is not a convention: tensor or products");
}

// A value in kg-cm^2 (or g, mm), which a single must hold: the heads it is
// compared with are singles, and the workbook's reader refuses more.
double InSingleRange(double value, std::string_view field, int line, std::string_view column,
                     bool converted)
{
    // The test is written as a negation so that a NaN fails as well. A value that fits before
    // conversion can pass FLT_MAX after being divided by a small unit factor, and converted adds
    // that to the message.
    if (!(std::fabs(value) <= FLT_MAX))
        Fail(line, column,
             QuotedField(field) + " is beyond the single-precision range"
                 + (converted ? " once converted to kg-cm2" : ""));
    return value;
}

// Reads a tolerance field through ReadToleranceText, with NumberIn parsing its number. An absolute
// amount is divided into kg-cm^2 by perUnit and range-checked; a percentage is left as it is.
std::optional<NominalTolerance> ReadTolerance(std::string_view field, int line,
                                              std::string_view column, bool mayBePercent,
                                              double perUnit)
{
    std::string_view number;
    const ToleranceRead read = ReadToleranceText(TrimmedOfSpaces(field), mayBePercent,
                                                 [&number](std::string_view text, bool) {
                                                     number = text;
                                                     return NumberIn(text);
                                                 });
    if (const auto* fault = std::get_if<ToleranceFault>(&read)) {
        // Each case ends in Fail, which throws, so no case falls into the next.
        switch (*fault) {
        case ToleranceFault::PercentNotTaken:
            Fail(line, column,
                 QuotedField(field) + " is a percentage, which only TolMass and TolT take");
        case ToleranceFault::NotANumber:
            Fail(line, column, QuotedField(number) + " is not a number");
        case ToleranceFault::BelowZero:
            Fail(line, column, QuotedField(field) + " is below 0");
        case ToleranceFault::OverAHundredPercent:
            Fail(line, column,
                 QuotedField(field) + " is over 100 % of the value, which would allow any sign");
        }
    }
    std::optional<NominalTolerance> tolerance = std::get<std::optional<NominalTolerance>>(read);
    // A percentage is relative to the value and needs no unit conversion.
    if (tolerance && !tolerance->percent)
        tolerance->amount = InSingleRange(tolerance->amount / perUnit, field, line, column,
                                          perUnit != 1);
    return tolerance;
}

// A row read in full, with its line kept so that a repeated club number can be reported.
struct NominalRow {
    int line = 0;
    std::string clubNo;
    HeadNominal nominal;
};

NominalRow ReadRow(const CsvRow& row, const Columns& columns)
{
    // A row shorter than the header fails here, naming the column it lacks.
    const auto field = [&row](std::size_t at, std::string_view name) -> std::string_view {
        if (at >= row.fields.size())
            Fail(row.line, name, "the row ends before this column");
        return row.fields[at];
    };
    // Gives an empty view for a column the header lacks or a short row leaves out; the unit and
    // convention readers take that as kg-cm^2 and tensor.
    const auto optional = [&row](const std::optional<std::size_t>& at) -> std::string_view {
        return at && *at < row.fields.size() ? std::string_view(row.fields[*at])
                                             : std::string_view();
    };
    NominalRow read{row.line, std::string(field(columns.clubNo, "ClubNo")), {}};
    // The unit is read before the quantities because the moments are divided by it.
    const double perKgCm2 = PerKgCm2Of(optional(columns.units), row.line);
    const OffDiagonalConvention convention = ConventionOf(optional(columns.convention), row.line);
    std::array<double, kNominalQuantities> values{};
    for (std::size_t i = 0; i < kNominalQuantities; ++i) {
        const std::string_view text = field(columns.quantities[i], kNominalQuantityNames[i]);
        // The moments come after the mass and the centre's three.
        const double per = i >= 4 ? perKgCm2 : 1;
        // For example, a moment of 5000 g-cm2, where one kg-cm^2 is 1000 g-cm2, is stored as 5
        // kg-cm^2; the mass and the centre are divided by 1.
        values[i] = InSingleRange(ReadDouble(text, row.line, kNominalQuantityNames[i]) / per, text,
                                  row.line, kNominalQuantityNames[i], per != 1);
    }
    // A mass of 0 or below is refused before any nominal is built.
    if (!(values[0] > 0))
        Fail(row.line, "Mass", "the mass is not above 0");
    HeadNominal& nominal = read.nominal;
    nominal = HeadNominal::OfValues(values);
    // The products convention is converted after all values are in kg-cm^2 and before the
    // tolerances are set, so the tolerances do not pass through InOtherConvention.
    if (convention == OffDiagonalConvention::Products)
        nominal = InOtherConvention(nominal);
    // Only TolMass and TolT may be percentages, and only TolT is in moment units and divided by
    // the row's factor; TolCM is read with a factor of 1.
    nominal.TolMass = ReadTolerance(optional(columns.tolMass), row.line, "TolMass", true, 1);
    nominal.TolCM = ReadTolerance(optional(columns.tolCM), row.line, "TolCM", false, 1);
    nominal.TolT = ReadTolerance(optional(columns.tolT), row.line, "TolT", true, perKgCm2);
    return read;
}

// ParseCsv reads the whole text. Its syntax errors are rewrapped as ImportError with their line,
// so callers catch a single kind of error.
std::vector<NominalRow> ReadRows(std::string_view csv)
{
    std::vector<CsvRow> rows;
    try {
        rows = ParseCsv(csv);
    } catch (const CsvSyntaxError& error) {
        throw ImportError("line " + std::to_string(error.line()) + ": " + error.what());
    }
    if (rows.empty())
        throw ImportError("line 1: the header row is missing");
    // The first row is the header; the data rows after it keep the line numbers the reader gave
    // them.
    const Columns columns = FindColumns(rows.front());
    std::vector<NominalRow> read;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        // A row with nothing in it, as spreadsheets leave at the end, is no head.
        if (std::ranges::all_of(rows[r].fields, [](const std::string& f) { return f.empty(); }))
            continue;
        read.push_back(ReadRow(rows[r], columns));
    }
    return read;
}

} // namespace

// Slots are counted from 1, so slot 0 is skipped. A row's nominal replaces a head's whole nominal,
// tolerances included, unlike ReadNominalReport, which keeps the tolerances a head had.
void ReadNominalsCsv(std::string_view csv, std::span<const ClubRecord> slots, HeadExtrasList& heads)
{
    // Each club number maps to every slot that carries it, so one row can reach several heads.
    std::unordered_map<std::string, std::vector<std::size_t>> slotsOf;
    for (std::size_t slot = 1; slot < slots.size(); ++slot)
        slotsOf[slots[slot].Measurements.ClubNo].push_back(slot);
    const std::vector<NominalRow> rows = ReadRows(csv);
    std::unordered_map<std::string, int> lineOf;
    for (const NominalRow& row : rows) {
        if (!slotsOf.contains(row.clubNo))
            Fail(row.line, "ClubNo", "no head has the number " + QuotedField(row.clubNo));
        const auto [given, first] = lineOf.emplace(row.clubNo, row.line);
        if (!first)
            Fail(row.line, "ClubNo",
                 QuotedField(row.clubNo) + " was given on line " + std::to_string(given->second));
    }
    // Heads that share a number are the same design: each gets the row.
    for (const NominalRow& row : rows)
        for (std::size_t slot : slotsOf[row.clubNo])
            heads.Edit(slot).nominal = row.nominal;
}

// Sets one club number's nominal from a report's text. The heads are found before the text is
// read, so an unknown number fails without any parsing.
void ReadNominalReport(std::string_view text, const std::string& clubNo,
                       std::optional<OffDiagonalConvention> convention,
                       std::span<const ClubRecord> slots, HeadExtrasList& heads)
{
    std::vector<std::size_t> numbered;
    for (std::size_t slot = 1; slot < slots.size(); ++slot)
        if (slots[slot].Measurements.ClubNo == clubNo)
            numbered.push_back(slot);
    if (numbered.empty())
        throw ImportError("no head has the number \"" + clubNo + "\"");
    HeadNominal read;
    try {
        // NominalTextError is rewrapped so that callers handle one exception type.
        read = ReadNominalText(text, convention).nominal;
    } catch (const NominalTextError& error) {
        throw ImportError(error.what());
    }
    // Written as a negation so that a NaN mass fails as well as 0 or below.
    if (!(read.Mass > 0))
        throw ImportError("the mass is not above 0");
    // Heads that share a number are the same design: each gets the report.
    for (std::size_t slot : numbered) {
        HeadNominal nominal = read;
        // The report's tolerances are replaced by those the head already had, so tolerances set
        // before survive a new report; a head with no nominal yet takes the report's nominal as
        // read.
        if (const std::optional<HeadNominal>& had = heads.At(slot).nominal) {
            nominal.TolMass = had->TolMass;
            nominal.TolCM = had->TolCM;
            nominal.TolT = had->TolT;
        }
        heads.Edit(slot).nominal = nominal;
    }
}

} // namespace orv::cli
