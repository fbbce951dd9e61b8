// orv-calc recompute of the largest document as a whole process, from its
// start to its exit, as a user running it from a script sees it.
#include "cli/setups_csv.h"
#include "clubs/club_file.h"
#include "inertia/tensor_fit.h"
#include "tests/inertia/worked_example.h"
#include "workbook/document_file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

std::filesystem::path Document()
{
    return std::filesystem::temp_directory_path() / "orv-bench-recompute.orv";
}

// Every `brokenEvery`-th club (none for 0) with a missing decimal point in
// its Izz, so that its readings fit no rigid body.
void WriteLargestDocument(int brokenEvery = 0)
{
    orv::ClubList list;
    for (int i = 0; i < orv::kMaxClubs; ++i) {
        list.AppendEmpty();
        orv::ClubMeasurements club = orv::testing::WorkedExample(460, static_cast<float>(i % 70));
        club.ClubNo = std::to_string(i + 1);
        club.ClubName = "Driver head 00000000";
        club.Mass = 195.25f + static_cast<float>(i % 17);
        if (brokenEvery > 0 && i % brokenEvery == 0)
            club.Izz *= 10;
        list.Store(i + 1, club, {});
    }
    orv::SaveDataFile(Document(), list);
}

int RunOrvCalc(std::vector<const char*> argv)
{
    argv.insert(argv.begin(), ORV_CALC_PATH);
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, ORV_CALC_PATH, nullptr, nullptr, const_cast<char**>(argv.data()), environ)
        != 0)
        throw std::runtime_error("cannot start orv-calc");
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

void BM_RecomputeLargestDocumentProcess(benchmark::State& state)
{
    WriteLargestDocument();
    const std::string input = Document().string();
    const std::string output = (Document().parent_path() / "orv-bench-recomputed.orv").string();
    for (auto _ : state) {
        if (RunOrvCalc({"recompute", input.c_str(), output.c_str()}) != 0)
            state.SkipWithError("orv-calc failed");
    }
}
BENCHMARK(BM_RecomputeLargestDocumentProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// export of the largest document, its clubs computed, to a CSV file.
void BM_ExportLargestDocumentProcess(benchmark::State& state)
{
    WriteLargestDocument();
    const std::string input = Document().string();
    const std::string computed = (Document().parent_path() / "orv-bench-computed.orv").string();
    const std::string output = (Document().parent_path() / "orv-bench-export.csv").string();
    if (RunOrvCalc({"recompute", input.c_str(), computed.c_str()}) != 0)
        state.SkipWithError("orv-calc recompute failed");
    for (auto _ : state) {
        if (RunOrvCalc({"export", computed.c_str(), output.c_str()}) != 0)
            state.SkipWithError("orv-calc export failed");
    }
}
BENCHMARK(BM_ExportLargestDocumentProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// import of that CSV into a document, every club computed.
void BM_ImportLargestDocumentProcess(benchmark::State& state)
{
    WriteLargestDocument();
    const std::string input = Document().string();
    const std::string csv = (Document().parent_path() / "orv-bench-import.csv").string();
    const std::string output = (Document().parent_path() / "orv-bench-imported.orv").string();
    if (RunOrvCalc({"export", input.c_str(), csv.c_str()}) != 0)
        state.SkipWithError("orv-calc export failed");
    for (auto _ : state) {
        if (RunOrvCalc({"import", csv.c_str(), output.c_str()}) != 0)
            state.SkipWithError("orv-calc import failed");
    }
}
BENCHMARK(BM_ImportLargestDocumentProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// check with every uncertainty option on the largest document, the report
// written to a file.
void BM_CheckLargestDocumentProcess(benchmark::State& state)
{
    WriteLargestDocument();
    const std::string input = Document().string();
    const std::string output = (Document().parent_path() / "orv-bench-check.csv").string();
    for (auto _ : state) {
        const int status = RunOrvCalc({"check", input.c_str(), output.c_str(), "--u-mass", "0.1",
                                       "--u-cm", "0.05", "--u-moment", "0.5%", "--u-volume", "1",
                                       "--u-lie", "0.2"});
        if (status != 0)
            state.SkipWithError("orv-calc check failed or found faults");
    }
}
BENCHMARK(BM_CheckLargestDocumentProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with what probably went wrong and the driver rules, one club in
// ten with broken readings.
void BM_CheckHintsRulesLargestDocumentProcess(benchmark::State& state)
{
    WriteLargestDocument(10);
    const std::string input = Document().string();
    const std::string output = (Document().parent_path() / "orv-bench-check.csv").string();
    for (auto _ : state) {
        const int status = RunOrvCalc({"check", input.c_str(), output.c_str(), "--u-mass", "0.1",
                                       "--u-cm", "0.05", "--u-moment", "0.5%", "--u-volume", "1",
                                       "--u-lie", "0.2", "--hints", "--rules"});
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 3)
            state.SkipWithError("orv-calc check failed or found no faults");
    }
}
BENCHMARK(BM_CheckHintsRulesLargestDocumentProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// The measurement report of 300 heads as a PDF, the whole process: Qt
// started offscreen, a summary and 300 pages painted, the file written.
void BM_Report300HeadsProcess(benchmark::State& state)
{
    orv::ClubList list;
    for (int i = 0; i < 300; ++i) {
        list.AppendEmpty();
        orv::ClubMeasurements club = orv::testing::WorkedExample(450,
                                                                 static_cast<float>(50 + i % 15));
        club.ClubName = "Driver head " + std::to_string(i + 1);
        list.Store(i + 1, club, {});
    }
    const auto folder = std::filesystem::temp_directory_path();
    const std::string input = (folder / "orv-bench-report.orv").string();
    const std::string output = (folder / "orv-bench-report.pdf").string();
    orv::SaveDataFile(input, list);
    for (auto _ : state) {
        if (RunOrvCalc({"report", input.c_str(), output.c_str(), "--u-moment", "0.5%"}) != 0)
            state.SkipWithError("orv-calc report failed (is orv-calc-report built?)");
    }
}
BENCHMARK(BM_Report300HeadsProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// A measuring session of the largest document put into it: five readings
// of each set-up and three of its tare per head (eight per moment, 48 per
// head, 1.6 million readings), matched by ClubNo, the values taken, the
// results computed and the workbook written; then check with each head's
// own uncertainties and the readings' columns.
void BM_ReadingsSessionOfLargestDocumentProcess(benchmark::State& state)
{
    WriteLargestDocument();
    const std::string input = Document().string();
    const auto folder = Document().parent_path();
    const std::string session = (folder / "orv-bench-session.csv").string();
    const std::string output = (folder / "orv-bench-readings.orvw").string();
    {
        std::ofstream csv(session);
        csv << "ClubNo,Quantity,Kind,Value\n";
        for (int i = 1; i <= orv::kMaxClubs; ++i)
            for (const char* quantity : {"Ixx", "Iyy", "Izz", "Ixy", "Iyz", "Izx"}) {
                for (int r = 0; r < 5; ++r)
                    csv << i << ',' << quantity << ",head," << 3.5 + 0.001 * r << '\n';
                for (int r = 0; r < 3; ++r)
                    csv << i << ',' << quantity << ",tare," << 0.4 + 0.001 * r << '\n';
            }
    }
    for (auto _ : state) {
        if (RunOrvCalc({"readings", input.c_str(), session.c_str(), output.c_str()}) != 0)
            state.SkipWithError("orv-calc readings failed");
    }
}
BENCHMARK(BM_ReadingsSessionOfLargestDocumentProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_CheckReadingsOfLargestDocumentProcess(benchmark::State& state)
{
    const auto folder = Document().parent_path();
    const std::string input = (folder / "orv-bench-readings.orvw").string();
    const std::string output = (folder / "orv-bench-check-readings.csv").string();
    for (auto _ : state) {
        const int status = RunOrvCalc(
            {"check", input.c_str(), output.c_str(), "--u-moment", "0.3%", "--readings"});
        if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3))
            state.SkipWithError("orv-calc check failed");
    }
}
BENCHMARK(BM_CheckReadingsOfLargestDocumentProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// The largest document read on the ten axes of the dodecahedron instead of
// the six standard set-ups: five readings and three tares of each (80 per
// head, 2.6 million readings), every head's tensor fitted. Then check with
// the readings, and with the fit's summary beside them.
std::filesystem::path TenSetUpDocument()
{
    return Document().parent_path() / "orv-bench-ten-setups.orvw";
}

void BM_TenSetUpSessionOfLargestDocumentProcess(benchmark::State& state)
{
    WriteLargestDocument();
    const auto folder = Document().parent_path();
    const std::string setUps = (folder / "orv-bench-ten.csv").string();
    const std::string fixture = (folder / "orv-bench-fixture.orvw").string();
    const std::string session = (folder / "orv-bench-ten-session.csv").string();
    const std::string output = TenSetUpDocument().string();
    const std::string proposal = *orv::cli::ProposalCsv(10);
    std::ofstream(setUps) << proposal;
    if (RunOrvCalc({"setups", Document().c_str(), setUps.c_str(), fixture.c_str()}) != 0)
        state.SkipWithError("orv-calc setups failed");
    {
        const orv::ClubMeasurements example = orv::testing::WorkedExample();
        const double xx = example.Ixx;
        const double yy = example.Iyy;
        const double zz = example.Izz;
        const orv::TensorElements theta = {xx,
                                           yy,
                                           zz,
                                           example.Ixy - (xx + yy) / 2,
                                           example.Iyz - (yy + zz) / 2,
                                           example.Izx - (zz + xx) / 2};
        std::ofstream csv(session);
        csv.precision(9);
        csv << "ClubNo,Quantity,Kind,Value\n";
        const std::vector<orv::SetUp> ten = orv::cli::ReadSetUpsCsv(proposal).listed;
        for (int i = 1; i <= orv::kMaxClubs; ++i)
            for (const orv::SetUp& setUp : ten) {
                const orv::TensorElements a = orv::DesignRow(setUp.direction);
                double moment = 0;
                for (std::size_t j = 0; j < a.size(); ++j)
                    moment += a[j] * theta[j];
                for (int r = 0; r < 5; ++r)
                    csv << i << ',' << setUp.name << ",head," << moment + 0.4 + 0.001 * r << '\n';
                for (int r = 0; r < 3; ++r)
                    csv << i << ',' << setUp.name << ",tare," << 0.4 + 0.001 * r << '\n';
            }
    }
    for (auto _ : state) {
        if (RunOrvCalc({"readings", fixture.c_str(), session.c_str(), output.c_str()}) != 0)
            state.SkipWithError("orv-calc readings failed");
    }
}
BENCHMARK(BM_TenSetUpSessionOfLargestDocumentProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// check --readings of the ten-set-up document, and check --readings --fit:
// the fit's summary should cost at most half as much again.
void CheckTenSetUps(benchmark::State& state, bool fit)
{
    const std::string input = TenSetUpDocument().string();
    const std::string output = (Document().parent_path() / "orv-bench-check-fit.csv").string();
    std::vector<const char*> argv = {"check",      input.c_str(), output.c_str(),
                                     "--u-moment", "0.3%",        "--readings"};
    if (fit)
        argv.push_back("--fit");
    for (auto _ : state) {
        const int status = RunOrvCalc(argv);
        if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3))
            state.SkipWithError("orv-calc check failed");
    }
}

// The largest document as a workbook of 300 production lots, each head
// measured at its own time, its moment about the rule's vertical spread
// about 5.8 kg-cm^2.
std::filesystem::path LotDocument()
{
    return std::filesystem::temp_directory_path() / "orv-bench-lots.orvw";
}

void WriteLotDocument()
{
    std::vector<orv::ClubRecord> slots(orv::kMaxClubs + 1);
    orv::WorkbookExtras extras;
    for (int i = 1; i <= orv::kMaxClubs; ++i) {
        const float moment = 5.7f + 0.01f * static_cast<float>(i % 23);
        orv::ClubMeasurements club = orv::testing::DiagonalTensor(moment, 3.1f, moment);
        club.ClubNo = std::to_string(i);
        club.ClubName = "Driver head 00000000";
        club.Volume = 455 + static_cast<float>(i % 11);
        slots[static_cast<std::size_t>(i)].Measurements = club;
        const int minute = i % 1440;
        char time[32];
        std::snprintf(time, sizeof time, "2024-03-%02dT%02d:%02d:00Z", 10 + i % 19, minute / 60,
                      minute % 60);
        extras.Heads.Edit(static_cast<std::size_t>(i)).lot = {"L" + std::to_string(1000 + i % 300),
                                                              "S" + std::to_string(i), time};
    }
    orv::SaveDocument(LotDocument(), orv::DocumentFormat::Workbook, slots, extras);
}

// lot with a plan and the I-MR table against check --rules of the same
// workbook: the lots' statistics should cost at most twice the check.
void BM_LotOf300LotsProcess(benchmark::State& state)
{
    WriteLotDocument();
    const std::string input = LotDocument().string();
    const auto folder = LotDocument().parent_path();
    const std::string output = (folder / "orv-bench-lots.csv").string();
    const std::string imr = (folder / "orv-bench-imr.csv").string();
    for (auto _ : state) {
        const int status = RunOrvCalc({"lot", input.c_str(), output.c_str(), "--u-moment", "0.3%",
                                       "--plan", "8,1", "--imr", imr.c_str()});
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("orv-calc lot failed");
    }
}
BENCHMARK(BM_LotOf300LotsProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckRulesOf300LotsProcess(benchmark::State& state)
{
    const std::string input = LotDocument().string();
    const std::string output = (LotDocument().parent_path() / "orv-bench-lots-check.csv").string();
    for (auto _ : state) {
        const int status = RunOrvCalc(
            {"check", input.c_str(), output.c_str(), "--u-moment", "0.3%", "--rules"});
        if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3))
            state.SkipWithError("orv-calc check failed");
    }
}
BENCHMARK(BM_CheckRulesOf300LotsProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_CheckReadingsOfTenSetUpDocumentProcess(benchmark::State& state)
{
    CheckTenSetUps(state, false);
}
BENCHMARK(BM_CheckReadingsOfTenSetUpDocumentProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_CheckFitOfTenSetUpDocumentProcess(benchmark::State& state) { CheckTenSetUps(state, true); }
BENCHMARK(BM_CheckFitOfTenSetUpDocumentProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
