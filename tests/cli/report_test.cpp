// orv-calc report end to end: the PDF's pages and its text, read back with
// poppler's pdftotext and pdfinfo, and the failures that write nothing.
#include "clubs/club_file.h"
#include "inertia/ellipsoid_of_inertia.h"
#include "tests/inertia/worked_example.h"
#include "tests/support/extras_columns.h"
#include "tests/support/processes.h"
#include "tests/support/test_files.h"
#include "workbook/document_file.h"
#include "workbook/workbook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace orv::cli {
namespace {

using testing::PdfPages;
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

    // The writer's new files in the folder, named or not yet named, of any
    // process; the bytes in the last one.
    int NewFiles(std::uintmax_t* bytes = nullptr) const
    {
        std::vector<std::filesystem::path> files = testing::UnnamedFilesIn(folder.path(), "");
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path().filename().string().starts_with(".orv-"))
                files.push_back(entry.path());
        for (const std::filesystem::path& file : files) {
            std::error_code gone;
            const std::uintmax_t size = std::filesystem::file_size(file, gone);
            if (bytes && !gone)
                *bytes = size;
        }
        return static_cast<int>(files.size());
    }

    // orv-calc report of 400 heads over old.pdf, started and left running
    // until the report program has written 100 KB of its new file.
    pid_t StartLongReport()
    {
        WriteHeads("many.orv", 400);
        std::ofstream(Path("old.pdf")) << "old report";
        std::vector<std::string> words = {ORV_CALC_PATH, "report", Path("many.orv"),
                                          Path("old.pdf")};
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        EXPECT_EQ(::posix_spawn(&pid, ORV_CALC_PATH, nullptr, nullptr, argv.data(), environ), 0);
        // Pages are written as they are painted; the report of 400 heads
        // takes seconds more once the first 100 KB are in the new file.
        std::uintmax_t written = 0;
        while (written < 100'000 && ::waitpid(pid, nullptr, WNOHANG) == 0) {
            ::usleep(10'000);
            (void)NewFiles(&written);
        }
        return pid;
    }

    static testing::ProgramRun Report(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> words = {"report"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        return RunProgram(ORV_CALC_PATH, words);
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
    EXPECT_EQ(PdfPages(Path("report.pdf")), 3);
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
    SetExtrasColumn(extras.Heads, &HeadExtras::type,
                    std::vector<HeadType>{HeadType::Unspecified, HeadType::Wood, HeadType::Putter});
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

// --units gives every moment in that unit, named in the headers; the
// driver rule's margin stays in g-cm^2.
TEST_F(ReportTest, MomentsInTheUnitAsked)
{
    WriteTwoHeads("heads.orv");
    const auto stored = Report({Path("heads.orv"), Path("kg.pdf"), "--only", "1"});
    ASSERT_EQ(stored.status, 0) << stored.err;
    const std::string inKgCm2 = Text(Path("kg.pdf"));
    const auto run = Report(
        {Path("heads.orv"), Path("oz.pdf"), "--only", "1", "--units", "oz-in2"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = Text(Path("oz.pdf"));
    for (const char* expected :
         {"Moments in oz\u00B7in\u00B2, volume in cc, mass in g.",
          "Inertia tensor about the centre of gravity (oz\u00B7in\u00B2)",
          "Izc' at a 60\u00B0 lie (oz\u00B7in\u00B2)",
          // The worked example's I_zz about the centre of gravity, 3.5 kg-cm^2.
          "19.1362", "24.6036 oz\u00B7in\u00B2"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    EXPECT_EQ(text.find("kg\u00B7cm\u00B2"), std::string::npos) << text;
    // The same margin in g-cm^2 in both.
    const std::regex margin("(-?[0-9]+) g\u00B7cm\u00B2");
    std::smatch inKg;
    std::smatch inOz;
    ASSERT_TRUE(std::regex_search(inKgCm2, inKg, margin)) << inKgCm2;
    ASSERT_TRUE(std::regex_search(text, inOz, margin)) << text;
    EXPECT_EQ(inKg[1], inOz[1]);
}

TEST_F(ReportTest, OnlyOneHeadOnRequest)
{
    WriteTwoHeads("heads.orv");
    const auto run = Report({Path("heads.orv"), Path("one.pdf"), "--only", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(PdfPages(Path("one.pdf")), 2);
    EXPECT_EQ(Text(Path("one.pdf")).find("rather long name"), std::string::npos);
}

// A row in the middle: its page alone, not the rows after it.
TEST_F(ReportTest, OnlyARowInTheMiddleGivesThatHeadAlone)
{
    WriteHeads("three.orv", 3);
    const auto run = Report({Path("three.orv"), Path("middle.pdf"), "--only", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(PdfPages(Path("middle.pdf")), 2);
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
    const int pages = PdfPages(Path("sixty.pdf"));
    EXPECT_EQ(pages, kHeads + 2);
    const std::string summary = Text(Path("sixty.pdf"), 1, pages - kHeads);
    EXPECT_NE(summary.find("Head 60"), std::string::npos);
    EXPECT_NE(Text(Path("sixty.pdf"), 2, 2).find("page 2 of 62"), std::string::npos);
    EXPECT_NE(Text(Path("sixty.pdf"), 3, 3).find("Row 1"), std::string::npos);
}

// The summary states the decision rule in words with its risk at the
// limit, and takes the verdicts by it: the document's unless one is given.
TEST_F(ReportTest, TheSummaryStatesItsDecisionRule)
{
    std::vector<ClubRecord> heads(2);
    // Izc' at 60 degrees 5.9 with u 0.05 from the readings: within the
    // limit, but not by two of its uncertainties.
    heads[1].Measurements = orv::testing::DiagonalTensor(5.9f, 3, 5.9f);
    heads[1].Measurements.ClubName = "Near the limit";
    WorkbookExtras extras;
    extras.Decision = "simple";
    SaveDocument(Path("near.orvw"), DocumentFormat::Workbook, heads, extras);
    const auto summaryOf = [&](std::vector<std::string> more) {
        std::vector<std::string> words = {Path("near.orvw"), Path("near.pdf"), "--u-moment",
                                          "0.05"};
        words.insert(words.end(), more.begin(), more.end());
        const auto run = Report(words);
        EXPECT_EQ(run.status, 0) << run.err;
        return Text(Path("near.pdf"), 1, 1);
    };
    const std::string simple = summaryOf({});
    EXPECT_NE(simple.find("Decision rule simple"), std::string::npos) << simple;
    EXPECT_NE(simple.find("50 % risk"), std::string::npos) << simple;
    EXPECT_NE(simple.find(" conforming"), std::string::npos) << simple;
    const std::string zones = summaryOf({"--decision", "zones"});
    EXPECT_NE(zones.find("Decision rule zones"), std::string::npos) << zones;
    EXPECT_NE(zones.find("2.3 % risk"), std::string::npos) << zones;
    EXPECT_NE(zones.find("undecided"), std::string::npos) << zones;
    const auto wrong = Report({Path("near.orvw"), Path("wrong.pdf"), "--decision", "strict"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("--decision: \"strict\" is not a decision rule"), std::string::npos)
        << wrong.err;
    extras.Decision = "strict";
    SaveDocument(Path("odd.orvw"), DocumentFormat::Workbook, heads, extras);
    const auto odd = Report({Path("odd.orvw"), Path("odd.pdf")});
    EXPECT_EQ(odd.status, 1);
    EXPECT_NE(odd.err.find("the document's decision rule \"strict\""), std::string::npos)
        << odd.err;
    EXPECT_FALSE(std::filesystem::exists(Path("odd.pdf")));
}

TEST_F(ReportTest, ReadsAWorkbookAsItsClubDataFile)
{
    WriteTwoHeads("heads.orv");
    ASSERT_EQ(RunProgram(ORV_CALC_PATH, {"convert", Path("heads.orv"), Path("heads.orvw")}).status,
              0);
    const auto run = Report({Path("heads.orvw"), Path("report.pdf"), "--only", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(PdfPages(Path("report.pdf")), 2);
    EXPECT_NE(Text(Path("report.pdf")).find("Slipped driver"), std::string::npos);
    std::ofstream(Path("bad.orvw")) << "not a database";
    const auto bad = Report({Path("bad.orvw"), Path("bad.pdf")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find(Path("bad.orvw") + ": not an ORV workbook"), std::string::npos)
        << bad.err;
}

// A head measured repeatedly has its readings' table on its page and
// uncertainties of its own; the reference body's check is on the summary.
TEST_F(ReportTest, AHeadWithReadingsShowsThemAndTheCalibrationCheck)
{
    WriteTwoHeads("heads.orv");
    Document document = ReadDocument(Path("heads.orv"));
    // uA = sqrt(2.5 / 5 + 0.25 / 3) = 0.764; with 0.5 of the instrument, 0.913.
    document.Extras.Heads.Edit(1).readings[ReadQuantity::Ixx] = {{2.5, 3.5, 4.5, 5.5, 6.5},
                                                                 {2, 2.5, 3}};
    document.Extras.Heads.Edit(1).readings[ReadQuantity::Mass] = {{199.9, 200.1}, {}};
    // 2u = 2 sqrt(1 + 0.5^2 + 1.5^2) = 3.74 against a deviation of 3.
    document.Extras.Calibration = CalibrationCheck{1000, 1.5, {{1012, 1014}, {10, 10}}};
    SaveWorkbook(Path("heads.orvw"), document.Slots, document.Extras);
    const auto run = Report({Path("heads.orvw"), Path("report.pdf"), "--u-moment", "0.5"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string summary = Text(Path("report.pdf"), 1, 1);
    EXPECT_NE(summary.find("Calibration: reference 1000 ± 1.5 kg·cm², measured 1003 (uA 1)"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("deviation +3, within 2u = 3.74"), std::string::npos) << summary;
    const std::string head = Text(Path("report.pdf"), 2, 2);
    for (const char* expected : {"Readings", "Value taken", "Ixx (kg", "0.764", "Mass (g)"})
        EXPECT_NE(head.find(expected), std::string::npos) << expected << "\n" << head;
    EXPECT_NE(head.find("0.913"), std::string::npos) << head;
    // The other head has none.
    EXPECT_EQ(Text(Path("report.pdf"), 3, 3).find("Value taken"), std::string::npos);
}

TEST_F(ReportTest, ThreeHundredHeadsGiveThreeHundredPagesAndTheSummary)
{
    WriteHeads("many.orv", 300);
    const auto run = Report({Path("many.orv"), Path("many.pdf")});
    ASSERT_EQ(run.status, 0) << run.err;
    const int pages = PdfPages(Path("many.pdf"));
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
        {{Path("heads.orv"), Path("out.pdf"), "--units", "g-cm^2"},
         2,
         "orv-calc: --units: \"g-cm^2\" is not a unit: g-cm2, kg-cm2, kg-m2, oz-in2 or lb-in2"},
    };
    for (const auto& c : cases) {
        const auto run = Report(c.words);
        EXPECT_EQ(run.status, c.status) << c.said;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(Path("out.pdf")));
}

// The output is the input under another name: the same name, a link, or
// the descriptor of the input that the shell handed over. The document
// stays as it was.
TEST_F(ReportTest, AnOutputThatIsTheInputIsRefused)
{
    WriteTwoHeads("heads.orv");
    std::filesystem::create_symlink(Path("heads.orv"), Path("link.pdf"));
    const std::string document = ReadWholeFile(Path("heads.orv"));
    for (const std::string& script :
         {std::string("\"$ORV_CALC\" report heads.orv heads.orv"),
          std::string("\"$ORV_CALC\" report heads.orv link.pdf"),
          std::string("\"$ORV_CALC\" report heads.orv /proc/self/fd/3 3<>heads.orv")}) {
        const auto run = RunProgram(
            "/bin/sh", {"-c", "cd \"$ORV_FOLDER\" && " + script},
            {"ORV_CALC=" ORV_CALC_PATH, "ORV_FOLDER=" + folder.path().string()});
        EXPECT_EQ(run.status, 1) << script;
        EXPECT_NE(run.err.find("is the input file heads.orv; choose another output file"),
                  std::string::npos)
            << run.err;
        EXPECT_TRUE(ReadWholeFile(Path("heads.orv")) == document) << script;
    }
}

// "-" is standard output; a closed standard output, or a descriptor that
// was never handed over, is named as such and nothing else is written.
TEST_F(ReportTest, StandardOutputAndDescriptorsAreNamed)
{
    WriteTwoHeads("heads.orv");
    const auto piped = Report({Path("heads.orv"), "-"});
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_TRUE(piped.out.starts_with("%PDF-")) << piped.out.substr(0, 20);
    EXPECT_EQ(piped.err, "");
    const auto closed = RunProgram(ORV_CALC_PATH, {"report", Path("heads.orv"), "/dev/stdout"}, {},
                                   "-");
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(closed.err, "orv-calc: Cannot save /dev/stdout: standard output is closed\n");
    const auto missing = RunProgram(
        "/bin/sh",
        {"-c", "exec 3>&- && \"$ORV_CALC\" report \"$ORV_FOLDER/heads.orv\" /proc/self/fd/3"},
        {"ORV_CALC=" ORV_CALC_PATH, "ORV_FOLDER=" + folder.path().string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "orv-calc: Cannot save /proc/self/fd/3: no such descriptor is open\n");
}

// A picture that cannot be read is said once per head, naming the row,
// without the decoder's or Qt's own lines; the report is written.
TEST_F(ReportTest, ABadPictureNamesItsHead)
{
    ClubList list;
    ClubMeasurements club = orv::testing::WorkedExample(458, 60);
    club.PictureName = Path("broken.png");
    list.AppendEmpty();
    list.Store(1, club, {});
    SaveDataFile(Path("pictured.orv"), list);
    std::ofstream(Path("broken.png"), std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x02", 24)
        << "cut short";
    const auto run = Report({Path("pictured.orv"), Path("report.pdf")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(
        run.err.starts_with("orv-calc: row 1: Cannot load the picture " + Path("broken.png")))
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(Text(Path("report.pdf")).find("(picture cannot be read)"), std::string::npos);
}

// SIGTERM to orv-calc while the report is being written: orv-calc passes
// it on, the new file goes, and the old report stays as it was.
TEST_F(ReportTest, ATerminatedReportLeavesNoNewFile)
{
    const pid_t pid = StartLongReport();
    ASSERT_EQ(NewFiles(), 1);
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    // orv-calc-report ends after orv-calc has seen it end.
    EXPECT_EQ(NewFiles(), 0);
    EXPECT_EQ(ReadWholeFile(Path("old.pdf")), "old report");
}

// Whether a running program was started with an argument in `folder`.
bool AnyProgramWorksIn(const std::filesystem::path& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::string arguments = ReadWholeFile(entry.path() / "cmdline");
        std::replace(arguments.begin(), arguments.end(), '\0', ' ');
        if (arguments.find(folder.string()) != std::string::npos)
            return true;
    }
    return false;
}

// SIGKILL of orv-calc, which can pass nothing on: orv-calc-report ends with
// it, its new file goes, and no report is written later by an orphan.
TEST_F(ReportTest, AKilledOrvCalcTakesItsReportProgramWithIt)
{
    const pid_t pid = StartLongReport();
    ASSERT_EQ(NewFiles(), 1);
    ::kill(pid, SIGKILL);
    ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
    // A process on its way out has lost its command line a moment before
    // its descriptors, the unnamed new file's among them.
    for (int wait = 0; wait < 1000 && (AnyProgramWorksIn(folder.path()) || NewFiles() > 0); ++wait)
        ::usleep(10'000);
    EXPECT_FALSE(AnyProgramWorksIn(folder.path()));
    EXPECT_EQ(NewFiles(), 0);
    EXPECT_EQ(ReadWholeFile(Path("old.pdf")), "old report");
}

// On a terminal the pages done are shown on one line rewritten in place;
// into a file or pipe nothing is (the other tests' empty standard error).
TEST_F(ReportTest, ProgressIsShownOnATerminal)
{
    WriteHeads("three.orv", 3);
    const std::string command = std::string(ORV_CALC_PATH) + " report " + Path("three.orv") + " "
                                + Path("three.pdf");
    const auto run = RunProgram("/usr/bin/script", {"-qec", command, Path("typescript")});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string seen = ReadWholeFile(Path("typescript"));
    EXPECT_NE(seen.find("\rorv-calc: page 2 of 4 (50%)"), std::string::npos) << seen;
    EXPECT_NE(seen.find("\rorv-calc: page 4 of 4 (100%)"), std::string::npos) << seen;
    EXPECT_EQ(PdfPages(Path("three.pdf")), 4);
}

struct Word {
    std::string text;
    double xMin, yMin, xMax, yMax; // points from the page's top left corner
};

// The words of a page as poppler places them, and the page's size.
std::vector<Word> WordsOf(const std::string& pdf, int page, double& width, double& height)
{
    const std::string html = RunProgram("/usr/bin/pdftotext",
                                        {"-bbox", "-f", std::to_string(page), "-l",
                                         std::to_string(page), pdf, "-"})
                                 .out;
    std::smatch size;
    if (std::regex_search(html, size, std::regex("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\"")))
        width = std::stod(size[1]), height = std::stod(size[2]);
    std::vector<Word> words;
    const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                          "yMax=\"([0-9.]+)\">([^<]*)</word>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word);
         it != std::sregex_iterator(); ++it)
        words.push_back({(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                         std::stod((*it)[4])});
    return words;
}

// Long texts stay in their boxes: a head page's title of a 190-character
// name ends above the readings, the drawings' titles inside the drawings,
// every word at least 5 mm from the page's edges; the summary shows "C-2208"
// whole, a name's first 30 characters and the findings in full in a legend;
// a 65535-byte name leaves the numbers their room, and the note after its
// page gives it whole, once.
TEST_F(ReportTest, LongTextsStayInsideTheirBoxes)
{
    const std::string longName =
        (std::string("Titleist TSR3 prototype driver head with an adjustable hosel and a sliding "
                     "rear weight track, measured after the second weight change at the fitting "
                     "studio on the long bench, third repeat of the day, seven ")
         + std::string(190, 'x'))
            .substr(0, 190);
    ClubList list;
    for (const auto& [number, name] : {std::pair{std::string("C-2208"), longName},
                                       std::pair{std::string("C-2208-ABCDEFGH"),
                                                 std::string("Driver with a name of thirty-five")},
                                       std::pair{std::string("C-3"), std::string(65535, 'w')}}) {
        ClubMeasurements club = orv::testing::WorkedExample(458, 60);
        club.ClubNo = number;
        club.ClubName = name;
        club.Izz = 45; // a finding for every head
        list.AppendEmpty();
        list.Store(list.HighestIndex(), club, {});
    }
    SaveDataFile(Path("long.orv"), list);
    const auto run = Report({Path("long.orv"), Path("long.pdf")});
    ASSERT_EQ(run.status, 0) << run.err;
    // The summary, the three heads' pages and the long name's note after the
    // last; the 190-character name fits its title and has none.
    const int pages = PdfPages(Path("long.pdf"));
    ASSERT_GT(pages, 5);
    constexpr double kFiveMm = 5 / 25.4 * 72;
    for (int page = 1; page <= pages; ++page) {
        double width = 0, height = 0;
        for (const Word& word : WordsOf(Path("long.pdf"), page, width, height)) {
            EXPECT_GE(word.xMin, kFiveMm) << page << ' ' << word.text;
            EXPECT_LE(word.xMax, width - kFiveMm) << page << ' ' << word.text;
            EXPECT_GE(word.yMin, kFiveMm) << page << ' ' << word.text;
            EXPECT_LE(word.yMax, height - kFiveMm) << page << ' ' << word.text;
        }
    }
    double width = 0, height = 0;
    const std::vector<Word> head = WordsOf(Path("long.pdf"), 2, width, height);
    const auto first = [&head](const std::string& text) {
        return std::ranges::find(head, text, &Word::text);
    };
    ASSERT_NE(first("Mass"), head.end());
    ASSERT_NE(first("bench,"), head.end());
    EXPECT_LT(first("bench,")->yMax, first("Mass")->yMin);
    const std::string summary = Text(Path("long.pdf"), 1, 1);
    for (const char* expected : {"C-2208 ", "C-2208-ABCDEFGH", "Driver with a name of thirty",
                                 "4 not-positive-definite", "5 triangle-inequality"})
        EXPECT_NE(summary.find(expected), std::string::npos) << expected << '\n' << summary;
    // The 65535-byte name's page: its numbers at their size, not shrunk to
    // make room for the name.
    const std::vector<Word> longest = WordsOf(Path("long.pdf"), 4, width, height);
    const auto tensor = std::ranges::find(longest, std::string("Inertia"), &Word::text);
    ASSERT_NE(tensor, longest.end());
    EXPECT_GT(tensor->yMax - tensor->yMin, 8.0);
    EXPECT_EQ(Text(Path("long.pdf"), 2, 2).find("full name is in the note"), std::string::npos);
    EXPECT_NE(Text(Path("long.pdf"), 4, 4).find("full name is in the note"), std::string::npos);
    std::string note = Text(Path("long.pdf"), 5, pages);
    EXPECT_NE(note.find("the full name of head C-3 (1 of"), std::string::npos) << note;
    note = std::regex_replace(note, std::regex("Row 3 [^\\n]*full name of head C-3[^\\n]*"), "");
    EXPECT_EQ(std::ranges::count(note, 'w'), 65535);
}

} // namespace
} // namespace orv::cli
