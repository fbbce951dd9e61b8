// orv-calc report as a whole process: the time and peak memory of the
// largest document's report (goal: 32767 heads in at most 120 s and 200
// MiB), the PDF's size for 40 heads that share one 3000 x 2000 photo
// (goal: at most 10 MiB), and the report of one head with many repeated
// readings (goal: 10^6 readings in seconds, the time linear in them). Each run is a child process
// whose peak resident memory, orv-calc-report's included, the kernel reports.
#include "clubs/club_file.h"
#include "many_readings.h"
#include "tests/inertia/worked_example.h"
#include "workbook/workbook.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <chrono>
#include <filesystem>
#include <random>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

std::filesystem::path InTemp(const std::string& name)
{
    return std::filesystem::temp_directory_path() / name;
}

// A photo's worth of detail: a gradient with noise, as a camera's JPEG.
void WritePhoto(const std::filesystem::path& path)
{
    QImage photo(3000, 2000, QImage::Format_RGB32);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-24, 24);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            line[x] = qRgb(std::clamp(x / 12 + noise(random), 0, 255),
                           std::clamp(y / 8 + noise(random), 0, 255),
                           std::clamp(128 + noise(random), 0, 255));
    }
    photo.save(QString::fromStdString(path.string()), "JPEG", 92);
}

std::filesystem::path WriteDocument(int heads, const std::string& picture)
{
    const std::filesystem::path path = InTemp("orv-report-bench-" + std::to_string(heads)
                                              + (picture.empty() ? "" : "-photo") + ".orv");
    orv::ClubList list;
    for (int i = 0; i < heads; ++i) {
        list.AppendEmpty();
        orv::ClubMeasurements club = orv::testing::WorkedExample(460,
                                                                 static_cast<float>(50 + i % 20));
        club.ClubNo = "C-" + std::to_string(i + 1);
        club.ClubName = "Head " + std::to_string(i + 1);
        club.PictureName = picture;
        list.Store(i + 1, club, {});
    }
    orv::SaveDataFile(path, list);
    return path;
}

struct Run {
    double seconds = 0;
    double peakMiB = 0;
};

Run Report(const std::filesystem::path& input, const std::filesystem::path& output)
{
    const std::string in = input.string();
    const std::string out = output.string();
    const char* argv[] = {ORV_CALC_PATH, "report", in.c_str(), out.c_str(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (::posix_spawn(&pid, ORV_CALC_PATH, nullptr, nullptr, const_cast<char**>(argv), environ)
        != 0)
        throw std::runtime_error("cannot start orv-calc");
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the report failed");
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return {elapsed.count(), static_cast<double>(usage.ru_maxrss) / 1024};
}

// The benchmark's runs of the report, each one's time and the largest peak
// memory of them.
void TimeReports(benchmark::State& state, const std::filesystem::path& input,
                 const std::filesystem::path& output)
{
    Run worst;
    for (auto _ : state) {
        const Run run = Report(input, output);
        state.SetIterationTime(run.seconds);
        worst.peakMiB = std::max(worst.peakMiB, run.peakMiB);
    }
    state.counters["peak_MiB"] = worst.peakMiB;
}

void BM_ReportOfHeads(benchmark::State& state)
{
    const auto heads = static_cast<int>(state.range(0));
    const std::filesystem::path input = WriteDocument(heads, {});
    const std::filesystem::path output = InTemp("orv-report-bench.pdf");
    TimeReports(state, input, output);
    state.counters["pdf_MiB"] = static_cast<double>(std::filesystem::file_size(output)) / (1 << 20);
    std::filesystem::remove(input);
    std::filesystem::remove(output);
}
BENCHMARK(BM_ReportOfHeads)
    ->Arg(300)
    ->Arg(2500)
    ->Arg(32767)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

void BM_ReportWithOnePhoto(benchmark::State& state)
{
    const std::filesystem::path photo = InTemp("orv-report-bench-photo.jpg");
    WritePhoto(photo);
    const std::filesystem::path input = WriteDocument(40, photo.string());
    const std::filesystem::path output = InTemp("orv-report-bench-photo.pdf");
    for (auto _ : state)
        state.SetIterationTime(Report(input, output).seconds);
    state.counters["photo_MiB"] = static_cast<double>(std::filesystem::file_size(photo))
                                  / (1 << 20);
    state.counters["pdf_MiB"] = static_cast<double>(std::filesystem::file_size(output)) / (1 << 20);
    state.counters["goal_MiB"] = 10;
    for (const auto& file : {photo, input, output})
        std::filesystem::remove(file);
}
BENCHMARK(BM_ReportWithOnePhoto)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// A workbook of one head with `count` readings of Ixx and a tenth as many
// tares.
void BM_ReportOfAHeadWithManyReadings(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::filesystem::path input = InTemp("orv-report-bench-readings.orvw");
    std::vector<orv::ClubRecord> slots(2);
    slots[1].Measurements = orv::testing::WorkedExample(460);
    slots[1].Measurements.ClubNo = "1";
    orv::WorkbookExtras extras;
    extras.Heads.Edit(1).readings = orv::bench::ManyReadings(count);
    orv::SaveWorkbook(input, slots, extras);
    const std::filesystem::path output = InTemp("orv-report-bench-readings.pdf");
    TimeReports(state, input, output);
    std::filesystem::remove(input);
    std::filesystem::remove(output);
}
BENCHMARK(BM_ReportOfAHeadWithManyReadings)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace
