// Rewriting both grids of the main window for the largest document: 32767
// clubs, every cell, and the findings of the rows shown in the display
// refresh that follows; once with the readings the grids already show (the
// findings come from the grid's memo), once with every club's readings new.
#include "largest_window.h"
#include "ui/main/spread_grid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <numeric>
#include <vector>

namespace {

using orv::bench::LargestDocument;

// After an Update, Add or Delete: the readings of nearly every club are
// those the grids already show.
void BM_FlushDataLargestDocument(benchmark::State& state)
{
    LargestDocument document;
    document.Flush();
    for (auto _ : state)
        document.Flush();
}
BENCHMARK(BM_FlushDataLargestDocument)->Unit(benchmark::kMillisecond);

// After an Open: every club's readings are new to the grids, so the rows
// shown have their findings computed.
void BM_FlushDataEveryClubNew(benchmark::State& state)
{
    LargestDocument document;
    for (auto _ : state) {
        state.PauseTiming();
        document.ChangeEveryClubAgain();
        state.ResumeTiming();
        document.Flush();
    }
}
BENCHMARK(BM_FlushDataEveryClubNew)->Unit(benchmark::kMillisecond);

// Arrowing through the heads with the head window open: each step computes
// the head's numbers, writes them and draws its ellipsoid.
void BM_HeadWindowFollowsTheNextRow(benchmark::State& state)
{
    LargestDocument document;
    orv::ui::frmHead& head = document.OpenHeadWindow();
    int row = 1;
    for (auto _ : state) {
        row = row % orv::kMaxClubs + 1;
        head.ShowSlot(row);
        head.repaint();
    }
}
BENCHMARK(BM_HeadWindowFollowsTheNextRow)->Unit(benchmark::kMillisecond);

// An Update, Add or Delete with the head window open: the grids and the
// window's list of heads to compare with.
void BM_FlushDataWithTheHeadWindowOpen(benchmark::State& state)
{
    LargestDocument document;
    document.OpenHeadWindow();
    for (auto _ : state)
        document.Flush();
}
BENCHMARK(BM_FlushDataWithTheHeadWindowOpen)->Unit(benchmark::kMillisecond);

// Delete at row 1 of the grids and its undo, with the grids shown again
// after each; the time is the undo's. `massClicks` clicks on the Mass
// header first (2: sorted by mass, heaviest first).
void UndoDeleteAtTheFirstRow(benchmark::State& state, int massClicks)
{
    LargestDocument document;
    orv::ui::frmMain& window = document.Window();
    document.Flush();
    auto* grid = window.findChild<orv::ui::SpreadGrid*>(QStringLiteral("fpSpread1"));
    constexpr int kMassSection = 2;
    for (int click = 0; click < massClicks; ++click)
        Q_EMIT grid->horizontalHeader()->sectionClicked(kMassSection);
    for (auto _ : state) {
        state.PauseTiming();
        window.Command3_Click();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window.mnuUndo_Click();
        QCoreApplication::processEvents();
    }
}

// In the list's order, 32767 heads.
void BM_UndoDeleteAtTheFirstRow(benchmark::State& state) { UndoDeleteAtTheFirstRow(state, 0); }
BENCHMARK(BM_UndoDeleteAtTheFirstRow)->Unit(benchmark::kMillisecond);

// Sorted: the deleted head comes back to its place in the order.
void BM_UndoDeleteAtTheFirstRowSorted(benchmark::State& state)
{
    UndoDeleteAtTheFirstRow(state, 2);
}
BENCHMARK(BM_UndoDeleteAtTheFirstRowSorted)->Unit(benchmark::kMillisecond);

// Undo of a Paste of 1000 heads after the last of 31767; the time is the
// undo's, with the grids shown again. `clicks` on the header of `section`
// of the measurements grid first: sorted by it, the pasted heads lie among
// the others in the order.
void UndoPasteOfAThousand(benchmark::State& state, int section, int clicks)
{
    constexpr int kPasted = 1000;
    LargestDocument document(10, orv::kMaxClubs - kPasted);
    orv::ui::frmMain& window = document.Window();
    document.Flush();
    auto* grid = window.findChild<orv::ui::SpreadGrid*>(QStringLiteral("fpSpread1"));
    for (int click = 0; click < clicks; ++click)
        Q_EMIT grid->horizontalHeader()->sectionClicked(section);
    QString text;
    for (int i = 0; i < kPasted; ++i) {
        orv::ClubMeasurements club = orv::testing::WorkedExample(460);
        text += QStringLiteral("%1\tDriver head %1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\t%9\t")
                    .arg(i % 100)
                    .arg(190.0 + i * 0.0317)
                    .arg(club.CMx)
                    .arg(club.CMy)
                    .arg(club.CMz)
                    .arg(club.Volume)
                    .arg(club.Ixx)
                    .arg(club.Iyy)
                    .arg(club.Izz)
                + QStringLiteral("%1\t%2\t%3\t%4\n")
                      .arg(club.Ixy)
                      .arg(club.Iyz)
                      .arg(club.Izx)
                      .arg(club.LieAngle);
    }
    for (auto _ : state) {
        state.PauseTiming();
        QGuiApplication::clipboard()->setText(text);
        window.mnuPaste_Click();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window.mnuUndo_Click();
        QCoreApplication::processEvents();
    }
}

constexpr int kNameHeader = 1;
constexpr int kMassHeader = 2;

void BM_UndoPasteOfAThousand(benchmark::State& state)
{
    UndoPasteOfAThousand(state, kMassHeader, 0);
}
BENCHMARK(BM_UndoPasteOfAThousand)->Unit(benchmark::kMillisecond);

// Sorted by mass, heaviest first.
void BM_UndoPasteOfAThousandSorted(benchmark::State& state)
{
    UndoPasteOfAThousand(state, kMassHeader, 2);
}
BENCHMARK(BM_UndoPasteOfAThousandSorted)->Unit(benchmark::kMillisecond);

// Sorted by name, the texts compared as a person reads them.
void BM_UndoPasteOfAThousandSortedByName(benchmark::State& state)
{
    UndoPasteOfAThousand(state, kNameHeader, 1);
}
BENCHMARK(BM_UndoPasteOfAThousandSortedByName)->Unit(benchmark::kMillisecond);

// Undo of a Delete of the first thousand heads the grids show, sorted by
// name: the thousand lie scattered in the list and in many runs, and come
// back each to its place in the order. The time is the undo's, with the
// grids shown again.
void BM_UndoDeleteOfAThousandSortedByName(benchmark::State& state)
{
    constexpr int kDeleted = 1000;
    LargestDocument document;
    orv::ui::frmMain& window = document.Window();
    document.Flush();
    auto* grid = window.findChild<orv::ui::SpreadGrid*>(QStringLiteral("fpSpread1"));
    Q_EMIT grid->horizontalHeader()->sectionClicked(kNameHeader);
    std::vector<int> rows(kDeleted);
    std::iota(rows.begin(), rows.end(), 1);
    for (auto _ : state) {
        state.PauseTiming();
        grid->SelectRows(rows, 1, 1, orv::ui::kGridColumns);
        window.Command3_Click();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window.mnuUndo_Click();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_UndoDeleteOfAThousandSortedByName)->Unit(benchmark::kMillisecond);

// A click on a header of 32767 heads: sorted by mass.
void BM_SortByMass(benchmark::State& state)
{
    LargestDocument document;
    document.Flush();
    auto* grid = document.Window().findChild<orv::ui::SpreadGrid*>(QStringLiteral("fpSpread1"));
    constexpr int kMassSection = 2;
    for (auto _ : state) {
        Q_EMIT grid->horizontalHeader()->sectionClicked(kMassSection);
        QCoreApplication::processEvents();
        state.PauseTiming();
        // Two more clicks come back to the list's order.
        Q_EMIT grid->horizontalHeader()->sectionClicked(kMassSection);
        Q_EMIT grid->horizontalHeader()->sectionClicked(kMassSection);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SortByMass)->Unit(benchmark::kMillisecond);

// Edit, Next Head with Findings where no head has any, right after every
// club's readings changed: the notes of every row are computed on the way
// round, the longest this command can take.
void BM_NextFindingWhereThereIsNone(benchmark::State& state)
{
    LargestDocument document(0);
    for (auto _ : state) {
        state.PauseTiming();
        document.ChangeEveryClubAgain();
        document.Flush();
        state.ResumeTiming();
        document.Window().mnuNextFinding_Click();
    }
}
BENCHMARK(BM_NextFindingWhereThereIsNone)->Unit(benchmark::kMillisecond);

// File, Open of the largest document from the moment the dialog returns
// its name until both grids are painted: reading the file, the grids
// rewritten and drawn, the notes of the rows shown computed (the two
// documents opened in turn differ in every club's mass).
void BM_OpenLargestDocument(benchmark::State& state)
{
    LargestDocument document;
    const auto folder = std::filesystem::temp_directory_path();
    const QString paths[] = {QString::fromStdString((folder / "orv-bench-open-a.orv").string()),
                             QString::fromStdString((folder / "orv-bench-open-b.orv").string())};
    orv::SaveDataFile(paths[0].toStdString(), document.List());
    document.ChangeEveryClub(1);
    orv::SaveDataFile(paths[1].toStdString(), document.List());
    orv::ui::frmMain& window = document.Window();
    int next = 0;
    for (auto _ : state) {
        window.OpenDocument(paths[next], QStringLiteral("heads.orv"));
        QCoreApplication::processEvents();
        window.repaint();
        next = 1 - next;
    }
    for (const QString& path : paths)
        std::filesystem::remove(path.toStdString());
}
BENCHMARK(BM_OpenLargestDocument)->Unit(benchmark::kMillisecond);

} // namespace
