// orv-calc report end to end: the PDF's pages and its text, read back with
// poppler's pdftotext and pdfinfo, and the failures that write nothing.
#include "clubs/club_file.h"
#include "inertia/ellipsoid_of_inertia.h"
#include "tests/inertia/worked_example.h"
#include "tests/support/processes.h"
#include "tests/support/test_files.h"
#include "workbook/workbook.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace orv::cli {
namespace {

using testing::ReadWholeFile;
using testing::RunProgram;
using testing::TemporaryFolder;

class ReportTest : public ::testing::Test {
protected:
    [[nodiscard]] std::string Path(const char* name) const
    {
        return (folder.path() / name).string();
    }

    // A sound driver and one with a missing decimal point in its Izz.
    void WriteTwoHeads(const char* name) const
    {
        ClubList list;
        ClubMeasurements sound = orv::testing::WorkedExample(458, 60);
        sound.ClubNo = "7";
        sound.ClubName = "Driver with a rather long name that a summary column cannot hold whole";
        ClubMeasurements slipped = orv::testing::WorkedExample(458, 60);
        slipped.ClubNo = "8";
        slipped.ClubName = "Slipped driver";
        slipped.Izz = 45;
        for (const ClubMeasurements& club : {sound, slipped}) {
            list.AppendEmpty();
            list.Store(list.HighestIndex(), club, ComputeEllipsoidOfInertia(club).Results);
        }
        SaveDataFile(Path(name), list);
    }

    // Heads named "Head 1", "Head 2", ... in rows 1, 2, ...
    void WriteHeads(const char* name, int count) const
    {
        ClubList list;
        for (int i = 0; i < count; ++i) {
            list.AppendEmpty();
            ClubMeasurements club = orv::testing::WorkedExample(450,
                                                                55 + static_cast<float>(i % 10));
            club.ClubName = "Head " + std::to_string(i + 1);
            list.Store(i + 1, club, {});
        }
        SaveDataFile(Path(name), list);
    }

    static testing::ProgramRun Report(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> words = {"report"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        return RunProgram(ORV_CALC_PATH, words);
    }

    [[nodiscard]] static int Pages(const std::string& pdf)
    {
        const testing::ProgramRun info = RunProgram("/usr/bin/pdfinfo", {pdf});
        std::smatch match;
        if (!std::regex_search(info.out, match, std::regex("Pages:\\s+(\\d+)")))
            return -1;
        return std::stoi(match[1]);
    }

    [[nodiscard]] static std::string Text(const std::string& pdf)
    {
        return RunProgram("/usr/bin/pdftotext", {"-layout", pdf, "-"}).out;
    }

    [[nodiscard]] static std::string Text(const std::string& pdf, int first, int last)
    {
        return RunProgram("/usr/bin/pdftotext", {"-layout", "-f", std::to_string(first), "-l",
                                                 std::to_string(last), pdf, "-"})
            .out;
    }

    TemporaryFolder folder;
};

TEST_F(ReportTest, GivesASummaryAndAPageForEveryHeadWithItsNumbers)
{
    WriteTwoHeads("heads.orv");
    const auto run = Report({Path("heads.orv"), Path("report.pdf"), "--u-moment", "0.5%"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Pages(Path("report.pdf")), 3);
    const std::string text = Text(Path("report.pdf"));
    for (const char* expected :
         {"Measurement report", "heads.orv", "readings 0.5%", "Slipped driver", "page 1 of 3",
          "page 3 of 3",
          // The worked example's tensor and Izc' at 60 degrees, as the windows show them.
          "2.0000", "-0.1000", "0.0500", "3.5000", "2.3317", "conforming",
          // Readings no rigid body gives are not judged.
          "undecided", "the readings are not a rigid body's", "Verdicts judged in frame lie-0",
          // A finding and its hint, in words.
          "exceeds the sum of the other two",
          "I_zz is perhaps ten times too large: with 4.5 instead of 45"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
    // A long name is cut short in the summary, whole on its own page.
    EXPECT_NE(text.find("Driver with a rather long name that a summary column cannot hold whole"),
              std::string::npos);
}

// The summary names the frame it judged in, and says "not subject" for a
// head whose type the driver rules do not judge.
TEST_F(ReportTest, SaysTheFrameAndWhatIsNotSubject)
{
    std::vector<ClubRecord> heads(3);
    heads[1].Measurements = testing::WorkedExample(200, 56);
    heads[1].Measurements.ClubName = "Driver";
    heads[2].Measurements = testing::WorkedExample(200, 70);
    heads[2].Measurements.ClubName = "Putter";
    WorkbookExtras extras;
    extras.Frame = "fixed-lie=60";
    extras.HeadTypes = {HeadType::Unspecified, HeadType::Wood, HeadType::Putter};
    SaveWorkbook(Path("typed.orvw"), heads, extras);
    const auto inItsFrame = Report({Path("typed.orvw"), Path("a.pdf")});
    ASSERT_EQ(inItsFrame.status, 0) << inItsFrame.err;
    const std::string summary = Text(Path("a.pdf"), 1, 1);
    EXPECT_NE(summary.find("Verdicts judged in frame fixed-lie=60."), std::string::npos) << summary;
    EXPECT_NE(summary.find("not subject"), std::string::npos) << summary;
    // The worked example's I_zz about the centre of gravity is 3.5.
    EXPECT_NE(summary.find("3.500 conforming"), std::string::npos) << summary;
    const auto given = Report({Path("typed.orvw"), Path("b.pdf"), "--frame", "entered-lie"});
    ASSERT_EQ(given.status, 0) << given.err;
    EXPECT_NE(Text(Path("b.pdf"), 1, 1).find("Verdicts judged in frame entered-lie."),
              std::string::npos);
    EXPECT_NE(Text(Path("b.pdf"), 2, 2).find("Driver rules (woods only), frame entered-lie"),
              std::string::npos);
}

TEST_F(ReportTest, OnlyOneHeadOnRequest)
{
    WriteTwoHeads("heads.orv");
    const auto run = Report({Path("heads.orv"), Path("one.pdf"), "--only", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Pages(Path("one.pdf")), 2);
    EXPECT_EQ(Text(Path("one.pdf")).find("rather long name"), std::string::npos);
}

// A row in the middle: its page alone, not the rows after it.
TEST_F(ReportTest, OnlyARowInTheMiddleGivesThatHeadAlone)
{
    WriteHeads("three.orv", 3);
    const auto run = Report({Path("three.orv"), Path("middle.pdf"), "--only", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Pages(Path("middle.pdf")), 2);
    const std::string text = Text(Path("middle.pdf"));
    EXPECT_NE(text.find("Head 2"), std::string::npos);
    EXPECT_EQ(text.find("Head 1"), std::string::npos);
    EXPECT_EQ(text.find("Head 3"), std::string::npos);
}

// A page of the summary holds between 30 and 59 rows (A4 or Letter), so 60
// heads fill one page and part of a second: that part is a page too, and
// the heads' pages come after it.
TEST_F(ReportTest, ASummaryPartlyFillingItsLastPageCountsThatPage)
{
    constexpr int kHeads = 60;
    WriteHeads("sixty.orv", kHeads);
    const auto run = Report({Path("sixty.orv"), Path("sixty.pdf")});
    ASSERT_EQ(run.status, 0) << run.err;
    const int pages = Pages(Path("sixty.pdf"));
    EXPECT_EQ(pages, kHeads + 2);
    const std::string summary = Text(Path("sixty.pdf"), 1, pages - kHeads);
    EXPECT_NE(summary.find("Head 60"), std::string::npos);
    EXPECT_NE(Text(Path("sixty.pdf"), 2, 2).find("page 2 of 62"), std::string::npos);
    EXPECT_NE(Text(Path("sixty.pdf"), 3, 3).find("Row 1"), std::string::npos);
}

TEST_F(ReportTest, ReadsAWorkbookAsItsClubDataFile)
{
    WriteTwoHeads("heads.orv");
    ASSERT_EQ(RunProgram(ORV_CALC_PATH, {"convert", Path("heads.orv"), Path("heads.orvw")}).status,
              0);
    const auto run = Report({Path("heads.orvw"), Path("report.pdf"), "--only", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Pages(Path("report.pdf")), 2);
    EXPECT_NE(Text(Path("report.pdf")).find("Slipped driver"), std::string::npos);
    std::ofstream(Path("bad.orvw")) << "not a database";
    const auto bad = Report({Path("bad.orvw"), Path("bad.pdf")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find(Path("bad.orvw") + ": not an ORV workbook"), std::string::npos)
        << bad.err;
}

TEST_F(ReportTest, ThreeHundredHeadsGiveThreeHundredPagesAndTheSummary)
{
    WriteHeads("many.orv", 300);
    const auto run = Report({Path("many.orv"), Path("many.pdf")});
    ASSERT_EQ(run.status, 0) << run.err;
    const int pages = Pages(Path("many.pdf"));
    EXPECT_GT(pages, 300);
    EXPECT_LE(pages, 320);
    EXPECT_NE(Text(Path("many.pdf"))
                  .find("page " + std::to_string(pages) + " of " + std::to_string(pages)),
              std::string::npos);
}

TEST_F(ReportTest, FailuresSayWhyAndWriteNothing)
{
    WriteTwoHeads("heads.orv");
    const struct {
        std::vector<std::string> words;
        int status;
        const char* said;
    } cases[] = {
        {{Path("heads.orv"), Path("out.pdf"), "--only", "3"}, 1, "holds 2 heads"},
        {{Path("missing.orv"), Path("out.pdf")}, 1, "missing.orv"},
        {{Path("heads.orv"), Path("no-folder/out.pdf")}, 1, "Cannot save"},
        {{Path("heads.orv")}, 2, "Usage: orv-calc report"},
        {{Path("heads.orv"), Path("out.pdf"), "--only", "x"},
         2,
         "--only: \"x\" is not a row number"},
        {{Path("heads.orv"), Path("out.pdf"), "--hints"},
         2,
         "orv-calc: --hints: an option of check, not of report\n\nUsage: orv-calc report"},
        {{Path("heads.orv"), Path("out.pdf"), "--only", "1", "--only", "2"},
         2,
         "orv-calc: --only: it is given more than once\n\nUsage: orv-calc report"},
    };
    for (const auto& c : cases) {
        const auto run = Report(c.words);
        EXPECT_EQ(run.status, c.status) << c.said;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(Path("out.pdf")));
}

} // namespace
} // namespace orv::cli
