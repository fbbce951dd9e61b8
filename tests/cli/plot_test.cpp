// orv-calc plot end to end: the SVG read back has one marker per head at
// coordinates linear in the head's values, the rule's limit where the
// rule's moment is on an axis, and every wrong request fails with its
// status and writes nothing.
#include "cli/check.h"
#include "cli/club_csv.h"
#include "cli/command_options.h"
#include "clubs/club_file.h"
#include "inertia/driver_rules.h"
#include "inertia/ellipsoid_of_inertia.h"
#include "inertia/head_quantities.h"
#include "tests/inertia/worked_example.h"
#include "tests/support/extras_columns.h"
#include "tests/support/processes.h"
#include "tests/support/test_files.h"
#include "workbook/workbook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <set>

namespace orv::cli {
namespace {

using testing::ReadWholeFile;
using testing::RunProgram;
using testing::TemporaryFolder;

struct Marker {
    double cx;
    double cy;
};

std::vector<Marker> Markers(const std::string& svg)
{
    std::vector<Marker> markers;
    const std::regex circle(R"re(<circle[^>]*\bcx="([-0-9.e]+)"[^>]*\bcy="([-0-9.e]+)")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), circle);
         it != std::sregex_iterator(); ++it)
        markers.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
    return markers;
}

// The horizontal lines of the SVG (polylines of two points at one height)
// drawn in a colour: those in the groups whose stroke is that colour.
std::vector<double> HorizontalLines(const std::string& svg, const std::string& colour)
{
    std::vector<double> heights;
    const std::regex line(R"(points="([-0-9.e]+),([-0-9.e]+) ([-0-9.e]+),([-0-9.e]+) ?")");
    const std::string opening = "stroke=\"" + colour + "\"";
    for (std::size_t at = svg.find(opening); at != std::string::npos;
         at = svg.find(opening, at + 1)) {
        const std::string group = svg.substr(at, svg.find("</g>", at) - at);
        for (auto it = std::sregex_iterator(group.begin(), group.end(), line);
             it != std::sregex_iterator(); ++it)
            if (std::stod((*it)[2]) == std::stod((*it)[4])
                && std::stod((*it)[1]) != std::stod((*it)[3]))
                heights.push_back(std::stod((*it)[2]));
    }
    return heights;
}

// The limit's own colour.
const std::string kLimitColour = "#c01010";

class PlotTest : public ::testing::Test {
protected:
    [[nodiscard]] std::string Path(const char* name) const
    {
        return (folder.path() / name).string();
    }

    // Heads whose mass and moments spread: head k has a mass of 190 + 3k g
    // and readings scaled by 0.9 + 0.04k.
    std::vector<ClubMeasurements> WriteHeads(const char* name, int count) const
    {
        ClubList list;
        std::vector<ClubMeasurements> clubs;
        for (int k = 0; k < count; ++k) {
            ClubMeasurements club = orv::testing::WorkedExample(450, 0);
            club.ClubNo = std::to_string(k + 1);
            club.ClubName = "Head " + std::to_string(k + 1);
            club.Mass = 190.0f + 3.0f * static_cast<float>(k);
            const float scale = 0.9f + 0.04f * static_cast<float>(k);
            for (float ClubMeasurements::*reading :
                 {&ClubMeasurements::Ixx, &ClubMeasurements::Iyy, &ClubMeasurements::Izz,
                  &ClubMeasurements::Ixy, &ClubMeasurements::Iyz, &ClubMeasurements::Izx})
                club.*reading *= scale;
            list.AppendEmpty();
            list.Store(k + 1, club, ComputeEllipsoidOfInertia(club).Results);
            clubs.push_back(club);
        }
        SaveDataFile(Path(name), list);
        return clubs;
    }

    static testing::ProgramRun Plot(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> words = {"plot"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        return RunProgram(ORV_CALC_PATH, words);
    }

    TemporaryFolder folder;
};

// The scale of a marker's place along one axis: from the first head to the
// last, as far apart as the SVG's six digits allow.
double Scale(const std::vector<Marker>& markers, double Marker::*at,
             const std::vector<double>& values)
{
    return (markers.back().*at - markers.front().*at) / (values.back() - values.front());
}

// Each marker's place is a + b * value on both axes: the first and the last
// head give a and b, every other head must sit where they say.
void ExpectLinear(const std::vector<Marker>& markers, const std::vector<double>& xs,
                  const std::vector<double>& ys)
{
    ASSERT_EQ(markers.size(), xs.size());
    ASSERT_GE(markers.size(), 3u);
    const double bx = Scale(markers, &Marker::cx, xs);
    const double by = Scale(markers, &Marker::cy, ys);
    EXPECT_GT(bx, 0);
    EXPECT_LT(by, 0); // larger values higher up
    for (std::size_t k = 1; k + 1 < markers.size(); ++k) {
        EXPECT_NEAR(markers[k].cx, markers[0].cx + bx * (xs[k] - xs[0]), 0.01) << k;
        EXPECT_NEAR(markers[k].cy, markers[0].cy + by * (ys[k] - ys[0]), 0.01) << k;
    }
}

TEST_F(PlotTest, OneMarkerPerHeadAtItsValuesAndTheLimitLine)
{
    const std::vector<ClubMeasurements> clubs = WriteHeads("heads.orv", 12);
    const testing::ProgramRun run = Plot(
        {Path("heads.orv"), Path("plot.svg"), "--x", "Mass", "--y", "IzcAt60"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string svg = ReadWholeFile(Path("plot.svg"));
    std::vector<double> masses;
    std::vector<double> moments;
    for (const ClubMeasurements& club : clubs) {
        masses.push_back(club.Mass);
        moments.push_back(IzcAt60(club));
    }
    const std::vector<Marker> markers = Markers(svg);
    ExpectLinear(markers, masses, moments);
    // The limit, 6 kg-cm^2, is a line across at its height.
    const double by = Scale(markers, &Marker::cy, moments);
    const double limitAt = markers[0].cy + by * (kMomentLimitAt60 - moments[0]);
    const std::vector<double> lines = HorizontalLines(svg, kLimitColour);
    EXPECT_TRUE(std::ranges::any_of(lines, [&](double y) { return std::fabs(y - limitAt) < 0.01; }))
        << "no line at " << limitAt;
}

TEST_F(PlotTest, NoLimitLineWithoutTheRulesMoment)
{
    const std::vector<ClubMeasurements> clubs = WriteHeads("heads.orv", 5);
    ASSERT_EQ(Plot({Path("heads.orv"), Path("with.svg"), "--x", "Mass", "--y", "IzcAt60"}).status,
              0);
    ASSERT_EQ(
        Plot({Path("heads.orv"), Path("without.svg"), "--x", "Mass", "--y", "IzcPrime"}).status, 0);
    // The limit is drawn in its own colour.
    EXPECT_FALSE(HorizontalLines(ReadWholeFile(Path("with.svg")), kLimitColour).empty());
    EXPECT_EQ(ReadWholeFile(Path("without.svg")).find(kLimitColour), std::string::npos);
}

TEST_F(PlotTest, MomentsInTheUnitAskedForAndResultsAsStored)
{
    const std::vector<ClubMeasurements> clubs = WriteHeads("heads.orv", 6);
    const testing::ProgramRun run = Plot({Path("heads.orv"), Path("plot.svg"), "--x", "Row", "--y",
                                          "EigenZ", "--units", "g-cm2", "--u-moment", "1%"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string svg = ReadWholeFile(Path("plot.svg"));
    EXPECT_NE(svg.find("EigenZ (g\u00B7cm\u00B2)"), std::string::npos);
    std::vector<double> rows;
    std::vector<double> eigen;
    for (const ClubMeasurements& club : clubs) {
        rows.push_back(static_cast<double>(rows.size() + 1));
        eigen.push_back(ComputeEllipsoidOfInertia(club).Results.EigenZ * 1000.0);
    }
    ExpectLinear(Markers(svg), rows, eigen);
}

// A workbook's head types colour the points and take irons out of the
// rule's margin; its frame, or the one --frame gives, places the rule's
// moment.
TEST_F(PlotTest, TheWorkbooksTypesAndFrame)
{
    std::vector<ClubRecord> heads(4);
    for (std::size_t slot = 1; slot < heads.size(); ++slot) {
        heads[slot].Measurements = orv::testing::WorkedExample(450, 56);
        heads[slot].Measurements.Mass = 195.0f + 5.0f * static_cast<float>(slot);
    }
    WorkbookExtras extras;
    extras.Frame = "entered-lie";
    SetExtrasColumn(extras.Heads, &HeadExtras::type,
                    std::vector<HeadType>{HeadType::Unspecified, HeadType::Wood, HeadType::Iron,
                                          HeadType::Wood});
    SaveWorkbook(Path("typed.orvw"), heads, extras);
    const auto plot = [this](std::vector<std::string> more) {
        std::vector<std::string> words = {Path("typed.orvw"), Path("p.svg"), "--x", "Mass", "--y"};
        words.insert(words.end(), more.begin(), more.end());
        const testing::ProgramRun run = Plot(words);
        EXPECT_EQ(run.status, 0) << run.err;
        return ReadWholeFile(Path("p.svg"));
    };
    const std::string margins = plot({"MarginAt60"});
    EXPECT_EQ(Markers(margins).size(), 2u); // the iron has no margin
    EXPECT_NE(margins.find("3 heads; 1 without values is not shown"), std::string::npos);
    EXPECT_NE(margins.find(">Wood<"), std::string::npos);
    EXPECT_EQ(margins.find(">Iron<"), std::string::npos);

    const std::string moments = plot({"IzcAt60"});
    EXPECT_NE(moments.find(">Iron<"), std::string::npos);
    // In the document's frame the moment is the one at the head's own lie,
    // as a fixture at 56 degrees gives it, and not lie-0's.
    EXPECT_EQ(plot({"IzcAt60", "--frame", "fixed-lie=56"}), moments);
    EXPECT_NE(plot({"IzcAt60", "--frame", "lie-0"}), moments);
}

TEST_F(PlotTest, PngAndPdfByTheOutputsName)
{
    WriteHeads("heads.orv", 3);
    ASSERT_EQ(Plot({Path("heads.orv"), Path("plot.PNG"), "--x", "Row", "--y", "Mass"}).status, 0);
    EXPECT_EQ(ReadWholeFile(Path("plot.PNG")).substr(1, 3), "PNG");
    ASSERT_EQ(Plot({Path("heads.orv"), Path("plot.pdf"), "--x", "Row", "--y", "Mass"}).status, 0);
    EXPECT_EQ(ReadWholeFile(Path("plot.pdf")).substr(0, 4), "%PDF");
}

TEST_F(PlotTest, WrongRequestsFailAndWriteNothing)
{
    WriteHeads("heads.orv", 3);
    const std::string in = Path("heads.orv");
    const std::string out = Path("plot.svg");
    std::filesystem::create_symlink(in, Path("same.svg"));
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string said;
    } cases[] = {
        {{in, out, "--x", "Weight", "--y", "Mass"}, 2, "--x: \"Weight\" is no quantity"},
        {{in, out, "--x", "Mass", "--y", "mass"}, 2, "--y: \"mass\" is no quantity"},
        {{in, out, "--x", "Mass", "--y", "u(EigenX)"}, 2, "\"u(EigenX)\" is no quantity"},
        {{in, out, "--x", "Mass"}, 2, "--x and --y name the quantities to plot"},
        {{in, Path("plot.txt"), "--x", "Mass", "--y", "CMy"}, 2, "the picture's format"},
        {{in, out, "--x", "Mass", "--y", "CMy", "--only", "1"},
         2,
         "--only: an option of report, not of plot"},
        {{in, out, "--x", "Mass", "--y", "CMy", "--x", "CMz"}, 2, "given more than once"},
        {{in, "--x", "Mass", "--y", "CMy"}, 2, "Usage: orv-calc plot"},
        {{Path("missing.orv"), out, "--x", "Mass", "--y", "CMy"}, 1, "missing.orv"},
        {{in, Path("same.svg"), "--x", "Mass", "--y", "CMy"}, 1, "is the input file"},
    };
    for (const auto& [arguments, status, said] : cases) {
        const testing::ProgramRun run = Plot(arguments);
        EXPECT_EQ(run.status, status) << said;
        EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_FALSE(std::filesystem::exists(Path("plot.txt")));
    }
}

// Any numeric column export or check writes can go on an axis.
TEST(PlotQuantities, EveryNumericColumnOfExportAndCheck)
{
    CheckRequest request;
    request.withRules = request.withUncertainties = request.withAxes = request.withHints = true;
    const std::set<std::string> texts = {"ClubNo",   "ClubName",   "PictureName",
                                         "HeadType", "Findings",   "Hints",
                                         "MOIRule",  "VolumeRule", "Frame"};
    const std::string header = ClubsCsvHeader(true) + CheckHeader(request);
    const std::regex column(R"([^,\r\n]+)");
    int numeric = 0;
    for (auto it = std::sregex_iterator(header.begin(), header.end(), column);
         it != std::sregex_iterator(); ++it) {
        const std::string name = it->str();
        if (texts.contains(name) || name.starts_with("u("))
            continue;
        ++numeric;
        EXPECT_TRUE(FindHeadQuantity(name).has_value()) << name;
    }
    EXPECT_GT(numeric, 30);
}

} // namespace
} // namespace orv::cli
