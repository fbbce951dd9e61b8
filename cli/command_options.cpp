/*
 * Reads each command's argument words against one table of options. ReadArguments sends every word
 * not starting with "--" to the file list and looks each option up in kOptions. It refuses an
 * option whose command bits leave out the current command, and an option given twice. It then
 * calls the option's Apply function, which writes into one shared Options value or returns the
 * problem's text. Each Read…Arguments function checks its count of files and copies the Options
 * fields it uses into its request, taking a limit from the rules where none is given. The first
 * problem ends the reading; a wrong count of files returns neither a request nor a problem.
 */
#include "cli/command_options.h"

#include "inertia/head_quantities.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string_view>
#include <variant>
#include <vector>

namespace orv::cli {
namespace {

// The largest uncertainty taken: beyond the largest reading a club data file
// holds, an uncertainty describes nothing and its square could overflow,
// which would read as "no derivative".
constexpr double kLargestAmount = FLT_MAX;

// The commands, as bits of the set that takes an option.
constexpr unsigned kCheck = 1;
constexpr unsigned kReport = 2;
constexpr unsigned kPlot = 4;
constexpr unsigned kNominal = 8;
constexpr unsigned kLot = 16;
constexpr unsigned kFit = 32;
constexpr unsigned kChart = 64;
// The order of this table is the order NamesOf joins the names in, whatever order the bits were
// combined in.
constexpr std::pair<unsigned, std::string_view> kCommandNames[] = {
    {kCheck, "check"}, {kReport, "report"}, {kPlot, "plot"},  {kNominal, "nominal"},
    {kLot, "lot"},     {kFit, "fit"},       {kChart, "chart"}};

// What any option of either command asks for.
struct Options {
    // Filled only through ReadUncertainty; withUncertainties records that at least one --u-...
    // option was given, even one with the value 0.
    InputUncertainties uncertainties;
    bool withUncertainties = false;
    bool withHints = false;
    bool withRules = false;
    bool withAxes = false;
    bool withNominal = false;
    bool withReadings = false;
    bool withFit = false;
    bool withLots = false;
    MomentUnit unit = MomentUnit::KgCm2;
    // 0 stands for "not given", since ReadRow takes only rows from 1 up.
    int only = 0;
    std::optional<MeasuringFrame> frame;
    std::string xQuantity;
    std::string yQuantity;
    std::optional<std::string> clubNo;
    std::optional<OffDiagonalConvention> convention;
    std::optional<DecisionRule> decision;
    // Empty means not given; the readers then keep their request's own default quantity.
    std::string quantity;
    std::optional<double> limit;
    std::optional<SamplingPlan> plan;
    std::string imrOutput;
    std::string kind;
    std::optional<std::string> lot;
};

// Sets what an option asks for in `options`, from its value where it takes
// one; what is wrong with the value otherwise.
using Apply = std::string (*)(const std::string& option, const std::string& value,
                              Options& options);

// One row of kOptions. `commands` is an OR of the command bits, for example kCheck | kReport = 3.
// When `takesValue` is set, ReadArguments takes the next word as the value, even if it starts with
// "--".
struct Option {
    std::string_view name;
    unsigned commands; // the commands that take it
    bool takesValue;
    Apply apply;
};

// A non-negative number ("+0.1" and ".1" as well), with "%" at the end when
// `percent` is given; otherwise what is wrong with it.
std::variant<double, std::string> ReadAmount(const std::string& option, const std::string& text,
                                             bool* percent)
{
    // Every message about this value starts with this prefix, for example `--u-mass: "abc" `
    // followed by the reason.
    const std::string quoted = option + ": \"" + text + "\" ";
    std::string_view digits(text);
    // Only with `percent` given (--u-moment) is a trailing "%" stripped and recorded. "5%" sets
    // the flag and reads "5".
    if (percent != nullptr) {
        *percent = digits.ends_with('%');
        if (*percent)
            digits.remove_suffix(1);
    }
    // Any other option that ends in "%" is named as a percentage rather than as "not a number".
    if (percent == nullptr && digits.ends_with('%'))
        return quoted + "is a percentage, which only --u-moment takes";
    // from_chars takes no leading '+', so the '+' is stripped here. A second sign after it ("+-1",
    // "++1") is refused below.
    const bool plus = digits.starts_with('+');
    if (plus)
        digits.remove_prefix(1);
    double value = 0;
    // On result_out_of_range, from_chars leaves `value` untouched at 0. For that reason "-1e999"
    // is not caught as below 0 and reaches the range checks instead.
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars would read "inf", "infinity" and "nan". Any i or n rules those spellings out, and
    // a digit string with an exponent has neither letter.
    const bool spelledOut = digits.find_first_of("iInN") != std::string_view::npos; // inf, nan
    // The whole text must be used. Out of range is let through here so that the checks below can
    // tell an underflow from an overflow.
    if (digits.empty() || result.ptr != digits.data() + digits.size()
        || (result.ec != std::errc{} && result.ec != std::errc::result_out_of_range) || spelledOut
        || (plus && (digits[0] == '-' || digits[0] == '+')))
        return quoted + "is not a number";
    // "-0" reads as -0.0, which is not below 0, so it is taken as zero.
    if (value < 0)
        return quoted + "is below 0";
    // Out of range below the smallest double: as good as 0.
    const bool tiny = digits.find("e-") != std::string_view::npos
                      || digits.find("E-") != std::string_view::npos;
    // An out-of-range value with a negative exponent is an underflow: "1e-400" gives 0.0 instead
    // of an error.
    if (result.ec == std::errc::result_out_of_range && tiny)
        return 0.0;
    // The second test also refuses values that fit a double but exceed FLT_MAX: "1e39" is too
    // large, while "3e38" passes.
    if (result.ec == std::errc::result_out_of_range || !(value <= kLargestAmount))
        return quoted + "is too large: an uncertainty is at most 3.4E+38";
    return value;
}

// An input's uncertainty; only the readings' may be a percentage.
template <double InputUncertainties::*amount>
std::string ReadUncertainty(const std::string& option, const std::string& text, Options& options)
{
    InputUncertainties& u = options.uncertainties;
    // Only the readings' member gets the flag's address. Every other member passes nullptr, which
    // makes ReadAmount refuse a "%".
    constexpr bool kMayBePercent = amount == &InputUncertainties::reading;
    const auto value = ReadAmount(option, text, kMayBePercent ? &u.readingInPercent : nullptr);
    if (const auto* problem = std::get_if<std::string>(&value))
        return *problem;
    u.*amount = std::get<double>(value);
    options.withUncertainties = true;
    return {};
}

// A flag option takes no value; ReadArguments passes it an empty string, which is ignored.
template <bool Options::*flag>
std::string Set(const std::string&, const std::string&, Options& options)
{
    options.*flag = true;
    return {};
}

// from_chars for int takes no '+' or spaces, so "+3", " 3", "3x" and "0" are all refused, as is a
// number beyond int's range.
std::string ReadRow(const std::string& option, const std::string& text, Options& options)
{
    int row = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), row);
    if (read.ec != std::errc{} || read.ptr != text.data() + text.size() || row < 1)
        return option + ": \"" + text + "\" is not a row number";
    options.only = row;
    return {};
}

// A name ParseFrameName cannot read leaves `frame` empty, and the problem ends the reading.
std::string ReadFrame(const std::string& option, const std::string& text, Options& options)
{
    options.frame = ParseFrameName(text);
    if (!options.frame)
        return option + ": \"" + text + "\" is not a frame: lie-0, entered-lie or fixed-lie=DEG"
               + " (DEG from -90 to 90)";
    return {};
}

// A quantity of the plot's, by a numeric column's name of export or check.
template <std::string Options::*quantity>
std::string ReadQuantity(const std::string& option, const std::string& text, Options& options)
{
    if (!FindHeadQuantity(text))
        return option + ": \"" + text + "\" is no quantity: any numeric column of export or check"
               + " (Mass, CMy, IzcPrime, IzcAt60, EigenX, ...)";
    options.*quantity = text;
    return {};
}

std::string ReadDecision(const std::string& option, const std::string& text, Options& options)
{
    options.decision = ParseDecisionRule(text);
    if (!options.decision)
        return option + ": \"" + text
               + "\" is not a decision rule: zones, simple, guard-band or probability=P"
               + " (0.5 < P < 1)";
    return {};
}

// Unlike an uncertainty, a limit may be negative or zero. "inf" and "nan" parse but are refused as
// not finite, and an out-of-range number is refused through its error code.
std::string ReadLimit(const std::string& option, const std::string& text, Options& options)
{
    double limit = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), limit);
    if (text.empty() || read.ec != std::errc{} || read.ptr != text.data() + text.size()
        || !std::isfinite(limit))
        return option + ": \"" + text + "\" is not a number";
    options.limit = limit;
    return {};
}

// The problem text comes from ParseSamplingPlan and is appended after the quoted value.
std::string ReadPlan(const std::string& option, const std::string& text, Options& options)
{
    PlanReading read = ParseSamplingPlan(text);
    if (!read.plan)
        return option + ": \"" + text + "\": " + read.problem;
    options.plan = read.plan;
    return {};
}

// Any word is taken as the path, with no check.
std::string ReadImrOutput(const std::string&, const std::string& text, Options& options)
{
    options.imrOutput = text;
    return {};
}

// The match is exact and case-sensitive: "IMR" is refused.
std::string ReadKind(const std::string& option, const std::string& text, Options& options)
{
    if (text != "imr" && text != "histogram" && text != "qq")
        return option + ": \"" + text + "\" is not a chart: imr, histogram or qq";
    options.kind = text;
    return {};
}

std::string ReadLotName(const std::string&, const std::string& text, Options& options)
{
    options.lot = text;
    return {};
}

// On failure the unit keeps its earlier value, but the problem ends the reading.
std::string ReadUnit(const std::string& option, const std::string& text, Options& options)
{
    const std::optional<MomentUnit> unit = ParseMomentUnit(text);
    if (!unit)
        return option + ": \"" + text + "\" is not a unit: g-cm2, kg-cm2, kg-m2, oz-in2 or lb-in2";
    options.unit = *unit;
    return {};
}

std::string ReadClubNo(const std::string&, const std::string& text, Options& options)
{
    options.clubNo = text;
    return {};
}

std::string ReadConvention(const std::string& option, const std::string& text, Options& options)
{
    options.convention = ParseConvention(text);
    if (!options.convention)
        return option + ": \"" + text + "\" is not a convention: products or tensor";
    return {};
}

// The names must differ: ReadArguments finds the first row with a given name, and its duplicate
// check goes by name. A command refuses any option whose mask lacks its bit; for example,
// --u-moment leaves out kChart, so chart refuses it.
constexpr Option kOptions[] = {
    {"--u-mass", kCheck | kReport | kPlot | kLot | kFit | kChart, true,
     ReadUncertainty<&InputUncertainties::mass>},
    {"--u-cm", kCheck | kReport | kPlot | kLot | kFit | kChart, true,
     ReadUncertainty<&InputUncertainties::centre>},
    {"--u-moment", kCheck | kReport | kPlot | kLot | kFit, true,
     ReadUncertainty<&InputUncertainties::reading>},
    {"--u-volume", kCheck | kReport | kPlot | kLot | kFit, true,
     ReadUncertainty<&InputUncertainties::volume>},
    {"--u-lie", kCheck | kReport | kPlot | kLot | kFit, true,
     ReadUncertainty<&InputUncertainties::lieAngle>},
    {"--hints", kCheck, false, Set<&Options::withHints>},
    {"--rules", kCheck, false, Set<&Options::withRules>},
    {"--axes", kCheck, false, Set<&Options::withAxes>},
    {"--nominal", kCheck, false, Set<&Options::withNominal>},
    {"--readings", kCheck, false, Set<&Options::withReadings>},
    {"--fit", kCheck, false, Set<&Options::withFit>},
    {"--units", kCheck | kReport | kPlot | kFit, true, ReadUnit},
    {"--only", kReport, true, ReadRow},
    {"--frame", kCheck | kReport | kPlot | kLot | kChart, true, ReadFrame},
    {"--x", kPlot, true, ReadQuantity<&Options::xQuantity>},
    {"--y", kPlot, true, ReadQuantity<&Options::yQuantity>},
    {"--club-no", kNominal, true, ReadClubNo},
    {"--convention", kNominal, true, ReadConvention},
    {"--decision", kCheck | kReport | kLot, true, ReadDecision},
    {"--lots", kReport, false, Set<&Options::withLots>},
    {"--quantity", kLot | kChart | kReport, true, ReadQuantity<&Options::quantity>},
    {"--limit", kLot | kChart | kReport, true, ReadLimit},
    {"--kind", kChart, true, ReadKind},
    {"--lot", kChart, true, ReadLotName},
    {"--plan", kLot | kReport, true, ReadPlan},
    {"--imr", kLot, true, ReadImrOutput},
};

// "check", "report", "plot", "nominal", "lot", "fit", "chart", or several joined by
// " and ".
std::string NamesOf(unsigned commands)
{
    // For a mask such as kLot | kChart | kReport this gives "report and lot and chart", in table
    // order.
    std::string names;
    for (const auto& [command, name] : kCommandNames)
        if ((commands & command) != 0)
            names += (names.empty() ? "" : " and ") + std::string(name);
    return names;
}

struct Arguments {
    std::vector<std::string> files;
    Options options;
    std::string problem; // empty when every option and value is right
};

// `words` are the arguments after the command's word. Options and files may be mixed in any order.
Arguments ReadArguments(unsigned command, std::span<const std::string> words)
{
    Arguments read;
    std::vector<std::string_view> given;
    // Returns a copy of what was read so far with the problem set. Callers look only at the
    // problem.
    const auto wrong = [&read](std::string problem) {
        read.problem = std::move(problem);
        return read;
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A lone "-" counts as a file, which OutputPath turns into standard output.
        if (!word.starts_with("--")) {
            read.files.push_back(word);
            continue;
        }
        const auto* option = std::ranges::find(kOptions, word, &Option::name);
        if (option == std::end(kOptions))
            return wrong(word + ": there is no such option");
        if ((option->commands & command) == 0)
            return wrong(word + ": an option of " + NamesOf(option->commands) + ", not of "
                         + NamesOf(command));
        // `given` holds views of the table's own names, which live for the whole program.
        if (std::ranges::find(given, option->name) != given.end())
            return wrong(word + ": it is given more than once");
        given.push_back(option->name);
        // An option that takes a value but is the last word has nothing to read.
        if (option->takesValue && i + 1 == words.size())
            return wrong(word + ": its value is missing");
        static const std::string kNoValue;
        // The next word is taken whatever it looks like: "--imr --lot" sets the I-MR output to
        // "--lot". kNoValue is static so that the reference stays valid.
        const std::string& value = option->takesValue ? words[++i] : kNoValue;
        if (std::string problem = option->apply(word, value, read.options); !problem.empty())
            return wrong(std::move(problem));
    }
    return read;
}

// The limit a quantity is judged against: the one given, else the rules'
// upper limit on it, else none.
std::optional<double> LimitOn(const std::string& quantity, const std::optional<double>& given)
{
    // A given --limit wins, even where the rules set one.
    if (given)
        return given;
    // When UpperLimitOf gives nothing, the caller decides whether that is a problem: lot and
    // report refuse it, and chart draws no line.
    return UpperLimitOf(HeadQuantities()[*FindHeadQuantity(quantity)]);
}

std::string NoLimitProblem(const std::string& quantity)
{
    return "--quantity " + quantity + ": the rules set no limit on it; give --limit";
}

} // namespace

std::string OutputPath(const std::string& argument)
{
    return argument == "-" ? std::string("/dev/stdout") : argument;
}

// One or two files are needed, the input and an optional output; any other count returns an empty
// result with no problem.
CheckArguments ReadCheckArguments(std::span<const std::string> arguments)
{
    const Arguments read = ReadArguments(kCheck, arguments);
    if (!read.problem.empty())
        return {std::nullopt, read.problem};
    if (read.files.empty() || read.files.size() > 2)
        return {};
    CheckRequest request;
    request.input = read.files[0];
    if (read.files.size() == 2)
        request.output = read.files[1];
    // A head's readings give its results an uncertainty of their own.
    request.withUncertainties = read.options.withUncertainties || read.options.withReadings;
    request.withReadings = read.options.withReadings;
    request.withFit = read.options.withFit;
    request.uncertainties = read.options.uncertainties;
    request.withHints = read.options.withHints;
    request.withRules = read.options.withRules;
    request.withAxes = read.options.withAxes;
    request.withNominal = read.options.withNominal;
    request.unit = read.options.unit;
    request.frame = read.options.frame;
    // The decision is passed on as given. An empty value leaves the choice to
    // DecisionRuleToJudgeBy and the document's rule.
    request.decisionGiven = read.options.decision;
    return {request, {}};
}

ReportArguments ReadReportArguments(std::span<const std::string> arguments)
{
    const Arguments read = ReadArguments(kReport, arguments);
    if (!read.problem.empty())
        return {std::nullopt, read.problem};
    if (read.files.size() != 2)
        return {};
    // The values are set by position, so they must follow the member order of ReportCommand. The
    // lots member is filled below only with --lots.
    ReportCommand report{read.files[0],
                         OutputPath(read.files[1]),
                         read.options.uncertainties,
                         read.options.only,
                         read.options.frame,
                         read.options.unit,
                         read.options.decision,
                         std::nullopt};
    const Options& options = read.options;
    // Without --lots the lot options have no page to go to, so the first one given is named.
    if (!options.withLots) {
        for (const auto& [given, name] : {std::pair{!options.quantity.empty(), "--quantity"},
                                          std::pair{options.limit.has_value(), "--limit"},
                                          std::pair{options.plan.has_value(), "--plan"}})
            if (given)
                return {std::nullopt,
                        std::string(name) + ": it goes with --lots, the report's page per lot"};
        return {report, {}};
    }
    // The lots start from their defaults (quantity "IzcAt60"), and a --quantity replaces that
    // default.
    ReportLots& lots = report.lots.emplace();
    if (!options.quantity.empty())
        lots.quantity = options.quantity;
    lots.limit = LimitOn(lots.quantity, options.limit);
    if (!lots.limit)
        return {std::nullopt, NoLimitProblem(lots.quantity)};
    lots.plan = options.plan;
    return {report, {}};
}

PlotArguments ReadPlotArguments(std::span<const std::string> arguments)
{
    const Arguments read = ReadArguments(kPlot, arguments);
    if (!read.problem.empty())
        return {std::nullopt, read.problem};
    if (read.files.size() != 2)
        return {};
    // Both axes must be named; neither has a default.
    if (read.options.xQuantity.empty() || read.options.yQuantity.empty())
        return {std::nullopt, "--x and --y name the quantities to plot"};
    const std::string& output = read.files[1];
    // The format is read from the name as written, before OutputPath. "-" ends in none of the
    // extensions, so plot and chart refuse standard output.
    const std::optional<PictureFormat> format = PictureFormatOf(output);
    if (!format)
        return {std::nullopt,
                output + ": the picture's format is told by its name: .svg, .png or .pdf"};
    return {PlotCommand{read.files[0], OutputPath(output), *format, read.options.xQuantity,
                        read.options.yQuantity, read.options.uncertainties, read.options.unit,
                        read.options.frame},
            {}};
}

NominalArguments ReadNominalArguments(std::span<const std::string> arguments)
{
    const Arguments read = ReadArguments(kNominal, arguments);
    if (!read.problem.empty())
        return {std::nullopt, read.problem};
    if (read.files.size() != 3)
        return {};
    // --club-no alone is taken; --convention alone is refused.
    if (read.options.convention && !read.options.clubNo)
        return {std::nullopt, "--convention: it goes with --club-no, for a CAD program's report; "
                              "a CSV names its convention in its Convention column"};
    return {NominalCommand{read.files[0], read.files[1], read.files[2], read.options.clubNo,
                           read.options.convention},
            {}};
}

LotArguments ReadLotArguments(std::span<const std::string> arguments)
{
    const Arguments read = ReadArguments(kLot, arguments);
    if (!read.problem.empty())
        return {std::nullopt, read.problem};
    // Input plus an optional output, as for check; with one file the output stays empty.
    if (read.files.empty() || read.files.size() > 2)
        return {};
    LotCommand lot;
    lot.input = read.files[0];
    if (read.files.size() == 2)
        lot.output = read.files[1];
    if (!read.options.quantity.empty())
        lot.quantity = read.options.quantity;
    lot.limit = LimitOn(lot.quantity, read.options.limit);
    if (!lot.limit)
        return {std::nullopt, NoLimitProblem(lot.quantity)};
    lot.uncertainties = read.options.uncertainties;
    lot.frame = read.options.frame;
    lot.decision = read.options.decision;
    lot.plan = read.options.plan;
    lot.imrOutput = read.options.imrOutput;
    return {lot, {}};
}

FitArguments ReadFitArguments(std::span<const std::string> arguments)
{
    const Arguments read = ReadArguments(kFit, arguments);
    if (!read.problem.empty())
        return {std::nullopt, read.problem};
    if (read.files.empty() || read.files.size() > 2)
        return {};
    // An empty output stands for standard output.
    return {FitCommand{read.files[0], read.files.size() == 2 ? read.files[1] : std::string(),
                       read.options.uncertainties, read.options.unit},
            {}};
}

ChartArguments ReadChartArguments(std::span<const std::string> arguments)
{
    const Arguments read = ReadArguments(kChart, arguments);
    if (!read.problem.empty())
        return {std::nullopt, read.problem};
    if (read.files.size() != 2)
        return {};
    // Checked before the format, so a missing --kind is named first.
    if (read.options.kind.empty())
        return {std::nullopt, "--kind names the chart: imr, histogram or qq"};
    const std::string& output = read.files[1];
    const std::optional<PictureFormat> format = PictureFormatOf(output);
    if (!format)
        return {std::nullopt,
                output + ": the picture's format is told by its name: .svg, .png or .pdf"};
    ChartCommand chart;
    chart.input = read.files[0];
    chart.output = OutputPath(output);
    chart.format = *format;
    chart.kind = read.options.kind;
    if (!read.options.quantity.empty())
        chart.quantity = read.options.quantity;
    // Unlike lot, no limit here is not an error: the chart gets an empty limit.
    chart.limit = LimitOn(chart.quantity, read.options.limit);
    chart.lot = read.options.lot;
    chart.uncertainties = read.options.uncertainties;
    chart.frame = read.options.frame;
    return {chart, {}};
}

std::optional<PictureFormat> PictureFormatOf(const std::string& name)
{
    // Only the name's characters are lowercased, and the endings are written in lowercase. So
    // ".PNG" and ".Png" match, and a name shorter than the ending never does.
    const auto endsWith = [&name](std::string_view end) {
        if (name.size() < end.size())
            return false;
        return std::ranges::equal(
            std::string_view(name).substr(name.size() - end.size()), end,
            [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    if (endsWith(".svg"))
        return PictureFormat::Svg;
    if (endsWith(".png"))
        return PictureFormat::Png;
    if (endsWith(".pdf"))
        return PictureFormat::Pdf;
    return std::nullopt;
}

// A given --frame wins. A document with no frame gets a default-constructed MeasuringFrame. A name
// no preset matches becomes the problem text, so the user can override it with --frame.
std::variant<MeasuringFrame, std::string> FrameToJudgeIn(const std::optional<MeasuringFrame>& given,
                                                         const std::string& documentFrame)
{
    if (given)
        return *given;
    if (documentFrame.empty())
        return MeasuringFrame{};
    if (const std::optional<MeasuringFrame> frame = ParseFrameName(documentFrame))
        return *frame;
    return "the document's frame \"" + documentFrame
           + "\" is none of lie-0, entered-lie and fixed-lie=DEG: give --frame";
}

// Same order as FrameToJudgeIn: --decision, else the document's rule text, else a
// default-constructed DecisionRule. An unreadable document rule becomes the problem text.
std::variant<DecisionRule, std::string>
DecisionRuleToJudgeBy(const std::optional<DecisionRule>& given, const std::string& documentRule)
{
    if (given)
        return *given;
    if (documentRule.empty())
        return DecisionRule{};
    if (const std::optional<DecisionRule> rule = ParseDecisionRule(documentRule))
        return *rule;
    return "the document's decision rule \"" + documentRule
           + "\" is none of zones, simple, guard-band and probability=P: give --decision";
}

} // namespace orv::cli
