// The plot window over the largest document, 32767 heads (every tenth with
// its centre of gravity typed wrong): opening it (every head assessed, the
// points placed and painted once), with and without the
// instrument's uncertainties, and until every bar is there (each head's
// results propagated through a dozen computations); and following the
// grids' selection, as the main window passes it on: the grid's row chosen,
// the plot's mark moved and painted.
#include "largest_window.h"
#include "ui/main/spread_grid.h"
#include "ui/plot/frm_plot.h"

#include <benchmark/benchmark.h>

namespace {

using orv::bench::LargestDocument;

LargestDocument& Document()
{
    static LargestDocument document;
    return document;
}

// Opens the plot and paints it; with `bars`, until every bar is there too.
void OpenPlot(benchmark::State& state, const orv::InputUncertainties& inputs, bool bars = false)
{
    // A document and a table of its own over a copy of the list, as the main
    // window's are.
    orv::ClubList clubs = Document().List();
    orv::ui::Document document(clubs, nullptr);
    orv::ui::ClubTable table(document, nullptr);
    orv::ui::QtDialogs dialogs;
    for (auto _ : state) {
        orv::ui::frmPlot plot(document, table, dialogs, nullptr);
        plot.SetUncertainties(inputs);
        plot.resize(1000, 700);
        plot.show();
        plot.View().repaint();
        if (bars) {
            plot.WorkOutUncertainties();
            plot.View().repaint();
        }
        benchmark::DoNotOptimize(plot.View().Scene().Points().data());
    }
}

void BM_PlotOpens(benchmark::State& state) { OpenPlot(state, {}); }
BENCHMARK(BM_PlotOpens)->Unit(benchmark::kMillisecond)->Iterations(3);

const orv::InputUncertainties kInstrument{.mass = 0.1,
                                          .centre = 0.05,
                                          .reading = 0.5,
                                          .readingInPercent = true,
                                          .volume = 1,
                                          .lieAngle = 0.2};

// The points stand at once; their bars follow in slices.
void BM_PlotOpensWithUncertainties(benchmark::State& state) { OpenPlot(state, kInstrument); }
BENCHMARK(BM_PlotOpensWithUncertainties)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlotWithEveryBar(benchmark::State& state) { OpenPlot(state, kInstrument, true); }
BENCHMARK(BM_PlotWithEveryBar)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlotFollowsTheGridsSelection(benchmark::State& state)
{
    Document().Flush();
    orv::ui::frmMain& window = Document().Window();
    window.mnuPlot_Click();
    orv::ui::frmPlot& plot = *window.PlotWindow();
    plot.resize(1000, 700);
    QCoreApplication::processEvents();
    auto& grid = *window.findChild<orv::ui::SpreadGrid*>(QStringLiteral("fpSpread1"));
    int row = 1;
    for (auto _ : state) {
        row = row % orv::kMaxClubs + 1;
        grid.SelectBlock(0, row, orv::ui::kGridColumns, row);
        Q_EMIT grid.CellEvent(1, row);
        plot.View().repaint();
    }
}
BENCHMARK(BM_PlotFollowsTheGridsSelection)->Unit(benchmark::kMillisecond);

} // namespace
