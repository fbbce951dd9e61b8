#include "cli/check.h"

#include "cli/csv.h"
#include "inertia/assessment.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace orv::cli {
namespace {

// An uncertainty with three significant digits ("0.000177", "1.23"), or
// "inf" where it has no derivative.
// A number as printf writes it with the format and precision given
// ("%.3g" is general, 3), which to_chars gives without the locale's cost.
std::string Formatted(double value, std::chars_format format, int precision)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    return std::string(buffer, result.ptr);
}

std::string Uncertainty(double value)
{
    if (std::isinf(value))
        return "inf";
    return Formatted(value, std::chars_format::general, 3);
}

// Empty where the value is no number.
std::string Fixed(double value, std::chars_format format, int precision)
{
    if (!std::isfinite(value))
        return "";
    return Formatted(value, format, precision);
}

// The fields of a CSV row appended to `out`, the row's end included.
void AppendRow(std::string& out, const std::vector<std::string>& fields)
{
    for (std::size_t f = 0; f < fields.size(); ++f) {
        if (f > 0)
            out += ',';
        AppendCsvField(out, fields[f]);
    }
    out += "\r\n";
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
    const Assessment assessment = Assess(entered, request.uncertainties,
                                         {.hints = request.withHints,
                                          .rules = request.withRules,
                                          .resultUncertainties = request.withUncertainties});
    const EllipsoidOfInertia& outcome = assessment.ellipsoid;
    std::string findings;
    for (const Finding& finding : outcome.Findings)
        findings += (findings.empty() ? "" : ";") + std::string(FindingName(finding.code));
    std::vector<std::string> fields = {std::to_string(row), entered.ClubNo, entered.ClubName,
                                       findings};
    if (request.withHints) {
        std::string hints;
        for (const RepairHint& hint : assessment.hints)
            hints += (hints.empty() ? "" : ";") + hint.code;
        fields.push_back(hints);
    }
    if (request.withRules) {
        const DriverRules& rules = *assessment.rules;
        fields.insert(fields.end(),
                      {Fixed(rules.moment.value, std::chars_format::general, 6),
                       Fixed(rules.MarginAt60(), std::chars_format::fixed, 1),
                       VerdictName(rules.moment.verdict), VerdictName(rules.volume.verdict)});
    }
    if (request.withUncertainties)
        for (double u : *assessment.resultUncertainties)
            fields.push_back(Uncertainty(u));
    if (request.withRules && request.withUncertainties)
        fields.push_back(Uncertainty(assessment.rules->moment.uncertainty));
    AppendRow(out, fields);
    return !findings.empty();
}

} // namespace orv::cli
