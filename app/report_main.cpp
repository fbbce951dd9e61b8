// orv-calc-report: orv-calc's report command, in a program of its own so
// that orv-calc's other commands never load Qt. orv-calc reads the
// arguments and runs it with them; it reads them again with the same
// table. It paints the measurement report of a club data file into a PDF,
// offscreen, page by page straight into the new file, which replaces the
// output whole or not at all. The output is opened before Qt starts, so
// that a descriptor it names is the one handed over, not one of Qt's.
// With --lots a page per production lot follows, its statistics worked out
// and worded as orv-calc lot's.
//   orv-calc-report IN.orv OUT.pdf [--u-...] [--only ROW] [--units UNIT]
//                   [--lots [--quantity Q] [--limit V] [--plan N,C[,R,N2,C2]]]
#include "app/offscreen_program.h"
#include "cli/command_options.h"
#include "cli/judged_document.h"
#include "cli/lot.h"
#include "cli/report_program.h"
#include "clubs/whole_file.h"
#include "inertia/head_quantities.h"
#include "ui/document/document.h"
#include "ui/report/measurement_report.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <variant>
#include <vector>

namespace {

// The PDF writer's device: every byte goes on into the new file as the
// pages are painted. A failure stops the writing and is kept for the end.
class NewFileDevice : public QIODevice {
public:
    explicit NewFileDevice(orv::WholeFileWriter& file)
        : m_file(file)
    {
        open(QIODevice::WriteOnly);
    }

    [[nodiscard]] const std::string& Failure() const { return m_failure; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (!m_failure.empty())
            return -1;
        try {
            m_file.Write(std::string_view(data, static_cast<std::size_t>(size)));
            return size;
        } catch (const std::system_error& error) {
            m_failure = error.what();
            return -1;
        }
    }

private:
    orv::WholeFileWriter& m_file;
    std::string m_failure;
};

// The pages painted so far, on one line of standard error rewritten in
// place, when that is a terminal (orv-calc's, which it passes on); nothing
// otherwise, so that a log gets no lines of progress.
std::function<bool(int, int)> ProgressOnTerminal()
{
    const char* onTerminal = std::getenv(orv::cli::kProgressVariable);
    if (::isatty(::fileno(orv::app::Messages())) == 0
        && (onTerminal == nullptr || std::string_view(onTerminal) != "1"))
        return {};
    return [last = -1](int done, int pages) mutable {
        const int percent = static_cast<int>(100LL * done / pages);
        if (percent != last) {
            last = percent;
            std::fprintf(orv::app::Messages(), "\rorv-calc: page %d of %d (%d%%)%s", done, pages,
                         percent, done == pages ? "\n" : "");
        }
        return true;
    };
}

// The plan as it is given: "N,C" or "N,C,R,N2,C2".
std::string PlanText(const orv::SamplingPlan& plan)
{
    std::string text = std::to_string(plan.size) + ',' + std::to_string(plan.accept);
    if (plan.reject)
        text += ',' + std::to_string(*plan.reject) + ',' + std::to_string(plan.size2) + ','
                + std::to_string(plan.accept2);
    return text;
}

// The lots' pages as orv-calc lot works them out for the document.
orv::ui::ReportLots LotPages(const orv::cli::JudgedDocument& document,
                             const orv::cli::ReportLots& asked,
                             const orv::cli::ReportCommand& request,
                             const orv::DecisionRule& decision)
{
    const std::size_t quantity = *orv::FindHeadQuantity(asked.quantity);
    const orv::cli::LotJudging judging{quantity, *asked.limit, decision, request.uncertainties};
    orv::ui::ReportLots pages;
    pages.quantity = QString::fromStdString(asked.quantity);
    pages.unit = QString::fromStdString(
        orv::UnitText(orv::HeadQuantities()[quantity].kind, orv::DisplayUnits{}));
    pages.limit = judging.limit;
    if (asked.plan)
        pages.plan = QString::fromStdString(PlanText(*asked.plan));
    for (const orv::cli::Lot& lot : orv::cli::LotsOf(document, judging)) {
        orv::ui::ReportLot& page = pages.lots.emplace_back();
        page.name = QString::fromStdString(lot.name);
        for (const orv::cli::LotField& field :
             orv::cli::LotFieldsOf(lot, judging.limit, asked.plan))
            page.statistics.emplace_back(QString::fromStdString(field.name),
                                         QString::fromStdString(field.text));
        page.values = orv::cli::ChartValues(lot);
    }
    return pages;
}

// The document the report is painted from: the heads read, judged in the
// frame and by the decision rule the command gives or the file states.
void TakeJudged(orv::cli::JudgedDocument judged, const orv::DecisionRule& decision,
                orv::ui::Document& reported)
{
    orv::WorkbookExtras extras;
    extras.Frame = orv::ui::Document::StatedFrameName(judged.frame);
    extras.Decision = orv::DecisionRuleName(decision);
    extras.Heads = std::move(judged.heads);
    extras.SetUps.assign(judged.fixture.begin() + orv::kStandardSetUps, judged.fixture.end());
    extras.Calibration = std::move(judged.calibration);
    (void)reported.TakeUnsaved(
        {judged.clubs.Slots(), std::move(extras), orv::DocumentFormat::Workbook});
}

} // namespace

using orv::app::Fail;
using orv::app::Usage;

int main(int argc, char** argv)
{
    orv::cli::EndWithOrvCalc();
    const std::vector<std::string> words(argv + 1, argv + argc);
    const orv::cli::ReportArguments arguments = orv::cli::ReadReportArguments(words);
    if (!arguments.request)
        return Usage(arguments.problem, orv::cli::kReportUsage);
    const orv::cli::ReportCommand& request = *arguments.request;
    const int only = request.only;

    auto read = orv::cli::ReadJudgedDocument(request.input, request.frame);
    if (const auto* problem = std::get_if<std::string>(&read))
        return Fail(*problem);
    orv::cli::JudgedDocument& document = std::get<orv::cli::JudgedDocument>(read);
    const orv::ClubList& clubs = document.clubs;
    if (only > clubs.HighestIndex())
        return Fail("--only " + std::to_string(only) + ": " + request.input + " holds "
                    + std::to_string(clubs.HighestIndex()) + " heads");

    const auto decision = orv::cli::DecisionRuleToJudgeBy(request.decision, document.decision);
    if (const auto* problem = std::get_if<std::string>(&decision))
        return Fail(request.input + ": " + *problem);

    orv::RemoveNewFilesOnSignals();
    std::optional<orv::WholeFileWriter> file;
    try {
        file.emplace(request.output);
    } catch (const std::system_error& error) {
        return Fail(error.what());
    }

    qputenv("QT_QPA_PLATFORM", "offscreen");
    orv::app::KeepMessagesApart();
    QGuiApplication app(argc, argv);
    orv::ui::ReportRequest report;
    report.documentName = QFileInfo(QString::fromStdString(request.input)).fileName();
    report.uncertainties = request.uncertainties;
    const orv::DecisionRule& rule = std::get<orv::DecisionRule>(decision);
    if (request.lots)
        report.lots = LotPages(document, *request.lots, request, rule);
    report.units.moment = request.unit;
    for (int row = 1; row <= clubs.HighestIndex(); ++row)
        if (only == 0 || row == only)
            report.headSlots.push_back(row);

    orv::ClubList reportedClubs;
    orv::ui::Document reported(reportedClubs, nullptr);
    TakeJudged(std::move(document), rule, reported);

    report.pictureProblem = [](int row, const QString& why) {
        std::fprintf(orv::app::Messages(), "orv-calc: row %d: %s\n", row, qUtf8Printable(why));
    };

    NewFileDevice device(*file);
    {
        QPdfWriter writer(&device);
        writer.setPageLayout(orv::ui::DefaultReportLayout());
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("ORV"));
        writer.setTitle(QStringLiteral("Measurement report: ") + report.documentName);
        orv::ui::PaintReport(writer, reported, report, ProgressOnTerminal());
    }
    if (!device.Failure().empty())
        return Fail(device.Failure());
    try {
        file->Commit();
    } catch (const std::system_error& error) {
        return Fail(error.what());
    }
    return 0;
}
