// The shortest text of a single against std::to_chars, over the kind of
// values export writes: typed readings with few digits and computed results
// with seven to nine.
#include "numeric/number_text.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <random>
#include <vector>

namespace {

std::vector<float> ExportLikeValues()
{
    std::mt19937 generator(19);
    std::uniform_real_distribution<float> result(-180.0f, 460.0f);
    std::uniform_int_distribution<int> quarters(0, 4 * 460);
    std::vector<float> values;
    for (int i = 0; i < 4096; ++i)
        values.push_back(i % 2 == 0 ? result(generator)
                                    : static_cast<float>(quarters(generator)) / 4);
    return values;
}

void BM_ShortestText(benchmark::State& state)
{
    const std::vector<float> values = ExportLikeValues();
    char buffer[orv::kShortestTextMaxChars];
    for (auto _ : state) {
        for (float value : values)
            benchmark::DoNotOptimize(orv::WriteShortestText(buffer, value));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_ShortestText);

void BM_StandardToChars(benchmark::State& state)
{
    const std::vector<float> values = ExportLikeValues();
    char buffer[64];
    for (auto _ : state) {
        for (float value : values)
            benchmark::DoNotOptimize(std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_StandardToChars);

} // namespace
