// orv-calc with workbooks: every command that reads a document takes either
// format by its content, recompute and import write the format their output
// is named for, and convert goes both ways, naming what a club data file
// drops.
#include "cli/orv_calc.h"
#include "tests/support/extras_columns.h"

#include "clubs/club_file.h"
#include "tests/cli/orv_calc_run.h"
#include "tests/inertia/worked_example.h"
#include "tests/support/test_files.h"
#include "workbook/document_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace orv::cli {
namespace {

using orv::testing::ReadWholeFile;
using orv::testing::TemporaryFolder;

// Records compared by their bytes: a broken head's results may be NaN.
std::string Bytes(const std::vector<ClubRecord>& slots) { return EncodeClubData(slots); }

// A spare slot with something in it, a computable head with stale results
// and a head of broken readings.
std::vector<ClubRecord> Heads()
{
    std::vector<ClubRecord> slots(3);
    slots[0].Measurements.Reserved1 = "spare";
    slots[0].Results.EigenX = 5;
    // Slot 1 is the one head that can be computed. Its EigenX of 99 is a stale result that
    // recompute must replace.
    slots[1].Measurements = orv::testing::WorkedExample(200, 60);
    slots[1].Measurements.ClubNo = "7";
    slots[1].Measurements.ClubName = "Driver \u00e9";
    slots[1].Results.EigenX = 99;
    slots[2].Measurements.ClubName = "Broken";
    // A negative mass and an Izz of 1e30 make this head's readings unusable, while the slot still
    // takes part in every round trip byte for byte.
    slots[2].Measurements.Mass = -1;
    slots[2].Measurements.Izz = 1e30f;
    return slots;
}

// One extra of each kind, which is why the convert message counts "1 frame, 1 instrument
// uncertainties, 1 notes".
WorkbookExtras Extras()
{
    WorkbookExtras extras;
    extras.Frame = "lie-0";
    extras.Notes = "notes";
    extras.Uncertainties = StoredUncertainties{0.1, 0.05, 0.5, true, 1, 0.2};
    return extras;
}

// Every test gets its own temporary folder; Path joins a name onto it.
class WorkbookCommands : public ::testing::Test {
protected:
    [[nodiscard]] std::string Path(const std::string& name) const
    {
        return (folder.path() / name).string();
    }

    TemporaryFolder folder;
};

TEST_F(WorkbookCommands, AClubDataFileConvertedToAWorkbookAndBackIsTheSameBytes)
{
    SaveDataFile(Path("a.orv"), Heads());
    // The ".orvw" output name makes convert write a workbook, which ReadDocument confirms by
    // content.
    const Outcome there = OrvCalc({"convert", Path("a.orv"), Path("a.orvw")});
    ASSERT_EQ(there.status, 0) << there.err;
    EXPECT_EQ(ReadDocument(Path("a.orvw")).Format, DocumentFormat::Workbook);
    const Outcome back = OrvCalc({"convert", Path("a.orvw"), Path("b.orv")});
    ASSERT_EQ(back.status, 0) << back.err;
    // A workbook made from club data has no extras, so converting back drops nothing and prints
    // nothing.
    EXPECT_EQ(back.err, "");
    // Club data through a workbook and back is byte-identical, spare slot and broken head
    // included.
    EXPECT_EQ(ReadWholeFile(Path("b.orv")), ReadWholeFile(Path("a.orv")));
}

TEST_F(WorkbookCommands, ConvertingToAClubDataFileNamesWhatItDrops)
{
    SaveWorkbook(Path("a.orvw"), Heads(), Extras());
    const Outcome run = OrvCalc({"convert", Path("a.orvw"), Path("a.orv")});
    EXPECT_EQ(run.status, 0);
    // The message counts each extra kind that Extras() filled. The heads themselves still come out
    // exactly as Heads() encodes them.
    EXPECT_EQ(run.err, "orv-calc: " + Path("a.orv")
                           + " is a club data file, which keeps the heads only; dropped: 1 frame,"
                             " 1 instrument uncertainties, 1 notes\n");
    // Slot contents stay untouched by convert: the stale EigenX of 99 and the broken head's values
    // come out as stored.
    EXPECT_EQ(ReadWholeFile(Path("a.orv")), Bytes(Heads()));
}

// Each reading command gives the same from a workbook as from the club
// data file it holds, whatever the workbook's name.
TEST_F(WorkbookCommands, EveryReadingCommandTakesAWorkbookByItsContent)
{
    SaveDataFile(Path("a.orv"), Heads());
    // A workbook named ".dat" shows that reading goes by content, not by extension.
    SaveWorkbook(Path("a.dat"), Heads(), Extras());
    const std::vector<std::vector<std::string>> commands = {
        {"export"}, {"check"}, {"check", "--u-mass", "0.1", "--hints", "--rules"}};
    for (const std::vector<std::string>& command : commands) {
        std::vector<std::string> fromClubData = command;
        // The input name goes right after the command word, before any options.
        fromClubData.insert(fromClubData.begin() + 1, Path("a.orv"));
        std::vector<std::string> fromWorkbook = command;
        fromWorkbook.insert(fromWorkbook.begin() + 1, Path("a.dat"));
        const Outcome expected = OrvCalc(fromClubData);
        const Outcome got = OrvCalc(fromWorkbook);
        EXPECT_EQ(got.status, expected.status) << command[0] << got.err;
        EXPECT_EQ(got.out, expected.out) << command[0];
        // Guards against both runs failing alike with empty output, which would compare equal.
        EXPECT_FALSE(got.out.empty());
    }
}

// check judges in the frame --frame gives, else in the workbook's, else
// lie-0, and names it in every row; a workbook's frame that names no preset
// is refused when verdicts are asked, naming it.
TEST_F(WorkbookCommands, CheckJudgesInTheDocumentsFrameUnlessOneIsGiven)
{
    // Slot 0 stays empty and slot 1 holds the head. A club data file of the same heads has no
    // frame at all.
    std::vector<ClubRecord> heads(2);
    heads[1].Measurements = orv::testing::WorkedExample(200, 56);
    const auto saveWithFrame = [&](const std::string& name, const std::string& frame) {
        WorkbookExtras extras;
        extras.Frame = frame;
        SaveWorkbook(Path(name), heads, extras);
        return Path(name);
    };
    SaveDataFile(Path("a.orv"), heads);
    // Runs check with --rules on the given words, expects success and returns the text after the
    // header's first CRLF, so the last row ends with the frame column.
    const auto rowOf = [&](std::vector<std::string> words) {
        words.insert(words.begin(), "check");
        words.emplace_back("--rules");
        const Outcome run = OrvCalc(words);
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out.substr(run.out.find("\r\n") + 2);
    };
    const std::string lieZero = rowOf({Path("a.orv")});
    const std::string entered = rowOf({saveWithFrame("e.orvw", "entered-lie")});
    EXPECT_TRUE(lieZero.ends_with(",lie-0\r\n")) << lieZero;
    EXPECT_TRUE(entered.ends_with(",entered-lie\r\n")) << entered;
    // Dropping the final frame column shows the verdicts themselves differ between lie-0 and
    // entered-lie.
    EXPECT_NE(entered.substr(0, entered.rfind(',')), lieZero.substr(0, lieZero.rfind(',')));
    // At the head's lie of 56 degrees a fixture's frame judges alike.
    const std::string fixed = rowOf({Path("a.orv"), "--frame", "fixed-lie=56"});
    EXPECT_EQ(fixed.substr(0, fixed.rfind(',')), entered.substr(0, entered.rfind(',')));
    // --frame outranks the workbook's own frame.
    EXPECT_EQ(rowOf({Path("e.orvw"), "--frame", "lie-0"}), lieZero);
    // An empty stored frame counts as none and falls back to lie-0.
    EXPECT_EQ(rowOf({saveWithFrame("z.orvw", "")}), lieZero);

    const std::string described = saveWithFrame("d.orvw", "z up at address");
    // An unknown stored frame is a data failure, status 1, and no row is printed. The same file
    // passes once --frame is given.
    const Outcome refused = OrvCalc({"check", described, "--rules"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "orv-calc: " + described
                               + ": the document's frame \"z up at address\" is none of lie-0,"
                                 " entered-lie and fixed-lie=DEG: give --frame\n");
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(OrvCalc({"check", described, "--rules", "--frame", "lie-0"}).status, 0);
    // A badly spelled --frame is a usage error, status 2, unlike the status 1 for a bad document.
    const Outcome wrong = OrvCalc({"check", Path("a.orv"), "--frame", "lie-60"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_TRUE(wrong.err.starts_with("orv-calc: --frame: \"lie-60\" is not a frame: lie-0,"
                                      " entered-lie or fixed-lie=DEG (DEG from -90 to 90)\n"))
        << wrong.err;
}

// Head types come in by import's HeadType column, stay in a workbook, go
// out by export's, and decide whether check judges a head at all.
TEST_F(WorkbookCommands, HeadTypesGoThroughImportCheckAndExport)
{
    {
        // LF line ends. Row 3's HeadType is empty.
        std::ofstream typedCsv(Path("typed.csv"), std::ios::binary);
        typedCsv
            << "ClubNo,ClubName,Mass,Volume,CMx,CMy,CMz,Ixx,Iyy,Izz,Ixy,Iyz,Izx,LieAngle,HeadType\n"
               "1,Driver,200,480,10,-20,5,2.85,3.25,4.5,3.35,4.275,3.625,60,wood\n"
               "2,Putter,200,480,10,-20,5,2.85,3.25,4.5,3.35,4.275,3.625,60,putter\n"
               "3,Spare,200,480,10,-20,5,2.85,3.25,4.5,3.35,4.275,3.625,60,\n"
               "4,Seven,200,480,10,-20,5,2.85,3.25,4.5,3.35,4.275,3.625,60,iron\n";
    }
    const Outcome imported = OrvCalc({"import", Path("typed.csv"), Path("typed.orvw")});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    // Five entries for four rows: index 0 is the spare slot ahead of the imported heads, then one
    // per row in order. An empty cell reads as Unspecified.
    EXPECT_EQ(ExtrasColumn(ReadDocument(Path("typed.orvw")).Extras.Heads, &HeadExtras::type),
              (std::vector<HeadType>{HeadType::Unspecified, HeadType::Wood, HeadType::Putter,
                                     HeadType::Unspecified, HeadType::Iron}));

    const Outcome checked = OrvCalc({"check", Path("typed.orvw"), "--rules"});
    ASSERT_EQ(checked.status, 0) << checked.err;
    const std::string text = checked.out;
    // Each row runs from row number, ClubNo and ClubName to the frame last. Putter and iron get an
    // empty field and not-subject twice; wood and unspecified heads are judged alike.
    EXPECT_NE(text.find("\r\n1,1,Driver,,2.3317,3668,conforming,nonconforming,lie-0\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\n2,2,Putter,,2.3317,,not-subject,not-subject,lie-0\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\n3,3,Spare,,2.3317,3668,conforming,nonconforming,lie-0\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\n4,4,Seven,,2.3317,,not-subject,not-subject,lie-0\r\n"),
              std::string::npos)
        << text;

    // Export names them in a last column, which import reads back.
    const Outcome exported = OrvCalc({"export", Path("typed.orvw"), Path("typed-out.csv")});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string csv = ReadWholeFile(Path("typed-out.csv"));
    // The header is the text before the first CR. HeadType comes after EllipsoidVolume, as the
    // last column.
    EXPECT_TRUE(csv.substr(0, csv.find('\r')).ends_with(",EllipsoidVolume,HeadType")) << csv;
    EXPECT_NE(csv.find(",putter\r\n"), std::string::npos);
    EXPECT_NE(csv.find(",unspecified\r\n"), std::string::npos);
    // Export then import gives back the same types, Unspecified included.
    ASSERT_EQ(OrvCalc({"import", Path("typed-out.csv"), Path("again.orvw")}).status, 0);
    EXPECT_EQ(ExtrasColumn(ReadDocument(Path("again.orvw")).Extras.Heads, &HeadExtras::type),
              ExtrasColumn(ReadDocument(Path("typed.orvw")).Extras.Heads, &HeadExtras::type));
    // A document without types exports as it always did.
    SaveDataFile(Path("plain.orv"), std::vector<ClubRecord>(2));
    EXPECT_EQ(OrvCalc({"export", Path("plain.orv")}).out.find("HeadType"), std::string::npos);

    // "3 head types" counts the wood, putter and iron cells. The empty cell, and the spare slot
    // read as Unspecified, are not counted.
    const Outcome toClubData = OrvCalc({"import", Path("typed.csv"), Path("typed.orv")});
    EXPECT_EQ(toClubData.status, 0);
    EXPECT_EQ(toClubData.err, "orv-calc: " + Path("typed.orv")
                                  + " is a club data file, which keeps the heads only; dropped: 3"
                                    " head types\n");
    {
        std::ofstream wrongCsv(Path("wrong.csv"), std::ios::binary);
        wrongCsv
            << "ClubNo,ClubName,Mass,Volume,CMx,CMy,CMz,Ixx,Iyy,Izz,Ixy,Iyz,Izx,LieAngle,HeadType\n"
               "1,Driver,200,480,10,-20,5,2.85,3.25,4.5,3.35,4.275,3.625,60,driver\n";
    }
    const Outcome wrong = OrvCalc({"import", Path("wrong.csv"), Path("wrong.orvw")});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.err.find("line 2, column HeadType: \"driver\" is no head type"),
              std::string::npos)
        << wrong.err;
    EXPECT_FALSE(std::filesystem::exists(Path("wrong.orvw")));
}

// export --units names the unit in every moment's header and import reads
// any of them back to the same singles; other columns keep their units.
TEST_F(WorkbookCommands, ExportInAnyUnitImportsBackToTheSameSingles)
{
    // Slot 0 stays empty. Izz and Ixy carry many digits, so each unit must convert out and back to
    // exactly the same single.
    std::vector<ClubRecord> heads(3);
    heads[1].Measurements = orv::testing::WorkedExample(455, 57.5f);
    heads[2].Measurements = orv::testing::WorkedExample(180, 62);
    heads[2].Measurements.Izz = 4.123457f;
    heads[2].Measurements.Ixy = 3.3333333f;
    SaveDataFile(Path("a.orv"), heads);
    // Import computes the results: so does recompute.
    ASSERT_EQ(OrvCalc({"recompute", Path("a.orv"), Path("a.orv")}).status, 0);
    // The default export is the reference every unit's round trip must reproduce.
    const std::string plain = OrvCalc({"export", Path("a.orv")}).out;
    for (const char* unit : {"g-cm2", "kg-cm2", "kg-m2", "oz-in2", "lb-in2"}) {
        const Outcome exported = OrvCalc({"export", Path("a.orv"), Path("u.csv"), "--units", unit});
        ASSERT_EQ(exported.status, 0) << exported.err;
        const std::string csv = ReadWholeFile(Path("u.csv"));
        const std::string header = csv.substr(0, csv.find('\r'));
        // kg-cm2 is written without a bracketed unit; every other unit is named in brackets after
        // each moment.
        const std::string named = std::string(unit) == "kg-cm2" ? ""
                                                                : "[" + std::string(unit) + "]";
        for (const char* moment : {"Ixx", "Izx", "EigenX", "IzzC", "IzcPrime"})
            EXPECT_NE(header.find("," + std::string(moment) + named + ","), std::string::npos)
                << header;
        // Mass, volume and centre columns keep their plain names in every unit.
        EXPECT_NE(header.find(",Mass,Volume,CMx,"), std::string::npos) << header;
        ASSERT_EQ(OrvCalc({"import", Path("u.csv"), Path("b.orv")}).status, 0) << unit;
        EXPECT_EQ(OrvCalc({"export", Path("b.orv")}).out, plain) << unit;
    }
    // A g-cm2 value is 1000 times its kg-cm2 value, so 4.5 reads as 4500; the commas on both sides
    // keep it from matching inside a longer number.
    EXPECT_NE(OrvCalc({"export", Path("a.orv"), "--units", "g-cm2"}).out.find(",4500,"),
              std::string::npos);
    // An unknown unit spelling and a missing unit are both usage errors, status 2.
    EXPECT_EQ(OrvCalc({"export", Path("a.orv"), "--units", "g-cm^2"}).status, 2);
    EXPECT_EQ(OrvCalc({"export", Path("a.orv"), "--units"}).status, 2);
}

TEST_F(WorkbookCommands, RecomputeWritesTheFormatItsOutputIsNamedFor)
{
    SaveDataFile(Path("a.orv"), Heads());
    // Recompute replaces the stale EigenX and turns the broken head's results to whatever its
    // readings give, so the expected bytes differ from Heads().
    ASSERT_EQ(OrvCalc({"recompute", Path("a.orv"), Path("expected.orv")}).status, 0);
    const std::string expected = ReadWholeFile(Path("expected.orv"));
    ASSERT_NE(expected, Bytes(Heads()));

    SaveWorkbook(Path("w.orvw"), Heads(), Extras());
    // Recomputing a workbook in place changes its slots exactly as for club data and keeps every
    // extra.
    const Outcome inPlace = OrvCalc({"recompute", Path("w.orvw"), Path("w.orvw")});
    ASSERT_EQ(inPlace.status, 0) << inPlace.err;
    const Workbook workbook = ReadWorkbook(Path("w.orvw"));
    EXPECT_EQ(Bytes(workbook.Slots), expected);
    EXPECT_EQ(workbook.Extras, Extras());

    const Outcome toWorkbook = OrvCalc({"recompute", Path("a.orv"), Path("b.orvw")});
    ASSERT_EQ(toWorkbook.status, 0) << toWorkbook.err;
    EXPECT_EQ(Bytes(ReadWorkbook(Path("b.orvw")).Slots), expected);

    // A workbook recomputed into a club data file names the frame it drops; the heads still match.
    const Outcome toClubData = OrvCalc({"recompute", Path("w.orvw"), Path("c.orv")});
    ASSERT_EQ(toClubData.status, 0) << toClubData.err;
    EXPECT_NE(toClubData.err.find("dropped: 1 frame"), std::string::npos) << toClubData.err;
    EXPECT_EQ(ReadWholeFile(Path("c.orv")), expected);
}

TEST_F(WorkbookCommands, ImportWritesAWorkbookWhenItsOutputIsNamedSo)
{
    // CRLF line ends, one head.
    const std::string csv =
        "ClubNo,ClubName,Mass,Volume,CMx,CMy,CMz,Ixx,Iyy,Izz,Ixy,Iyz,Izx,"
        "LieAngle\r\n7,Driver,200,460,1,2,3,4000,3000,5000,3500,4000,4500,60\r\n";
    std::ofstream(Path("in.csv"), std::ios::binary) << csv;
    ASSERT_EQ(OrvCalc({"import", Path("in.csv"), Path("a.orv")}).status, 0);
    const Outcome run = OrvCalc({"import", Path("in.csv"), Path("a.orvw")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadDocument(Path("a.orvw")).Format, DocumentFormat::Workbook);
    // The same import gives identical heads in either format.
    EXPECT_EQ(Bytes(ReadWorkbook(Path("a.orvw")).Slots), ReadWholeFile(Path("a.orv")));
}

TEST_F(WorkbookCommands, ABadWorkbookFailsEveryCommandWithItsNameAndWritesNothing)
{
    // Not SQLite, though named as a workbook; and a workbook of a newer ORV.
    std::ofstream(Path("bad.orvw"), std::ios::binary) << std::string(300, '\0');
    SaveWorkbook(Path("newer.orvw"), Heads(), {});
    {
        // SQLite keeps user_version as four big-endian bytes. Setting the lowest one makes the
        // file read as version 9, the number the last check expects in the message.
        std::string bytes = ReadWholeFile(Path("newer.orvw"));
        bytes[63] = 9; // user_version, big-endian at byte 60
        std::ofstream(Path("newer.orvw"), std::ios::binary) << bytes;
    }
    // Both inputs fail every command with status 1 and their own name. No output file appears, and
    // the input keeps its bytes even when it is also the output.
    for (const char* input : {"bad.orvw", "newer.orvw"}) {
        const std::string before = ReadWholeFile(Path(input));
        for (const std::vector<std::string>& command :
             std::vector<std::vector<std::string>>{{"export", Path(input), Path("out.csv")},
                                                   {"check", Path(input), Path("out.csv")},
                                                   {"recompute", Path(input), Path("out.orv")},
                                                   {"recompute", Path(input), Path(input)},
                                                   {"convert", Path(input), Path("out.orv")}}) {
            const Outcome run = OrvCalc(command);
            EXPECT_EQ(run.status, 1) << command[0] << " " << input;
            EXPECT_NE(run.err.find(Path(input)), std::string::npos) << run.err;
            EXPECT_FALSE(std::filesystem::exists(Path("out.csv")));
            EXPECT_FALSE(std::filesystem::exists(Path("out.orv")));
        }
        EXPECT_EQ(ReadWholeFile(Path(input)), before);
    }
    EXPECT_NE(OrvCalc({"export", Path("newer.orvw")}).err.find("newer ORV (workbook version 9"),
              std::string::npos);
}

// An output that is the input through a descriptor open on it would be
// written over from its first byte while it is read: refused, as every
// command refuses it, with the input as it was.
TEST_F(WorkbookCommands, AnOutputThatIsTheInputThroughADescriptorIsRefused)
{
    SaveWorkbook(Path("a.orvw"), Heads(), Extras());
    SaveDataFile(Path("a.orv"), Heads());
    for (const char* input : {"a.orvw", "a.orv"}) {
        const std::string before = ReadWholeFile(Path(input));
        // A read-write descriptor on the input gives it a second name under /proc/self/fd and
        // /dev/fd; its number goes into the output path.
        const int fd = ::open(Path(input).c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const std::string number = std::to_string(fd);
        for (const std::string& output : {"/proc/self/fd/" + number, "/dev/fd/" + number}) {
            for (const char* command : {"convert", "recompute"}) {
                const Outcome run = OrvCalc({command, Path(input), output});
                EXPECT_EQ(run.status, 1) << command << ' ' << output;
                // Both commands see through the descriptor path to the input file, refuse with
                // status 1, and leave the input as it was.
                EXPECT_NE(run.err.find("is the input file"), std::string::npos) << run.err;
                EXPECT_EQ(ReadWholeFile(Path(input)), before) << command << ' ' << output;
            }
        }
        ::close(fd);
    }
}

TEST(WorkbookCommandsUsage, ConvertTakesTwoNames)
{
    // convert with one name or with three is a usage error, status 2.
    EXPECT_EQ(OrvCalc({"convert", "a.orv"}).status, 2);
    EXPECT_EQ(OrvCalc({"convert", "a.orv", "b.orvw", "c"}).status, 2);
    EXPECT_NE(OrvCalc({"--help"}).out.find("convert IN OUT"), std::string::npos);
}

} // namespace
} // namespace orv::cli
