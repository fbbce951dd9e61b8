// The options of orv-calc's check and report commands, read from one table:
// the --u-... uncertainties both take and the options each has of its own,
// so that both name a wrong option or value in the same words.
#pragma once

#include "cli/check.h"
#include "inertia/uncertainty.h"

#include <optional>
#include <span>
#include <string>

namespace orv::cli {

// What `report` is asked for.
struct ReportCommand {
    std::string input;
    std::string output;
    InputUncertainties uncertainties;
    int only = 0; // the one row to give, or 0 for every row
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

// report's usage, shown below what is wrong with its arguments.
inline constexpr const char* kReportUsage =
    "Usage: orv-calc report IN.orv OUT.pdf [--u-mass G] [--u-cm MM]\n"
    "       [--u-moment V | --u-moment P%] [--u-volume CC] [--u-lie DEG]\n"
    "       [--only ROW]\n";

} // namespace orv::cli
