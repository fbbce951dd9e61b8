#include "cli/check.h"

#include "cli/csv.h"
#include "inertia/ellipsoid_of_inertia.h"
#include "inertia/repair_hints.h"
#include "numeric/three_digits.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <variant>
#include <vector>

namespace orv::cli {
namespace {

// The largest uncertainty taken: beyond the largest reading a club data file
// holds, an uncertainty describes nothing and its square could overflow,
// which would read as "no derivative".
constexpr double kLargestAmount = FLT_MAX;

// A non-negative number ("+0.1" and ".1" as well), with "%" at the end when
// `percent` is given; otherwise what is wrong with it.
std::variant<double, std::string> ReadAmount(const std::string& option, const std::string& text,
                                             bool* percent)
{
    const std::string quoted = option + ": \"" + text + "\" ";
    std::string_view digits(text);
    if (percent != nullptr) {
        *percent = digits.ends_with('%');
        if (*percent)
            digits.remove_suffix(1);
    }
    if (percent == nullptr && digits.ends_with('%'))
        return quoted + "is a percentage, which only --u-moment takes";
    const bool plus = digits.starts_with('+');
    if (plus)
        digits.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    const bool spelledOut = digits.find_first_of("iInN") != std::string_view::npos; // inf, nan
    if (digits.empty() || result.ptr != digits.data() + digits.size()
        || (result.ec != std::errc{} && result.ec != std::errc::result_out_of_range) || spelledOut
        || (plus && (digits[0] == '-' || digits[0] == '+')))
        return quoted + "is not a number";
    if (value < 0)
        return quoted + "is below 0";
    // Out of range below the smallest double: as good as 0.
    const bool tiny = digits.find("e-") != std::string_view::npos
                      || digits.find("E-") != std::string_view::npos;
    if (result.ec == std::errc::result_out_of_range && tiny)
        return 0.0;
    if (result.ec == std::errc::result_out_of_range || !(value <= kLargestAmount))
        return quoted + "is too large: an uncertainty is at most 3.4E+38";
    return value;
}

// A number as printf writes it with the format and precision given
// ("%.3g" is general, 3), which to_chars gives without the locale's cost.
std::string Formatted(double value, std::chars_format format, int precision)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    return std::string(buffer, result.ptr);
}

// An uncertainty with three significant digits ("0.000177", "1.23"), or
// "inf" where it has no derivative.
std::string Uncertainty(double value)
{
    if (std::isinf(value))
        return "inf";
    char buffer[kThreeDigitsMaxChars];
    return std::string(buffer, WriteThreeDigits(buffer, value));
}

// Empty where the value is no number.
std::string Fixed(double value, std::chars_format format, int precision)
{
    if (!std::isfinite(value))
        return "";
    return Formatted(value, format, precision);
}

// The fields of one CSV row appended to `out` one by one, as they come: a
// check row has some twenty, and thirty thousand rows need no list of them.
class RowFields {
public:
    explicit RowFields(std::string& out)
        : m_out(out)
    {
    }
    void Add(std::string_view text)
    {
        if (m_any)
            m_out += ',';
        m_any = true;
        AppendCsvField(m_out, text);
    }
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

std::vector<std::string> HeaderRow(const CheckRequest& request)
{
    std::vector<std::string> row = {"Row", "ClubNo", "ClubName", "Findings"};
    if (request.withHints)
        row.emplace_back("Hints");
    if (request.withRules)
        row.insert(row.end(), {"IzcAt60", "MarginAt60", "MOIRule", "VolumeRule"});
    if (request.withUncertainties)
        for (const ResultReal& field : kResultReals)
            row.push_back("u(" + std::string(field.name) + ")");
    if (request.withRules && request.withUncertainties)
        row.emplace_back("u(IzcAt60)");
    return row;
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
    // The computation reads no texts: a copy without them allocates nothing.
    const ClubMeasurements club = ReadingsAsCalculated(entered);
    // With uncertainties asked for, the club's computation serves both.
    const EllipsoidWithUncertainties computed =
        request.withUncertainties
            ? ComputeWithUncertainties(club, request.uncertainties)
            : EllipsoidWithUncertainties{ComputeEllipsoidOfInertia(club, ReportTexts::Skip), {}};
    const EllipsoidOfInertia& outcome = computed.ellipsoid;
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
        for (const RepairHint& hint : RepairHintsOf(club))
            hints += (hints.empty() ? "" : ";") + hint.code;
        fields.Add(hints);
    }
    DriverRules rules;
    if (request.withRules) {
        rules = CheckDriverRules(club, request.uncertainties);
        fields.Add(Fixed(rules.moment.value, std::chars_format::general, 6));
        fields.Add(Fixed(rules.MarginAt60(), std::chars_format::fixed, 1));
        fields.Add(VerdictName(rules.moment.verdict));
        fields.Add(VerdictName(rules.volume.verdict));
    }
    if (request.withUncertainties)
        for (double u : computed.uncertainties)
            fields.Add(Uncertainty(u));
    if (request.withRules && request.withUncertainties)
        fields.Add(Uncertainty(rules.moment.uncertainty));
    fields.End();
    return !findings.empty();
}

CheckArguments ReadCheckArguments(std::span<const std::string> arguments)
{
    CheckRequest request;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (!word.starts_with("--")) {
            files.push_back(word);
            continue;
        }
        if (word == "--hints" || word == "--rules") {
            (word == "--hints" ? request.withHints : request.withRules) = true;
            continue;
        }
        InputUncertainties& u = request.uncertainties;
        double* target = word == "--u-mass"     ? &u.mass
                         : word == "--u-cm"     ? &u.centre
                         : word == "--u-moment" ? &u.reading
                         : word == "--u-volume" ? &u.volume
                         : word == "--u-lie"    ? &u.lieAngle
                                                : nullptr;
        if (target == nullptr)
            return {std::nullopt, word + ": there is no such option"};
        if (i + 1 == arguments.size())
            return {std::nullopt, word + ": its value is missing"};
        const auto value = ReadAmount(word, arguments[++i],
                                      target == &u.reading ? &u.readingInPercent : nullptr);
        if (const auto* problem = std::get_if<std::string>(&value))
            return {std::nullopt, *problem};
        *target = std::get<double>(value);
        request.withUncertainties = true;
    }
    if (files.empty() || files.size() > 2)
        return {};
    request.input = files[0];
    if (files.size() == 2)
        request.output = files[1];
    return {request, {}};
}

} // namespace orv::cli
