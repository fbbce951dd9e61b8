// orv-calc's report and plot commands paint with Qt, so each runs in a
// program of its own, orv-calc-report and orv-calc-plot: orv-calc's other
// commands never load Qt.
#pragma once

#include "cli/orv_calc.h"

#include <ostream>
#include <span>
#include <string>

namespace orv::cli {

// Set to 1 in orv-calc-report's environment when orv-calc's standard error
// is a terminal, where the report's progress is shown.
inline constexpr const char* kProgressVariable = "ORV_CALC_REPORT_PROGRESS";

// Set in the environment of orv-calc-report and orv-calc-plot to the
// process id of the orv-calc that started them.
inline constexpr const char* kParentVariable = "ORV_CALC_PARENT";

// Called first by orv-calc-report and orv-calc-plot: started by orv-calc,
// the program gets SIGTERM when orv-calc ends, however it ends (SIGKILL
// too), so that it removes its new file and ends with it instead of
// writing its output later as an orphan; one whose orv-calc has already
// ended ends at once.
void EndWithOrvCalc();

// Runs orv-calc-report with report's arguments (after the word report),
// its standard error passed on to `err`, and returns its exit status; a
// program that cannot be found or started, or that is killed, is said in
// `err` with status 1.
[[nodiscard]] ExitStatus RunReportProgram(std::span<const std::string> arguments,
                                          std::ostream& err);
// Runs orv-calc-plot with plot's arguments likewise.
[[nodiscard]] ExitStatus RunPlotProgram(std::span<const std::string> arguments, std::ostream& err);
// Runs orv-calc-chart with chart's arguments likewise.
[[nodiscard]] ExitStatus RunChartProgram(std::span<const std::string> arguments, std::ostream& err);

} // namespace orv::cli
