// Reading the CSV of the largest document, the part of import that one
// core does alone while the other computes: 32767 rows as export writes
// them, read club by club from memory.
#include "cli/club_csv.h"
#include "tests/inertia/worked_example.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string LargestDocumentCsv()
{
    orv::ClubList list;
    for (int i = 0; i < orv::kMaxClubs; ++i) {
        list.AppendEmpty();
        orv::ClubMeasurements club = orv::testing::WorkedExample(460, static_cast<float>(i % 70));
        club.ClubNo = std::to_string(i + 1);
        club.ClubName = "Driver head " + std::to_string(10000000 + i);
        club.Mass = 195.25f + static_cast<float>(i % 17);
        list.Store(i + 1, club, orv::cli::ResultsAsCalculated(club));
    }
    return orv::cli::ExportClubsCsv(list);
}

void BM_ReadLargestDocumentCsv(benchmark::State& state)
{
    const std::string csv = LargestDocumentCsv();
    for (auto _ : state) {
        orv::SpanSource source(std::as_bytes(std::span(csv.data(), csv.size())));
        orv::cli::ClubsCsvReader reader(source);
        orv::ClubMeasurements club;
        int clubs = 0;
        while (reader.Next(club))
            ++clubs;
        benchmark::DoNotOptimize(clubs);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations())
                            * static_cast<int64_t>(csv.size()));
}
BENCHMARK(BM_ReadLargestDocumentCsv)->Unit(benchmark::kMillisecond);

} // namespace
