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
#include "inertia/head_quantities.h"
#include "ui/plot_scene/plot_files.h"
#include "ui/plot_scene/plot_points.h"

#include <QFileInfo>

#include <string>
#include <variant>
#include <vector>

using orv::app::Fail;
using orv::app::FileFormat;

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

    return orv::app::WritePicture(argc, argv, request.output, [&] {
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
        return orv::ui::PlotFileBytes(scene, FileFormat(request.format), title);
    });
}
