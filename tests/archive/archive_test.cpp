// The lab's archive against a real PostgreSQL server (the throwaway cluster
// of pg_cluster.sh): each test in a database of its own, made an archive by
// orv-calc archive init as the cluster's owner, used by the test roles
// orv_test_reader, orv_test_operator(2) and orv_test_reviewer(2).
#include "archive/archive.h"
#include "archive/schema.h"
#include "clubs/club_file.h"
#include "clubs/club_list.h"
#include "tests/cli/orv_calc_run.h"
#include "tests/support/extras_columns.h"
#include "tests/support/processes.h"
#include "tests/support/test_files.h"
#include "workbook/workbook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <csignal>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

namespace orv::archive {
namespace {

using cli::OrvCalc;
using orv::testing::ReadWholeFile;
using orv::testing::TemporaryFolder;

std::string ClusterFolder()
{
    std::ifstream state(ORV_ARCHIVE_CLUSTER_STATE);
    std::string folder;
    std::getline(state, folder);
    return folder;
}

// A workbook of `count` heads, each with its type, a nominal and readings
// (a set-up's among them) on every third, a lot, Serial and time of
// measurement on every fifth, and the workbook-wide extras.
Workbook SomeHeads(std::size_t count, const std::string& prefix = "H")
{
    Workbook workbook;
    workbook.Slots.resize(count + 1);
    for (std::size_t slot = 1; slot <= count; ++slot) {
        ClubMeasurements& m = workbook.Slots[slot].Measurements;
        m.ClubNo = prefix + std::to_string(slot);
        m.ClubName = "Driver \xC3\xA9 " + std::to_string(slot);
        m.Mass = 195.5f + static_cast<float>(slot % 7);
        m.Ixx = 2.5f;
        m.Izz = std::bit_cast<float>(0x7FC01234u); // a NaN with a payload
        workbook.Slots[slot].Results.EigenX = 3.25f;
        workbook.Extras.Heads.Edit(slot).type = slot % 2 == 0 ? HeadType::Wood : HeadType::Iron;
        if (slot % 3 == 0) {
            HeadNominal nominal;
            nominal.Mass = 200;
            nominal.CM = {1, 2, 3};
            nominal.Tensor = {4, 5, 6, -0.1, 0.2, 0.3};
            nominal.TolMass = NominalTolerance{1.5, true};
            workbook.Extras.Heads.Edit(slot).nominal = nominal;
            workbook.Extras.Heads.Edit(slot).readings[ReadQuantity::Ixx] = {{2.51, 2.49, 2.5},
                                                                            {0.1, 0.1}};
            workbook.Extras.Heads.Edit(slot).readings[ReadQuantity::Mass] = {{195.5}, {}};
            workbook.Extras.Heads.Edit(slot).readings.otherSetUps["tilt-15"] = {{2.7, 2.71}, {0.1}};
        }
        if (slot % 5 == 0)
            workbook.Extras.Heads.Edit(slot).lot = {"LOT-" + std::to_string(slot / 20),
                                                    "SN" + std::to_string(slot),
                                                    "2026-03-01T10:15+02:00"};
    }
    workbook.Extras.Frame = "entered-lie";
    workbook.Extras.Notes = "Session 12, fixture B";
    workbook.Extras.Uncertainties = StoredUncertainties{0.1, 0.05, 0.5, true, 1, 0.2};
    workbook.Extras.Calibration = CalibrationCheck{3.1, 0.01, {{3.11, 3.09}, {0.2}}};
    workbook.Extras.SetUps = {{"tilt-15", {0.2588190451025208, 0, 0.9659258262890683}}};
    workbook.Extras.Decision = "zones";
    return workbook;
}

class Archive : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = ClusterFolder();
        ASSERT_FALSE(m_folder.empty()) << "no cluster: archive.cluster.start did not run";
        m_database = "orv_test_" + std::to_string(::getpid());
        Connection admin(AsOwner("postgres"));
        admin.Execute(("DROP DATABASE IF EXISTS " + m_database).c_str());
        admin.Execute(("CREATE DATABASE " + m_database).c_str());
        const cli::Outcome init = OrvCalc({"archive", "init", As("orv_admin")});
        ASSERT_EQ(init.status, 0) << init.err;
    }

    void TearDown() override
    {
        if (m_folder.empty())
            return;
        Connection admin(AsOwner("postgres"));
        admin.Execute(("DROP DATABASE IF EXISTS " + m_database + " WITH (FORCE)").c_str());
    }

    // The connection string of `role` to the test's database (or `database`).
    [[nodiscard]] std::string As(const std::string& role, const std::string& database = {}) const
    {
        return "host=" + m_folder + " user=" + role
               + " dbname=" + (database.empty() ? m_database : database);
    }

    [[nodiscard]] std::filesystem::path Save(const Workbook& workbook, const std::string& name)
    {
        const std::filesystem::path path = m_files.path() / name;
        SaveWorkbook(path, workbook.Slots, workbook.Extras);
        return path;
    }

    // The cluster's owner, under a name of its own among the sessions.
    [[nodiscard]] std::string AsOwner(const std::string& database = {}) const
    {
        return As("orv_admin", database) + " application_name=orv-tests";
    }

    // The first value of a query run as the cluster's owner.
    [[nodiscard]] std::string Ask(const char* sql, const Parameters& parameters = {}) const
    {
        Connection admin(AsOwner());
        return admin.Run(sql, parameters).Text(0, 0);
    }

    [[nodiscard]] std::string Revisions() const
    {
        return Ask("SELECT count(*)::text || '/' || (SELECT count(*) FROM orv_archive.workbooks)"
                   " FROM orv_archive.head_revisions");
    }

    std::string m_folder;
    std::string m_database;
    TemporaryFolder m_files;
};

TEST_F(Archive, AWorkbookComesBackFromTheArchiveBitForBit)
{
    const std::filesystem::path original = Save(SomeHeads(40), "session.orvw");
    const cli::Outcome push = OrvCalc(
        {"archive", "push", original.string(), As("orv_test_operator"), "--lab", "L"});
    ASSERT_EQ(push.status, 0) << push.err;
    EXPECT_EQ(push.out, "published 40, unchanged 0\n");

    const std::filesystem::path pulled = m_files.path() / "pulled.orvw";
    const cli::Outcome pull = OrvCalc({"archive", "pull", As("orv_test_reader"), pulled.string()});
    ASSERT_EQ(pull.status, 0) << pull.err;
    EXPECT_EQ(pull.err, "");
    EXPECT_EQ(ReadWholeFile(pulled), ReadWholeFile(original));

    // The lots, Serials and times of measurement are the archive's too.
    const cli::Outcome lot = OrvCalc(
        {"archive", "search", As("orv_test_reader"), "--lot", "LOT-1"});
    EXPECT_EQ(std::ranges::count(lot.out, '\n'), 5) << lot.out;
    EXPECT_NE(lot.out.find("\r\nL/H25/SN25,H25,SN25,LOT-1,1,"), std::string::npos) << lot.out;
    EXPECT_EQ(Ask("SELECT (measured_at AT TIME ZONE 'UTC')::text FROM orv_archive.head_revisions"
                  " WHERE head_id = 'L/H5/SN5'"),
              "2026-03-01 08:15:00");
}

// An archive of the first version is refused until its owner brings it
// forward; then it works as a new one.
TEST_F(Archive, AnOlderArchiveIsBroughtForwardByInit)
{
    Connection(AsOwner()).Execute("DROP SCHEMA orv_archive CASCADE");
    Connection owner(AsOwner());
    EXPECT_EQ(InitArchive(owner, 1).to, 1);
    const std::filesystem::path original = Save(SomeHeads(12), "session.orvw");
    const cli::Outcome refused = OrvCalc(
        {"archive", "push", original.string(), As("orv_test_operator")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("is version 1 and this ORV needs version 2; its owner brings it"
                               " forward with orv-calc archive init"),
              std::string::npos)
        << refused.err;
    const cli::Outcome init = OrvCalc({"archive", "init", As("orv_admin")});
    EXPECT_TRUE(init.out.ends_with(": version 2, brought forward from version 1\n")) << init.out;
    ASSERT_EQ(OrvCalc({"archive", "push", original.string(), As("orv_test_operator")}).status, 0);
    const std::filesystem::path pulled = m_files.path() / "pulled.orvw";
    ASSERT_EQ(OrvCalc({"archive", "pull", As("orv_test_reader"), pulled.string()}).status, 0);
    EXPECT_EQ(ReadWholeFile(pulled), ReadWholeFile(original));
}

TEST_F(Archive, OnlyChangedHeadsArePublishedAgainAndEachKeepsItsHistory)
{
    Workbook workbook = SomeHeads(5);
    const std::filesystem::path first = Save(workbook, "first.orvw");
    ASSERT_EQ(OrvCalc({"archive", "push", first.string(), As("orv_test_operator")}).status, 0);
    workbook.Slots[2].Measurements.Mass = 201.25f;
    workbook.Extras.Heads.Edit(4).readings[ReadQuantity::CMx] = {{0.5}, {}};
    const std::filesystem::path second = Save(workbook, "second.orvw");
    const cli::Outcome push = OrvCalc(
        {"archive", "push", second.string(), As("orv_test_operator2"), "--instrument", "rig 2"});
    ASSERT_EQ(push.status, 0) << push.err;
    EXPECT_EQ(push.out, "published 2, unchanged 3\n");
    EXPECT_EQ(OrvCalc({"archive", "push", second.string(), As("orv_test_operator")}).out,
              "published 0, unchanged 5\n");
    EXPECT_EQ(Revisions(), "7/2") << "an unchanged push keeps no publication";

    const cli::Outcome log = OrvCalc({"archive", "log", As("orv_test_reader"), "--head", "/H2/"});
    ASSERT_EQ(log.status, 0) << log.err;
    const std::vector<std::string> lines = [&log] {
        std::vector<std::string> split;
        std::istringstream in(log.out);
        for (std::string line; std::getline(in, line);)
            split.push_back(line);
        return split;
    }();
    ASSERT_EQ(lines.size(), 3u) << log.out;
    EXPECT_TRUE(lines[1].starts_with("1,published,orv_test_operator,")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("2,published,orv_test_operator2,")) << lines[2];
    EXPECT_TRUE(lines[2].ends_with(",second.orvw,\r")) << lines[2];

    const std::filesystem::path pulled = m_files.path() / "pulled.orvw";
    ASSERT_EQ(OrvCalc({"archive", "pull", As("orv_test_reader"), pulled.string()}).status, 0);
    // Compared as the club data file's bytes: a NaN equals nothing.
    EXPECT_EQ(EncodeClubData(ReadWorkbook(pulled).Slots), EncodeClubData(workbook.Slots));
}

// Each role's refusals come from the database itself: run as the role
// through a plain connection, whatever ORV would check.
TEST_F(Archive, EachRoleIsRefusedWhatItMayNotDoByTheDatabase)
{
    const std::filesystem::path heads = Save(SomeHeads(3), "heads.orvw");
    const cli::Outcome byReader = OrvCalc(
        {"archive", "push", heads.string(), As("orv_test_reader")});
    EXPECT_EQ(byReader.status, 1);
    EXPECT_NE(byReader.err.find("permission denied"), std::string::npos) << byReader.err;
    EXPECT_EQ(Revisions(), "0/0");

    ASSERT_EQ(OrvCalc({"archive", "push", heads.string(), As("orv_test_reviewer")}).status, 0);
    const cli::Outcome byOperator = OrvCalc(
        {"archive", "sign", As("orv_test_operator"), "--head", "/H1/"});
    EXPECT_EQ(byOperator.status, 1);
    EXPECT_NE(byOperator.err.find("permission denied for table sign_offs"), std::string::npos)
        << byOperator.err;
    const cli::Outcome ownRevision = OrvCalc(
        {"archive", "sign", As("orv_test_reviewer"), "--head", "/H1/"});
    EXPECT_EQ(ownRevision.status, 1);
    EXPECT_NE(ownRevision.err.find("row-level security"), std::string::npos) << ownRevision.err;
    const cli::Outcome other = OrvCalc(
        {"archive", "sign", As("orv_test_reviewer2"), "--head", "/H1/", "--comment", "checked"});
    EXPECT_EQ(other.status, 0) << other.err;
    EXPECT_EQ(other.out, "signed off /H1/ revision 1\n");

    // Nobody rewrites history, the owner included; and a sign-off cannot
    // name someone else.
    const std::vector<std::string> rewrites = {
        "UPDATE orv_archive.head_revisions SET lot = 'x'",
        "DELETE FROM orv_archive.head_revisions",
        "TRUNCATE orv_archive.sign_offs CASCADE",
        "UPDATE orv_archive.sign_offs SET comment = 'changed'",
        "DELETE FROM orv_archive.sign_offs",
        "DELETE FROM orv_archive.revision_readings",
        "UPDATE orv_archive.workbooks SET lab = 'other'",
    };
    for (const char* role :
         {"orv_test_reader", "orv_test_operator", "orv_test_reviewer2", "orv_admin"}) {
        Connection connection(As(role));
        for (const std::string& sql : rewrites)
            EXPECT_THROW(connection.Execute(sql.c_str()), ServerRefusal) << role << ": " << sql;
    }
    Connection forger(As("orv_test_reviewer2"));
    forger.Execute("INSERT INTO orv_archive.sign_offs (revision_id, signed_by, signed_at)"
                   " SELECT id, 'orv_test_reviewer', '2000-01-01' FROM orv_archive.head_revisions"
                   " WHERE head_id = '/H2/'");
    EXPECT_EQ(Ask("SELECT signed_by || ' ' || (signed_at > '2020-01-01')::text"
                  " FROM orv_archive.sign_offs s JOIN orv_archive.head_revisions r"
                  " ON r.id = s.revision_id WHERE r.head_id = '/H2/'"),
              "orv_test_reviewer2 true");
    EXPECT_EQ(Revisions(), "3/1");
    EXPECT_EQ(Ask("SELECT count(*) FROM orv_archive.sign_offs"), "2");
}

TEST_F(Archive, AFilterFullOfQuotesAndSemicolonsMatchesNothingAndHarmsNothing)
{
    const std::string hostile = "x'; DROP TABLE orv_archive.heads; --\"; SELECT '";
    Workbook workbook = SomeHeads(3);
    workbook.Slots[3].Measurements.ClubNo = hostile;
    const std::filesystem::path heads = Save(workbook, "heads.orvw");
    ASSERT_EQ(OrvCalc({"archive", "push", heads.string(), As("orv_test_operator")}).status, 0);
    for (const char* option : {"--lab", "--lot", "--serial", "--instrument", "--published-by"}) {
        const cli::Outcome search = OrvCalc(
            {"archive", "search", As("orv_test_reader"), option, hostile});
        EXPECT_EQ(search.status, 0) << search.err;
        EXPECT_EQ(search.out, "Id,ClubNo,Serial,Lot,Revision,PublishedBy,PublishedAt,"
                              "SignedOffBy,SignedOffAt\r\n")
            << option;
    }
    // The text is a value like any other: it finds the one head that has it.
    const cli::Outcome exact = OrvCalc(
        {"archive", "search", As("orv_test_reader"), "--club-no", hostile});
    EXPECT_NE(exact.out.find("/x'; DROP TABLE"), std::string::npos) << exact.out;
    EXPECT_EQ(std::ranges::count(exact.out, '\n'), 2) << exact.out;
    EXPECT_EQ(Ask("SELECT count(*) FROM orv_archive.heads"), "3");
}

TEST_F(Archive, FiltersChooseTheHeadsOfPullAndSearch)
{
    ASSERT_EQ(OrvCalc({"archive", "push", Save(SomeHeads(4, "A"), "a.orvw").string(),
                       As("orv_test_operator"), "--lab", "north", "--instrument", "rig1"})
                  .status,
              0);
    ASSERT_EQ(OrvCalc({"archive", "push", Save(SomeHeads(3, "B"), "b.orvw").string(),
                       As("orv_test_operator2"), "--lab", "south"})
                  .status,
              0);
    ASSERT_EQ(OrvCalc({"archive", "sign", As("orv_test_reviewer"), "--head", "south/B2/"}).status,
              0);
    const std::string today = Ask("SELECT to_char(now(), 'YYYY-MM-DD')");
    struct Case {
        std::vector<std::string> filters;
        std::size_t heads;
    };
    const std::vector<Case> cases = {
        {{}, 7},
        {{"--lab", "north"}, 4},
        {{"--club-no", "B3"}, 1},
        {{"--instrument", "rig1"}, 4},
        {{"--published-by", "orv_test_operator2"}, 3},
        {{"--signed-off"}, 1},
        {{"--since", today}, 7},
        {{"--until", today}, 7},
        {{"--until", "2000-01-01"}, 0},
        {{"--lab", "north", "--limit", "2"}, 2},
        {{"--lab", "south", "--published-by", "orv_test_operator"}, 0},
    };
    for (const Case& test : cases) {
        std::vector<std::string> search = {"archive", "search", As("orv_test_reader")};
        search.insert(search.end(), test.filters.begin(), test.filters.end());
        const cli::Outcome found = OrvCalc(search);
        EXPECT_EQ(found.status, 0) << found.err;
        EXPECT_EQ(static_cast<std::size_t>(std::ranges::count(found.out, '\n')), test.heads + 1)
            << found.out;
        const std::filesystem::path pulled = m_files.path() / "pulled.orvw";
        std::vector<std::string> pull = {"archive", "pull", As("orv_test_reader"), pulled.string()};
        pull.insert(pull.end(), test.filters.begin(), test.filters.end());
        const cli::Outcome taken = OrvCalc(pull);
        EXPECT_EQ(taken.status, 0) << taken.err;
        EXPECT_EQ(ReadWorkbook(pulled).Slots.size(), test.heads + 1);
    }
    const cli::Outcome signedOff = OrvCalc(
        {"archive", "search", As("orv_test_reader"), "--signed-off"});
    EXPECT_NE(signedOff.out.find("south/B2/,B2,,,1,orv_test_operator2,"), std::string::npos)
        << signedOff.out;
    EXPECT_NE(signedOff.out.find(",orv_test_reviewer,"), std::string::npos) << signedOff.out;
}

// Two operators push the same head at once: both revisions are kept, one
// after the other, none lost.
TEST_F(Archive, TwoConcurrentPushesOfOneHeadAreBothKeptInOrder)
{
    Workbook workbook = SomeHeads(2);
    ASSERT_EQ(
        OrvCalc({"archive", "push", Save(workbook, "base.orvw").string(), As("orv_test_operator")})
            .status,
        0);
    // Both pushes are held at the heads' lock until both are under way.
    Connection holder(AsOwner());
    holder.Execute("BEGIN");
    holder.Execute("SELECT 1 FROM orv_archive.heads FOR UPDATE");
    std::vector<std::future<cli::Outcome>> pushes;
    for (const char* role : {"orv_test_operator", "orv_test_operator2"}) {
        workbook.Slots[1].Measurements.Mass += 1;
        const std::filesystem::path path = Save(workbook, std::string(role) + ".orvw");
        pushes.push_back(std::async(std::launch::async, [this, path, role] {
            return OrvCalc({"archive", "push", path.string(), As(role)});
        }));
    }
    for (int waited = 0;
         Ask("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type ="
             " 'Lock' AND application_name = 'orv-calc' AND datname = current_database()")
         != "2";
         ++waited) {
        ASSERT_LT(waited, 3000) << "the pushes never met at the lock";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    holder.Execute("COMMIT");
    for (auto& push : pushes) {
        const cli::Outcome outcome = push.get();
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.out, "published 1, unchanged 1\n");
    }
    EXPECT_EQ(Ask("SELECT string_agg(revision::text || ' ' || in_order::text, ',' ORDER BY"
                  " revision) FROM (SELECT revision, published_at >= lag(published_at, 1,"
                  " published_at) OVER (ORDER BY revision) AS in_order"
                  " FROM orv_archive.head_revisions WHERE head_id = '/H1/') revisions"),
              "1 true,2 true,3 true");
    EXPECT_EQ(Ask("SELECT revisions FROM orv_archive.heads WHERE id = '/H1/'"), "3");
    EXPECT_EQ(Ask("SELECT count(DISTINCT published_by) FROM orv_archive.head_revisions"
                  " WHERE head_id = '/H1/' AND revision > 1"),
              "2");
}

// The heads chosen by id come with where they came from: the revision
// taken and its latest sign-off. Ids full of quotes, braces and
// backslashes are values, never SQL or array syntax.
TEST_F(Archive, HeadsChosenByIdComeWithTheirRevisionAndSignOff)
{
    Workbook workbook = SomeHeads(4);
    const std::filesystem::path path = Save(workbook, "first.orvw");
    ASSERT_EQ(OrvCalc({"archive", "push", path.string(), As("orv_test_operator")}).status, 0);
    workbook.Slots[4].Measurements.Mass += 1;
    ASSERT_EQ(OrvCalc({"archive", "push", Save(workbook, "second.orvw").string(),
                       As("orv_test_operator")})
                  .status,
              0);
    ASSERT_EQ(OrvCalc({"archive", "sign", As("orv_test_reviewer"), "--head", "/H4/"}).status, 0);

    Connection reader(As("orv_test_reader"));
    Filters chosen;
    chosen.ids = {"/H4/", "/H2/", "x\"}\\',{}"};
    const Pulled pulled = Pull(reader, chosen);
    ASSERT_EQ(pulled.workbook.Slots.size(), 3u);
    EXPECT_EQ(pulled.workbook.Slots[1].Measurements.ClubNo, "H2");
    EXPECT_EQ(pulled.workbook.Slots[2].Measurements.ClubNo, "H4");
    const HeadExtrasList& heads = pulled.workbook.Extras.Heads;
    EXPECT_EQ(heads.At(1).origin, (ArchiveOrigin{"/H2/", 1, "", ""}));
    EXPECT_EQ(heads.At(2).origin.id, "/H4/");
    EXPECT_EQ(heads.At(2).origin.revision, 2);
    EXPECT_EQ(heads.At(2).origin.signedBy, "orv_test_reviewer");
    EXPECT_TRUE(heads.At(2).origin.signedAt.ends_with("Z")) << heads.At(2).origin.signedAt;
    EXPECT_TRUE(heads.At(3).origin.Empty());
    EXPECT_EQ(ArchiveOriginWords(heads.At(1).origin), "/H2/, revision 1, not signed off");

    Filters strange;
    strange.ids = {"\"}; DROP TABLE orv_archive.heads; --", "{\\}"};
    EXPECT_EQ(Pull(reader, strange).workbook.Slots.size(), 1u);
    EXPECT_EQ(Ask("SELECT count(*) FROM orv_archive.heads"), "4");
}

// A role that logs in with a password: none anywhere is PasswordNeeded,
// so the window can ask; the right one typed connects; a wrong one is a
// plain refusal that never shows it.
TEST_F(Archive, APasswordIsAskedForOnlyWhenTheServerWantsOneAndNoneIsGiven)
{
    const std::string conninfo = "host=" + m_folder + " user=orv_test_password dbname=" + m_database
                                 + " passfile=" + (m_files.path() / "none").string();
    const auto typed = [](const char* password) {
        ConnectOptions options;
        options.password = password;
        return options;
    };
    EXPECT_THROW(Connection{conninfo}, PasswordNeeded);
    EXPECT_TRUE(Connection(conninfo, typed("right-password")).Alive());
    try {
        Connection wrong(conninfo, typed("wrong-secret"));
        ADD_FAILURE() << "a wrong password connected";
    } catch (const PasswordNeeded&) {
        ADD_FAILURE() << "a wrong password was taken for none";
    } catch (const ArchiveError& error) {
        const std::string what = error.what();
        EXPECT_NE(what.find("password authentication failed"), std::string::npos) << what;
        EXPECT_EQ(what.find("wrong-secret"), std::string::npos) << what;
    }
    // A role that needs none is never asked.
    EXPECT_TRUE(Connection(As("orv_test_reader")).Alive());
}

// A statement that runs longer than the connection allows is cancelled by
// the server, and the connection stays usable.
TEST_F(Archive, AStatementTimeoutCancelsLongWork)
{
    ConnectOptions options;
    options.statementTimeoutSeconds = 1;
    Connection connection(As("orv_test_reader"), options);
    try {
        connection.Execute("SELECT pg_sleep(5)");
        ADD_FAILURE() << "the statement was not cancelled";
    } catch (const ServerRefusal& refusal) {
        EXPECT_EQ(refusal.state(), "57014");
    }
    EXPECT_EQ(connection.Run("SELECT 1").Text(0, 0), "1");
}

TEST(ArchiveConnection, APasswordIsNeverKeptInTheConnection)
{
    struct Case {
        std::string typed;
        std::optional<std::string> kept;
        bool statesPassword;
    };
    const std::vector<Case> cases = {
        {"host=/run/lab dbname=heads user=ana password=s3cret",
         "user=ana dbname=heads host=/run/lab", true},
        {"postgresql://ana:s3cret@lab-db:5433/heads?sslmode=require",
         "user=ana dbname=heads host=lab-db port=5433 sslmode=require", true},
        {"host=lab-db dbname='my heads'", "dbname='my heads' host=lab-db", false},
        {"", "", false},
        {"host='unclosed", std::nullopt, false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(ConnectionWithoutPassword(test.typed), test.kept) << test.typed;
        EXPECT_EQ(StatesPassword(test.typed), test.statesPassword) << test.typed;
        if (test.kept) {
            EXPECT_FALSE(StatesPassword(*test.kept)) << test.typed;
        }
    }
}

// A head held by another session (a forgotten transaction) holds a push up
// for the push's bounded wait at most; then it is refused in one line and
// nothing of it is published. The same push goes through once the head is
// free.
TEST_F(Archive, APushWaitsForAHeldHeadABoundedTimeAndPublishesNothing)
{
    Workbook workbook = SomeHeads(3);
    ASSERT_EQ(
        OrvCalc({"archive", "push", Save(workbook, "base.orvw").string(), As("orv_test_operator")})
            .status,
        0);
    Connection holder(AsOwner());
    holder.Execute("BEGIN");
    holder.Execute("SELECT 1 FROM orv_archive.heads WHERE id = '/H2/' FOR UPDATE");
    workbook.Slots[1].Measurements.Mass += 1;
    workbook.Slots[2].Measurements.Mass += 1;
    std::vector<RevisionRow> rows;
    for (std::size_t slot = 1; slot < workbook.Slots.size(); ++slot)
        rows.push_back(RevisionRowOf(workbook, slot, ""));
    const Publication publication = PublicationOf(workbook, "changed.orvw", "", "");
    Connection pusher(As("orv_test_operator2"));
    const auto started = std::chrono::steady_clock::now();
    try {
        (void)Push(pusher, publication, rows, std::chrono::milliseconds(300));
        ADD_FAILURE() << "the push did not wait for the held head";
    } catch (const LockTimeout& timeout) {
        const std::string what = timeout.what();
        EXPECT_NE(what.find("held by another session"), std::string::npos) << what;
        EXPECT_NE(what.find("for more than 300 ms"), std::string::npos) << what;
        EXPECT_TRUE(what.ends_with("nothing was published: try again")) << what;
        EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
    EXPECT_EQ(Revisions(), "3/1");
    EXPECT_TRUE(pusher.Alive());

    holder.Execute("COMMIT");
    const PushCount count = Push(pusher, publication, rows, std::chrono::milliseconds(300));
    EXPECT_EQ(count.published, 2u);
    EXPECT_EQ(Revisions(), "5/2");
}

// A push of the largest workbook, as a real orv-calc process, caught while
// its heads are on their way. Other tests run beside it on the cluster:
// only the sessions of its own database are looked at.
class PushUnderWay : public Archive {
protected:
    // Starts the push and waits until its COPY runs.
    pid_t StartPush()
    {
        const std::filesystem::path heads = Save(SomeHeads(kMaxClubs), "largest.orvw");
        const std::string output = (m_files.path() / "push.err").string();
        m_error = output;
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 2);
            ::execl(ORV_CALC_PATH, ORV_CALC_PATH, "archive", "push", heads.c_str(),
                    As("orv_test_operator").c_str(), nullptr);
            ::_exit(127);
        }
        return pid;
    }

    // Whether the push reached its COPY before `pid` ended.
    bool WaitForCopy()
    {
        for (int waited = 0; waited < 20000; ++waited) {
            if (Ask("SELECT count(*) FROM pg_stat_activity WHERE application_name = 'orv-calc'"
                    " AND datname = current_database()"
                    " AND query LIKE 'COPY%'")
                != "0")
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    void WaitForItsSessionToEnd()
    {
        for (int waited = 0; Ask("SELECT count(*) FROM pg_stat_activity WHERE application_name ="
                                 " 'orv-calc' AND datname = current_database()")
                             != "0";
             ++waited) {
            ASSERT_LT(waited, 3000) << "the push's session never ended";
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::string m_error;
};

TEST_F(PushUnderWay, AKilledPushLeavesNoRevision)
{
    const pid_t pid = StartPush();
    ASSERT_TRUE(WaitForCopy());
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the push ended before it was killed";
    WaitForItsSessionToEnd();
    EXPECT_EQ(Revisions(), "0/0");
    EXPECT_EQ(Ask("SELECT count(*) FROM orv_archive.heads"), "0");
}

TEST_F(PushUnderWay, ALostConnectionIsOneLineAndNothingIsPublished)
{
    const pid_t pid = StartPush();
    ASSERT_TRUE(WaitForCopy());
    Connection(AsOwner()).Execute("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                                  " WHERE application_name = 'orv-calc'"
                                  " AND datname = current_database()");
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string error = ReadWholeFile(m_error);
    EXPECT_TRUE(error.starts_with("orv-calc: lost the connection to the archive at user="))
        << error;
    EXPECT_TRUE(error.ends_with(" during the push; nothing was published\n")) << error;
    EXPECT_EQ(std::ranges::count(error, '\n'), 1) << error;
    EXPECT_EQ(Revisions(), "0/0");
}

TEST_F(Archive, MoreHeadsThanAWorkbookHoldsAreRefusedWithTheirCount)
{
    ASSERT_EQ(OrvCalc({"archive", "push", Save(SomeHeads(kMaxClubs), "a.orvw").string(),
                       As("orv_test_operator")})
                  .status,
              0);
    ASSERT_EQ(OrvCalc({"archive", "push", Save(SomeHeads(1, "B"), "b.orvw").string(),
                       As("orv_test_operator")})
                  .status,
              0);
    const std::filesystem::path pulled = m_files.path() / "pulled.orvw";
    const cli::Outcome all = OrvCalc({"archive", "pull", As("orv_test_reader"), pulled.string()});
    EXPECT_EQ(all.status, 1);
    EXPECT_EQ(all.err, "orv-calc: 32768 heads match; a workbook holds at most 32767: narrow the"
                       " filters or give --limit\n");
    EXPECT_FALSE(std::filesystem::exists(pulled));
    const cli::Outcome limited = OrvCalc(
        {"archive", "pull", As("orv_test_reader"), pulled.string(), "--limit", "32767"});
    EXPECT_EQ(limited.status, 0) << limited.err;
    EXPECT_EQ(ReadWorkbook(pulled).Slots.size(), 32768u);
}

// Each failure is one line naming the connection without its password,
// exit status 1, and nothing published.
TEST_F(Archive, EachFailureIsOneClearLine)
{
    const std::string heads = Save(SomeHeads(2), "heads.orvw").string();
    Connection admin(AsOwner());
    struct Case {
        const char* what;
        std::string conninfo;
        const char* before; // run as the owner first
        std::string expected;
    };
    const std::string secret = "s3cret-Word";
    const std::vector<Case> cases = {
        {"unreachable", "host=" + m_folder + "/nowhere dbname=x password=" + secret, nullptr,
         "cannot connect to the archive at"},
        {"wrong password",
         "host=" + m_folder + " user=orv_test_password password=" + secret
             + " dbname=" + m_database,
         nullptr, "password authentication failed"},
        {"missing schema", As("orv_test_operator", "postgres"), nullptr,
         "holds no ORV archive; its owner creates one with orv-calc archive init"},
        {"too old", As("orv_test_operator"), "UPDATE orv_archive.archive_version SET version = 0",
         "is version 0 and this ORV needs version 2"},
        {"too new", As("orv_test_operator"), "UPDATE orv_archive.archive_version SET version = 9",
         "is version 9, newer than this ORV knows (up to 2)"},
        {"no right", As("orv_test_reader") + " password=" + secret,
         "UPDATE orv_archive.archive_version SET version = 2", "permission denied"},
    };
    for (const Case& test : cases) {
        if (test.before != nullptr)
            admin.Execute(test.before);
        const cli::Outcome push = OrvCalc({"archive", "push", heads, test.conninfo});
        EXPECT_EQ(push.status, 1) << test.what;
        EXPECT_TRUE(push.err.starts_with("orv-calc: ")) << push.err;
        EXPECT_NE(push.err.find(test.expected), std::string::npos) << push.err;
        EXPECT_EQ(std::ranges::count(push.err, '\n'), 1) << push.err;
        EXPECT_EQ(push.err.find(secret), std::string::npos) << push.err;
        EXPECT_EQ(push.out, "") << test.what;
    }
    EXPECT_EQ(Revisions(), "0/0");
}

TEST_F(Archive, InitIsIdempotentAndTheRolesAreTheDatabases)
{
    const cli::Outcome again = OrvCalc({"archive", "init", As("orv_admin")});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(again.out.ends_with(": version 2, as it was\n")) << again.out;
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(Ask("SELECT string_agg(rolname, ',' ORDER BY rolname) FROM pg_roles"
                  " WHERE rolname IN ('orv_reader', 'orv_operator', 'orv_reviewer')"
                  " AND NOT rolcanlogin"),
              "orv_operator,orv_reader,orv_reviewer");
    EXPECT_EQ(Ask("SELECT pg_has_role('orv_reviewer', 'orv_operator', 'MEMBER')::text"
                  " || pg_has_role('orv_operator', 'orv_reader', 'MEMBER')::text"
                  " || pg_has_role('orv_reader', 'orv_operator', 'MEMBER')::text"),
              "truetruefalse");
}

} // namespace
} // namespace orv::archive
