// orv-calc-chart: orv-calc's chart command, in a program of its own so that
// orv-calc's other commands never load Qt. It draws one lot of a document at
// one quantity (the I-MR chart, the histogram or the normal Q-Q plot) into
// an SVG, PNG or PDF, offscreen, which replaces the output whole or not at
// all; the lots are the same as orv-calc lot's.
//   orv-calc-chart IN.orv OUT.(svg|png|pdf) --kind imr|histogram|qq [--lot L] ...
#include "app/picture_program.h"
#include "cli/command_options.h"
#include "cli/judged_document.h"
#include "cli/lot.h"
#include "cli/report_program.h"
#include "clubs/head_lot.h"
#include "inertia/head_quantities.h"
#include "ui/lot_scene/lot_chart.h"
#include "ui/plot_scene/plot_files.h"

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

using orv::app::Fail;
using orv::app::FileFormat;

int main(int argc, char** argv)
{
    orv::cli::EndWithOrvCalc();
    const std::vector<std::string> words(argv + 1, argv + argc);
    const orv::cli::ChartArguments arguments = orv::cli::ReadChartArguments(words);
    if (!arguments.request)
        return orv::app::Usage(arguments.problem, orv::cli::kChartUsage);
    const orv::cli::ChartCommand& request = *arguments.request;

    auto read = orv::cli::ReadJudgedDocument(request.input, request.frame);
    if (const auto* problem = std::get_if<std::string>(&read))
        return Fail(*problem);
    const orv::cli::JudgedDocument& document = std::get<orv::cli::JudgedDocument>(read);
    const std::size_t quantity = *orv::FindHeadQuantity(request.quantity);
    const std::vector<orv::cli::Lot> lots = orv::cli::LotsOf(
        document, {quantity, request.limit.value_or(0), {}, request.uncertainties});
    const auto lot = request.lot ? std::ranges::find(lots, *request.lot, &orv::cli::Lot::name)
                                 : lots.begin();
    if (lot == lots.end())
        return Fail(request.lot ? "--lot \"" + *request.lot + "\": " + request.input
                                      + " has no head of that lot"
                                : request.input + " has no heads");

    return orv::app::WritePicture(argc, argv, request.output, [&] {
        const orv::HeadQuantity& named = orv::HeadQuantities()[quantity];
        const orv::ui::LotChartData data{
            orv::ui::LotChartTitle(lot->name, named.name),
            QString::fromStdString(orv::UnitText(named.kind, orv::DisplayUnits{})),
            orv::cli::ChartValues(*lot), request.limit};
        const orv::ui::LotChartKind kind = *orv::ui::ParseLotChartKind(
            QString::fromStdString(request.kind));
        return orv::ui::PictureFileBytes(
            [&](QPainter& painter, const QRectF& picture) {
                orv::ui::PaintLotChart(painter, picture, kind, data);
            },
            FileFormat(request.format), data.title);
    });
}
