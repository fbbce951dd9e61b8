// The grids' order of names against QCollator's numeric mode in a
// language's locale, sorting as many names as the largest document holds:
// why the grids keep their own comparison.
#include "ui/main/natural_order.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kNames = 32767;

// Names as a lab numbers its heads, in a shuffled order.
std::vector<std::string> Names()
{
    std::vector<std::string> names;
    for (int i = 0; i < kNames; ++i)
        names.push_back("Driver " + std::to_string(i * 7919 % kNames) + " proto");
    return names;
}

void BM_SortNamesAsTheGridsDo(benchmark::State& state)
{
    const std::vector<std::string> names = Names();
    for (auto _ : state) {
        std::vector<std::string> sorted = names;
        std::ranges::sort(sorted, [](const std::string& a, const std::string& b) {
            return orv::ui::NaturalCompare(a, b) < 0;
        });
        benchmark::DoNotOptimize(sorted.data());
    }
}
BENCHMARK(BM_SortNamesAsTheGridsDo)->Unit(benchmark::kMillisecond);

void BM_SortNamesByQCollator(benchmark::State& state)
{
    QStringList names;
    for (const std::string& name : Names())
        names.push_back(QString::fromStdString(name));
    QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (auto _ : state) {
        QStringList sorted = names;
        std::ranges::sort(sorted, collator);
        benchmark::DoNotOptimize(sorted.data());
    }
}
BENCHMARK(BM_SortNamesByQCollator)->Unit(benchmark::kMillisecond);

} // namespace
