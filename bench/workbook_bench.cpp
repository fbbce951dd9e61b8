// Saving and opening the largest document as a workbook beside the same as
// a club data file, measured alike (wall-clock time: a save waits for the
// disk), with each file's size. The workbook's goals: each within twice the
// club data file's time, the file within three times its size. The stamp
// (its bytes hashed) that the window and orv-calc take of a workbook before
// and after replacing it is measured too: a small part of a save.
#include "clubs/club_file.h"
#include "clubs/file_hold.h"
#include "largest_document.h"
#include "workbook/workbook.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using orv::bench::LargestDocument;

std::filesystem::path BenchFile(const char* extension)
{
    return std::filesystem::temp_directory_path() / (std::string("orv-bench-largest") + extension);
}

void CountSize(benchmark::State& state, const std::filesystem::path& path)
{
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

void BM_SaveClubDataFile(benchmark::State& state)
{
    const orv::ClubList list = LargestDocument();
    for (auto _ : state)
        orv::SaveDataFile(BenchFile(".orv"), list);
    CountSize(state, BenchFile(".orv"));
}
BENCHMARK(BM_SaveClubDataFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveWorkbook(benchmark::State& state)
{
    const orv::ClubList list = LargestDocument();
    for (auto _ : state)
        orv::SaveWorkbook(BenchFile(".orvw"), list.Slots(), {});
    CountSize(state, BenchFile(".orvw"));
}
BENCHMARK(BM_SaveWorkbook)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenClubDataFile(benchmark::State& state)
{
    orv::SaveDataFile(BenchFile(".orv"), LargestDocument());
    for (auto _ : state)
        benchmark::DoNotOptimize(orv::ReadDataFile(BenchFile(".orv")));
    CountSize(state, BenchFile(".orv"));
}
BENCHMARK(BM_OpenClubDataFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenWorkbook(benchmark::State& state)
{
    orv::SaveWorkbook(BenchFile(".orvw"), LargestDocument().Slots(), {});
    for (auto _ : state)
        benchmark::DoNotOptimize(orv::ReadWorkbook(BenchFile(".orvw")));
    CountSize(state, BenchFile(".orvw"));
}
BENCHMARK(BM_OpenWorkbook)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StampOfWorkbook(benchmark::State& state)
{
    orv::SaveWorkbook(BenchFile(".orvw"), LargestDocument().Slots(), {});
    for (auto _ : state)
        benchmark::DoNotOptimize(orv::StampOf(BenchFile(".orvw")));
    CountSize(state, BenchFile(".orvw"));
}
BENCHMARK(BM_StampOfWorkbook)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
