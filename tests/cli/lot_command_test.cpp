// orv-calc lot end to end: a row per lot with its statistics, the heads
// left out counted, the plan's chance, the I-MR table in the order the
// heads were measured, every wrong argument and file named; check's
// decision rule; and the lots through import and export.
#include "cli/orv_calc.h"
#include "tests/support/extras_columns.h"

#include "tests/cli/lot_documents.h"
#include "tests/cli/orv_calc_run.h"
#include "tests/inertia/worked_example.h"
#include "tests/support/test_files.h"
#include "workbook/document_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

namespace orv::cli {
namespace {

using orv::testing::ReadWholeFile;
using orv::testing::TemporaryFolder;
using orv::testing::WriteWholeFile;

// Each test gets its own TemporaryFolder, so documents and outputs never meet across tests; Path
// names a file inside it without creating anything, and Save writes lot documents there.
class LotCommand : public ::testing::Test {
protected:
    [[nodiscard]] std::string Path(const std::string& name) const
    {
        return (folder.path() / name).string();
    }

    // Writes the members with SaveLots, with an empty decision rule unless one is given, and
    // returns the full path so the result can go straight into an argument list.
    std::string Save(const std::string& name, const std::vector<Member>& members,
                     const std::string& decision = "")
    {
        SaveLots(Path(name), members, decision);
        return Path(name);
    }

    // The shared fixture document, always named lots.orvw; tests that also save other documents
    // give them other names so this one stays as StandardLots made it.
    std::string Standard() { return Save("lots.orvw", StandardLots()); }

    TemporaryFolder folder;
};

TEST_F(LotCommand, GivesARowPerLotWithItsStatistics)
{
    const Outcome run = OrvCalc({"lot", Standard()});
    ASSERT_EQ(run.status, 0) << run.err;
    const Table rows = Rows(run.out);
    // The header row plus one row per lot: the unnamed lot, B and L1.
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{"Lot", "N", "Excluded", "Mean", "SD", "MeanU", "ProcessSD",
                                        "Limit", "Ppu", "PpuLower95", "POver", "PpmOver",
                                        "Conforming", "Nonconforming", "Undecided"}));
    // Sorted by name: "" (no lot) first; its one head gives no statistics.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"", "1", "0", "", "", "", "", "6", "", "", "", "",
                                                 "1", "0", "0"}));
    // Rows are sorted by lot name, so B comes before L1 by plain string order.
    EXPECT_EQ(rows[2][0], "B");
    EXPECT_EQ(rows[3][0], "L1");
    // L1: the putter and the impossible head are left out.
    EXPECT_EQ(Field(rows, 3, "N"), "4");
    EXPECT_EQ(Field(rows, 3, "Excluded"), "2");
    // Of L1's six heads the four kept give (5.7 + 5.8 + 5.9 + 5.95) / 4 = 23.35 / 4 = 5.8375.
    const double mean = (5.7 + 5.8 + 5.9 + 5.95) / 4;
    // Sample standard deviation with n − 1 = 3: squared deviations sum to 0.036875, so sd ≈
    // sqrt(0.01229) ≈ 0.1109.
    const double sd = std::sqrt((std::pow(5.7 - mean, 2) + std::pow(5.8 - mean, 2)
                                 + std::pow(5.9 - mean, 2) + std::pow(5.95 - mean, 2))
                                / 3);
    EXPECT_NEAR(std::stod(Field(rows, 3, "Mean")), mean, 1e-5);
    EXPECT_NEAR(std::stod(Field(rows, 3, "SD")), sd, 1e-5);
    // Without uncertainties the process's spread is the lot's.
    EXPECT_EQ(Field(rows, 3, "MeanU"), "0");
    EXPECT_EQ(Field(rows, 3, "ProcessSD"), Field(rows, 3, "SD"));
    // One-sided capability against the upper limit 6: 0.1625 / (3 × 0.1109) ≈ 0.489.
    const double ppu = (6 - mean) / (3 * sd);
    EXPECT_NEAR(std::stod(Field(rows, 3, "Ppu")), ppu, 1e-3);
    // 1.6448536 is the one-sided 95% normal quantile; 1/36 is 1/(9n) and 6 is 2(n − 1) for n = 4,
    // giving about 0.489 − 1.645 × 0.260 ≈ 0.06.
    EXPECT_NEAR(std::stod(Field(rows, 3, "PpuLower95")),
                ppu - 1.6448536 * std::sqrt(1.0 / 36 + ppu * ppu / 6), 1e-3);
    // Normal tail above the limit: z = 0.1625 / 0.1109 ≈ 1.466, so POver ≈ 0.071; the tolerance is
    // 0.1% of the value itself.
    const double over = 0.5 * std::erfc((6 - mean) / sd / std::sqrt(2.0));
    EXPECT_NEAR(std::stod(Field(rows, 3, "POver")), over, over * 1e-3);
    // The tolerance over × 1e3 is again 0.1% of the expected parts per million.
    EXPECT_NEAR(std::stod(Field(rows, 3, "PpmOver")), over * 1e6, over * 1e3);
    EXPECT_EQ(Field(rows, 3, "Conforming"), "4");
    // Row 2 is lot B, which also has four heads counted.
    EXPECT_EQ(Field(rows, 2, "N"), "4");
}

// Every run here sets a moment uncertainty, so values near the limit have a spread the decision
// rules can act on.
TEST_F(LotCommand, TheDecisionRuleDecidesTheCounts)
{
    const std::string lots = Standard();
    // Runs lot with the extra words and returns L1's counts as
    // "conforming/nonconforming/undecided", for example "4/0/0".
    const auto counts = [&](std::vector<std::string> more) {
        std::vector<std::string> words = {"lot", lots, "--u-moment", "0.05"};
        words.insert(words.end(), more.begin(), more.end());
        const Outcome run = OrvCalc(words);
        EXPECT_EQ(run.status, 0) << run.err;
        const Table rows = Rows(run.out);
        return Field(rows, 3, "Conforming") + "/" + Field(rows, 3, "Nonconforming") + "/"
               + Field(rows, 3, "Undecided");
    };
    // Simple acceptance takes every value within 6; a guard band of 2u
    // refuses those near the limit; zones leaves them undecided.
    EXPECT_EQ(counts({"--decision", "simple"}), "4/0/0");
    const std::string guarded = counts({"--decision", "guard-band"});
    const std::string zones = counts({});
    // Guard band and zones accept the same heads; they differ only in where the rest go.
    EXPECT_EQ(guarded.substr(0, guarded.find('/')), zones.substr(0, zones.find('/')));
    // Under the guard band the undecided count ends in 0, while under zones it does not.
    EXPECT_EQ(guarded.back(), '0');
    EXPECT_NE(zones.back(), '0');
    // With no --decision the standard document, saved with an empty rule, is judged by zones.
    EXPECT_EQ(counts({"--decision", "zones"}), zones);
    // The document's rule, unless one is given.
    const std::string simple = Save("simple.orvw", {{5.9f, "A", ""}, {5.95f, "A", ""}}, "simple");
    const Outcome documents = OrvCalc({"lot", simple, "--u-moment", "0.05"});
    // The document's simple rule accepts both heads.
    EXPECT_EQ(Field(Rows(documents.out), 1, "Conforming"), "2");
    const Outcome given = OrvCalc({"lot", simple, "--u-moment", "0.05", "--decision", "zones"});
    // A --decision on the command line overrides the document's rule: under zones neither head
    // counts as conforming.
    EXPECT_EQ(Field(Rows(given.out), 1, "Conforming"), "0");
}

TEST_F(LotCommand, APlanGivesTheChanceTheLotPasses)
{
    // A single plan: eight heads sampled, accepted with at most one over the limit.
    const Outcome single = OrvCalc({"lot", Standard(), "--plan", "8,1"});
    ASSERT_EQ(single.status, 0) << single.err;
    const Table rows = Rows(single.out);
    EXPECT_EQ(rows[0].back(), "PlanAccept");
    // The unnamed lot has no POver, so its PlanAccept cell stays empty.
    EXPECT_EQ(rows[1].back(), "");
    const double p = std::stod(Field(rows, 3, "POver"));
    // Binomial chance of zero or one head over in eight, with p taken from the lot's own POver.
    EXPECT_NEAR(std::stod(Field(rows, 3, "PlanAccept")),
                std::pow(1 - p, 8) + 8 * p * std::pow(1 - p, 7), 1e-3);
    // A double plan N,C,R,N2,C2: four heads, accept with none over, reject at two, otherwise draw
    // four more.
    const Outcome twice = OrvCalc({"lot", Standard(), "--plan", "4,0,2,4,1"});
    ASSERT_EQ(twice.status, 0) << twice.err;
    const Table second = Rows(twice.out);
    EXPECT_EQ(second[0].back(), "PlanSecondStage");
    // A second stage when exactly one of four is over; it passes when none
    // of the next four is.
    const double q = std::stod(Field(second, 3, "POver"));
    // Exactly one over in four: 4q(1 − q)^3.
    const double one = 4 * q * std::pow(1 - q, 3);
    EXPECT_NEAR(std::stod(Field(second, 3, "PlanSecondStage")), one, 1e-3);
    // Accepted at once with none over, or after one over when the next four add none.
    EXPECT_NEAR(std::stod(Field(second, 3, "PlanAccept")),
                std::pow(1 - q, 4) + one * std::pow(1 - q, 4), 1e-3);
}

TEST_F(LotCommand, TheImrTableFollowsTheTimeOfMeasurement)
{
    // With the lot table and the I-MR table both sent to files, nothing is written to standard
    // output.
    const Outcome run = OrvCalc({"lot", Standard(), Path("lots.csv"), "--imr", Path("imr.csv")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const Table imr = Rows(ReadWholeFile(Path("imr.csv")));
    EXPECT_EQ(imr[0], (std::vector<std::string>{"Lot", "ClubNo", "Value", "MR", "CL", "UCL", "LCL",
                                                "MRUCL", "Rules"}));
    // Only the heads left in; B by time (11:00Z, 10:00Z... : 10, 11, 12
    // o'clock UTC), the undated one after them.
    std::vector<std::string> order;
    // Each row is keyed as lot:club so the order across lots and within B can be compared in one
    // list.
    for (std::size_t k = 1; k < imr.size(); ++k)
        order.push_back(imr[k][0] + ":" + imr[k][1]);
    EXPECT_EQ(order, (std::vector<std::string>{":7", "B:10", "B:11", "B:8", "B:9", "L1:1", "L1:2",
                                               "L1:3", "L1:4"}));
    // B's moving ranges 5.3 - 5.1, 5.0 - 5.3, 5.2 - 5.0: mean 0.2333.
    EXPECT_EQ(imr[2][3], "");
    // B:11 minus B:10 is 5.3 − 5.1 = 0.2.
    EXPECT_NEAR(std::stod(imr[3][3]), 0.2, 1e-5);
    // B's centre line is the mean (5.1 + 5.3 + 5.0 + 5.2) / 4 = 5.15.
    EXPECT_NEAR(std::stod(imr[2][4]), 5.15, 1e-5);
    // 2.66 is the individuals-chart factor: 5.15 + 2.66 × 0.2333 ≈ 5.771.
    EXPECT_NEAR(std::stod(imr[2][5]), 5.15 + 2.66 * 0.7 / 3, 1e-4);
    // 5.15 − 0.6207 ≈ 4.529.
    EXPECT_NEAR(std::stod(imr[2][6]), 5.15 - 2.66 * 0.7 / 3, 1e-4);
    // 3.267 is the moving-range chart factor: 3.267 × 0.2333 ≈ 0.762.
    EXPECT_NEAR(std::stod(imr[2][7]), 3.267 * 0.7 / 3, 1e-4);
    EXPECT_EQ(imr[1][4], "5.6"); // one head: its value, no limits
    EXPECT_EQ(imr[1][5], "");
    // The lot table written to the file has the same four rows as on standard output.
    EXPECT_EQ(Rows(ReadWholeFile(Path("lots.csv"))).size(), 4U);
}

TEST_F(LotCommand, ARunawayHeadBreaksTheRules)
{
    // Twelve heads alternating 5.79 and 5.85 keep every moving range at 0.06; the thirteenth, at
    // 6.2, jumps by 0.35.
    std::vector<Member> members;
    for (int k = 0; k < 12; ++k)
        members.push_back({k % 2 == 0 ? 5.79f : 5.85f, "R", ""});
    members.push_back({6.2f, "R", ""});
    const Outcome run = OrvCalc({"lot", Save("r.orvw", members), "--imr", Path("r.csv")});
    ASSERT_EQ(run.status, 0) << run.err;
    const Table imr = Rows(ReadWholeFile(Path("r.csv")));
    // Lot R has no measurement times, so its heads keep their club order and the runaway head is
    // last.
    EXPECT_EQ(imr.back()[1], "13");
    // Column 8 is Rules: only the runaway head is flagged.
    EXPECT_EQ(imr.back()[8], "1");
    for (std::size_t k = 1; k + 1 < imr.size(); ++k)
        EXPECT_EQ(imr[k][8], "") << k;
}

// Any quantity can be charted; its limit comes from the rules or from --limit.
TEST_F(LotCommand, AnyQuantityWithALimit)
{
    const std::string lots = Standard();
    const Outcome volume = OrvCalc({"lot", lots, "--quantity", "Volume"});
    ASSERT_EQ(volume.status, 0) << volume.err;
    // Volume's limit comes from the rules with no --limit needed.
    EXPECT_EQ(Field(Rows(volume.out), 3, "Limit"), "470");
    EXPECT_EQ(Field(Rows(volume.out), 3, "Mean"), "460");
    const Outcome mass = OrvCalc({"lot", lots, "--quantity", "Mass", "--limit", "199.5"});
    ASSERT_EQ(mass.status, 0) << mass.err;
    // A limit just under the heads' mass makes every L1 head nonconforming.
    EXPECT_EQ(Field(Rows(mass.out), 3, "Nonconforming"), "4");
    // A probability column such as PConf(IzcAt60) is also accepted as a quantity.
    const Outcome margin = OrvCalc({"lot", lots, "--quantity", "PConf(IzcAt60)", "--limit", "1"});
    EXPECT_EQ(margin.status, 0) << margin.err;
}

// Usage errors exit with status 2 and print nothing on standard output; an empty expected text
// means the usage summary itself.
TEST_F(LotCommand, WrongArgumentsAreNamed)
{
    const std::string lots = Standard();
    const struct {
        std::vector<std::string> arguments;
        const char* said;
    } cases[] = {
        {{"lot"}, ""},
        {{"lot", lots, "a.csv", "b.csv"}, ""},
        {{"lot", lots, "--quantity", "Mass"},
         "--quantity Mass: the rules set no limit on it; give --limit"},
        {{"lot", lots, "--quantity", "Foo"}, "--quantity: \"Foo\" is no quantity"},
        {{"lot", lots, "--quantity"}, "--quantity: its value is missing"},
        {{"lot", lots, "--limit", "abc"}, "--limit: \"abc\" is not a number"},
        {{"lot", lots, "--limit", "inf"}, "--limit: \"inf\" is not a number"},
        {{"lot", lots, "--decision", "strict"},
         "--decision: \"strict\" is not a decision rule: zones, simple, guard-band or"
         " probability=P (0.5 < P < 1)"},
        {{"lot", lots, "--decision", "probability=0.4"}, "--decision: \"probability=0.4\""},
        {{"lot", lots, "--plan", "8,8"}, "--plan: \"8,8\": the plan needs N >= 1 and 0 <= C < N"},
        {{"lot", lots, "--plan", "8,1,3"}, "--plan: \"8,1,3\": a plan is N,C or N,C,R,N2,C2"},
        {{"lot", lots, "--plan", "8,1", "--plan", "8,1"}, "--plan: it is given more than once"},
        {{"lot", lots, "--imr"}, "--imr: its value is missing"},
        {{"lot", lots, "--hints"}, "--hints: an option of check, not of lot"},
        {{"lot", lots, "--only", "1"}, "--only: an option of report, not of lot"},
        {{"check", lots, "--plan", "8,1"}, "--plan: an option of report and lot, not of check"},
        {{"check", lots, "--decision", "maybe"}, "--decision: \"maybe\" is not a decision rule"},
    };
    for (const auto& c : cases) {
        const Outcome run = OrvCalc(c.arguments);
        EXPECT_EQ(run.status, 2) << c.said;
        // The message must open the error output, not merely appear somewhere in it.
        const std::string named = *c.said == '\0' ? "Usage: orv-calc"
                                                  : "orv-calc: " + std::string(c.said);
        EXPECT_TRUE(run.err.starts_with(named)) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// File errors exit with status 1; the input is never altered, and no output file is left behind,
// even when only the second of two outputs fails.
TEST_F(LotCommand, FilesThatCannotBeReadOrWrittenAreNamed)
{
    const std::string lots = Standard();
    const struct {
        std::vector<std::string> arguments;
        std::string said;
    } cases[] = {
        {{"lot", Path("none.orvw")}, Path("none.orvw")},
        {{"lot", lots, lots}, lots + " is the input file"},
        {{"lot", lots, "--imr", lots}, lots + " is the input file"},
        {{"lot", lots, Path("a.csv"), "--imr", Path("a.csv")},
         "--imr " + Path("a.csv") + " is OUT.csv as well"},
        {{"lot", lots, Path("no/such/a.csv")}, Path("no/such/a.csv")},
        {{"lot", lots, Path("b.csv"), "--imr", Path("no/such/i.csv")}, Path("no/such/i.csv")},
        {{"lot", Save("odd.orvw", {{5.8f, "A", ""}}, "strict")},
         "the document's decision rule \"strict\" is none of zones, simple, guard-band and"
         " probability=P: give --decision"},
    };
    const std::string before = ReadWholeFile(lots);
    for (const auto& c : cases) {
        const Outcome run = OrvCalc(c.arguments);
        EXPECT_EQ(run.status, 1) << c.said;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // The input document is byte-for-byte the same after every refused run.
    EXPECT_EQ(ReadWholeFile(lots), before);
    EXPECT_FALSE(std::filesystem::exists(Path("a.csv")));
    // b.csv is not created even though only the I-MR path, in a missing folder, was at fault.
    EXPECT_FALSE(std::filesystem::exists(Path("b.csv")));
}

// The three probability and decision columns appear only when --decision is given or the document
// states a rule.
TEST_F(LotCommand, CheckStatesItsDecisionRuleOnlyWhenOneIsStated)
{
    const std::string lots = Standard();
    const Outcome plain = OrvCalc({"check", lots, "--rules", "--u-moment", "0.05"});
    const Outcome zones = OrvCalc(
        {"check", lots, "--rules", "--u-moment", "0.05", "--decision", "zones"});
    // Equal moments about x and z leave the axes ill-defined: a finding.
    ASSERT_EQ(zones.status, 3) << zones.err;
    const Table a = Rows(plain.out);
    const Table b = Rows(zones.out);
    ASSERT_EQ(a.size(), b.size());
    // zones is today's verdicts to the byte, with three columns more.
    for (std::size_t k = 0; k < a.size(); ++k) {
        ASSERT_EQ(b[k].size(), a[k].size() + 3);
        EXPECT_EQ(std::vector<std::string>(b[k].begin(), b[k].begin() + 9),
                  std::vector<std::string>(a[k].begin(), a[k].begin() + 9));
        EXPECT_EQ(std::vector<std::string>(b[k].begin() + 12, b[k].end()),
                  std::vector<std::string>(a[k].begin() + 9, a[k].end()));
    }
    EXPECT_EQ((std::vector<std::string>(b[0].begin() + 9, b[0].begin() + 12)),
              (std::vector<std::string>{"PConf(IzcAt60)", "PConf(Volume)", "Decision"}));
    EXPECT_EQ(Field(b, 1, "Decision"), "zones");
    // 5.7 with u(IzcAt60) from 0.05 per reading: p_c by the normal cdf.
    const double u = std::stod(Field(b, 1, "u(IzcAt60)"));
    // The chance that the true value lies below 6: the normal cdf of (6 − 5.7) / u.
    EXPECT_NEAR(std::stod(Field(b, 1, "PConf(IzcAt60)")),
                0.5 * std::erfc(-(6 - 5.7) / u / std::sqrt(2.0)), 1e-3);
    EXPECT_EQ(Field(b, 5, "PConf(IzcAt60)"), ""); // the putter
    EXPECT_EQ(Field(b, 5, "MOIRule"), "not-subject");
    EXPECT_EQ(Field(b, 6, "PConf(IzcAt60)"), ""); // no rigid body
    EXPECT_EQ(Field(b, 6, "MOIRule"), "undecided");
    // A head with no rigid body still gets a volume probability; here it is 1.
    EXPECT_EQ(Field(b, 6, "PConf(Volume)"), "1");

    const Outcome simple = OrvCalc(
        {"check", lots, "--rules", "--u-moment", "0.05", "--decision", "simple"});
    // Head 4 counts as conforming under simple but not under zones.
    EXPECT_EQ(Field(Rows(simple.out), 4, "MOIRule"), "conforming");
    EXPECT_NE(Field(b, 4, "MOIRule"), "conforming");
    // A document whose rule is probability=0.9 names that rule in the Decision column without any
    // --decision.
    const Outcome probable = OrvCalc({"check", Save("p.orvw", {{5.9f, "A", ""}}, "probability=0.9"),
                                      "--rules", "--u-moment", "0.05"});
    ASSERT_EQ(probable.status, 3) << probable.err;
    EXPECT_EQ(Field(Rows(probable.out), 1, "Decision"), "probability=0.9");
}

TEST_F(LotCommand, LotsGoThroughImportAndExport)
{
    // Three extra columns after LieAngle; this input ends its lines with a bare newline.
    const std::string header =
        "ClubNo,ClubName,Mass,Volume,CMx,CMy,CMz,Ixx,Iyy,Izz,Ixy,Iyz,Izx,LieAngle,Lot,Serial,"
        "MeasuredAt\n";
    const std::string head = "200,460,0,0,0,5.8,3,5.8,4.4,4.4,5.8,0";
    WriteWholeFile(Path("in.csv"), header + "1,A," + head + ",L-1,S 001,2024-03-05T10:20:30Z\n"
                                       + "2,B," + head + ",,,\n" + "3,C," + head
                                       + ",\"L,2\",S3,2024-03-06\n");
    const Outcome imported = OrvCalc({"import", Path("in.csv"), Path("in.orvw")});
    ASSERT_EQ(imported.status, 0) << imported.err;
    const Document document = ReadDocument(Path("in.orvw"));
    // Index 0 is the empty slot ahead of club 1; club 2's empty fields give an empty lot, and the
    // quoted "L,2" keeps its comma.
    EXPECT_EQ(ExtrasColumn(document.Extras.Heads, &HeadExtras::lot),
              (std::vector<HeadLot>{
                  {}, {"L-1", "S 001", "2024-03-05T10:20:30Z"}, {}, {"L,2", "S3", "2024-03-06"}}));
    const Outcome exported = OrvCalc({"export", Path("in.orvw")});
    ASSERT_EQ(exported.status, 0) << exported.err;
    // Export writes CRLF line endings, so the header is cut at the first "\r\n".
    const std::string first = exported.out.substr(0, exported.out.find("\r\n"));
    EXPECT_TRUE(first.ends_with(",Lot,Serial,MeasuredAt")) << first;
    EXPECT_NE(exported.out.find(",L-1,S 001,2024-03-05T10:20:30Z\r\n"), std::string::npos);
    EXPECT_NE(exported.out.find(",\"L,2\",S3,2024-03-06\r\n"), std::string::npos);
    // A club data file has no place for them, and says so.
    const Outcome dropped = OrvCalc({"import", Path("in.csv"), Path("in.orv")});
    // A club data file drops the lot data without failing, and the warning counts the two heads
    // that had some.
    EXPECT_EQ(dropped.status, 0) << dropped.err;
    EXPECT_NE(dropped.err.find("2 lots"), std::string::npos) << dropped.err;
    // A document without lots exports as ever.
    const Outcome plain = OrvCalc({"export", Path("in.orv")});
    // Without lot data the export has no Lot column at all.
    EXPECT_EQ(plain.out.find("Lot"), std::string::npos);
}

TEST_F(LotCommand, ImportRefusesABadTimeOrALongLotNamingTheLine)
{
    const std::string header =
        "ClubNo,ClubName,Mass,Volume,CMx,CMy,CMz,Ixx,Iyy,Izz,Ixy,Iyz,Izx,LieAngle,Lot,"
        "MeasuredAt\n";
    const std::string head = "200,460,0,0,0,5.8,3,5.8,4.4,4.4,5.8,0";
    const struct {
        std::string rows;
        std::string said;
    } cases[] = {
        {"1,A," + head + ",L,2024-03-05\n2,B," + head + ",L,05.03.2024\n",
         "line 3, column MeasuredAt: \"05.03.2024\" is not a date and time of ISO 8601"},
        {"1,A," + head + ",L,2024-02-30\n", "line 2, column MeasuredAt: \"2024-02-30\""},
        {"1,A," + head + "," + std::string(65, 'x') + ",\n",
         "line 2, column Lot: \"" + std::string(65, 'x') + "\" is longer than 64 characters"},
    };
    for (const auto& c : cases) {
        WriteWholeFile(Path("bad.csv"), header + c.rows);
        const Outcome run = OrvCalc({"import", Path("bad.csv"), Path("bad.orvw")});
        EXPECT_EQ(run.status, 1) << c.said;
        EXPECT_NE(run.err.find(Path("bad.csv") + ", " + c.said), std::string::npos) << run.err;
        // A refused import leaves no document behind.
        EXPECT_FALSE(std::filesystem::exists(Path("bad.orvw")));
    }
}

} // namespace
} // namespace orv::cli
