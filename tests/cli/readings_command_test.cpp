// orv-calc readings and check --readings: a session's readings put into
// the heads they name, the value taken in each reading field, the results
// computed and the readings kept; every wrong line refused by its number
// with nothing written; check's uncertainties per head.
#include "cli/club_csv.h"
#include "cli/csv.h"
#include "cli/orv_calc.h"
#include "clubs/club_file.h"
#include "inertia/readings.h"
#include "tests/cli/orv_calc_run.h"
#include "tests/inertia/worked_example.h"
#include "tests/support/extras_columns.h"
#include "tests/support/test_files.h"
#include "workbook/document_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <tuple>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

// Declared so that posix_spawn can hand each started orv-calc the test's own environment.
extern char** environ;

namespace orv::cli {
namespace {

using orv::testing::ReadWholeFile;
using orv::testing::TemporaryFolder;
using orv::testing::WriteWholeFile;

// Two heads numbered 7 and 8 and a third also numbered 9; head 8 already
// holds readings of Ixx and Iyy from an earlier session.
std::vector<ClubRecord> Heads()
{
    // Slot 0 is left default-constructed and the loop starts at 1. Slot k then gets ClubNo k + 6,
    // so slots 1, 2 and 3 carry 7, 8 and 9; Edit(2) and At(2) below mean the head numbered 8.
    std::vector<ClubRecord> slots(4);
    for (std::size_t slot = 1; slot < slots.size(); ++slot) {
        slots[slot].Measurements = orv::testing::WorkedExample(200, 60);
        slots[slot].Measurements.ClubNo = std::to_string(slot + 6);
        // The stored results are those a fresh computation gives. A later comparison with
        // ResultsAsCalculated then shows only whether the command recomputed after changing a
        // field.
        slots[slot].Results = ResultsAsCalculated(slots[slot].Measurements);
    }
    return slots;
}

WorkbookExtras EarlierSession()
{
    WorkbookExtras extras;
    // These readings are head {1, 2, 3} with tare {0.5} for Ixx, and head {4, 5} with no tare for
    // Iyy. The session below replaces Ixx and leaves Iyy alone.
    extras.Heads.Edit(2).readings[ReadQuantity::Ixx] = {{1, 2, 3}, {0.5}};
    extras.Heads.Edit(2).readings[ReadQuantity::Iyy] = {{4, 5}, {}};
    return extras;
}

class ReadingsCommand : public ::testing::Test {
protected:
    // Each test starts from a fresh in.orvw in its own temporary folder, so no test sees another's
    // output.
    void SetUp() override { SaveWorkbook(Path("in.orvw"), Heads(), EarlierSession()); }

    [[nodiscard]] std::string Path(const std::string& name) const
    {
        return (folder.path() / name).string();
    }

    // Writes the CSV to r.csv and runs "readings in.orvw r.csv <out>". The output name defaults to
    // the workbook out.orvw.
    Outcome TakeCsv(const std::string& csv, const std::string& out = "out.orvw")
    {
        WriteWholeFile(Path("r.csv"), csv);
        return OrvCalc({"readings", Path("in.orvw"), Path("r.csv"), Path(out)});
    }

    TemporaryFolder folder;
};

TEST_F(ReadingsCommand, EachNamedQuantityGetsTheValueTakenAndItsReadings)
{
    // The header ends in CRLF and the rows in LF, and " 203 " carries spaces. Both must be
    // accepted, since the run is asserted to succeed and the Mass below is 202.
    const Outcome run = TakeCsv("ClubNo,Quantity,Kind,Value\r\n"
                                "8,Ixx,head,4000.5\n"
                                "8,Ixx,tare,100.25\n"
                                "8,Ixx,head,4001.5\n"
                                "8,Ixx,tare,100.75\n"
                                "8,Mass,head,201\n"
                                "8,Mass,head, 203 \n"
                                "7,CMz,head,-3.5\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const Document out = ReadDocument(Path("out.orvw"));
    const std::vector<ClubRecord> before = Heads();

    // Head 8: Ixx and Mass replaced, Iyy's earlier readings kept, and every
    // field with readings holds their value taken.
    const ClubMeasurements& eight = out.Slots[2].Measurements;
    // The value taken is the mean of the head readings less the mean of the tares: (4000.5 +
    // 4001.5) / 2 − (100.25 + 100.75) / 2 = 4001 − 100.5 = 3900.5.
    EXPECT_EQ(eight.Ixx, 3900.5f);
    // Mass has no tares, so its value is just the mean: (201 + 203) / 2 = 202.
    EXPECT_EQ(eight.Mass, 202.0f);
    // Iyy is absent from this CSV, yet its field becomes 4.5, the mean of the earlier session's 4
    // and 5.
    EXPECT_EQ(eight.Iyy, 4.5f);
    EXPECT_EQ(eight.Izz, before[2].Measurements.Izz);
    const HeadReadings& read = out.Extras.Heads.At(2).readings;
    // The earlier Ixx readings {1, 2, 3} and {0.5} are gone: a quantity named in the session
    // replaces its readings rather than adding to them.
    EXPECT_EQ(read[ReadQuantity::Ixx], (QuantityReadings{{4000.5, 4001.5}, {100.25, 100.75}}));
    EXPECT_EQ(read[ReadQuantity::Mass], (QuantityReadings{{201, 203}, {}}));
    EXPECT_EQ(read[ReadQuantity::Iyy], EarlierSession().Heads.Edit(2).readings[ReadQuantity::Iyy]);
    EXPECT_EQ(out.Slots[2].Results, ResultsAsCalculated(eight));
    // This guards the check above it. Equal results alone could mean nothing was recomputed, so
    // the results must also differ from those stored before the run.
    EXPECT_NE(out.Slots[2].Results, before[2].Results);

    // Head 7: its CMz; head 9 untouched.
    EXPECT_EQ(out.Slots[1].Measurements.CMz, -3.5f);
    EXPECT_EQ(out.Slots[1].Results, ResultsAsCalculated(out.Slots[1].Measurements));
    // Compares the whole record, measurements and results alike, with the record written by
    // Heads().
    EXPECT_EQ(out.Slots[3], before[3]);
    EXPECT_TRUE(out.Extras.Heads.At(3).readings.Empty());
}

TEST_F(ReadingsCommand, AClubDataFileInGivesAWorkbookOut)
{
    SaveDataFile(Path("in.orv"), Heads());
    // ClubNo 9 is slot 3. Its Izx becomes (12 + 14) / 2 = 13.
    WriteWholeFile(Path("r.csv"), "ClubNo,Quantity,Kind,Value\n9,Izx,head,12\n9,Izx,head,14\n");
    const Outcome run = OrvCalc({"readings", Path("in.orv"), Path("r.csv"), Path("out.orvw")});
    ASSERT_EQ(run.status, 0) << run.err;
    const Document out = ReadDocument(Path("out.orvw"));
    EXPECT_EQ(out.Format, DocumentFormat::Workbook);
    EXPECT_EQ(out.Slots[3].Measurements.Izx, 13.0f);
    EXPECT_EQ(out.Extras.Heads.At(3).readings[ReadQuantity::Izx].head,
              (std::vector<double>{12, 14}));
}

TEST_F(ReadingsCommand, AClubDataFileOutIsRefusedWithNothingWritten)
{
    // Asks for an .orv output, which cannot hold readings.
    const Outcome run = TakeCsv("ClubNo,Quantity,Kind,Value\n7,Ixx,head,1\n", "out.orv");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("readings are kept in a workbook only"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(Path("out.orv")));
}

// Each row of the table names a case. The name is also the case's test name through the lambda
// that ends the instantiation, so every name must be unique and made only of letters and digits.
struct BadCsv {
    const char* name;
    const char* csv;
    const char* says; // the message after "r.csv, "
};

// Lets gtest print a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const BadCsv& bad, std::ostream* out) { *out << bad.name; }

class BadReadingsCsv : public ReadingsCommand, public ::testing::WithParamInterface<BadCsv> { };

TEST_P(BadReadingsCsv, IsRefusedByLineWithNothingWritten)
{
    // A file already at the output path shows that a refused run leaves existing output untouched,
    // not merely that it creates none.
    WriteWholeFile(Path("out.orvw"), "the old output");
    const Outcome run = TakeCsv(GetParam().csv);
    EXPECT_EQ(run.status, 1);
    // The whole of standard error must match. This fixes the "orv-calc: " prefix, the file name,
    // the line number and the single trailing newline.
    EXPECT_EQ(run.err, "orv-calc: " + Path("r.csv") + ", " + GetParam().says + "\n");
    EXPECT_EQ(ReadWholeFile(Path("out.orvw")), "the old output");
}

constexpr const char* kHeader = "ClubNo,Quantity,Kind,Value\n";

INSTANTIATE_TEST_SUITE_P(
    EveryError, BadReadingsCsv,
    ::testing::Values(
        BadCsv{"Empty", "", "line 1: the header ClubNo,Quantity,Kind,Value is missing"},
        BadCsv{"WrongHeader", "ClubNo,Quantity,Value\n7,Ixx,1\n",
               "line 1: the header must be ClubNo,Quantity,Kind,Value"},
        BadCsv{"UnknownClub", "ClubNo,Quantity,Kind,Value\n7,Ixx,head,1\n42,Ixx,head,1\n",
               "line 3: ClubNo \"42\" is no head of the document"},
        BadCsv{"SpareSlotIsNoHead", "ClubNo,Quantity,Kind,Value\n,Ixx,head,1\n",
               "line 2: ClubNo \"\" is no head of the document"},
        BadCsv{"UnknownQuantity", "ClubNo,Quantity,Kind,Value\n7,ixx,head,1\n",
               "line 2: Quantity \"ixx\" is none of Mass, CMx, CMy, CMz, Ixx, Iyy, Izz, Ixy, "
               "Iyz, Izx and no set-up of the fixture (x, y, z, xy, yz, zx)"},
        BadCsv{"UnknownKind", "ClubNo,Quantity,Kind,Value\n7,Ixx,Head,1\n",
               "line 2: Kind \"Head\" is neither head nor tare"},
        BadCsv{"TareOfTheMass", "ClubNo,Quantity,Kind,Value\n7,Mass,tare,1\n",
               "line 2: a tare is read only for the six moments, not for Mass"},
        BadCsv{"NotANumber", "ClubNo,Quantity,Kind,Value\n7,Ixx,head,1\n7,Ixx,head,abc\n",
               "line 3: Value \"abc\" is not a finite number"},
        BadCsv{"Infinite", "ClubNo,Quantity,Kind,Value\n7,Ixx,head,inf\n",
               "line 2: Value \"inf\" is not a finite number"},
        BadCsv{"NaN", "ClubNo,Quantity,Kind,Value\n7,Ixx,head,nan\n",
               "line 2: Value \"nan\" is not a finite number"},
        BadCsv{"EmptyValue", "ClubNo,Quantity,Kind,Value\n7,Ixx,head,\n",
               "line 2: Value \"\" is not a finite number"},
        BadCsv{"TrailingText", "ClubNo,Quantity,Kind,Value\n7,Ixx,head,12kg\n",
               "line 2: Value \"12kg\" is not a finite number"},
        BadCsv{"BeyondASingle", "ClubNo,Quantity,Kind,Value\n7,Ixx,head,1e39\n",
               "line 2: Value \"1e39\" is beyond the single-precision range"},
        BadCsv{"TooFewFields", "ClubNo,Quantity,Kind,Value\n7,Ixx,head\n",
               "line 2: has 3 fields; a reading has 4: ClubNo,Quantity,Kind,Value"},
        BadCsv{"ValueTakenBeyondASingle",
               "ClubNo,Quantity,Kind,Value\n7,Ixx,head,1\n8,Izz,head,3e38\n8,Izz,tare,-3e38\n",
               "line 3: Izz of ClubNo \"8\" has a value taken beyond the single-precision range"},
        BadCsv{"TareWithoutHead", "ClubNo,Quantity,Kind,Value\n7,Ixx,head,5\n8,Iyz,tare,1\n",
               "line 3: Iyz of ClubNo \"8\" has tare readings but no reading of the head"},
        // A record over two lines is named by the line it starts on.
        BadCsv{"RecordOverTwoLines", "ClubNo,Quantity,Kind,Value\n7,Ixx,head,1\n\"8\n\",Ixx,x,1\n",
               "line 3: ClubNo \"8\n\" is no head of the document"},
        BadCsv{"QuoteNeverClosed", "ClubNo,Quantity,Kind,Value\n7,Ixx,head,\"1\n",
               "line 2: a quoted field is never closed"},
        // As import refuses it: a number that is not 0 would be stored as 0.
        BadCsv{
            "TooCloseToZero", "ClubNo,Quantity,Kind,Value\n7,Ixx,head,1\n7,Ixx,tare,1e-46\n",
            "line 3: Value \"1e-46\" is too close to 0 for single precision, which would store 0"},
        BadCsv{
            "ASubnormalDouble", "ClubNo,Quantity,Kind,Value\n7,Ixx,head,1e-320\n",
            "line 2: Value \"1e-320\" is too close to 0 for single precision, which would store 0"},
        BadCsv{"BelowEveryDouble", "ClubNo,Quantity,Kind,Value\n7,Ixx,head,-1e-400\n",
               "line 2: Value \"-1e-400\" is too close to 0 for single precision, which would "
               "store 0"},
        BadCsv{"BeyondEveryDouble", "ClubNo,Quantity,Kind,Value\n7,Ixx,head,1e400\n",
               "line 2: Value \"1e400\" is not a finite number"}),
    [](const auto& param) { return std::string(param.param.name); });

// A message quotes a field by its first few dozen characters, a NUL
// escaped: neither a huge field nor a NUL makes it unreadable.
TEST_F(ReadingsCommand, AMessageQuotesAFieldShortAndEscaped)
{
    // Written once before the loop, because every case must leave it as it is.
    WriteWholeFile(Path("out.orvw"), "the old output");
    // The first case is built with an explicit length of 6, since a string literal would end at
    // the NUL. The third case holds 10,000,000 sevens and an x, 10,000,001 bytes. Its message
    // keeps 40 of them and gives the full size in bytes.
    const struct {
        std::string value;
        std::string says;
    } cases[] = {
        {std::string("20\0 kg", 6), "line 2: Value \"20\\0 kg\" is not a finite number"},
        {"\x1B[2J", "line 2: Value \"\\x1B[2J\" is not a finite number"},
        {std::string(10'000'000, '7') + "x", "line 2: Value \"" + std::string(40, '7')
                                                 + "\"... (10000001 bytes) is not a finite number"},
    };
    for (const auto& c : cases) {
        const Outcome run = TakeCsv(std::string(kHeader) + "7,Ixx,head," + c.value + "\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "orv-calc: " + Path("r.csv") + ", " + c.says + "\n");
        EXPECT_EQ(ReadWholeFile(Path("out.orvw")), "the old output");
    }
}

// Starts orv-calc with `arguments`, its standard error into `errors`.
pid_t StartOrvCalc(const std::vector<std::string>& arguments, const std::string& errors)
{
    // argv[0] is the program's own path, followed by the caller's arguments.
    std::vector<std::string> words = {ORV_CALC_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // Each pointer points into a string in words. words lives until the function returns, so the
    // pointers stay valid through posix_spawn.
    for (std::string& word : words)
        argv.push_back(word.data());
    // exec-style argument vectors must end with a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's descriptor 2 opens the errors file, created or truncated. Each run's standard
    // error therefore lands in its own file, which the caller can read after waiting.
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    EXPECT_EQ(::posix_spawn(&pid, ORV_CALC_PATH, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int ExitStatusOf(pid_t pid)
{
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    // A child ended by a signal gives −1, which no exit status can equal. A crash then fails the
    // status checks instead of passing for a clean exit.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two in-place runs at once never both take the workbook they read: the
// one that finds it held, or changed, says so naming it and writes
// nothing, and every run that succeeds has its readings in the workbook.
TEST_F(ReadingsCommand, InPlaceRunsAtOnceLoseNoReadings)
{
    SaveWorkbook(Path("w.orvw"), Heads(), {});
    WriteWholeFile(Path("a.csv"), std::string(kHeader) + "7,Ixx,head,2.5\n");
    WriteWholeFile(Path("b.csv"), std::string(kHeader) + "8,Izz,head,3.5\n");
    for (int round = 0; round < 20; ++round) {
        // The workbook is reset each round so a previous round's readings cannot hide a loss in
        // this one.
        SaveWorkbook(Path("w.orvw"), Heads(), {});
        // Both runs are started before either is waited on, so they may overlap. Each reads w.orvw
        // and writes w.orvw in place.
        const pid_t a = StartOrvCalc({"readings", Path("w.orvw"), Path("a.csv"), Path("w.orvw")},
                                     Path("a.err"));
        const pid_t b = StartOrvCalc({"readings", Path("w.orvw"), Path("b.csv"), Path("w.orvw")},
                                     Path("b.err"));
        const int statusA = ExitStatusOf(a);
        const int statusB = ExitStatusOf(b);
        const Workbook read = ReadWorkbook(Path("w.orvw"));
        // Run a sets head 7 (slot 1) Ixx and run b sets head 8 (slot 2) Izz. Each run's outcome is
        // checked against its own head.
        for (const auto& [status, errors, slot, quantity] :
             {std::tuple{statusA, "a.err", 1u, ReadQuantity::Ixx},
              std::tuple{statusB, "b.err", 2u, ReadQuantity::Izz}}) {
            const std::string said = ReadWholeFile(Path(errors));
            if (status == 0) {
                // A success counts only if its reading is still there after the other run has
                // ended too.
                EXPECT_FALSE(read.Extras.Heads.At(slot).readings[quantity].head.empty()) << round;
            } else {
                // The only failure accepted is exit 1 with a message naming the workbook. Any
                // other status fails the test.
                EXPECT_EQ(status, 1) << said;
                EXPECT_NE(said.find(Path("w.orvw")), std::string::npos) << said;
            }
        }
    }
}

// A workbook that another program holds (an orv-calc replacing it) is not
// read to be replaced: exit 1 naming it, and nothing written.
TEST_F(ReadingsCommand, AWorkbookHeldByAnotherProgramIsLeftAlone)
{
    SaveWorkbook(Path("w.orvw"), Heads(), {});
    const std::string before = ReadWholeFile(Path("w.orvw"));
    WriteWholeFile(Path("a.csv"), std::string(kHeader) + "7,Ixx,head,2.5\n");
    // This descriptor and its exclusive flock stand for another program holding the workbook. The
    // lock belongs to this test process, so orv-calc sees it from outside.
    const int held = ::open(Path("w.orvw").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const Outcome run = OrvCalc({"readings", Path("w.orvw"), Path("a.csv"), Path("w.orvw")});
    ::close(held);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "orv-calc: " + Path("w.orvw")
                           + " is being saved by another program; nothing was written. Try again"
                             " once it is done\n");
    // The workbook must be byte for byte what it was before the refused run.
    EXPECT_EQ(ReadWholeFile(Path("w.orvw")), before);
    // Not held, it is replaced.
    EXPECT_EQ(OrvCalc({"readings", Path("w.orvw"), Path("a.csv"), Path("w.orvw")}).status, 0);
}

TEST_F(ReadingsCommand, TwoHeadsOfOneNumberCannotBeToldApart)
{
    std::vector<ClubRecord> heads = Heads();
    // Slot 3's number becomes 7, the same as slot 1's, so ClubNo 7 in the CSV matches two heads.
    heads[3].Measurements.ClubNo = "7";
    SaveWorkbook(Path("in.orvw"), heads, {});
    const Outcome run = TakeCsv(std::string(kHeader) + "7,Ixx,head,1\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("line 2: ClubNo \"7\" is the number of more than one head"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(Path("out.orvw")));
}

// The row of slot `slot` of check's CSV, field by field, by column name.
std::map<std::string, std::string> CheckRow(const std::string& csv, std::size_t slot)
{
    // rows[0] is the header. Row index slot is taken as the data row of that slot, so CheckRow(…,
    // 1) is the head numbered 7.
    const std::vector<CsvRow> rows = ParseCsv(csv);
    std::map<std::string, std::string> fields;
    // Each header name is paired with the field at the same position in the chosen row.
    for (std::size_t i = 0; i < rows[0].fields.size(); ++i)
        fields[rows[0].fields[i]] = rows[slot].fields[i];
    return fields;
}

TEST_F(ReadingsCommand, CheckGivesEachHeadWithReadingsItsOwnUncertainties)
{
    WorkbookExtras extras;
    // Five readings of Ixx (s = 1.58, uA = 0.71) less three tares (s = 0.5,
    // uA = 0.29): uA = 0.764.
    extras.Heads.Edit(2).readings[ReadQuantity::Ixx] = {{4000, 4001, 4002, 4003, 4004},
                                                        {99.5, 100, 100.5}};
    SaveWorkbook(Path("with.orvw"), Heads(), extras);
    SaveWorkbook(Path("without.orvw"), Heads(), {});
    const auto check = [&](const std::string& name, std::vector<std::string> options) {
        options.insert(options.begin(), {"check", Path(name)});
        const Outcome run = OrvCalc(options);
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    };
    const std::string with = check("with.orvw", {"--u-moment", "0.5", "--readings"});
    const std::string without = check("without.orvw", {"--u-moment", "0.5", "--readings"});

    // A head without readings: the instrument's alone.
    EXPECT_EQ(CheckRow(with, 1), CheckRow(without, 1));
    // Head 7 has no readings in either workbook, so its count and its uA are both 0.
    EXPECT_EQ(CheckRow(with, 1)["n(Ixx)"], "0");
    EXPECT_EQ(CheckRow(with, 1)["uA(Ixx)"], "0");

    const auto eight = CheckRow(with, 2);
    EXPECT_EQ(eight.at("n(Ixx)"), "5");
    EXPECT_EQ(eight.at("n(Iyy)"), "0");
    EXPECT_EQ(eight.at("uA(Ixx)"), "0.764");
    EXPECT_EQ(eight.at("uA(Iyy)"), "0");
    // Ixx's reading now 0.5 (instrument) and 0.764 (spread) uncertain: IxxC
    // follows Ixx one for one.
    EXPECT_EQ(CheckRow(without, 2).at("u(IxxC)"), "0.5");
    // The instrument's 0.5 and the spread's 0.764 add in quadrature: sqrt(0.25 + 0.5837) =
    // sqrt(0.8337) ≈ 0.913.
    EXPECT_EQ(eight.at("u(IxxC)"), "0.913");
    // Head 8 has no Iyy readings in this workbook, so u(IyyC) must match the workbook without
    // readings.
    EXPECT_EQ(eight.at("u(IyyC)"), CheckRow(without, 2).at("u(IyyC)"));

    // Without --readings the columns are as ever, the uncertainties the same.
    const std::string plain = check("with.orvw", {"--u-moment", "0.5"});
    EXPECT_EQ(plain.find("n(Ixx)"), std::string::npos);
    // The readings still enter the uncertainty without --readings. Only the n and uA columns go
    // away, so u(IxxC) is again 0.913.
    EXPECT_EQ(CheckRow(plain, 2).at("u(IxxC)"), "0.913");
}

// The Outliers column names each reading Grubbs' test flags by its quantity,
// its side and its place among that side's readings, counted from 1.
TEST_F(ReadingsCommand, CheckNamesTheOutlyingReadings)
{
    WorkbookExtras extras;
    // Five evenly spaced readings of head 7: none stands out, and its Outliers field stays empty.
    extras.Heads.Edit(1).readings[ReadQuantity::Ixx] = {{4000, 4001, 4002, 4003, 4004}, {}};
    // 4060 is the third of four readings, far from the rest, which gives "Ixx:3".
    extras.Heads.Edit(2).readings[ReadQuantity::Ixx] = {{4000, 4001, 4060, 4002}, {}};
    // The tare 0.7 is third among the tares, which gives "Izx:tare:3". The head side 12, 12.1 and
    // 12.2 yields nothing.
    extras.Heads.Edit(2).readings[ReadQuantity::Izx] = {{12, 12.1, 12.2}, {0.5, 0.5, 0.7, 0.5}};
    // Two readings lie far from the rest: 12 is ninth and 7 is tenth.
    extras.Heads.Edit(2).readings[ReadQuantity::CMz] = {{2, 2.1, 1.9, 2, 2.1, 1.9, 2, 2, 12, 7},
                                                        {}};
    SaveWorkbook(Path("with.orvw"), Heads(), extras);
    const Outcome run = OrvCalc({"check", Path("with.orvw"), "--readings"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Outliers is the last column, after uA(Izx), and the header line ends in CRLF.
    EXPECT_NE(run.out.find(",uA(Izx),Outliers\r\n"), std::string::npos) << run.out;
    EXPECT_EQ(CheckRow(run.out, 1).at("Outliers"), "");
    // CMz: the farther of two wild readings alone.
    EXPECT_EQ(CheckRow(run.out, 2).at("Outliers"), "CMz:9;Ixx:3;Izx:tare:3");
}

} // namespace
} // namespace orv::cli
