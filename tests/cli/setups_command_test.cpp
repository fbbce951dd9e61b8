// orv-calc's set-ups: the fixture's set-ups from a CSV (every wrong line
// refused by its number with nothing written), readings named by set-up,
// the head's values taken from the fit, the fit's rows, check --fit's
// summary, and plan's figures and proposals.
#include "cli/club_csv.h"
#include "cli/orv_calc.h"
#include "cli/setups_csv.h"
#include "inertia/tensor_fit.h"
#include "tests/cli/orv_calc_run.h"
#include "tests/inertia/worked_example.h"
#include "tests/support/test_files.h"
#include "workbook/document_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace orv::cli {
namespace {

using orv::testing::ReadWholeFile;
using orv::testing::TemporaryFolder;
using orv::testing::WriteWholeFile;

// The worked example's tensor about the origin: moments and minus products.
TensorElements WorkedTensor()
{
    // The off-diagonal elements are the moments about the bisecting lines less the mean of their
    // two axis moments. So a line's moment (Jxx + Jyy)/2 + Jxy gives back c.Ixy, and likewise for
    // yz and zx.
    const ClubMeasurements c = orv::testing::WorkedExample();
    const double xx = c.Ixx;
    const double yy = c.Iyy;
    const double zz = c.Izz;
    return {xx, yy, zz, c.Ixy - (xx + yy) / 2, c.Iyz - (yy + zz) / 2, c.Izx - (zz + xx) / 2};
}

// Sums the set-up's design row times the six tensor elements element by element. The result is the
// moment the fit's linear model predicts for the worked example along this direction, so readings
// built from it agree exactly with that tensor.
double MomentAbout(const Direction& n)
{
    const TensorElements a = DesignRow(n);
    const TensorElements theta = WorkedTensor();
    double moment = 0;
    for (std::size_t j = 0; j < a.size(); ++j)
        moment += a[j] * theta[j];
    return moment;
}

// Seventeen significant digits let a double survive the trip through CSV text. At the default six,
// the ±0.001 offsets around a moment would be rounded into the moment itself.
std::string Fixed(double value)
{
    std::ostringstream text;
    text.precision(17);
    text << value;
    return text.str();
}

// Heads 7, 8 and 9, the worked example each.
std::vector<ClubRecord> Heads()
{
    // Slot 0 is left default-constructed, and slots 1 to 3 hold the heads. This is why the tests
    // reach head 7 as Slots[1] and head 9 as Slots[3].
    std::vector<ClubRecord> slots(4);
    for (std::size_t slot = 1; slot < slots.size(); ++slot) {
        slots[slot].Measurements = orv::testing::WorkedExample(200, 60);
        // Slots 1, 2 and 3 are numbered 7, 8 and 9.
        slots[slot].Measurements.ClubNo = std::to_string(slot + 6);
        // Results are calculated from the measurements, so a slot compares equal to one rebuilt by
        // this function.
        slots[slot].Results = ResultsAsCalculated(slots[slot].Measurements);
    }
    return slots;
}

class SetUpsCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from three heads with no extras in "in.orvw". The plan command proposes
        // ten set-ups, and setups writes them into "fixture.orvw".
        SaveWorkbook(Path("in.orvw"), Heads(), {});
        const Outcome proposal = OrvCalc({"plan", "--proposal", "10"});
        // ASSERT here stops the test before any later step runs on a missing proposal or fixture.
        ASSERT_EQ(proposal.status, 0) << proposal.err;
        WriteWholeFile(Path("ten.csv"), proposal.out);
        const Outcome run = OrvCalc(
            {"setups", Path("in.orvw"), Path("ten.csv"), Path("fixture.orvw")});
        ASSERT_EQ(run.status, 0) << run.err;
        // Parsing the same proposal text gives the fixture the command stored: the standard
        // set-ups first, then the ten listed ones. The readings below rely on this order.
        m_fixture = ReadSetUpsCsv(proposal.out).fixture;
    }

    [[nodiscard]] std::string Path(const std::string& name) const
    {
        return (folder.path() / name).string();
    }

    // Two readings of each of the ten set-ups, 0.001 either side of the
    // worked example's moment (a Type A part of 0.001 each); `blunder`
    // added to both readings of set-up d3 of head 8.
    [[nodiscard]] std::string TenSetUpReadings(double blunder) const
    {
        std::string csv = "ClubNo,Quantity,Kind,Value\n";
        for (const char* head : {"7", "8"})
            for (std::size_t k = kStandardSetUps; k < m_fixture.size(); ++k) {
                const orv::SetUp& s = m_fixture[k];
                const double moment = MomentAbout(s.direction)
                                      + (std::string(head) == "8" && s.name == "d3" ? blunder : 0);
                // Two readings 0.002 apart have a standard deviation of about 0.001414. Their
                // mean's is 0.001414 / √2 = 0.001, the u that the fit and check tests expect.
                for (double side : {0.001, -0.001})
                    csv += std::string(head) + "," + s.name + ",head," + Fixed(moment + side)
                           + "\n";
            }
        return csv;
    }

    Outcome TakeReadings(const std::string& csv)
    {
        WriteWholeFile(Path("r.csv"), csv);
        // The readings command reads against the fixture and writes "read.orvw". It leaves
        // "fixture.orvw" as it was, so each test can take readings more than once.
        return OrvCalc({"readings", Path("fixture.orvw"), Path("r.csv"), Path("read.orvw")});
    }

    TemporaryFolder folder;
    std::vector<orv::SetUp> m_fixture;
};

TEST_F(SetUpsCommand, TheFixtureIsKeptAndItsReadingsGiveTheFittedTensor)
{
    const Document fixture = ReadDocument(Path("fixture.orvw"));
    // Ten set-ups are stored in the document, which holds the listed ones only, not the standard
    // six. Index 2 is the proposal's third line, d3.
    ASSERT_EQ(fixture.Extras.SetUps.size(), 10u);
    EXPECT_EQ(fixture.Extras.SetUps[2].name, "d3");
    // The setups command changes only the extras. The heads come through equal to those saved.
    EXPECT_EQ(fixture.Slots, Heads());

    const Outcome run = TakeReadings(TenSetUpReadings(0));
    ASSERT_EQ(run.status, 0) << run.err;
    const Document read = ReadDocument(Path("read.orvw"));
    // Slot 1 is head 7.
    const ClubMeasurements& seven = read.Slots[1].Measurements;
    const ClubMeasurements example = orv::testing::WorkedExample();
    // Never measured on x .. zx: the fit's moments about them.
    for (float ClubMeasurements::*field :
         {&ClubMeasurements::Ixx, &ClubMeasurements::Iyy, &ClubMeasurements::Izz,
          &ClubMeasurements::Ixy, &ClubMeasurements::Iyz, &ClubMeasurements::Izx})
        EXPECT_NEAR(seven.*field, example.*field, 1e-5);
    // The results are recalculated from the fitted measurements, not copied from the input.
    EXPECT_EQ(read.Slots[1].Results, ResultsAsCalculated(seven));
    // Each of the ten proposed set-ups has its readings kept for head 7.
    EXPECT_EQ(read.Extras.Heads.At(1).readings.otherSetUps.size(), 10u);
    // Head 9 had no readings, so its slot must come through unchanged.
    EXPECT_EQ(read.Slots[3], Heads()[3]);
}

// The fit's rows, and check's summary: head 8's 7 u blunder on d3 is flagged
// there and named as the worst.
TEST_F(SetUpsCommand, FitAndCheckShowTheResidualsAndPinABlunder)
{
    // With u = 0.001, a shift of 0.007 on d3 is 7 u. This is larger than the 6.53 u MDB that plan
    // reports, so the test can flag it.
    ASSERT_EQ(TakeReadings(TenSetUpReadings(0.007)).status, 0); // 7 u
    const Outcome fit = OrvCalc({"fit", Path("read.orvw"), "--units", "g-cm2"});
    ASSERT_EQ(fit.status, 0) << fit.err;
    std::istringstream lines(fit.out);
    std::string line;
    // The output is CSV with CRLF line ends. getline splits at '\n' and leaves the '\r' on each
    // line, so the expected header and flags end in "\r".
    std::getline(lines, line);
    EXPECT_EQ(line, "ClubNo,SetUp,Nx,Ny,Nz,Taken[g-cm2],u[g-cm2],Fitted[g-cm2],"
                    "Residual[g-cm2],Redundancy,W,MDB[g-cm2],Flag\r");
    int rows = 0;
    int outliers = 0;
    // There are twenty data rows: one per head and set-up for heads 7 and 8. The two readings of a
    // set-up make a single row.
    while (std::getline(lines, line)) {
        ++rows;
        // The blunder must be the only outlier. It must not leak into neighbouring set-ups through
        // the fit.
        if (line.ends_with(",outlier\r")) {
            ++outliers;
            EXPECT_TRUE(line.starts_with("8,d3,")) << line;
        }
        // d1 is used because plan gives the same redundancy, 0.4, for the worst set-up. Then MDB =
        // 4.13 / √0.4 = 4.13 / 0.632 ≈ 6.53 g-cm2.
        if (line.starts_with("7,d1,")) {
            // u 0.001 kg-cm2 is 1 g-cm2; r 0.4; MDB 4.13 / sqrt(0.4) u.
            EXPECT_NE(line.find(",1,"), std::string::npos) << line;
            EXPECT_NE(line.find(",0.4,"), std::string::npos) << line;
            EXPECT_NE(line.find(",6.53,"), std::string::npos) << line;
        }
    }
    EXPECT_EQ(rows, 20);
    EXPECT_EQ(outliers, 1);

    const Outcome check = OrvCalc({"check", Path("read.orvw"), "--fit"});
    ASSERT_EQ(check.status, 0) << check.err;
    // check --fit appends six fit columns to its summary rows.
    EXPECT_NE(check.out.find(",FitN,FitDoF,FitChi2,FitP,FitWorst,FitWorstW\r\n"), std::string::npos)
        << check.out;
    // FitN 10 and FitDoF 4: ten set-ups less the six tensor elements.
    EXPECT_NE(check.out.find(",10,4,"), std::string::npos) << check.out;
    // Summary rows start with the slot, then ClubNo, so "2,8," is head 8's row. The substring runs
    // to the next CRLF.
    const std::size_t eight = check.out.find("\r\n2,8,");
    ASSERT_NE(eight, std::string::npos);
    const std::string row = check.out.substr(eight, check.out.find("\r\n", eight + 2) - eight);
    EXPECT_NE(row.find(",d3,"), std::string::npos) << row;
    // The last row, head 9: no readings, no fit.
    EXPECT_TRUE(check.out.ends_with(",,,,,,\r\n")) << check.out;
}

TEST_F(SetUpsCommand, CheckFitWithoutAnUncertaintyForEverySetUpIsAWrongUsage)
{
    std::string csv = "ClubNo,Quantity,Kind,Value\n";
    // Only one reading is taken of each set-up. The readings command accepts this, since ten
    // set-ups still determine the tensor. A single reading, though, gives no Type A uncertainty.
    for (std::size_t k = kStandardSetUps; k < m_fixture.size(); ++k)
        csv += "7," + m_fixture[k].name + ",head," + Fixed(MomentAbout(m_fixture[k].direction))
               + "\n";
    ASSERT_EQ(TakeReadings(csv).status, 0);
    const Outcome without = OrvCalc({"check", Path("read.orvw"), "--fit"});
    // Status 2 marks wrong usage rather than bad data, with nothing written to standard output.
    EXPECT_EQ(without.status, 2);
    EXPECT_EQ(without.err, "orv-calc: --fit: row 1: the set-up \"d1\" has no uncertainty: give"
                           " --u-moment, or two readings or more of every set-up\n");
    EXPECT_EQ(without.out, "");
    // A --u-moment value supplies the missing uncertainty, and the same file then passes.
    const Outcome with = OrvCalc({"check", Path("read.orvw"), "--fit", "--u-moment", "0.01"});
    EXPECT_EQ(with.status, 0) << with.err;
}

// Readings on set-ups that cannot determine the tensor: the head is named
// with its set-ups, by the line of its first reading, nothing written.
TEST_F(SetUpsCommand, ReadingsThatCannotDetermineTheTensorAreRefused)
{
    // The old content is written first, so its survival shows the refused run wrote nothing.
    WriteWholeFile(Path("read.orvw"), "the old output");
    const Outcome run = TakeReadings("ClubNo,Quantity,Kind,Value\n9,Mass,head,200\n"
                                     "9,d1,head,3\n9,d2,head,3\n9,x,head,3\n9,d4,tare,0.1\n"
                                     "9,d4,head,3\n9,d5,head,3\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "orv-calc: " + Path("r.csv")
                           + ", line 2: ClubNo \"9\": the set-ups x, d1, d2, d4, d5 do not"
                             " determine the tensor (fewer than six)\n");
    EXPECT_EQ(ReadWholeFile(Path("read.orvw")), "the old output");
}

// A fixture without a set-up the heads were read on would strand their
// readings: refused, nothing written.
TEST_F(SetUpsCommand, ASetUpWithReadingsCannotBeLeftOut)
{
    // read.orvw now holds readings of all ten proposed set-ups for heads 7 and 8.
    ASSERT_EQ(TakeReadings(TenSetUpReadings(0)).status, 0);
    // This CSV lists only xy-, so every read set-up is missing. The message names the first one
    // met, head 7's d1.
    WriteWholeFile(Path("nine.csv"), "SetUp,Nx,Ny,Nz\nxy-,1,-1,0\n");
    const Outcome run = OrvCalc({"setups", Path("read.orvw"), Path("nine.csv"), Path("o.orvw")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "orv-calc: " + Path("nine.csv")
                           + ", ClubNo \"7\" has readings on the set-up \"d1\", which the CSV"
                             " leaves out\n");
    // The output file must not even be created.
    EXPECT_FALSE(std::filesystem::exists(Path("o.orvw")));
}

struct BadSetUps {
    const char* name;
    const char* csv;
    // This text follows "s.csv, " in the error. It carries the line number and the message.
    const char* says; // after "s.csv, "
};
// gtest prints the case's name rather than its bytes when a case fails.
void PrintTo(const BadSetUps& bad, std::ostream* out) { *out << bad.name; }
class BadSetUpsCsv : public SetUpsCommand, public ::testing::WithParamInterface<BadSetUps> { };

TEST_P(BadSetUpsCsv, IsRefusedByLineWithNothingWritten)
{
    // The old output must survive every refusal unchanged.
    WriteWholeFile(Path("out.orvw"), "the old output");
    WriteWholeFile(Path("s.csv"), GetParam().csv);
    const Outcome run = OrvCalc({"setups", Path("in.orvw"), Path("s.csv"), Path("out.orvw")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "orv-calc: " + Path("s.csv") + ", " + GetParam().says + "\n");
    EXPECT_EQ(ReadWholeFile(Path("out.orvw")), "the old output");
}

// Each case is named after its name field. In the tenth-of-a-degree case, (1,1,1) against
// (1,1,1.002) is about 0.054° apart. Opposite directions, and a line along the standard z, count
// as one line too.
INSTANTIATE_TEST_SUITE_P(
    EveryError, BadSetUpsCsv,
    ::testing::Values(
        BadSetUps{"Empty", "", "line 1: the header SetUp,Nx,Ny,Nz is missing"},
        BadSetUps{"WrongHeader", "SetUp,X,Y,Z\n", "line 1: the header must be SetUp,Nx,Ny,Nz"},
        BadSetUps{"TooFewFields", "SetUp,Nx,Ny,Nz\nd1,1,1\n",
                  "line 2: has 3 fields; a set-up has 4: SetUp,Nx,Ny,Nz"},
        BadSetUps{"NameTooLong", "SetUp,Nx,Ny,Nz\nabcdefghijklmnopq,1,1,1\n",
                  "line 2: the set-up's name \"abcdefghijklmnopq\" is not 1 to 16 letters,"
                  " digits, - and _ (nor a quantity's name)"},
        BadSetUps{"NameWithASpace", "SetUp,Nx,Ny,Nz\nd 1,1,1,1\n",
                  "line 2: the set-up's name \"d 1\" is not 1 to 16 letters, digits, - and _"
                  " (nor a quantity's name)"},
        BadSetUps{"QuantitysName", "SetUp,Nx,Ny,Nz\nIxx,1,1,1\n",
                  "line 2: the set-up's name \"Ixx\" is not 1 to 16 letters, digits, - and _"
                  " (nor a quantity's name)"},
        BadSetUps{"StandardAlongAnotherLine", "SetUp,Nx,Ny,Nz\nxy,1,-1,0\n",
                  "line 2: the standard set-up \"xy\" has its own direction; name this line"
                  " otherwise"},
        BadSetUps{"ZeroDirection", "SetUp,Nx,Ny,Nz\nd1,0,0,0\n",
                  "line 2: the direction of \"d1\" is zero or beyond range"},
        BadSetUps{"InfiniteDirection", "SetUp,Nx,Ny,Nz\nd1,inf,0,1\n",
                  "line 2: the direction of \"d1\" is not finite"},
        BadSetUps{"UnreadableDirection", "SetUp,Nx,Ny,Nz\nd1,1,one,0\n",
                  "line 2: the direction of \"d1\" has \"one\", which is not a number"},
        BadSetUps{"NamedTwice", "SetUp,Nx,Ny,Nz\nd1,1,1,1\nd1,1,-1,1\n",
                  "line 3: the set-up \"d1\" is named twice"},
        BadSetUps{"StandardNamedTwice", "SetUp,Nx,Ny,Nz\nx,1,0,0\nx,1,0,0\n",
                  "line 3: the set-up \"x\" is named twice"},
        BadSetUps{"WithinATenthOfADegree", "SetUp,Nx,Ny,Nz\nd1,1,1,1\nd2,1,1,1.002\n",
                  "line 3: the set-ups \"d1\" and \"d2\" are within 0.1 degrees of one line"},
        BadSetUps{"TheOppositeDirection", "SetUp,Nx,Ny,Nz\nd1,1,1,1\nd2,-1,-1,-1\n",
                  "line 3: the set-ups \"d1\" and \"d2\" are within 0.1 degrees of one line"},
        BadSetUps{"AlongAStandardSetUp", "SetUp,Nx,Ny,Nz\nalong-z,0,0,-2\n",
                  "line 2: the set-ups \"z\" and \"along-z\" are within 0.1 degrees of one line"},
        BadSetUps{"QuoteNeverClosed", "SetUp,Nx,Ny,Nz\n\"d1,1,1,1\n",
                  "line 2: a quoted field is never closed"}),
    [](const auto& param) { return std::string(param.param.name); });

// Just over a tenth of a degree apart is two set-ups, and a standard
// set-up may be listed with its own direction.
TEST_F(SetUpsCommand, NearButDistinctLinesAndStandardOnesAreTaken)
{
    // The angle between (1,1,1) and (1,1,1.0045) is about 0.4714 × 0.0045 rad ≈ 0.12°, just over
    // the limit. x is listed with its own direction scaled by 2.
    const SetUpsCsv read = ReadSetUpsCsv("SetUp,Nx,Ny,Nz\nx,2,0,0\nd1,1,1,1\nd2,1,1,1.0045\n");
    // Three lines are listed. x is not added a second time, so the fixture is the six standard
    // set-ups plus d1 and d2.
    EXPECT_EQ(read.listed.size(), 3u);
    ASSERT_EQ(read.fixture.size(), 8u);
    EXPECT_EQ(read.fixture[6].name, "d1");
    // The stored direction is normalised: (1,1,1) becomes 1/√3 in each component.
    EXPECT_NEAR(read.fixture[6].direction[0], 1 / std::sqrt(3.0), 1e-15);
}

TEST(Plan, ScoresASetAndProposesTheNineAndTenAxisSets)
{
    TemporaryFolder folder;
    const std::string ten = (folder.path() / "ten.csv").string();
    WriteWholeFile(ten, OrvCalc({"plan", "--proposal", "10"}).out);
    const Outcome plan = OrvCalc({"plan", ten});
    ASSERT_EQ(plan.status, 0) << plan.err;
    // There are ten set-ups less the six elements, so four spare. The standard deviations are √0.6
    // ≈ 0.7746 u for the moments and √0.375 ≈ 0.6124 u for the products.
    EXPECT_EQ(plan.out, "Set-ups: 10, 4 more than the six the tensor needs\n"
                        "cond(A): 1.581\n"
                        "Standard deviation of each element: Jxx 0.7746 u, Jyy 0.7746 u,"
                        " Jzz 0.7746 u, Jxy 0.6124 u, Jyz 0.6124 u, Jzx 0.6124 u\n"
                        "Least redundancy: 0.4 (set-up d2)\n"
                        "Largest MDB: 6.53 u (set-up d2)\n"
                        "Every set-up is tested by the others.\n");
    const Outcome inKgCm2 = OrvCalc({"plan", ten, "--u", "0.5"});
    // --u scales the figures into kg-cm2: 0.6124 × 0.5 = 0.3062.
    EXPECT_NE(inKgCm2.out.find("Jxy 0.3062 kg-cm2"), std::string::npos) << inKgCm2.out;

    const std::string nine = (folder.path() / "nine.csv").string();
    const Outcome proposal = OrvCalc({"plan", "--proposal", "9"});
    EXPECT_TRUE(proposal.out.starts_with("SetUp,Nx,Ny,Nz\r\nx,1,0,0\r\n")) << proposal.out;
    WriteWholeFile(nine, proposal.out);
    // Nine proposed set-ups give cond(A) √2 ≈ 1.414, against 1.581 for ten.
    EXPECT_NE(OrvCalc({"plan", nine}).out.find("cond(A): 1.414\n"), std::string::npos);

    const std::string six = (folder.path() / "six.csv").string();
    // Six set-ups leave no redundancy, so none can be checked by the rest.
    WriteWholeFile(six,
                   "SetUp,Nx,Ny,Nz\nx,1,0,0\ny,0,1,0\nz,0,0,1\nxy,1,1,0\nyz,0,1,1\nzx,1,0,1\n");
    EXPECT_NE(OrvCalc({"plan", six})
                  .out.find("These set-ups cannot be tested by the others: a"
                            " blunder on them cannot be seen: x, y, z, xy, yz,"
                            " zx\n"),
              std::string::npos);

    const std::string flat = (folder.path() / "flat.csv").string();
    // Every direction here has Nz = 0, so the design matrix reaches only rank 3.
    WriteWholeFile(flat, "SetUp,Nx,Ny,Nz\nx,1,0,0\ny,0,1,0\nxy,1,1,0\na,1,-1,0\nb,1,2,0\n"
                         "c,2,1,0\nd,1,-2,0\n");
    const Outcome refused = OrvCalc({"plan", flat});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "orv-calc: " + flat
                               + ", the set-ups x, y, xy, a, b, c, d do not determine the tensor"
                                 " (rank 3 of 6): no fit can be made of their readings\n");

    // Each is a usage error with status 2: no file, a proposal of 8, a negative or non-numeric
    // --u, or an unknown option.
    for (const std::vector<std::string>& wrong : {std::vector<std::string>{"plan"},
                                                  {"plan", "--proposal", "8"},
                                                  {"plan", ten, "--u", "-1"},
                                                  {"plan", ten, "--u", "abc"},
                                                  {"plan", ten, "--v", "1"}}) {
        const Outcome run = OrvCalc(wrong);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("Usage: orv-calc plan"), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace orv::cli
