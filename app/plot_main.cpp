// orv-calc-plot: orv-calc's plot command, in a program of its own so that
// orv-calc's other commands never load Qt. orv-calc reads the arguments and
// runs it with them; it reads them again with the same table. It paints
// every head of a document at two quantities into an SVG, PNG or PDF,
// offscreen, which replaces the output whole or not at all. The output is
// opened before Qt starts, so that a descriptor it names is the one handed
// over, not one of Qt's.
//   orv-calc-plot IN.orv OUT.(svg|png|pdf) --x QUANTITY --y QUANTITY [--u-...]
#include "app/picture_program.h"
#include "cli/command_options.h"
#include "cli/judged_document.h"
#include "cli/report_program.h"
#include "clubs/whole_file.h"
#include "inertia/head_quantities.h"
#include "ui/plot_scene/plot_files.h"
#include "ui/plot_scene/plot_points.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

using orv::app::Fail;
using orv::app::FileFormat;
using orv::app::QuietQt;

int main(int argc, char** argv)
{
    orv::cli::EndWithOrvCalc();
    const std::vector<std::string> words(argv + 1, argv + argc);
    const orv::cli::PlotArguments arguments = orv::cli::ReadPlotArguments(words);
    if (!arguments.request)
        return orv::app::Usage(arguments.problem, orv::cli::kPlotUsage);
    const orv::cli::PlotCommand& request = *arguments.request;

    auto read = orv::cli::ReadJudgedDocument(request.input, request.frame);
    if (const auto* problem = std::get_if<std::string>(&read))
        return Fail(*problem);
    const orv::cli::JudgedDocument& document = std::get<orv::cli::JudgedDocument>(read);

    orv::RemoveNewFilesOnSignals();
    std::optional<orv::WholeFileWriter> file;
    try {
        file.emplace(request.output);
    } catch (const std::system_error& error) {
        return Fail(error.what());
    }

    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietQt);
    QGuiApplication app(argc, argv);
    const orv::ui::PlotChoice choice{*orv::FindHeadQuantity(request.xQuantity),
                                     *orv::FindHeadQuantity(request.yQuantity),
                                     orv::DisplayUnits{.moment = request.unit}};
    const orv::ui::PlotScene scene = orv::ui::SceneOfDocument(document.clubs,
                                                              {.frame = document.frame,
                                                               .inputs = request.uncertainties,
                                                               .heads = &document.heads,
                                                               .fixture = document.fixture},
                                                              choice);
    const QString title = QFileInfo(QString::fromStdString(request.input)).fileName();
    const QByteArray bytes = orv::ui::PlotFileBytes(scene, FileFormat(request.format), title);
    try {
        file->Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        file->Commit();
    } catch (const std::system_error& error) {
        return Fail(error.what());
    }
    return 0;
}
