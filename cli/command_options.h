// The options of orv-calc's check, report, plot, nominal, lot, fit and chart
// commands, read from one table: the --u-... uncertainties they take and the
// options each has of its own, so that all name a wrong option or value in
// the same words.
#pragma once

#include "cli/check.h"
#include "inertia/decision_rule.h"
#include "inertia/lot_statistics.h"
#include "inertia/measuring_frame.h"
#include "inertia/nominal_text.h"
#include "inertia/uncertainty.h"
#include "numeric/moment_units.h"

#include <optional>
#include <span>
#include <string>
#include <variant>

namespace orv::cli {

// What `report --lots` is asked for: a page per lot at the quantity.
struct ReportLots {
    std::string quantity = "IzcAt60"; // a name of HeadQuantities()
    std::optional<double> limit;      // --limit, else the rules' limit on the quantity
    std::optional<SamplingPlan> plan; // --plan
};

// What `report` is asked for.
struct ReportCommand {
    std::string input;
    std::string output;
    InputUncertainties uncertainties;
    int only = 0;                         // the one row to give, or 0 for every row
    std::optional<MeasuringFrame> frame;  // --frame; else the document's
    MomentUnit unit = MomentUnit::KgCm2;  // --units, the moments'
    std::optional<DecisionRule> decision; // --decision; else the document's
    std::optional<ReportLots> lots;       // --lots
};

// The picture formats orv-calc plot writes, told by the output's name.
enum class PictureFormat { Svg, Png, Pdf };

// What `plot` is asked for.
struct PlotCommand {
    std::string input;
    std::string output;
    PictureFormat format = PictureFormat::Svg;
    std::string xQuantity; // a name of HeadQuantities()
    std::string yQuantity;
    InputUncertainties uncertainties;
    MomentUnit unit = MomentUnit::KgCm2;
    std::optional<MeasuringFrame> frame; // --frame; else the document's
};

// What `nominal` is asked for: the nominals of a CSV, or with a ClubNo one
// head's from a CAD program's report.
struct NominalCommand {
    std::string input;
    std::string nominal; // the CSV or the report
    std::string output;
    std::optional<std::string> clubNo;               // --club-no: the report's head
    std::optional<OffDiagonalConvention> convention; // --convention; else the report's own
};

// What `lot` is asked for.
struct LotCommand {
    std::string input;
    std::string output;               // empty: standard output
    std::string quantity = "IzcAt60"; // a name of HeadQuantities()
    std::optional<double> limit;      // --limit, else the rules' limit on the quantity
    InputUncertainties uncertainties;
    std::optional<MeasuringFrame> frame;  // --frame; else the document's
    std::optional<DecisionRule> decision; // --decision; else the document's
    std::optional<SamplingPlan> plan;     // --plan
    std::string imrOutput;                // --imr: the I-MR chart's table; empty: none
};

// What `fit` is asked for.
struct FitCommand {
    std::string input;
    std::string output; // empty: standard output
    InputUncertainties uncertainties;
    MomentUnit unit = MomentUnit::KgCm2;
};

// What `chart` is asked for.
struct ChartCommand {
    std::string input;
    std::string output;
    PictureFormat format = PictureFormat::Svg;
    std::string kind;                 // imr, histogram or qq
    std::string quantity = "IzcAt60"; // a name of HeadQuantities()
    std::optional<double> limit;      // --limit, else the rules' on the quantity; none: no line
    std::optional<std::string> lot;   // --lot; else the document's first lot
    InputUncertainties uncertainties;
    std::optional<MeasuringFrame> frame; // --frame; else the document's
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
using PlotArguments = CommandArguments<PlotCommand>;
using NominalArguments = CommandArguments<NominalCommand>;
using LotArguments = CommandArguments<LotCommand>;
using FitArguments = CommandArguments<FitCommand>;
using ChartArguments = CommandArguments<ChartCommand>;

// An output file as named on the command line: "-" is standard output, as
// for every shell tool, written to as /dev/stdout is.
[[nodiscard]] std::string OutputPath(const std::string& argument);

[[nodiscard]] CheckArguments ReadCheckArguments(std::span<const std::string> arguments);
// --quantity, --limit and --plan are refused without --lots; a quantity
// without a limit is named as for lot.
[[nodiscard]] ReportArguments ReadReportArguments(std::span<const std::string> arguments);
[[nodiscard]] FitArguments ReadFitArguments(std::span<const std::string> arguments);
// An unknown quantity is named ("--x: "Foo" is no quantity: ...").
[[nodiscard]] PlotArguments ReadPlotArguments(std::span<const std::string> arguments);
// --convention is refused without --club-no: a CSV names its convention
// in a column of its own.
[[nodiscard]] NominalArguments ReadNominalArguments(std::span<const std::string> arguments);
// A quantity without a limit of the rules and no --limit is named
// ("--quantity Mass: the rules set no limit on it; give --limit").
[[nodiscard]] LotArguments ReadLotArguments(std::span<const std::string> arguments);
[[nodiscard]] ChartArguments ReadChartArguments(std::span<const std::string> arguments);
// The format a picture's file name ends in (".svg", ".PNG"); nothing for
// any other name.
[[nodiscard]] std::optional<PictureFormat> PictureFormatOf(const std::string& name);

// The frame a document is judged in: the one --frame gives, else the
// document's own (a workbook's frame), else lie-0; what is wrong when the
// document's frame names none of the presets.
[[nodiscard]] std::variant<MeasuringFrame, std::string>
FrameToJudgeIn(const std::optional<MeasuringFrame>& given, const std::string& documentFrame);

// The decision rule the verdicts are taken by: the one --decision gives,
// else the document's own, else zones; what is wrong when the document's
// rule is none of them.
[[nodiscard]] std::variant<DecisionRule, std::string>
DecisionRuleToJudgeBy(const std::optional<DecisionRule>& given, const std::string& documentRule);

// report's usage, shown below what is wrong with its arguments.
inline constexpr const char* kReportUsage =
    "Usage: orv-calc report IN.orv OUT.pdf [--u-mass G] [--u-cm MM]\n"
    "       [--u-moment V | --u-moment P%] [--u-volume CC] [--u-lie DEG]\n"
    "       [--only ROW] [--frame lie-0|entered-lie|fixed-lie=DEG]\n"
    "       [--units g-cm2|kg-cm2|kg-m2|oz-in2|lb-in2]\n"
    "       [--decision zones|simple|guard-band|probability=P]\n"
    "       [--lots [--quantity Q] [--limit V] [--plan N,C[,R,N2,C2]]]\n";

// chart's usage.
inline constexpr const char* kChartUsage =
    "Usage: orv-calc chart IN.orv OUT.svg|OUT.png|OUT.pdf --kind imr|histogram|qq\n"
    "       [--quantity Q] [--lot L] [--limit V] [--u-...] [--frame ...]\n";

// plot's usage.
inline constexpr const char* kPlotUsage =
    "Usage: orv-calc plot IN.orv OUT.svg|OUT.png|OUT.pdf --x QUANTITY --y QUANTITY\n"
    "       [--u-mass G] [--u-cm MM] [--u-moment V | --u-moment P%] [--u-volume CC]\n"
    "       [--u-lie DEG] [--units UNIT] [--frame lie-0|entered-lie|fixed-lie=DEG]\n"
    "QUANTITY is any numeric column of export or check: Mass, CMy, IzcPrime,\n"
    "IzcAt60, MarginAt60, EigenX, Axis1x, ...\n";

} // namespace orv::cli
