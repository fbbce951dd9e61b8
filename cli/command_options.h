// The options of orv-calc's check and report commands, read from one table:
// the --u-... uncertainties both take and the options each has of its own,
// so that both name a wrong option or value in the same words.
#pragma once

#include "cli/check.h"
#include "inertia/measuring_frame.h"
#include "inertia/uncertainty.h"
#include "numeric/moment_units.h"

#include <optional>
#include <span>
#include <string>
#include <variant>

namespace orv::cli {

// What `report` is asked for.
struct ReportCommand {
    std::string input;
    std::string output;
    InputUncertainties uncertainties;
    int only = 0;                        // the one row to give, or 0 for every row
    std::optional<MeasuringFrame> frame; // --frame; else the document's
    MomentUnit unit = MomentUnit::KgCm2; // --units, the moments'
};

// A command's request from its arguments (after the command's word), or
// nothing when they are not of its form; then `problem` names, where it
// can, the option or value that is wrong ("--u-mass: "abc" is not a
// number", "--hints: an option of check, not of report", "--only: it is
// given more than once").
template <typename Request> struct CommandArguments {
    std::optional<Request> request;
    std::string problem;
};
using CheckArguments = CommandArguments<CheckRequest>;
using ReportArguments = CommandArguments<ReportCommand>;

// An output file as named on the command line: "-" is standard output, as
// for every shell tool, written to as /dev/stdout is.
[[nodiscard]] std::string OutputPath(const std::string& argument);

[[nodiscard]] CheckArguments ReadCheckArguments(std::span<const std::string> arguments);
[[nodiscard]] ReportArguments ReadReportArguments(std::span<const std::string> arguments);

// The frame a document is judged in: the one --frame gives, else the
// document's own (a workbook's frame), else lie-0; what is wrong when the
// document's frame names none of the presets.
[[nodiscard]] std::variant<MeasuringFrame, std::string>
FrameToJudgeIn(const std::optional<MeasuringFrame>& given, const std::string& documentFrame);

// report's usage, shown below what is wrong with its arguments.
inline constexpr const char* kReportUsage =
    "Usage: orv-calc report IN.orv OUT.pdf [--u-mass G] [--u-cm MM]\n"
    "       [--u-moment V | --u-moment P%] [--u-volume CC] [--u-lie DEG]\n"
    "       [--only ROW] [--frame lie-0|entered-lie|fixed-lie=DEG]\n"
    "       [--units g-cm2|kg-cm2|kg-m2|oz-in2|lb-in2]\n";

} // namespace orv::cli
