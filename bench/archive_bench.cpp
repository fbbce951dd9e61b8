// The lab's archive at a lab's scale: a million heads (thirty workbooks of
// 32767) in the archive, then one more workbook pushed, a lot of 1000 heads
// pulled, and a search by lot and by Serial. Needs a server: run it through
// bench/archive_bench.sh, which starts a throwaway cluster, or give
// ORV_ARCHIVE_BENCH a connection string to an empty database whose owner
// may run archive init.
#include "archive/archive.h"
#include "archive/schema.h"
#include "clubs/club_list.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace orv;
using namespace orv::archive;

constexpr int kWorkbooks = 30;
constexpr std::size_t kLotSize = 1000;

std::string Conninfo()
{
    const char* given = std::getenv("ORV_ARCHIVE_BENCH");
    return given != nullptr ? given : "";
}

// Workbook `number`'s heads as revision rows, each with its Serial and in a
// lot of 1000.
std::vector<RevisionRow> WorkbookRows(int number)
{
    Workbook workbook;
    workbook.Slots.resize(kMaxClubs + 1);
    for (std::size_t slot = 1; slot <= kMaxClubs; ++slot) {
        ClubMeasurements& m = workbook.Slots[slot].Measurements;
        m.ClubNo = std::to_string(number) + "-" + std::to_string(slot);
        m.ClubName = "Driver";
        m.Mass = 195.0f + static_cast<float>(slot % 10);
        m.Ixx = 2.5f;
        HeadExtras& head = workbook.Extras.Heads.Edit(slot);
        head.readings[ReadQuantity::Mass] = {{m.Mass, m.Mass + 0.01}, {}};
        head.lot = {"LOT-" + std::to_string(number) + "-" + std::to_string(slot / kLotSize),
                    "S" + std::to_string(number) + "-" + std::to_string(slot), "2026-03-01T10:00Z"};
    }
    std::vector<RevisionRow> rows;
    rows.reserve(kMaxClubs);
    for (std::size_t slot = 1; slot <= kMaxClubs; ++slot)
        rows.push_back(RevisionRowOf(workbook, slot, "bench"));
    return rows;
}

Publication PublicationOfNumber(int number)
{
    Publication publication;
    publication.name = "session-" + std::to_string(number) + ".orvw";
    publication.lab = "bench";
    publication.instrument = "rig";
    return publication;
}

// The archive filled with all workbooks but the last, once.
Connection& Filled()
{
    static Connection connection = [] {
        Connection made(Conninfo());
        InitArchive(made);
        for (int number = 1; number < kWorkbooks; ++number)
            Push(made, PublicationOfNumber(number), WorkbookRows(number));
        made.Execute("ANALYZE");
        return made;
    }();
    return connection;
}

void BM_PushWorkbookOf32767IntoAMillion(benchmark::State& state)
{
    Connection& connection = Filled();
    const std::vector<RevisionRow> rows = WorkbookRows(kWorkbooks);
    for (auto _ : state) {
        const PushCount count = Push(connection, PublicationOfNumber(kWorkbooks), rows);
        if (count.published != kMaxClubs)
            state.SkipWithError("the push did not publish every head");
    }
}
BENCHMARK(BM_PushWorkbookOf32767IntoAMillion)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PullALotOf1000(benchmark::State& state)
{
    Connection& connection = Filled();
    Filters filters;
    filters.lot = "LOT-7-12";
    for (auto _ : state) {
        const Pulled pulled = Pull(connection, filters);
        if (pulled.workbook.Slots.size() != kLotSize + 1)
            state.SkipWithError("the lot did not have 1000 heads");
    }
}
BENCHMARK(BM_PullALotOf1000)->Unit(benchmark::kMillisecond);

void BM_Search(benchmark::State& state, bool byLot)
{
    Connection& connection = Filled();
    Filters filters;
    if (byLot)
        filters.lot = "LOT-12-3";
    else
        filters.serial = "S12-3456";
    for (auto _ : state) {
        const std::vector<HeadSummary> found = Search(connection, filters);
        if (found.size() != (byLot ? kLotSize : 1))
            state.SkipWithError("the search found another count of heads");
    }
}
BENCHMARK_CAPTURE(BM_Search, ByLot, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, BySerial, false)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (Conninfo().empty()) {
        std::fputs("archive_bench: set ORV_ARCHIVE_BENCH, or run bench/archive_bench.sh\n", stderr);
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
