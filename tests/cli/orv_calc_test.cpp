/*
 * Checks orv-calc's export, import and recompute commands and its argument handling by running
 * RunOrvCalc in this process through OrvCalc, which returns the status with the captured output
 * and error text. Each test builds its documents with SmallDocument or WorkedExample, saves them
 * into its own TemporaryFolder, runs a command and reads the files back byte for byte or through
 * ReadDataFile. Every bad CSV must end with status 1, give the line and column, and leave an
 * existing output file untouched. Wrong usage must end with status 2 and print the usage text.
 */
#include "cli/orv_calc.h"

#include "cli/club_csv.h"
#include "clubs/club_file.h"
#include "inertia/ellipsoid_of_inertia.h"
#include "tests/cli/orv_calc_run.h"
#include "tests/inertia/worked_example_results.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace orv::cli {
namespace {

using orv::testing::ReadWholeFile;
using orv::testing::TemporaryFolder;

// Binary mode keeps "\r", "\n" and NUL bytes as given. The temporary stream closes at the end of
// the statement, so the file is complete before the next line reads it.
void WriteFile(const std::filesystem::path& path, std::string_view text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Two clubs with texts that need quoting and converting, and results as a
// computation left them.
ClubList SmallDocument()
{
    ClubList list;
    ClubMeasurements driver = orv::testing::WorkedExample();
    driver.ClubNo = "7";
    driver.ClubName = "Driver, \"Tour\"";
    driver.PictureName = "/heads/driver.jpg";
    ClubMeasurements fairway;
    fairway.ClubNo = "3W";
    fairway.ClubName = "Fairway \u00e9t\u00e9";
    fairway.Mass = 215.5f;
    fairway.Volume = 0.1f;
    fairway.CMz = -1e-7f;
    fairway.Azimuth = 0;
    ClubResults results;
    results.EigenX = 3.57028f;
    results.PhsZ = 180;
    // The driver keeps hand-set results and the fairway keeps empty ones, so export must write
    // stored results and not recompute them.
    for (const auto& [club, result] :
         {std::pair{driver, results}, std::pair{fairway, ClubResults{}}}) {
        // Each club is appended as an empty slot and then filled at the new highest index.
        list.AppendEmpty();
        list.Store(list.HighestIndex(), club, result);
    }
    return list;
}

class OrvCalcTest : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return (folder.path() / name).string(); }

    TemporaryFolder folder;
};

// Export to standard output must match the fixture byte for byte, and export to a named file must
// write exactly those same bytes.
TEST_F(OrvCalcTest, ExportMatchesTheFixture)
{
    SaveDataFile(Path("small.orv"), SmallDocument());
    const Outcome run = OrvCalc({"export", Path("small.orv")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              ReadWholeFile(std::filesystem::path(ORV_CLI_FIXTURES) / "small_document.csv"));

    EXPECT_EQ(OrvCalc({"export", Path("small.orv"), Path("small.csv")}).status, 0);
    EXPECT_EQ(ReadWholeFile(Path("small.csv")), run.out);
}

TEST_F(OrvCalcTest, ExportImportExportIsLossless)
{
    ClubList list = SmallDocument();
    // The loop starts at 1, so slot 0 stays as stored. Azimuth 180 and freshly calculated results
    // put each club in the form import produces, which lets the .orv file compare equal byte for
    // byte after the round trip.
    for (int k = 1; k <= list.HighestIndex(); ++k) {
        ClubMeasurements club = list.At(k).Measurements;
        club.Azimuth = 180;
        list.Store(k, club, ResultsAsCalculated(club));
    }
    SaveDataFile(Path("a.orv"), list);
    ASSERT_EQ(OrvCalc({"export", Path("a.orv"), Path("a.csv")}).status, 0);
    const Outcome imported = OrvCalc({"import", Path("a.csv"), Path("b.orv")});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(OrvCalc({"export", Path("b.orv")}).out, ReadWholeFile(Path("a.csv")));
    EXPECT_EQ(ReadWholeFile(Path("b.orv")), ReadWholeFile(Path("a.orv")));
}

TEST_F(OrvCalcTest, RecomputeGivesTheWorkedExampleFigures)
{
    ClubList list;
    ClubRecord spare;
    spare.Measurements.ClubName = "spare slot";
    ClubMeasurements club = orv::testing::WorkedExample(200, 60);
    club.Azimuth = 90; // kept in the file, but the computation uses 180
    club.Reserved1 = "reserved";
    ClubResults stale;
    stale.EigenX = 99;
    list.ReplaceAll({spare, ClubRecord{club, stale}});
    SaveDataFile(Path("in.orv"), list);

    // Input and output are the same path, so the file must be read completely before it is
    // overwritten.
    const Outcome run = OrvCalc({"recompute", Path("in.orv"), Path("in.orv")});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<ClubRecord> read = ReadDataFile(Path("in.orv"));
    ASSERT_EQ(read.size(), 2u);
    // The unused slot 0 and all measurements, including Azimuth 90 and Reserved1, come back
    // unchanged. Only the stale results are replaced.
    EXPECT_EQ(read[0], spare);
    EXPECT_EQ(read[1].Measurements, club);
    orv::testing::ExpectWorkedExampleResults(read[1].Results, 2.3317f);
}

// name becomes the gtest case name, and message only needs to appear somewhere in the error
// output.
struct BadCsv {
    const char* name;
    std::string csv;
    std::string message;
};

class BadImportTest : public OrvCalcTest, public ::testing::WithParamInterface<BadCsv> { };

// All 14 columns that import requires, with CRLF line ends.
const std::string kHeader =
    "ClubNo,ClubName,Mass,Volume,CMx,CMy,CMz,Ixx,Iyy,Izz,Ixy,Iyz,Izx,LieAngle\r\n";

std::string ManyRows(int rows)
{
    std::string csv = kHeader;
    for (int i = 0; i < rows; ++i)
        csv += "1,a,1,1,1,1,1,1,1,1,1,1,1,1\r\n";
    return csv;
}

TEST_P(BadImportTest, SaysWhereAndWritesNothing)
{
    WriteFile(Path("in.csv"), GetParam().csv);
    // An output file that already exists shows whether a failed import writes nothing.
    WriteFile(Path("out.orv"), "previous");
    const Outcome run = OrvCalc({"import", Path("in.csv"), Path("out.orv")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    EXPECT_EQ(ReadWholeFile(Path("out.orv")), "previous");
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BadImportTest,
    ::testing::Values(
        BadCsv{"MissingColumn", "ClubNo,ClubName,Mass\r\n1,a,2\r\n",
               "line 1, column Volume: the column is missing"},
        BadCsv{"NotANumber",
               kHeader + "1,a,1,1,1,1,1,1,1,1,1,1,1,1\r\n2,b,heavy,1,1,1,1,1,1,1,1,1,1,1\r\n",
               "line 3, column Mass: \"heavy\" is not a number"},
        BadCsv{"EmptyNumber", kHeader + "1,a,1,,1,1,1,1,1,1,1,1,1,1\r\n",
               "line 2, column Volume: \"\" is not a number"},
        BadCsv{"BeyondSingle", kHeader + "1,a,1,1,1,1,1,1,1,1,1,1e39,1,1\r\n",
               "line 2, column Iyz: \"1e39\" is beyond the single-precision range"},
        BadCsv{"BeyondDouble", kHeader + "1,a,1,1,1,1,1,1,1,1,1,1,1,1e400\r\n",
               "line 2, column LieAngle: \"1e400\" is beyond the single-precision range"},
        BadCsv{"TextNotStorable", kHeader + "1,\"\u65e5\u672c\",1,1,1,1,1,1,1,1,1,1,1,1\r\n",
               "line 2, column ClubName: the text holds characters"},
        BadCsv{"ShortRow", kHeader + "1,a,1\r\n", "line 2, column Volume: the row ends"},
        BadCsv{"TooManyRows", ManyRows(32768), "line 32769: more than 32767 clubs"},
        BadCsv{"OpenQuote", kHeader + "1,\"a,1\r\n", "line 2: a quoted field is never closed"},
        BadCsv{"TwoSigns", kHeader + "1,a,+-200,1,1,1,1,1,1,1,1,1,1,1\r\n",
               "line 2, column Mass: \"+-200\" is not a number"},
        BadCsv{"TooSmall", kHeader + "1,a,1e-46,1,1,1,1,1,1,1,1,1,1,1\r\n",
               "line 2, column Mass: \"1e-46\" is too close to 0"},
        BadCsv{"FarTooSmall", kHeader + "1,a,1e-400,1,1,1,1,1,1,1,1,1,1,1\r\n",
               "line 2, column Mass: \"1e-400\" is too close to 0"},
        BadCsv{"CarriageReturnLines",
               "ClubNo,ClubName,Mass,Volume,CMx,CMy,CMz,Ixx,Iyy,Izz,Ixy,Iyz,Izx,LieAngle\r"
               "1,\"two\rlines\",1,1,1,1,1,1,1,1,1,1,1,1\r1,a,heavy,1,1,1,1,1,1,1,1,1,1,1\r",
               "line 4, column Mass: \"heavy\" is not a number"},
        BadCsv{"NoHeader",
               "\x7f"
               "ELF\x02\x01\x01 binary junk\n"
                   + std::string(100, ','),
               "line 1, column ClubNo: the column is missing"},
        BadCsv{"EndlessRow", kHeader + std::string(2 * 1024 * 1024, ','),
               "line 2: the row is longer than any row of a club document"},
        BadCsv{"RepeatedColumn",
               "ClubNo,ClubName,Mass,Volume,CMx,CMy,CMz,Ixx,Iyy,Izz,Ixy,Iyz,Izx,LieAngle,Mass\r\n"
               "1,a,1,1,1,1,1,1,1,1,1,1,1,1,2\r\n",
               "line 1, column Mass: the column is given twice, as columns 3 and 15"},
        // A NUL neither cuts the message short nor goes into it as it is.
        BadCsv{"NulInAField", kHeader + std::string("1,a,20\0kg,1,1,1,1,1,1,1,1,1,1,1\r\n", 33),
               "line 2, column Mass: \"20\\0kg\" is not a number"},
        // A huge field is quoted by its first characters and its length.
        BadCsv{"HugeField",
               kHeader + "1,a," + std::string(500'000, '9') + "x,1,1,1,1,1,1,1,1,1,1,1\r\n",
               "line 2, column Mass: \"" + std::string(40, '9')
                   + "\"... (500001 bytes) is not a number"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(OrvCalcTest, ImportFindsColumnsByNameInAnyOrder)
{
    // Columns come in reverse order with an extra Notes column, and lines end in LF only. The row
    // of empty fields adds no club.
    WriteFile(Path("in.csv"),
              "LieAngle,Izx,Iyz,Ixy,Izz,Iyy,Ixx,CMz,CMy,CMx,Volume,Mass,ClubName,Notes,ClubNo\n"
              "0,3.625,4.275,3.35,4.5,3.25,2.85,5,-20,10,200,200,Driver,ignored,7\n"
              ",,,,,,,,,,,,,,\n");
    const Outcome run = OrvCalc({"import", Path("in.csv"), Path("out.orv")});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<ClubRecord> read = ReadDataFile(Path("out.orv"));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].Measurements.ClubName, "Driver");
    // Import sets Azimuth to 180 and computes results, whatever the CSV holds.
    EXPECT_EQ(read[1].Measurements.Azimuth, 180.0f);
    EXPECT_EQ(read[1].Results.IzzC, 3.5f);
    // Importing again over an existing output file succeeds.
    EXPECT_EQ(OrvCalc({"import", Path("in.csv"), Path("out.orv")}).status, 0);
    // ImportClubsCsv returns clubs without slot 0, so its size is 1 where the file's is 2. Exactly
    // kMaxClubs rows are accepted.
    EXPECT_EQ(ImportClubsCsv(ReadWholeFile(Path("in.csv"))).size(), 1u);
    EXPECT_EQ(ImportClubsCsv(ManyRows(kMaxClubs)).size(), static_cast<std::size_t>(kMaxClubs));
}

TEST_F(OrvCalcTest, UnreadableInputsAndOutputsFailWithTheReason)
{
    // One hundred NUL bytes stand for a file that ends part way through a record.
    WriteFile(Path("cut.orv"), std::string(100, '\0'));
    const Outcome cut = OrvCalc({"export", Path("cut.orv")});
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.err.find("ends inside a club record"), std::string::npos) << cut.err;

    const Outcome missing = OrvCalc({"recompute", Path("none.orv"), Path("out.orv")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("none.orv"), std::string::npos);
    // A failed read leaves no output file.
    EXPECT_FALSE(std::filesystem::exists(Path("out.orv")));

    SaveDataFile(Path("ok.orv"), SmallDocument());
    const Outcome unwritable = OrvCalc({"export", Path("ok.orv"), Path("no/such/folder.csv")});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("folder.csv"), std::string::npos);
}

TEST(OrvCalcUsage, WrongUsageShowsTheUsageWithStatusTwo)
{
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{},
                                                      {"export"},
                                                      {"recompute", "a.orv"},
                                                      {"import", "a", "b", "c"},
                                                      {"frobnicate", "x"},
                                                      {"--help", "extra"}}) {
        const Outcome run = OrvCalc(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("Usage: orv-calc"), std::string::npos);
    }
    // --help alone succeeds, and --version prints exactly one line.
    EXPECT_EQ(OrvCalc({"--help"}).status, 0);
    EXPECT_EQ(OrvCalc({"--version"}).out, "orv-calc 2.0\n");
}

// check and report read their options from one table: a wrong option or
// value is named above the usage of the command it was given to, with
// status 2, before any file is opened. An option of the other command says
// whose it is; one given twice is refused, as its two values would be.
TEST(OrvCalcUsage, AWrongOptionIsNamedAboveItsCommandsUsage)
{
    const std::string checkUsage = "Usage: orv-calc COMMAND ARGUMENTS\n";
    const std::string reportUsage = "Usage: orv-calc report IN.orv OUT.pdf";
    const struct {
        std::vector<std::string> arguments;
        const char* said; // empty: the usage alone
        // The references bind to the two local strings, which outlive the cases array.
        const std::string& usage;
    } cases[] = {
        {{"report", "a.orv", "a.pdf", "--hints"},
         "--hints: an option of check, not of report",
         reportUsage},
        {{"report", "a.orv", "a.pdf", "--rules"},
         "--rules: an option of check, not of report",
         reportUsage},
        {{"report", "a.orv", "a.pdf", "--only", "2", "--only", "3"},
         "--only: it is given more than once",
         reportUsage},
        {{"report", "a.orv", "a.pdf", "--u-mass", "1", "--u-mass", "2"},
         "--u-mass: it is given more than once",
         reportUsage},
        {{"report", "a.orv", "a.pdf", "--u-bogus", "1"},
         "--u-bogus: there is no such option",
         reportUsage},
        {{"report", "a.orv", "a.pdf", "--u-cm", "1%"},
         "--u-cm: \"1%\" is a percentage, which only --u-moment takes",
         reportUsage},
        {{"report", "a.orv", "a.pdf", "--u-lie", "x"},
         "--u-lie: \"x\" is not a number",
         reportUsage},
        {{"report", "a.orv", "a.pdf", "--only"}, "--only: its value is missing", reportUsage},
        {{"report", "a.orv", "a.pdf", "--only", "0"},
         "--only: \"0\" is not a row number",
         reportUsage},
        {{"report", "a.orv", "a.pdf", "--only", "2x"},
         "--only: \"2x\" is not a row number",
         reportUsage},
        {{"report", "a.orv"}, "", reportUsage},
        {{"report", "a.orv", "a.pdf", "b.pdf"}, "", reportUsage},
        {{"check", "a.orv", "--only", "2"},
         "--only: an option of report, not of check",
         checkUsage},
        {{"check", "a.orv", "--hints", "--rules", "--hints"},
         "--hints: it is given more than once",
         checkUsage},
        {{"check", "a.orv", "--u-moment", "1%", "--u-moment", "0.1"},
         "--u-moment: it is given more than once",
         checkUsage},
    };
    for (const auto& c : cases) {
        const Outcome run = OrvCalc(c.arguments);
        EXPECT_EQ(run.status, 2) << c.said;
        // An empty said means the error text must begin with the usage itself, with no "orv-calc:"
        // line and blank line before it.
        const std::string named = *c.said == '\0' ? ""
                                                  : "orv-calc: " + std::string(c.said) + "\n\n";
        EXPECT_TRUE(run.err.starts_with(named + c.usage)) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// Arguments of the right form go on to orv-calc-report, which is not beside
// this test's program: that is said, with status 1.
TEST(OrvCalcUsage, ReportWithoutItsProgramSaysSo)
{
    // "0.5%" passes because --u-moment, unlike --u-cm, takes a percentage, so parsing succeeds and
    // the command fails only when it looks for its program.
    const Outcome run = OrvCalc({"report", "a.orv", "a.pdf", "--u-moment", "0.5%", "--only", "1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "orv-calc: the report command needs orv-calc-report, which is not installed\n");
}

} // namespace
} // namespace orv::cli
