// Saving and opening the largest document: 32767 clubs with 20-character
// texts.
#include "clubs/club_file.h"
#include "largest_document.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using orv::bench::LargestDocument;

// Times saving the largest document to one temporary file and reading it back; both benchmarks
// share that path, and opening writes the file first so every timed read parses the same bytes.
std::filesystem::path BenchFile()
{
    return std::filesystem::temp_directory_path() / "orv-bench-largest.orv";
}

void BM_SaveLargestDocument(benchmark::State& state)
{
    // Built once, outside the timed loop, so only saving is measured.
    const orv::ClubList list = LargestDocument();
    for (auto _ : state)
        orv::SaveDataFile(BenchFile(), list);
    // Throughput is the size of the last saved file times the number of saves.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations())
                            * static_cast<int64_t>(std::filesystem::file_size(BenchFile())));
}
BENCHMARK(BM_SaveLargestDocument)->Unit(benchmark::kMillisecond);

void BM_OpenLargestDocument(benchmark::State& state)
{
    orv::SaveDataFile(BenchFile(), LargestDocument());
    for (auto _ : state)
        benchmark::DoNotOptimize(orv::ReadDataFile(BenchFile()));
}
BENCHMARK(BM_OpenLargestDocument)->Unit(benchmark::kMillisecond);

} // namespace
