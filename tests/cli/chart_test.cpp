// orv-calc chart end to end: a lot's I-MR chart with its broken rule
// marked, its histogram with the limit, its Q-Q plot with a point a head,
// each read back from the SVG; every wrong argument named and nothing
// written.
#include "tests/inertia/worked_example.h"
#include "tests/support/extras_columns.h"
#include "tests/support/processes.h"
#include "tests/support/test_files.h"
#include "workbook/document_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <utility>

namespace orv::cli {
namespace {

using testing::ReadWholeFile;
using testing::RunProgram;
using testing::TemporaryFolder;

std::size_t Count(const std::string& text, const std::regex& pattern)
{
    return static_cast<std::size_t>(std::distance(
        std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

class ChartTest : public ::testing::Test {
protected:
    ChartTest()
    {
        // Lot R: twelve calm heads and a runaway; lot Q: three heads.
        std::vector<ClubRecord> slots(17);
        WorkbookExtras extras;
        for (std::size_t k = 1; k < slots.size(); ++k) {
            const float moment = k == 13 ? 6.2f
                                         : (k > 13 ? 5.5f + 0.1f * static_cast<float>(k - 13)
                                                   : (k % 2 == 0 ? 5.79f : 5.85f));
            slots[k].Measurements = orv::testing::DiagonalTensor(moment, 3, moment);
            slots[k].Measurements.ClubNo = std::to_string(k);
            extras.Heads.Edit(k).lot.lot = k <= 13 ? "R" : "Q";
        }
        SaveDocument(Path("lots.orvw"), DocumentFormat::Workbook, slots, extras);
    }

    [[nodiscard]] std::string Path(const char* name) const
    {
        return (folder.path() / name).string();
    }

    static testing::ProgramRun Chart(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> words = {"chart"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        return RunProgram(ORV_CALC_PATH, words);
    }

    TemporaryFolder folder;
};

TEST_F(ChartTest, TheImrChartMarksTheRunawayHead)
{
    const auto run = Chart({Path("lots.orvw"), Path("imr.svg"), "--kind", "imr", "--lot", "R"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string svg = ReadWholeFile(Path("imr.svg"));
    EXPECT_NE(svg.find("Lot R: IzcAt60"), std::string::npos);
    for (const char* label : {">CL<", ">UCL<", ">LCL<", ">MRUCL<", ">limit<"})
        EXPECT_NE(svg.find(label), std::string::npos) << label;
    // A dot a head and a moving range, one of them red with its rule.
    EXPECT_EQ(Count(svg, std::regex("<circle")) + Count(svg, std::regex("<ellipse")), 13U + 12U);
    EXPECT_NE(svg.find(">1<"), std::string::npos);
}

TEST_F(ChartTest, TheHistogramAndTheQqPlotOfTheFirstLot)
{
    // Without --lot the first lot by name: Q, three heads.
    const auto histogram = Chart({Path("lots.orvw"), Path("h.svg"), "--kind", "histogram"});
    ASSERT_EQ(histogram.status, 0) << histogram.err;
    const std::string h = ReadWholeFile(Path("h.svg"));
    EXPECT_NE(h.find("Lot Q: IzcAt60"), std::string::npos);
    EXPECT_NE(h.find(">limit<"), std::string::npos);
    const auto qq = Chart(
        {Path("lots.orvw"), Path("q.png"), "--kind", "qq", "--quantity", "Volume"});
    ASSERT_EQ(qq.status, 0) << qq.err;
    EXPECT_EQ(ReadWholeFile(Path("q.png")).substr(1, 3), "PNG");
    const auto pdf = Chart({Path("lots.orvw"), Path("q.pdf"), "--kind", "qq", "--lot", "R"});
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    EXPECT_EQ(ReadWholeFile(Path("q.pdf")).substr(0, 5), "%PDF-");
}

TEST_F(ChartTest, WrongArgumentsAreNamedAndNothingIsWritten)
{
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string said;
    } cases[] = {
        {{Path("lots.orvw"), Path("c.svg")}, 2, "--kind names the chart: imr, histogram or qq"},
        {{Path("lots.orvw"), Path("c.svg"), "--kind", "pie"},
         2,
         "--kind: \"pie\" is not a chart: imr, histogram or qq"},
        {{Path("lots.orvw"), Path("c.txt"), "--kind", "qq"}, 2, "the picture's format"},
        {{Path("lots.orvw"), Path("c.svg"), "--kind", "qq", "--plan", "8,1"},
         2,
         "--plan: an option of report and lot, not of chart"},
        {{Path("lots.orvw"), Path("c.svg"), "--kind", "qq", "--lot", "Z"},
         1,
         "--lot \"Z\": " + Path("lots.orvw") + " has no head of that lot"},
        {{Path("none.orvw"), Path("c.svg"), "--kind", "qq"}, 1, Path("none.orvw")},
    };
    for (const auto& c : cases) {
        const auto run = Chart(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.said;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(Path("c.svg")));
    }
}

// Each painting program started after its orv-calc has gone (another
// process is its parent now) ends at once and writes nothing: no orphan
// writes its output later.
TEST_F(ChartTest, APaintingProgramWhoseOrvCalcIsGoneWritesNothing)
{
    const std::filesystem::path programs = std::filesystem::path(ORV_CALC_PATH).parent_path();
    const std::pair<const char*, std::vector<std::string>> runs[] = {
        {"orv-calc-chart", {Path("lots.orvw"), Path("out.svg"), "--kind", "imr"}},
        {"orv-calc-plot", {Path("lots.orvw"), Path("out.svg"), "--x", "Mass", "--y", "IzcAt60"}},
        {"orv-calc-report", {Path("lots.orvw"), Path("out.pdf")}},
    };
    for (const auto& [program, arguments] : runs) {
        const testing::ProgramRun run = RunProgram((programs / program).string(), arguments,
                                                   {"ORV_CALC_PARENT=1"});
        EXPECT_EQ(run.status, 1) << program << ": " << run.err;
        EXPECT_FALSE(std::filesystem::exists(Path("out.svg"))) << program;
        EXPECT_FALSE(std::filesystem::exists(Path("out.pdf"))) << program;
    }
}

} // namespace
} // namespace orv::cli
