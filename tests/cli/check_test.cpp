// orv-calc check end to end: the findings of every club as CSV, the
// uncertainties when asked for, and the exit statuses 0, 3, 1 and 2.
#include "cli/orv_calc.h"
#include "clubs/club_file.h"
#include "tests/inertia/worked_example.h"
#include "tests/support/csv_rows.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>

namespace orv::cli {
namespace {

using orv::testing::ReadWholeFile;
using orv::testing::Rows;
using orv::testing::TemporaryFolder;
using orv::testing::WorkedExample;

struct CheckRun {
    ExitStatus status;
    std::string out;
    std::string err;
};

CheckRun OrvCalc(const std::vector<std::string>& arguments)
{
    std::ostringstream out, err;
    const ExitStatus status = RunOrvCalc(arguments, out, err);
    return {status, out.str(), err.str()};
}

class CheckTest : public ::testing::Test {
protected:
    CheckTest()
    {
        ClubMeasurements good = WorkedExample();
        good.ClubNo = "7";
        good.ClubName = "Driver";
        ClubMeasurements weightless = WorkedExample();
        weightless.ClubNo = "8";
        weightless.ClubName = "Empty";
        weightless.Mass = 0;
        ClubMeasurements round = good;
        round.ClubNo = "9";
        round.ClubName = "Ball";
        round.Ixx = round.Iyy = round.Izz = round.Ixy = round.Iyz = round.Izx = 3;
        round.CMx = round.CMy = round.CMz = 0;
        for (const ClubMeasurements& club : {good, weightless, round}) {
            mixed.AppendEmpty();
            mixed.Store(mixed.HighestIndex(), club, {});
        }
        sound.AppendEmpty();
        sound.Store(1, good, {});
        SaveDataFile(Path("mixed.orv"), mixed);
        SaveDataFile(Path("sound.orv"), sound);
    }

    [[nodiscard]] std::string Path(const char* name) const
    {
        return (folder.path() / name).string();
    }

    TemporaryFolder folder;
    ClubList mixed;
    ClubList sound;
};

TEST_F(CheckTest, ListsTheFindingsOfEveryClubAndExitsWithThree)
{
    const CheckRun run = OrvCalc({"check", Path("mixed.orv")});
    EXPECT_EQ(run.status, ExitStatus::Findings) << run.err;
    const auto rows = Rows(run.out);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Row", "ClubNo", "ClubName", "Findings"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "7", "Driver", ""}));
    EXPECT_EQ(rows[2][0], "2");
    EXPECT_TRUE(rows[2][3].starts_with("mass-not-positive")) << rows[2][3];
    EXPECT_EQ(rows[3][3], "axes-ill-defined");
}

// A document of many batches: the rows keep the document's order and
// numbering from batch to batch, and a finding in a late batch alone gives
// the status, to a file and to standard output alike.
TEST_F(CheckTest, RowsOfALargeDocumentKeepTheirOrderAndALateFindingCounts)
{
    constexpr int kClubs = 6000;
    constexpr int kBroken = 5432;
    ClubList large;
    for (int row = 1; row <= kClubs; ++row) {
        ClubMeasurements club = WorkedExample();
        club.ClubNo = std::to_string(row);
        club.ClubName = "Head " + std::to_string(row);
        if (row == kBroken)
            club.Mass = 0;
        large.AppendEmpty();
        large.Store(row, club, {});
    }
    SaveDataFile(Path("large.orv"), large);
    const CheckRun toFile = OrvCalc({"check", Path("large.orv"), Path("report.csv")});
    const CheckRun toOutput = OrvCalc({"check", Path("large.orv")});
    for (const auto& [run, csv] : {std::pair{toFile, ReadWholeFile(Path("report.csv"))},
                                   std::pair{toOutput, toOutput.out}}) {
        EXPECT_EQ(run.status, ExitStatus::Findings) << run.err;
        const auto rows = Rows(csv);
        ASSERT_EQ(rows.size(), kClubs + 1u);
        for (int row = 1; row <= kClubs; ++row) {
            const auto& fields = rows[static_cast<std::size_t>(row)];
            ASSERT_EQ(fields[0], std::to_string(row));
            ASSERT_EQ(fields[1], std::to_string(row));
            ASSERT_EQ(fields[3].empty(), row != kBroken) << row << ": " << fields[3];
        }
    }
}

TEST_F(CheckTest, SoundReadingsExitWithZero)
{
    const CheckRun run = OrvCalc({"check", Path("sound.orv"), Path("report.csv")});
    EXPECT_EQ(run.status, ExitStatus::Success) << run.err;
    EXPECT_EQ(Rows(ReadWholeFile(Path("report.csv"))).size(), 2u);
}

TEST_F(CheckTest, UncertaintyOptionsAddAColumnForEveryResult)
{
    const CheckRun run = OrvCalc({"check", Path("mixed.orv"), "--u-mass", "0.1", "--u-cm", "0.05",
                                  "--u-moment", "0.5%", "--u-volume", "1", "--u-lie", "0.2"});
    ASSERT_EQ(run.status, ExitStatus::Findings) << run.err;
    const auto rows = Rows(run.out);
    ASSERT_EQ(rows[0].size(), 18u);
    EXPECT_EQ(rows[0][4], "u(EigenX)");
    EXPECT_EQ(rows[0][17], "u(EllipsoidVolume)");
    for (std::size_t column = 4; column < 18; ++column) {
        const double u = std::stod(rows[1][column]);
        EXPECT_GT(u, 0) << rows[0][column];
        EXPECT_LT(u, 10) << rows[0][column];
    }
    EXPECT_EQ(rows[3][7], "inf"); // u(ThsX) of equal moments
    // Options not given count as 0: only the volume moves the volume.
    const auto volumeOnly = Rows(OrvCalc({"check", Path("sound.orv"), "--u-volume", "2"}).out);
    EXPECT_EQ(volumeOnly[1][4], "0");
    EXPECT_NEAR(std::stod(volumeOnly[1][17]), 2, 1e-3);
    // An absolute uncertainty of the readings.
    const auto absolute = Rows(OrvCalc({"check", Path("sound.orv"), "--u-moment", "0.01"}).out);
    EXPECT_GT(std::stod(absolute[1][4]), 0);
    // Nothing but the volume moves the equivalent volume, scaled to it: the
    // rounding of the computation's last bits is no uncertainty.
    for (const std::vector<std::string>& option : {std::vector<std::string>{"--u-mass", "0.1"},
                                                   {"--u-cm", "0.05"},
                                                   {"--u-moment", "0.5%"},
                                                   {"--u-moment", "0.01"},
                                                   {"--u-lie", "0.2"}}) {
        std::vector<std::string> words = {"check", Path("sound.orv")};
        words.insert(words.end(), option.begin(), option.end());
        EXPECT_EQ(Rows(OrvCalc(words).out)[1][17], "0") << option[0] << ' ' << option[1];
    }
}

// Hints and the rules' verdicts come in their own columns, between the
// findings and the uncertainties, with u(IzcAt60) last.
TEST_F(CheckTest, HintsAndRulesAddTheirColumns)
{
    ClubMeasurements slipped = WorkedExample();
    slipped.ClubName = "Slipped";
    slipped.Izz = 45;
    // Izc' at 60 degrees well above 6 kg-cm^2, from readings no rigid body
    // gives (a moment beyond the sum of the other two): not judged.
    ClubMeasurements impossible = WorkedExample(465);
    impossible.ClubName = "Impossible";
    impossible.Ixx *= 3;
    impossible.Ixy = (impossible.Ixx + impossible.Iyy) / 2 - 0.1f;
    impossible.Izx = (impossible.Ixx + impossible.Izz) / 2 + 0.05f;
    // Every reading three times as large: a rigid body's, well beyond the limit.
    ClubMeasurements heavy = WorkedExample(465);
    heavy.ClubName = "Heavy";
    for (float ClubMeasurements::*reading :
         {&ClubMeasurements::Ixx, &ClubMeasurements::Iyy, &ClubMeasurements::Izz,
          &ClubMeasurements::Ixy, &ClubMeasurements::Iyz, &ClubMeasurements::Izx})
        heavy.*reading *= 3;
    ClubList list;
    for (const ClubMeasurements& club : {sound.At(1).Measurements, slipped, impossible, heavy}) {
        list.AppendEmpty();
        list.Store(list.HighestIndex(), club, {});
    }
    SaveDataFile(Path("rules.orv"), list);

    const auto plain = Rows(OrvCalc({"check", Path("rules.orv"), "--hints", "--rules"}).out);
    ASSERT_EQ(plain.size(), 5u);
    EXPECT_EQ(plain[0],
              (std::vector<std::string>{"Row", "ClubNo", "ClubName", "Findings", "Hints", "IzcAt60",
                                        "MarginAt60", "MOIRule", "VolumeRule", "Frame"}));
    EXPECT_EQ(plain[1][4], "");
    EXPECT_EQ(plain[1][5], "2.3317");
    EXPECT_EQ(plain[1][6], "3668"); // four significant digits
    EXPECT_EQ(plain[1][7], "conforming");
    EXPECT_EQ(plain[1][9], "lie-0");
    EXPECT_EQ(plain[2][2], "Slipped");
    EXPECT_TRUE(plain[2][4].starts_with("Izz/10")) << plain[2][4];
    EXPECT_TRUE(plain[3][3].starts_with("triangle-inequality")) << plain[3][3];
    EXPECT_GT(std::stod(plain[3][5]), 6);
    EXPECT_EQ(plain[3][6], "");
    EXPECT_EQ(plain[3][7], "undecided");
    EXPECT_EQ(plain[3][8], "conforming"); // 465 cc
    EXPECT_EQ(plain[4][3], "");
    EXPECT_EQ(plain[4][7], "nonconforming");
    EXPECT_LT(std::stod(plain[4][6]), 0);

    const auto uncertain = Rows(
        OrvCalc({"check", Path("rules.orv"), "--rules", "--u-volume", "3", "--u-moment", "1%"})
            .out);
    ASSERT_EQ(uncertain[0].size(), 4u + 5u + 14u + 1u);
    EXPECT_EQ(uncertain[0][9], "u(EigenX)");
    EXPECT_EQ(uncertain[0].back(), "u(IzcAt60)");
    EXPECT_EQ(uncertain[1].back(), "0.0554"); // three significant digits
    EXPECT_EQ(uncertain[3][7], "undecided");  // VolumeRule: 465 + 2 x 3 > 470
}

// The margin has at most four significant digits, however wild the head.
TEST_F(CheckTest, TheMarginHasFourSignificantDigits)
{
    ClubMeasurements huge = WorkedExample();
    for (float ClubMeasurements::*reading :
         {&ClubMeasurements::Ixx, &ClubMeasurements::Iyy, &ClubMeasurements::Izz,
          &ClubMeasurements::Ixy, &ClubMeasurements::Iyz, &ClubMeasurements::Izx})
        huge.*reading *= 1e30f;
    // Izc' at 60 degrees some 600 g-cm^2 beyond the limit, to a tenth.
    ClubMeasurements nearLimit = WorkedExample();
    for (float ClubMeasurements::*reading :
         {&ClubMeasurements::Ixx, &ClubMeasurements::Iyy, &ClubMeasurements::Izz,
          &ClubMeasurements::Ixy, &ClubMeasurements::Iyz, &ClubMeasurements::Izx})
        nearLimit.*reading *= 2.3f;
    ClubList list;
    for (const ClubMeasurements& club : {huge, nearLimit}) {
        list.AppendEmpty();
        list.Store(list.HighestIndex(), club, {});
    }
    SaveDataFile(Path("margins.orv"), list);
    const auto rows = Rows(OrvCalc({"check", Path("margins.orv"), "--rules"}).out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][3], "");
    EXPECT_TRUE(rows[1][5].ends_with("e+33")) << rows[1][5];
    EXPECT_EQ(rows[1][5].size(), 10u) << rows[1][5]; // -d.ddde+33
    EXPECT_NEAR(std::stod(rows[1][5]) / ((6 - std::stod(rows[1][4])) * 1000), 1, 1e-3);
    EXPECT_EQ(rows[1][6], "nonconforming");
    const double margin = (6 - std::stod(rows[2][4])) * 1000;
    EXPECT_LT(margin, -100);
    EXPECT_NEAR(std::stod(rows[2][5]), margin, 0.1);
    const std::string digits = rows[2][5].substr(rows[2][5].find_first_not_of("-0."));
    EXPECT_LE(std::ranges::count_if(digits, [](char c) { return c >= '0' && c <= '9'; }), 4)
        << rows[2][5];
}

// Three nearly identical heads, one of them measured with every product
// of inertia's sign reversed by the instrument's slightest differences,
// show nearly identical axes: each along its nearest frame axis's positive
// side, largest moment first, after every other column.
TEST_F(CheckTest, AxesCompareAcrossNearlyIdenticalHeads)
{
    ClubList list;
    for (const float nudge : {0.0f, 0.001f, -0.001f}) {
        ClubMeasurements club = WorkedExample();
        club.Ixy += nudge;
        club.Izx -= nudge;
        list.AppendEmpty();
        list.Store(list.HighestIndex(), club, {});
    }
    SaveDataFile(Path("three.orv"), list);
    const auto rows = Rows(OrvCalc({"check", Path("three.orv"), "--rules", "--axes"}).out);
    ASSERT_EQ(rows.size(), 4u);
    ASSERT_EQ(rows[0].size(), 4u + 5u + 9u);
    EXPECT_EQ(rows[0][9], "Axis1x");
    EXPECT_EQ(rows[0].back(), "Axis3z");
    for (std::size_t axis = 0; axis < 3; ++axis) {
        double largest = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            const double a = std::stod(rows[1][9 + 3 * axis + k]);
            if (std::fabs(a) > std::fabs(largest))
                largest = a;
            for (std::size_t other : {2u, 3u})
                EXPECT_NEAR(std::stod(rows[other][9 + 3 * axis + k]), a, 0.01)
                    << "axis " << axis + 1 << ", head " << other;
        }
        EXPECT_GT(largest, 0.5) << "axis " << axis + 1;
    }
    // The worked example's largest moment, 3.5 kg-cm^2 about nearly z.
    EXPECT_GT(std::stod(rows[1][11]), 0.9);
}

// --units gives the moments and their uncertainties in the unit named in
// their headers; the margin stays in the rule's g-cm^2, the angles in
// degrees, the volume in cc.
TEST_F(CheckTest, UnitsConvertTheMomentsAndNameThem)
{
    const std::vector<std::string> base = {"check", Path("sound.orv"), "--rules", "--u-moment",
                                           "0.5%",  "--u-volume",      "1"};
    const auto plain = Rows(OrvCalc(base).out);
    std::vector<std::string> words = base;
    words.insert(words.end(), {"--units", "g-cm2"});
    const auto grams = Rows(OrvCalc(words).out);
    ASSERT_EQ(grams[0].size(), plain[0].size());
    for (std::size_t k = 0; k < plain[0].size(); ++k) {
        const std::string& name = plain[0][k];
        const bool moment = name == "IzcAt60" || name.starts_with("u(Eigen") || name == "u(IxxC)"
                            || name == "u(IyyC)" || name == "u(IzzC)" || name == "u(IzcPrime)"
                            || name == "u(IzcAt60)";
        if (!moment) {
            EXPECT_EQ(grams[0][k], name);
            EXPECT_EQ(grams[1][k], plain[1][k]) << name;
            continue;
        }
        EXPECT_EQ(grams[0][k], name + "[g-cm2]");
        EXPECT_NEAR(std::stod(grams[1][k]), 1000 * std::stod(plain[1][k]),
                    0.01 * 1000 * std::stod(plain[1][k])) // each of three digits
            << name;
    }
    EXPECT_EQ(grams[1][4], "2331.7");
    words.back() = "g-cm^2";
    EXPECT_EQ(OrvCalc(words).status, ExitStatus::WrongUsage);
}

TEST_F(CheckTest, BadFilesExitWithOneAndBadUsageWithTwo)
{
    EXPECT_EQ(OrvCalc({"check", Path("missing.orv")}).status, ExitStatus::BadData);
    EXPECT_EQ(OrvCalc({"check", Path("mixed.orv"), Path("mixed.orv")}).status, ExitStatus::BadData);
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"check"},
          std::vector<std::string>{"check", Path("mixed.orv"), "--u-mass"},
          std::vector<std::string>{"check", Path("mixed.orv"), "--u-mass", "-1"},
          std::vector<std::string>{"check", Path("mixed.orv"), "--u-mass", "heavy"},
          std::vector<std::string>{"check", Path("mixed.orv"), "--u-cm", "1%"},
          std::vector<std::string>{"check", Path("mixed.orv"), "--u-bogus", "1"},
          std::vector<std::string>{"check", "a.orv", "b.csv", "c.csv"}})
        EXPECT_EQ(OrvCalc(words).status, ExitStatus::WrongUsage) << words.back();
}

// A wrong option or value is named before the usage, with status 2.
TEST_F(CheckTest, AWrongOptionValueIsNamed)
{
    const struct {
        std::vector<std::string> options;
        const char* said;
    } cases[] = {
        {{"--u-mass", "abc"}, "--u-mass: \"abc\" is not a number"},
        {{"--u-mass", "-1"}, "--u-mass: \"-1\" is below 0"},
        {{"--u-lie", "inf"}, "--u-lie: \"inf\" is not a number"},
        {{"--u-moment", "+-1%"}, "--u-moment: \"+-1%\" is not a number"},
        {{"--u-cm", "1%"}, "--u-cm: \"1%\" is a percentage, which only --u-moment takes"},
        // So large that its square would overflow and read as "no derivative".
        {{"--u-volume", "1e200"},
         "--u-volume: \"1e200\" is too large: an uncertainty is at most 3.4E+38"},
        {{"--u-volume", "1e400"},
         "--u-volume: \"1e400\" is too large: an uncertainty is at most 3.4E+38"},
        {{"--u-bogus", "1"}, "--u-bogus: there is no such option"},
        {{"--u-mass"}, "--u-mass: its value is missing"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words = {"check", Path("mixed.orv")};
        words.insert(words.end(), c.options.begin(), c.options.end());
        const CheckRun run = OrvCalc(words);
        EXPECT_EQ(run.status, ExitStatus::WrongUsage) << c.said;
        EXPECT_TRUE(run.err.starts_with("orv-calc: " + std::string(c.said) + "\n\nUsage:"))
            << run.err;
    }
}

TEST_F(CheckTest, AValueMayCarryAPlusSign)
{
    const auto plus = OrvCalc(
        {"check", Path("sound.orv"), "--u-mass", "+0.1", "--u-moment", "+.5%"});
    const auto plain = OrvCalc(
        {"check", Path("sound.orv"), "--u-mass", ".1", "--u-moment", "0.5%"});
    EXPECT_EQ(plus.status, ExitStatus::Success) << plus.err;
    EXPECT_EQ(plus.out, plain.out);
    // A value below the smallest double is as good as 0.
    EXPECT_EQ(OrvCalc({"check", Path("sound.orv"), "--u-cm", "1e-400"}).status,
              ExitStatus::Success);
}

} // namespace
} // namespace orv::cli
