// orv-calc-report: orv-calc's report command, in a program of its own so
// that orv-calc's other commands never load Qt. orv-calc reads the
// arguments and runs it with them; it reads them again with the same
// table. It paints the measurement report of a club data file into a PDF,
// offscreen, and writes the PDF whole or not at all.
//   orv-calc-report IN.orv OUT.pdf [--u-...] [--only ROW]
#include "cli/command_options.h"
#include "clubs/club_file.h"
#include "clubs/whole_file.h"
#include "ui/report/measurement_report.h"
#include "workbook/document_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>

#include <cstdio>
#include <string>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

namespace {

int Usage(const std::string& problem)
{
    if (!problem.empty())
        std::fprintf(stderr, "orv-calc: %s\n\n", problem.c_str());
    std::fputs(orv::cli::kReportUsage, stderr);
    return 2;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "orv-calc: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> words(argv + 1, argv + argc);
    const orv::cli::ReportArguments arguments = orv::cli::ReadReportArguments(words);
    if (!arguments.request)
        return Usage(arguments.problem);
    const orv::cli::ReportCommand& request = *arguments.request;
    const int only = request.only;

    orv::ClubList clubs;
    orv::MeasuringFrame frame;
    std::vector<orv::HeadType> headTypes;
    try {
        orv::Document document = orv::ReadDocument(request.input);
        const auto judgedIn = orv::cli::FrameToJudgeIn(request.frame, document.Extras.Frame);
        if (const auto* problem = std::get_if<std::string>(&judgedIn))
            return Fail(request.input + ": " + *problem);
        frame = std::get<orv::MeasuringFrame>(judgedIn);
        headTypes = std::move(document.Extras.HeadTypes);
        clubs.ReplaceAll(std::move(document.Slots));
    } catch (const orv::ClubFileError& error) {
        return Fail(request.input + ": " + error.what());
    } catch (const orv::WorkbookError& error) {
        return Fail(error.what());
    } catch (const std::bad_alloc&) {
        return Fail("not enough memory for " + request.input);
    }
    if (only > clubs.HighestIndex())
        return Fail("--only " + std::to_string(only) + ": " + request.input + " holds "
                    + std::to_string(clubs.HighestIndex()) + " heads");

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    orv::ui::ReportRequest report;
    report.documentName = QFileInfo(QString::fromStdString(request.input)).fileName();
    report.uncertainties = request.uncertainties;
    report.frame = frame;
    report.headTypes = std::move(headTypes);
    for (int row = 1; row <= clubs.HighestIndex(); ++row)
        if (only == 0 || row == only)
            report.rows.push_back(row);

    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(orv::ui::DefaultReportLayout());
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("ORV"));
        writer.setTitle(QStringLiteral("Measurement report: ") + report.documentName);
        orv::ui::PaintReport(writer, clubs, report);
    }
    try {
        orv::WriteFileWhole(request.output, std::string_view(pdf.constData(),
                                                             static_cast<std::size_t>(pdf.size())));
    } catch (const std::system_error& error) {
        return Fail(error.what());
    }
    return 0;
}
