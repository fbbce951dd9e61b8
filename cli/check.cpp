/*
 * Builds check's CSV from a request. HeaderRow chooses the header's columns from the request's
 * flags, and AppendCheckRow writes one club's fields under the same flags and in the same order,
 * so the two functions must change together or the columns shift. Each row assesses the club's
 * readings as entered, using uncertainties that combine the instrument's with the head's own
 * readings. Fields go straight into the caller's string through RowFields, with no list of fields
 * in between.
 */
#include "cli/check.h"

#include "cli/csv.h"
#include "cli/setups_csv.h"
#include "inertia/assessment.h"
#include "inertia/decision_rule.h"
#include "inertia/nominal_comparison.h"
#include "inertia/readings.h"
#include "inertia/tensor_fit.h"
#include "numeric/three_digits.h"

#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orv::cli {
namespace {

// An uncertainty with three significant digits ("0.000177", "1.23"), or
// "inf" where it has no derivative.
std::string Uncertainty(double value)
{
    // An infinite uncertainty cannot be written with three digits, so it is written as the word
    // instead.
    if (std::isinf(value))
        return "inf";
    // WriteThreeDigits returns the number of characters it wrote into the buffer, and that count
    // sets the string's length.
    char buffer[kThreeDigitsMaxChars];
    return std::string(buffer, WriteThreeDigits(buffer, value));
}

// The margin's significant digits: a margin in g-cm^2 is not known to a
// tenth of a g-cm^2, and a wild one must not run to a hundred digits.
constexpr int kMarginDigits = 4;
// A probability of conformity: 0.9772, enough to compare with the P asked.
constexpr int kConformityDigits = 4;
// An axis's components: a direction is not known to more.
constexpr int kAxisDigits = 6;

// The fields of one CSV row appended to `out` one by one, as they come: a
// check row has some twenty, and thirty thousand rows need no list of them.
class RowFields {
public:
    // Keeps a reference to `out`, so the string must outlive this object and must not be swapped
    // for another while the row is written.
    explicit RowFields(std::string& out)
        : m_out(out)
    {
    }
    void Add(std::string_view text)
    {
        // The comma goes before every field except the first, so a row never begins or ends with a
        // comma.
        if (m_any)
            m_out += ',';
        m_any = true;
        AppendCsvField(m_out, text);
    }
    // Rows end with CRLF, the same ending AppendRow writes for the header.
    void End() { m_out += "\r\n"; }

private:
    std::string& m_out;
    bool m_any = false;
};

// The fields of a CSV row appended to `out`, the row's end included.
void AppendRow(std::string& out, const std::vector<std::string>& fields)
{
    RowFields row(out);
    for (const std::string& field : fields)
        row.Add(field);
    row.End();
}

// The six tensor quantities, each measured in its own set-up. Their order is the order of the
// n(...) and uA(...) columns in both the header and every row.
constexpr std::array<ReadQuantity, 6> kSetUps = {ReadQuantity::Ixx, ReadQuantity::Iyy,
                                                 ReadQuantity::Izz, ReadQuantity::Ixy,
                                                 ReadQuantity::Iyz, ReadQuantity::Izx};

// The readings that stand out, "Ixx:3" (the third head reading of Ixx) or
// "Ixx:tare:2" (the second of its empty fixture), in the order of the
// quantities, joined by ";".
std::string OutliersText(const HeadReadings& readings)
{
    // Builds a ";"-separated list of the readings that OutlierOf flags, the head readings first,
    // then the tare readings.
    std::string text;
    const auto add = [&text](ReadQuantity quantity, std::string_view kind,
                             std::span<const double> set) {
        // OutlierOf counts from 0, and the text counts from 1: a flag at index 2 of the Ixx head
        // readings reads "Ixx:3". A separator goes in only once the list already has an entry.
        if (const std::optional<std::size_t> at = OutlierOf(set))
            text += (text.empty() ? "" : ";") + std::string(ReadQuantityName(quantity)) + ":"
                    + std::string(kind) + std::to_string(*at + 1);
    };
    // Covers every read quantity, not only the six in kSetUps, so Mass and the CM readings can
    // appear in the list too.
    for (ReadQuantity quantity : kAllReadQuantities) {
        add(quantity, "", readings[quantity].head);
        add(quantity, "tare:", readings[quantity].tare);
    }
    return text;
}

std::vector<std::string> HeaderRow(const CheckRequest& request)
{
    // These four columns always come first, whatever the flags.
    std::vector<std::string> row = {"Row", "ClubNo", "ClubName", "Findings"};
    if (request.withHints)
        row.emplace_back("Hints");
    if (request.withRules)
        row.insert(row.end(), {NameInUnit("IzcAt60", request.unit), "MarginAt60", "MOIRule",
                               "VolumeRule", "Frame"});
    // The decision columns need both the rules and a stated decision rule, the same condition
    // AppendCheckRow tests.
    if (request.withRules && request.decisionStated)
        row.insert(row.end(), {"PConf(IzcAt60)", "PConf(Volume)", "Decision"});
    // Moment columns carry the unit in their name: "u(" + name + ")" goes through NameInUnit.
    // Other columns, such as a volume, keep the plain name.
    const auto uncertaintyOf = [&request](std::string_view name) {
        const std::string column = "u(" + std::string(name) + ")";
        return IsMomentColumn(name) ? NameInUnit(column, request.unit) : column;
    };
    if (request.withUncertainties)
        for (const ResultReal& field : kResultReals)
            row.push_back(uncertaintyOf(field.name));
    if (request.withRules && request.withUncertainties)
        row.push_back(uncertaintyOf("IzcAt60"));
    if (request.withAxes)
        for (const char* axis : {"Axis1", "Axis2", "Axis3"})
            for (const char* component : {"x", "y", "z"})
                row.push_back(std::string(axis) + component);
    if (request.withReadings) {
        for (ReadQuantity quantity : kSetUps)
            row.push_back("n(" + std::string(ReadQuantityName(quantity)) + ")");
        for (ReadQuantity quantity : kSetUps)
            row.push_back(
                NameInUnit("uA(" + std::string(ReadQuantityName(quantity)) + ")", request.unit));
        row.emplace_back("Outliers");
    }
    if (request.withNominal) {
        // Quantities from Txx onward are tensor elements and are named in the moments' unit. Mass
        // and the CM quantities before them keep plain names.
        for (std::size_t k = 0; k < kNominalQuantities; ++k) {
            const std::string column = "d(" + std::string(kNominalQuantityNames[k]) + ")";
            row.push_back(k >= static_cast<std::size_t>(NominalQuantity::Txx)
                              ? NameInUnit(column, request.unit)
                              : column);
        }
        row.emplace_back("Nominal");
    }
    if (request.withFit)
        row.insert(row.end(), kFitColumns.begin(), kFitColumns.end());
    return row;
}

// The head's nominal, when asked for and stated.
const HeadNominal* NominalOf(const CheckRequest& request, std::size_t row)
{
    // Returns null when --nominal was not given or when the head has no nominal. Callers use the
    // null to choose between empty fields and a comparison.
    const std::optional<HeadNominal>& nominal = request.heads.At(row).nominal;
    return request.withNominal && nominal ? &*nominal : nullptr;
}

} // namespace

std::string CheckHeader(const CheckRequest& request)
{
    std::string header;
    AppendRow(header, HeaderRow(request));
    return header;
}

bool AppendCheckRow(std::string& out, std::size_t row, const ClubMeasurements& entered,
                    const CheckRequest& request)
{
    // Only non-null when a nominal is both asked for and stated.
    const HeadNominal* nominal = NominalOf(request, row);
    // The computation reads no texts: a copy without them allocates nothing.
    const HeadReadings& readings = request.heads.At(row).readings;
    // A head's own uncertainties: the instrument's with its readings' spread.
    const InputUncertainties inputs = WithFittedReadings(request.uncertainties, readings,
                                                         request.fixture);
    // Geometry uncertainties are computed only when a nominal will be compared, because only
    // CompareWithNominal uses them. The head type is passed only when the rules are judged.
    const Assessment assessment = Assess(
        ReadingsAsCalculated(entered), inputs,
        {.wholeComputation = false,
         .hints = request.withHints,
         .rules = request.withRules,
         .resultUncertainties = request.withUncertainties,
         .geometryUncertainties = request.withUncertainties && nominal != nullptr,
         .frame = request.judgedIn,
         .headType = request.withRules ? request.heads.At(row).type : HeadType::Unspecified});
    const EllipsoidOfInertia& outcome = assessment.ellipsoid;
    // The factor from kg-cm^2 to the chosen unit. Every moment and moment uncertainty is
    // multiplied by it; MarginAt60 is not, and stays in g-cm^2.
    const double per = PerKgCm2(request.unit);
    std::string findings;
    for (const Finding& finding : outcome.Findings)
        findings += (findings.empty() ? "" : ";") + std::string(FindingName(finding.code));
    RowFields fields(out);
    fields.Add(std::to_string(row));
    fields.Add(entered.ClubNo);
    fields.Add(entered.ClubName);
    fields.Add(findings);
    if (request.withHints) {
        std::string hints;
        for (const RepairHint& hint : assessment.hints)
            hints += (hints.empty() ? "" : ";") + hint.code;
        fields.Add(hints);
    }
    if (request.withRules) {
        // Relies on Assess filling `rules` whenever `.rules` was requested.
        const DriverRules& rules = *assessment.rules;
        fields.Add(GeneralNumber(rules.moment.value * per, 6));
        fields.Add(GeneralNumber(rules.MarginAt60(), kMarginDigits));
        fields.Add(VerdictName(Decide(request.decision, rules.moment)));
        fields.Add(VerdictName(Decide(request.decision, rules.volume)));
        fields.Add(FrameName(rules.frame));
    }
    if (request.withRules && request.decisionStated) {
        const DriverRules& rules = *assessment.rules;
        fields.Add(GeneralNumber(ProbabilityOfConformity(rules.moment), kConformityDigits));
        fields.Add(GeneralNumber(ProbabilityOfConformity(rules.volume), kConformityDigits));
        fields.Add(DecisionRuleName(request.decision));
    }
    // The uncertainties come back in the order of kResultReals, so index k matches the column
    // header u(kResultReals[k].name).
    if (request.withUncertainties)
        for (std::size_t k = 0; k < kResultReals.size(); ++k)
            fields.Add(Uncertainty((*assessment.resultUncertainties)[k]
                                   * (IsMomentColumn(kResultReals[k].name) ? per : 1)));
    if (request.withRules && request.withUncertainties)
        fields.Add(Uncertainty(assessment.rules->moment.uncertainty * per));
    if (request.withAxes) {
        // When no principal axes were found, the nine fields are written empty, so the row keeps
        // the header's column count.
        const bool found = outcome.Geometry.principalAxesFound;
        for (const ComparableAxis& axis : ComparableAxes(outcome.Geometry))
            for (double component : axis.direction)
                fields.Add(found ? GeneralNumber(component, kAxisDigits) : std::string());
    }
    if (request.withReadings) {
        for (ReadQuantity quantity : kSetUps)
            fields.Add(std::to_string(readings[quantity].head.size()));
        for (ReadQuantity quantity : kSetUps)
            fields.Add(Uncertainty(TypeAUncertainty(readings[quantity]) * per));
        fields.Add(OutliersText(readings));
    }
    // A head without a nominal gets kNominalQuantities + 1 empty fields: one for each d(...)
    // column and one for Nominal.
    if (request.withNominal && nominal == nullptr)
        for (std::size_t k = 0; k <= kNominalQuantities; ++k)
            fields.Add({});
    if (nominal != nullptr) {
        // Compares the computed club and geometry, with their uncertainties, against the CAD
        // nominal. It yields one difference per quantity and an overall verdict.
        const NominalComparison comparison = CompareWithNominal(
            assessment.club, outcome.Geometry, assessment.geometryUncertainties, inputs, *nominal);
        for (const QuantityComparison& q : comparison.quantities)
            fields.Add(
                GeneralNumber(q.difference * (q.quantity >= NominalQuantity::Txx ? per : 1), 6));
        fields.Add(OverallVerdictText(comparison));
    }
    if (request.withFit)
        for (const std::string& field : FitFields(readings, request.fixture, request.uncertainties))
            fields.Add(field);
    fields.End();
    // Any finding makes the row count as flagged, whatever the other columns hold.
    return !findings.empty();
}

} // namespace orv::cli
