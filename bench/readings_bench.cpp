// The head window showing a head with many repeated readings: its table of
// the readings, their outliers and the head's own uncertainties are worked
// out in time linear in the readings (goal: 10^6 readings of one head shown
// in seconds; 100,000 once froze the window for a minute).
#include "many_readings.h"
#include "tests/inertia/worked_example.h"
#include "ui/head/frm_head.h"
#include "ui/main/frm_main.h"
#include "ui/platform/desktop_services.h"
#include "ui/platform/qt_dialogs.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Each step shows the head without readings, then the one with them.
void BM_HeadWindowOfAHeadWithManyReadings(benchmark::State& state)
{
    orv::ProgramData data;
    orv::ui::QtDialogs dialogs;
    orv::ui::QtDesktopServices desktop;
    orv::ui::frmMain window(data, dialogs, desktop);
    window.Load();
    window.show();
    for (int i = 0; i < 2; ++i) {
        data.ClubList.AppendEmpty();
        orv::ClubMeasurements club = orv::testing::WorkedExample(460);
        club.ClubNo = std::to_string(i + 1);
        data.ClubList.Store(i + 1, club, {});
    }
    window.FlushData();
    window.StoreReadings(1, orv::bench::ManyReadings(static_cast<std::size_t>(state.range(0))));
    window.mnuHeadWindow_Click();
    QCoreApplication::processEvents();
    orv::ui::frmHead& head = *window.HeadWindow();
    for (auto _ : state) {
        head.ShowSlot(2);
        head.ShowSlot(1);
        head.repaint();
    }
}
BENCHMARK(BM_HeadWindowOfAHeadWithManyReadings)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

} // namespace
