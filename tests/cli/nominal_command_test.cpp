// orv-calc nominal and check --nominal: a CSV of CAD nominals in either
// convention and any unit gives the same tensor, every wrong row is named by
// its line and column with nothing written, and check gives each head's
// differences and verdict.
#include "cli/orv_calc.h"

#include "clubs/club_file.h"
#include "tests/cli/orv_calc_run.h"
#include "tests/inertia/worked_example.h"
#include "tests/support/test_files.h"
#include "workbook/document_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <sstream>

namespace orv::cli {
namespace {

using orv::testing::ReadWholeFile;
using orv::testing::TemporaryFolder;
using orv::testing::WriteWholeFile;

// Heads numbered 1 .. count, each the worked example: tensor about the
// centre of gravity [[2, -0.1, 0.05], [-0.1, 3, 0.2], [0.05, 0.2, 3.5]]
// kg-cm^2, so its products of inertia are Pxy 0.1, Pyz -0.2, Pzx -0.05.
std::vector<ClubRecord> Heads(int count)
{
    // The vector has count + 1 slots: slot 0 stays default and head i sits in slot i, so ClubNo
    // matches the index that Heads.At and Edit use.
    std::vector<ClubRecord> slots(static_cast<std::size_t>(count) + 1);
    for (int i = 1; i <= count; ++i) {
        ClubMeasurements& club = slots[static_cast<std::size_t>(i)].Measurements;
        club = orv::testing::WorkedExample();
        club.ClubNo = std::to_string(i);
        club.ClubName = "Head " + std::to_string(i);
    }
    return slots;
}

// These are all the columns nominal reads, ending in CRLF like the data rows the tests append.
const char* const kHeader = "ClubNo,Mass,CMx,CMy,CMz,Txx,Tyy,Tzz,Txy,Tyz,Tzx,Convention,Units,"
                            "TolMass,TolCM,TolT\r\n";

class NominalCommand : public ::testing::Test {
protected:
    // Before each test, six worked-example heads are written to heads.orv as a club data file, so
    // the CSVs can name heads 1 to 6.
    void SetUp() override { SaveDataFile(Path("heads.orv"), Heads(6)); }

    [[nodiscard]] std::string Path(const std::string& name) const
    {
        return (folder.path() / name).string();
    }

    // The CSV is always written as nominal.csv, which is the name the error messages are expected
    // to carry; `output` chooses the written document, and its extension decides whether nominal
    // accepts it.
    Outcome Import(const std::string& csv, const std::string& output = "out.orvw")
    {
        WriteWholeFile(Path("nominal.csv"), csv);
        return OrvCalc({"nominal", Path("heads.orv"), Path("nominal.csv"), Path(output)});
    }

    TemporaryFolder folder;
};

TEST_F(NominalCommand, EitherConventionInAnyUnitGivesTheSameTensor)
{
    // Row 1 leaves convention and units empty, and its values are read as the tensor in kg-cm2.
    // Products rows flip the off-diagonal signs (0.1 becomes -0.1). Rows in other units scale by a
    // fixed factor: 1 kg-cm2 is 100000 g-mm2, 1e-4 kg-m2 and 1000 g-cm2, so 2 is written 200000,
    // 0.0002 and 2000.
    const Outcome outcome = Import(
        std::string(kHeader)
        + "1,200,10,-20,5,2,3,3.5,-0.1,0.2,0.05,,,,,\r\n"
          "2,200,10,-20,5,2,3,3.5,0.1,-0.2,-0.05,products,kg-cm2,,,\r\n"
          "3,200,10,-20,5,200000,300000,350000,10000,-20000,-5000,"
          "products,g-mm2,,,\r\n"
          "4,200,10,-20,5,0.0002,0.0003,0.00035,-0.00001,0.00002,"
          "0.000005,tensor,kg-m2,,,\r\n"
          "5,200,10,-20,5,2000,3000,3500,100,-200,-50,products,g-cm2,,,\r\n"
          "6,200,10,-20,5,0.6834343796,1.025151569,1.196010164,"
          "0.03417171898,-0.06834343796,-0.01708585949,products,"
          "lb-in2,,,\r\n");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const Document read = ReadDocument(Path("out.orvw"));
    // Importing nominals leaves the measured heads unchanged: their encoding matches the heads
    // that were saved.
    EXPECT_EQ(EncodeClubData(read.Slots), EncodeClubData(Heads(6)));
    // The expected tensor is in the order Txx, Tyy, Tzz, Txy, Tyz, Tzx, in the tensor convention
    // and kg-cm2.
    const std::array<double, 6> tensor = {2, 3, 3.5, -0.1, 0.2, 0.05};
    for (std::size_t slot = 1; slot <= 6; ++slot) {
        const std::optional<HeadNominal>& nominal = read.Extras.Heads.At(slot).nominal;
        ASSERT_TRUE(nominal) << slot;
        EXPECT_EQ(nominal->Mass, 200);
        EXPECT_EQ(nominal->CM, (std::array<double, 3>{10, -20, 5}));
        // lb-in2 is given to 10 digits.
        const double digits = slot == 6 ? 1e-9 : 1e-14;
        for (std::size_t i = 0; i < tensor.size(); ++i)
            EXPECT_NEAR(nominal->Tensor[i], tensor[i], digits * 4) << "slot " << slot << " " << i;
        EXPECT_FALSE(nominal->TolMass || nominal->TolCM || nominal->TolT);
    }

    const Outcome check = OrvCalc({"check", Path("out.orvw"), "--nominal"});
    ASSERT_EQ(check.status, 0) << check.err;
    std::istringstream rows(check.out);
    std::string line;
    std::getline(rows, line);
    EXPECT_NE(line.find(",d(Mass),d(CMx),d(CMy),d(CMz),d(Txx),d(Tyy),d(Tzz),d(Txy),d(Tyz),d(Tzx),"
                        "Nominal\r"),
              std::string::npos)
        << line;
    // The header line ends in CRLF, so its text ends with "\r"; in each data row, fields 4 to 13
    // are the ten differences and field 14 is the verdict.
    for (int row = 1; row <= 6; ++row) {
        std::getline(rows, line);
        std::vector<std::string> fields;
        // Dropping the "\r" and resizing to 15 covers the empty verdict, which getline drops when
        // it is the last field.
        std::istringstream cells(line.substr(0, line.size() - 1));
        for (std::string cell; std::getline(cells, cell, ',');)
            fields.push_back(cell);
        fields.resize(15);
        for (std::size_t k = 4; k < 14; ++k)
            EXPECT_LT(std::fabs(std::stod(fields[k])), 1e-6) << row << ": " << line;
        EXPECT_EQ(fields[14], "") << "no tolerance, no verdict";
    }
}

TEST_F(NominalCommand, TolerancesAreInTheRowsUnitOrPercentages)
{
    // In row 1, TolT follows the row's unit (20 g-cm2 is 0.02 kg-cm2, and Tzz 3.5 g-cm2 is
    // 0.0035), while TolMass and TolCM are kept as written. In row 2, a trailing "%" marks a
    // percentage, which is kept as a number of percent.
    const Outcome outcome = Import(std::string(kHeader)
                                   + "1,200,10,-20,5,2,3,3.5,-0.1,0.2,0.05,,g-cm2,0.5,0.25,20\r\n"
                                     "2,200,10,-20,5,2,3,3.5,-0.1,0.2,0.05,,,1%,,5%\r\n");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const Document read = ReadDocument(Path("out.orvw"));
    const HeadNominal& first = *read.Extras.Heads.At(1).nominal;
    EXPECT_EQ(first.TolMass, (NominalTolerance{0.5, false}));
    EXPECT_EQ(first.TolCM, (NominalTolerance{0.25, false}));
    EXPECT_EQ(first.TolT, (NominalTolerance{0.02, false}));
    EXPECT_DOUBLE_EQ(first.Tensor[2], 0.0035);
    const HeadNominal& second = *read.Extras.Heads.At(2).nominal;
    EXPECT_EQ(second.TolMass, (NominalTolerance{1, true}));
    EXPECT_FALSE(second.TolCM);
    EXPECT_EQ(second.TolT, (NominalTolerance{5, true}));
    // Head 3 is not in the CSV, so it gets no nominal.
    EXPECT_FALSE(read.Extras.Heads.At(3).nominal);
}

// The last `count` fields of a CSV row (no quoted fields), its end dropped.
std::vector<std::string> LastFields(const std::string& line, std::size_t count)
{
    std::vector<std::string> fields;
    // Adding "," after the dropped "\r" makes getline yield a trailing empty field, such as an
    // empty verdict; the row must have at least `count` fields.
    std::istringstream cells(line.substr(0, line.size() - 1) + ",");
    for (std::string cell; std::getline(cells, cell, ',');)
        fields.push_back(cell);
    return {fields.end() - static_cast<std::ptrdiff_t>(count), fields.end()};
}

TEST_F(NominalCommand, CheckNamesTheFirstQuantityOutsideAndLeavesHeadsWithoutANominalEmpty)
{
    // Each row's tolerance columns are TolMass, TolCM and TolT: head 1 is nominally 1 g lighter
    // and 0.5 mm higher in CMz than measured; head 3 is 0.375 mm off against a 0.5 tolerance; head
    // 4 has no tolerances.
    ASSERT_EQ(Import(std::string(kHeader)
                     + "1,199,10,-20,5.5,2,3,3.5,-0.1,0.2,0.05,,,0.5,0.25,0.1\r\n"
                       "2,200,10,-20,5,2,3,3.5,-0.1,0.2,0.05,,,0.5,0.25,0.1\r\n"
                       "3,200,10,-20,5.375,2,3,3.5,-0.1,0.2,0.05,,,0.5,0.5,0.1\r\n"
                       "4,200,10,-20,5,2,3,3.5,-0.1,0.2,0.05,,,,,\r\n")
                  .status,
              0);
    const Outcome check = OrvCalc(
        {"check", Path("out.orvw"), "--nominal", "--u-cm", "0.125", "--units", "g-cm2"});
    ASSERT_EQ(check.status, 0) << check.err;
    std::istringstream rows(check.out);
    std::string header, line;
    std::getline(rows, header);
    EXPECT_TRUE(header.ends_with(",d(Tyz)[g-cm2],d(Tzx)[g-cm2],Nominal\r")) << header;
    // d(Mass), d(CMx), d(CMy), d(CMz) and the verdict: the mass is 1 g
    // over, and beyond its tolerance before CMz is; the centre's
    // uncertainty leaves 0.375 mm against 0.5 undecided.
    const std::vector<std::vector<std::string>> expected = {{"1", "0", "0", "-0.5", "outside Mass"},
                                                            {"0", "0", "0", "0", "within"},
                                                            {"0", "0", "0", "-0.375", "undecided"},
                                                            {"0", "0", "0", "0", ""},
                                                            {"", "", "", "", ""}};
    for (const std::vector<std::string>& want : expected) {
        std::getline(rows, line);
        // The last eleven fields are the ten differences followed by the verdict.
        const std::vector<std::string> got = LastFields(line, 11);
        EXPECT_EQ((std::vector<std::string>{got[0], got[1], got[2], got[3], got[10]}), want)
            << line;
        // The tensor's differences are the readings' rounding, in g-cm^2.
        for (std::size_t k = 4; k < 10 && !want[0].empty(); ++k)
            EXPECT_LT(std::fabs(std::stod(got[k])), 1e-3) << line;
    }
}

TEST_F(NominalCommand, NominalsTheCsvDoesNotNameStay)
{
    // Head 1's nominal in out.orvw comes only from this first import.
    ASSERT_EQ(Import(std::string(kHeader)
                     + "1,200,10,-20,5,2,3,3.5,-0.1,0.2,0.05,,,,,\r\n"
                       "2,201,10,-20,5,2,3,3.5,-0.1,0.2,0.05,,,,,\r\n")
                  .status,
              0);
    WriteWholeFile(Path("again.csv"),
                   std::string(kHeader) + "2,202,10,-20,5,2,3,3.5,-0.1,0.2,0.05,,,,,\r\n");
    // Here the input is the workbook just written, not heads.orv; the second CSV names only head
    // 2, so head 2's mass becomes 202 and head 1 keeps 200.
    const Outcome again = OrvCalc({"nominal", Path("out.orvw"), Path("again.csv"), Path("b.orvw")});
    ASSERT_EQ(again.status, 0) << again.err;
    const Document read = ReadDocument(Path("b.orvw"));
    EXPECT_EQ(read.Extras.Heads.At(1).nominal->Mass, 200);
    EXPECT_EQ(read.Extras.Heads.At(2).nominal->Mass, 202);
}

// `name` becomes the test's name suffix; `says` is a substring expected in standard error.
struct BadNominalCsv {
    const char* name;
    std::string csv;
    std::string says;
};

class BadNominalCsvs : public NominalCommand,
                       public ::testing::WithParamInterface<BadNominalCsv> { };

TEST_P(BadNominalCsvs, ExitOneNamingTheLineAndWriteNothing)
{
    // Seeding the output with known text shows that a refused CSV leaves an existing output byte
    // for byte as it was, not just that nothing new is created.
    WriteWholeFile(Path("out.orvw"), "the old output");
    const Outcome outcome = Import(GetParam().csv);
    // Status 1 marks a refused input file, while the option errors in the report cases exit with
    // 2.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find(GetParam().says), std::string::npos) << outcome.err;
    EXPECT_EQ(ReadWholeFile(Path("out.orvw")), "the old output");
}

std::vector<BadNominalCsv> BadNominalCsvCases()
{
    // `row` holds the eleven numbered fields of head 1.
    const std::string row = "1,200,10,-20,5,2,3,3.5,-0.1,0.2,0.05";
    const std::string header = kHeader;
    const std::string good = header + row + ",,,,,\r\n";
    const auto withTail = [&](const std::string& tail) { return good + row + tail + "\r\n"; };
    const auto second = [&](const std::string& full) { return header + full + "\r\n"; };
    return {
        {"NoHeader", "", "nominal.csv, line 1: the header row is missing"},
        {"MissingColumn", "ClubNo,Mass,CMx,CMy,CMz,Txx,Tyy,Tzz,Txy,Tyz\r\n",
         "nominal.csv, line 1, column Tzx: the column is missing"},
        {"NoSuchHead", second("9,200,10,-20,5,2,3,3.5,-0.1,0.2,0.05"),
         "line 2, column ClubNo: no head has the number \"9\""},
        {"HeadTwice", header + row + "\r\n" + row + "\r\n",
         "line 3, column ClubNo: \"1\" was given on line 2"},
        {"NotANumber", second("1,200,10,-20,5,2,three,3.5,-0.1,0.2,0.05"),
         "line 2, column Tyy: \"three\" is not a number"},
        {"Infinite", second("1,200,10,-20,5,2,3,inf,-0.1,0.2,0.05"),
         "line 2, column Tzz: \"inf\" is not a number"},
        {"NoMass", second("1,0,10,-20,5,2,3,3.5,-0.1,0.2,0.05"),
         "line 2, column Mass: the mass is not above 0"},
        {"ShortRow", second("1,200,10,-20"), "line 2, column CMz: the row ends before this column"},
        {"UnknownUnit", withTail(",,furlongs,,,"),
         "line 3, column Units: \"furlongs\" is not a unit"},
        {"UnknownConvention", withTail(",inverse,,,,"),
         "line 3, column Convention: \"inverse\" is not a convention: tensor or products"},
        {"CentrePercent", withTail(",,,,5%,"),
         "line 3, column TolCM: \"5%\" is a percentage, which only TolMass and TolT take"},
        {"NegativeTolerance", withTail(",,,-1,,"), "line 3, column TolMass: \"-1\" is below 0"},
        {"ToleranceNoNumber", withTail(",,,,,a%"), "line 3, column TolT: \"a\" is not a number"},
        {"UnclosedQuote", header + "\"1,200\r\n", "nominal.csv, line 2:"},
        // A value whose conversion to kg-cm2 overflows is refused, not
        // written as a workbook that nothing can open.
        {"TensorBeyondASingleInKgM2", second("1,200,10,-20,5,1e305,3,3.5,-0.1,0.2,0.05,,kg-m2,,,"),
         "line 2, column Txx: \"1e305\" is beyond the single-precision range once converted to"
         " kg-cm2"},
        {"TensorBeyondADoubleInLbIn2",
         second("1,200,10,-20,5,2,1.7e308,3.5,-0.1,0.2,0.05,,lb-in2,,,"),
         "line 2, column Tyy: \"1.7e308\" is beyond the single-precision range once converted"},
        {"ToleranceBeyondASingleInKgM2", withTail(",,kg-m2,,,1e305"),
         "line 3, column TolT: \"1e305\" is beyond the single-precision range once converted"},
        {"MassBeyondASingle", second("1,1e39,10,-20,5,2,3,3.5,-0.1,0.2,0.05"),
         "line 2, column Mass: \"1e39\" is beyond the single-precision range"},
        {"PercentageOver100", withTail(",,,150%,,"),
         "line 3, column TolMass: \"150%\" is over 100 % of the value"},
        {"RepeatedColumn",
         "ClubNo,Mass,CMx,CMy,CMz,Txx,Tyy,Tzz,Txy,Tyz,Tzx,Tyy\r\n" + row + ",3\r\n",
         "line 1, column Tyy: the column is given twice, as columns 7 and 12"},
    };
}

// Each case is named by its `name` field, so a failure names the case.
INSTANTIATE_TEST_SUITE_P(Cases, BadNominalCsvs, ::testing::ValuesIn(BadNominalCsvCases()),
                         [](const ::testing::TestParamInfo<BadNominalCsv>& param) {
                             return std::string(param.param.name);
                         });

// In place too: a refused value leaves the workbook as it was, and one
// that opens.
TEST_F(NominalCommand, ARefusedValueLeavesTheWorkbookInPlaceAsItWas)
{
    // Input and output are the same workbook, so a refused value must not have touched the input
    // file either.
    SaveWorkbook(Path("w.orvw"), Heads(6), {});
    const std::string before = ReadWholeFile(Path("w.orvw"));
    WriteWholeFile(Path("nominal.csv"),
                   std::string(kHeader) + "1,200,10,-20,5,1e305,3,3.5,-0.1,0.2,0.05,,kg-m2,,,\r\n");
    const Outcome outcome = OrvCalc(
        {"nominal", Path("w.orvw"), Path("nominal.csv"), Path("w.orvw")});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("line 2, column Txx"), std::string::npos) << outcome.err;
    EXPECT_EQ(ReadWholeFile(Path("w.orvw")), before);
    EXPECT_NO_THROW((void)ReadWorkbook(Path("w.orvw")));
}

TEST_F(NominalCommand, AClubDataFileIsNoPlaceForNominals)
{
    // The row stops after Tzx, with no Convention, Units or tolerance columns.
    const Outcome outcome = Import(
        std::string(kHeader) + "1,200,10,-20,5,2,3,3.5,-0.1,0.2,0.05\r\n", "out.orv");
    // Writing to a .orv club data file is refused with status 1 and creates nothing; with no
    // output given at all, it is a usage error with status 2.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("out.orv is not a workbook (.orvw)"), std::string::npos)
        << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(Path("out.orv")));
    EXPECT_EQ(OrvCalc({"nominal", Path("heads.orv"), Path("nominal.csv")}).status, 2);
}

// The worked example as a CAD program reports it, in kilograms and meters:
// its L's are the products of inertia (Pxy 0.1, Pyz -0.2, Pzx -0.05
// kg-cm^2), of mixed signs and sizes.
const char* const kCadReport = "Mass properties of Driver ( Part Configuration - Default )\n"
                               "Mass = 0.2 kilograms\n"
                               "Center of mass: ( meters )\n"
                               "\tX = 0.01\n\tY = -0.02\n\tZ = 0.005\n"
                               "Moments of inertia: ( kilograms * square meters )\n"
                               "Taken at the center of mass and aligned with the output "
                               "coordinate system.\n"
                               "\tLxx = 0.0002\tLxy = 0.00001\tLxz = -0.000005\n"
                               "\tLyx = 0.00001\tLyy = 0.0003\tLyz = -0.00002\n"
                               "\tLzx = -0.000005\tLzy = -0.00002\tLzz = 0.00035\n";

class NominalReportCommand : public NominalCommand {
protected:
    // The report is written as report.txt and always imported into out.orvw; `input` names the
    // document that supplies the heads and any existing nominals.
    Outcome FromReport(const std::string& text, std::vector<std::string> options,
                       const std::string& input = "heads.orv")
    {
        WriteWholeFile(Path("report.txt"), text);
        std::vector<std::string> arguments = {"nominal", Path(input), Path("report.txt"),
                                              Path("out.orvw")};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return OrvCalc(arguments);
    }
};

TEST_F(NominalReportCommand, AReportsLsAreProductsOfInertiaAndTheHeadKeepsItsTolerances)
{
    // This replaces SetUp's six heads with three.
    SaveDataFile(Path("heads.orv"), Heads(3));
    // Head 3 has a nominal with tolerances already; head 2 has none.
    ASSERT_EQ(Import(std::string(kHeader)
                         + "3,150,0,0,0,1,1,1,0,0,0,,,0.5,0.25,2%\r\n"
                           "1,150,0,0,0,1,1,1,0,0,0,,,,,\r\n",
                     "tolerances.orvw")
                  .status,
              0);
    const std::array<double, 6> tensor = {2, 3, 3.5, -0.1, 0.2, 0.05};
    for (const char* number : {"2", "3"}) {
        // Each run starts again from tolerances.orvw, so out.orvw holds that workbook with only
        // the --club-no head replaced. This is why head 3 still has mass 150 when head 2 is
        // imported.
        const Outcome outcome = FromReport(kCadReport, {"--club-no", number}, "tolerances.orvw");
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const Document read = ReadDocument(Path("out.orvw"));
        const std::size_t slot = std::stoul(number);
        const HeadNominal& nominal = *read.Extras.Heads.At(slot).nominal;
        // The report's 0.2 kg and 0.01 m compare as 200 and 10, and 0.0002 kg-m2 as 2 kg-cm2. As
        // products, Lxy 0.00001 becomes Txy -0.1.
        EXPECT_NEAR(nominal.Mass, 200, 1e-12);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(nominal.CM[i], (std::array<double, 3>{10, -20, 5})[i], 1e-12);
        for (std::size_t i = 0; i < tensor.size(); ++i)
            EXPECT_NEAR(nominal.Tensor[i], tensor[i], 1e-12) << number << " " << i;
        // The report replaces the nominal values but keeps tolerances already present: head 3
        // keeps 0.5 and 2 %, while head 2 had none and still has none.
        EXPECT_EQ(nominal.TolMass,
                  slot == 3 ? std::optional(NominalTolerance{0.5, false}) : std::nullopt);
        EXPECT_EQ(nominal.TolT,
                  slot == 3 ? std::optional(NominalTolerance{2, true}) : std::nullopt);
        // The other heads keep theirs.
        EXPECT_EQ(read.Extras.Heads.At(1).nominal->Mass, 150);
        if (slot == 2) {
            EXPECT_EQ(read.Extras.Heads.At(3).nominal->Mass, 150);
        }
    }

    // The same report's L's taken as tensor elements: the signs of the
    // off-diagonal ones turn.
    const Outcome tensorRead = FromReport(kCadReport, {"--club-no", "2", "--convention", "tensor"});
    ASSERT_EQ(tensorRead.status, 0) << tensorRead.err;
    const Document tensorDocument = ReadDocument(Path("out.orvw"));
    const HeadNominal& asTensor = *tensorDocument.Extras.Heads.At(2).nominal;
    EXPECT_NEAR(asTensor.Tensor[3], 0.1, 1e-12);
    EXPECT_NEAR(asTensor.Tensor[4], -0.2, 1e-12);
    EXPECT_NEAR(asTensor.Tensor[5], -0.05, 1e-12);
    EXPECT_NEAR(asTensor.Tensor[0], 2, 1e-12);

    // check --nominal of the report's head: nothing to tell apart.
    ASSERT_EQ(FromReport(kCadReport, {"--club-no", "1"}).status, 0);
    const Outcome check = OrvCalc({"check", Path("out.orvw"), "--nominal"});
    ASSERT_EQ(check.status, 0) << check.err;
    std::istringstream rows(check.out);
    std::string line;
    std::getline(rows, line);
    std::getline(rows, line);
    const std::vector<std::string> differences = LastFields(line, 11);
    for (std::size_t k = 0; k < 10; ++k)
        EXPECT_LT(std::fabs(std::stod(differences[k])), 1e-6) << line;
}

struct BadNominalReport {
    const char* name;
    std::string report;
    std::vector<std::string> options;
    // The expected exit status: 1 for a refused report or head, 2 for a wrong option.
    int status;
    std::string says;
};

class BadNominalReports : public NominalReportCommand,
                          public ::testing::WithParamInterface<BadNominalReport> { };

TEST_P(BadNominalReports, ExitWithTheProblemAndWriteNothing)
{
    WriteWholeFile(Path("out.orvw"), "the old output");
    const Outcome outcome = FromReport(GetParam().report, GetParam().options);
    EXPECT_EQ(outcome.status, GetParam().status);
    EXPECT_NE(outcome.err.find(GetParam().says), std::string::npos) << outcome.err;
    EXPECT_EQ(ReadWholeFile(Path("out.orvw")), "the old output");
}

std::vector<BadNominalReport> BadNominalReportCases()
{
    const std::string report = kCadReport;
    // Only the first occurrence of `what` is replaced; `what` must appear in the report.
    const auto replaced = [&report](const std::string& what, const std::string& with) {
        std::string text = report;
        return text.replace(text.find(what), what.size(), with);
    };
    return {
        {"NoSuchHead", report, {"--club-no", "9"}, 1, "report.txt, no head has the number \"9\""},
        {"NoLyy",
         replaced("Lyy = 0.0003", ""),
         {"--club-no", "1"},
         1,
         "report.txt, the moments of inertia have no Lyy"},
        {"UnknownUnit",
         replaced("( meters )", "( feet )"),
         {"--club-no", "1"},
         1,
         "the centre of mass is in \"feet\""},
        {"NoMass",
         replaced("0.2 kilograms", "0 kilograms"),
         {"--club-no", "1"},
         1,
         "report.txt, the mass is not above 0"},
        {"NotAReport",
         "ClubNo,Mass\r\n1,200\r\n",
         {"--club-no", "1"},
         1,
         "neither a CAD program's mass properties report"},
        {"UnknownConvention",
         report,
         {"--club-no", "1", "--convention", "inverse"},
         2,
         "orv-calc: --convention: \"inverse\" is not a convention: products or tensor"},
        {"ConventionOfACsv",
         report,
         {"--convention", "tensor"},
         2,
         "orv-calc: --convention: it goes with --club-no"},
        {"ClubNoTwice",
         report,
         {"--club-no", "1", "--club-no", "2"},
         2,
         "orv-calc: --club-no: it is given more than once"},
        {"NoClubNo", report, {"--club-no"}, 2, "orv-calc: --club-no: its value is missing"},
        {"OptionOfCheck",
         report,
         {"--club-no", "1", "--nominal"},
         2,
         "orv-calc: --nominal: an option of check, not of nominal"},
    };
}

// As with the CSV cases, each report case is named by its `name` field.
INSTANTIATE_TEST_SUITE_P(Cases, BadNominalReports, ::testing::ValuesIn(BadNominalReportCases()),
                         [](const ::testing::TestParamInfo<BadNominalReport>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
} // namespace orv::cli
