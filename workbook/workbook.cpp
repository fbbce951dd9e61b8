// The workbook through SQLite's C API: the core stays free of Qt, orv-calc
// never loads it, and the transaction, the pragmas and the read-only open
// are exactly what this file says.
//
// Saving builds the database in memory (SQLite's memdb, one contiguous
// buffer) in one transaction and hands its bytes to WholeFileWriter, which
// writes a new file beside the target, flushes it and renames it into
// place with the club data file's ownership, mode and link rules: no
// journal, no second file, and a kill at any moment leaves the old
// workbook as it was. Reading takes the file's bytes whole and opens them
// in memory, read-only: SQLite never sees the file, so it neither locks
// nor writes anything beside it.
//
// A head is its club record's bytes, one BLOB a row, in the club data
// file's layout: SQLite spends about as long on a column as on a row, and a
// column per field made the workbook ten times slower than the club data
// file. The records' encoding and PRAGMA quick_check each run on a thread
// of their own beside the inserting and the reading.
#include "workbook/workbook.h"

#include "clubs/club_file.h"
#include "clubs/club_list.h"
#include "clubs/code_page.h"
#include "clubs/input_file.h"
#include "clubs/whole_file.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <system_error>

namespace orv {
namespace {

struct CloseDatabase {
    void operator()(sqlite3* database) const { sqlite3_close_v2(database); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// One step of the schema: what turns a workbook of version - 1 into one of
// `version`. A released step never changes; a new kind of data adds a step.
struct Migration {
    int version;
    const char* sql;
};

constexpr std::array<Migration, 7> kMigrations = {{
    {1, R"sql(
CREATE TABLE document (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  frame BLOB NOT NULL,
  notes BLOB NOT NULL
);
CREATE TABLE instrument_uncertainties (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  mass INTEGER NOT NULL,
  centre INTEGER NOT NULL,
  reading INTEGER NOT NULL,
  reading_in_percent INTEGER NOT NULL CHECK (reading_in_percent IN (0, 1)),
  volume INTEGER NOT NULL,
  lie_angle INTEGER NOT NULL
);
CREATE TABLE heads (
  slot INTEGER PRIMARY KEY,
  ClubNo BLOB NOT NULL,
  ClubName BLOB NOT NULL,
  Mass INTEGER NOT NULL,
  CMx INTEGER NOT NULL,
  CMy INTEGER NOT NULL,
  CMz INTEGER NOT NULL,
  Volume INTEGER NOT NULL,
  Ixx INTEGER NOT NULL,
  Iyy INTEGER NOT NULL,
  Izz INTEGER NOT NULL,
  Ixy INTEGER NOT NULL,
  Iyz INTEGER NOT NULL,
  Izx INTEGER NOT NULL,
  LieAngle INTEGER NOT NULL,
  Azimuth INTEGER NOT NULL,
  PictureName BLOB NOT NULL,
  Reserved1 BLOB NOT NULL,
  Reserved2 BLOB NOT NULL,
  EigenX INTEGER NOT NULL,
  EigenY INTEGER NOT NULL,
  EigenZ INTEGER NOT NULL,
  ThsX INTEGER NOT NULL,
  ThsY INTEGER NOT NULL,
  ThsZ INTEGER NOT NULL,
  PhsX INTEGER NOT NULL,
  PhsY INTEGER NOT NULL,
  PhsZ INTEGER NOT NULL,
  IxxC INTEGER NOT NULL,
  IyyC INTEGER NOT NULL,
  IzzC INTEGER NOT NULL,
  IzcPrime INTEGER NOT NULL,
  EllipsoidVolume INTEGER NOT NULL
);
)sql"},
    {2, R"sql(
CREATE TABLE head_types (
  slot INTEGER PRIMARY KEY,
  type TEXT NOT NULL CHECK (type IN ('wood', 'hybrid', 'iron', 'wedge', 'putter', 'other'))
);
)sql"},
    {3, R"sql(
CREATE TABLE nominals (
  slot INTEGER PRIMARY KEY,
  mass REAL NOT NULL,
  cm_x REAL NOT NULL,
  cm_y REAL NOT NULL,
  cm_z REAL NOT NULL,
  txx REAL NOT NULL,
  tyy REAL NOT NULL,
  tzz REAL NOT NULL,
  txy REAL NOT NULL,
  tyz REAL NOT NULL,
  tzx REAL NOT NULL,
  tol_mass REAL,
  tol_mass_percent INTEGER NOT NULL CHECK (tol_mass_percent IN (0, 1)),
  tol_cm REAL,
  tol_cm_percent INTEGER NOT NULL CHECK (tol_cm_percent IN (0, 1)),
  tol_t REAL,
  tol_t_percent INTEGER NOT NULL CHECK (tol_t_percent IN (0, 1))
);
)sql"},
    {4, R"sql(
CREATE TABLE head_readings (
  slot INTEGER NOT NULL,
  quantity TEXT NOT NULL
    CHECK (quantity IN ('Mass', 'CMx', 'CMy', 'CMz', 'Ixx', 'Iyy', 'Izz', 'Ixy', 'Iyz', 'Izx')),
  kind TEXT NOT NULL CHECK (kind IN ('head', 'tare')),
  position INTEGER NOT NULL,
  value INTEGER NOT NULL,
  PRIMARY KEY (slot, quantity, kind, position)
) WITHOUT ROWID;
CREATE TABLE calibration (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  certificate INTEGER NOT NULL,
  certificate_uncertainty INTEGER NOT NULL
);
CREATE TABLE calibration_readings (
  kind TEXT NOT NULL CHECK (kind IN ('head', 'tare')),
  position INTEGER NOT NULL,
  value INTEGER NOT NULL,
  PRIMARY KEY (kind, position)
) WITHOUT ROWID;
)sql"},
    // A head as its club record's bytes, in the club data file's layout:
    // SQLite spends about as long on a column as on a row, and a column per
    // field made opening and saving twelve and five times slower than the
    // club data file. The new table takes the page the old one frees.
    {5, R"sql(
DROP TABLE heads;
CREATE TABLE head_records (
  slot INTEGER PRIMARY KEY,
  record BLOB NOT NULL
);
)sql"},
    // The fixture's own set-ups (directions as the bits of their doubles)
    // and the heads' readings on them by set-up name.
    {6, R"sql(
CREATE TABLE setups (
  position INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  nx INTEGER NOT NULL,
  ny INTEGER NOT NULL,
  nz INTEGER NOT NULL
);
CREATE TABLE setup_readings (
  slot INTEGER NOT NULL,
  setup TEXT NOT NULL,
  kind TEXT NOT NULL CHECK (kind IN ('head', 'tare')),
  position INTEGER NOT NULL,
  value INTEGER NOT NULL,
  PRIMARY KEY (slot, setup, kind, position)
) WITHOUT ROWID;
)sql"},
    // Each head's production lot, serial number and time of measurement,
    // and the document's decision rule.
    {7, R"sql(
CREATE TABLE head_lots (
  slot INTEGER PRIMARY KEY,
  lot TEXT NOT NULL,
  serial TEXT NOT NULL,
  measured_at TEXT NOT NULL
);
CREATE TABLE decision_rule (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  rule TEXT NOT NULL
);
)sql"},
}};
static_assert(kMigrations.back().version == kWorkbookSchemaVersion);

// The version from which a head is one record (head_records), not a row of
// fields (heads).
constexpr int kHeadRecordsVersion = 5;
// The version from which lots and the decision rule are kept.
constexpr int kLotsVersion = 7;

// The table of the heads in a workbook of `version`.
const char* HeadsTable(std::int64_t version)
{
    return version >= kHeadRecordsVersion ? "head_records" : "heads";
}

// The heads' columns before version 5, in the order of StoredFields:
// texts, then reals.
constexpr std::array<const char*, 5> kTextColumns = {"ClubNo", "ClubName", "PictureName",
                                                     "Reserved1", "Reserved2"};
constexpr std::size_t kRealColumns = kMeasuredRealsInFileOrder.size() + kResultReals.size();

const char* RealColumn(std::size_t i)
{
    return i < kMeasuredRealsInFileOrder.size()
               ? kMeasuredRealsInFileOrder[i].name
               : kResultReals[i - kMeasuredRealsInFileOrder.size()].name;
}

std::string HeadColumnList()
{
    std::string list = "slot";
    for (const char* text : kTextColumns)
        list += std::string(", ") + text;
    for (std::size_t i = 0; i < kRealColumns; ++i)
        list += std::string(", ") + RealColumn(i);
    return list;
}

constexpr std::size_t kSqliteHeaderSize = 100;
constexpr std::string_view kSqliteMagic("SQLite format 3\0", 16);

[[noreturn]] void Fail(WorkbookError::Kind kind, const std::string& name, const std::string& why)
{
    throw WorkbookError(kind, name + ": " + why);
}

[[noreturn]] void FailDamaged(const std::string& name, const std::string& why)
{
    Fail(WorkbookError::Kind::Damaged, name, why);
}

void Exec(sqlite3* database, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(database, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string why = message != nullptr ? message : sqlite3_errmsg(database);
        sqlite3_free(message);
        throw std::runtime_error(why);
    }
}

Statement Prepare(sqlite3* database, const std::string& sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr)
        != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(database));
    return Statement(statement);
}

// Runs a statement to its end; throws what SQLite reports.
void StepToEnd(sqlite3* database, sqlite3_stmt* statement)
{
    if (sqlite3_step(statement) != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(database));
    sqlite3_reset(statement);
}

std::int64_t PragmaNumber(sqlite3* database, const char* pragma)
{
    const Statement statement = Prepare(database, std::string("PRAGMA ") + pragma);
    if (sqlite3_step(statement.get()) != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(database));
    return sqlite3_column_int64(statement.get(), 0);
}

std::string Hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

std::uint32_t BigEndian32(const unsigned char* at)
{
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8)
           | std::uint32_t{at[3]};
}

std::uint64_t DoubleBits(double value) { return std::bit_cast<std::uint64_t>(value); }

// --- Reading ---

// Changes another program (an SQLite tool) keeps beside the file, in a
// write-ahead log not yet written into it or in the journal of a
// transaction it did not finish, would be missed or half-seen by reading
// the file alone: such a file is refused until that program is done. ORV
// itself never leaves either behind.
void CheckNoPendingChanges(const std::filesystem::path& path, const std::string& name)
{
    for (const char* suffix : {"-wal", "-journal"}) {
        const std::filesystem::path beside = path.string() + suffix;
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(beside, error);
        if (!error && size > 0)
            Fail(WorkbookError::Kind::CannotRead, name,
                 "another program has changes to it in " + beside.string()
                     + " that are not in the file yet; close that program and try again");
    }
}

// A workbook file's bytes, read whole.
struct FileBytes {
    std::unique_ptr<unsigned char[]> data;
    std::size_t size = 0;
};

// A file of another kind or application is named for what it is, from the
// header alone.
void CheckHeader(std::span<const unsigned char> header, const std::string& name)
{
    if (header.size() < kSqliteHeaderSize
        || std::memcmp(header.data(), kSqliteMagic.data(), kSqliteMagic.size()) != 0)
        Fail(WorkbookError::Kind::NotWorkbook, name,
             "not an ORV workbook: the file is not an SQLite database");
    // The application id is at byte 68 of the header, big-endian.
    const std::uint32_t application = BigEndian32(header.data() + 68);
    if (application != static_cast<std::uint32_t>(kWorkbookApplicationId))
        Fail(WorkbookError::Kind::NotWorkbook, name,
             "not an ORV workbook: an SQLite database of another application (application id "
                 + Hex(application) + ", an ORV workbook has " + Hex(kWorkbookApplicationId) + ")");
}

// The database's size as its header states it (the page size at byte 16,
// 1 for 65536; the page count at byte 28, valid when the number at byte 92
// equals the change counter at byte 24); nothing when it states none, as
// in files of old SQLite versions, which are as long as the file.
std::optional<std::uint64_t> DeclaredSize(std::span<const unsigned char> header)
{
    const unsigned pageSize = (unsigned{header[16]} << 8) | header[17];
    const std::uint64_t pages = BigEndian32(header.data() + 28);
    if (pages == 0 || BigEndian32(header.data() + 92) != BigEndian32(header.data() + 24))
        return std::nullopt;
    return (pageSize == 1 ? 65536 : pageSize) * pages;
}

// Reads the header, then the rest of the file up to the size the header
// states, before SQLite sees any of it: a file that is no workbook is
// refused after its first hundred bytes, whatever its size; a FIFO or a
// device before anything waits on it; and the file is only ever read.
FileBytes ReadFileBytes(const std::filesystem::path& path, const std::string& name)
{
    try {
        InputFile file(path);
        std::array<unsigned char, kSqliteHeaderSize> header{};
        std::size_t got = 0;
        while (got < header.size()) {
            const std::size_t read = file.Read(
                std::as_writable_bytes(std::span(header)).subspan(got));
            if (read == 0)
                break;
            got += read;
        }
        CheckHeader(std::span(header).first(got), name);
        const std::uint64_t size = std::max<std::uint64_t>(
            got, std::min<std::uint64_t>(file.Size(), DeclaredSize(header).value_or(file.Size())));
        FileBytes bytes;
        bytes.data.reset(new unsigned char[static_cast<std::size_t>(size)]);
        std::memcpy(bytes.data.get(), header.data(), got);
        bytes.size = got;
        const auto into = std::as_writable_bytes(
            std::span(bytes.data.get(), static_cast<std::size_t>(size)));
        while (bytes.size < into.size()) {
            const std::size_t read = file.Read(into.subspan(bytes.size));
            if (read == 0)
                break;
            bytes.size += read;
        }
        return bytes;
    } catch (const InputFileError& error) {
        throw WorkbookError(error.kind() == InputFileError::Kind::CannotRead
                                ? WorkbookError::Kind::CannotRead
                                : WorkbookError::Kind::CannotOpen,
                            error.what());
    } catch (const std::bad_alloc&) {
        Fail(WorkbookError::Kind::CannotRead, name, "is too large to read into memory");
    }
}

// A workbook another program left in write-ahead-log mode (bytes 18 and
// 19 of the header 2) is read as one in rollback mode, as SQLite reads only
// those in memory; its log held nothing (CheckNoPendingChanges).
void ReadAsRollbackMode(FileBytes& bytes)
{
    for (const std::size_t at : {18, 19}) {
        if (bytes.data[at] == 2)
            bytes.data[at] = 1;
    }
}

// A read-only connection to the bytes in memory; any number of them may
// share the bytes, which must outlive them. Reading the file whole before
// SQLite sees it, nothing another program does to the file meanwhile (cut
// it short, rewrite it) reaches the reading half-way.
constexpr const char* kEndless = "is not a whole ORV workbook: reading it takes far longer than"
                                 " any workbook of its size, and was stopped";

// How much work the queries of one connection to a workbook's bytes may do:
// SQLite's own steps, a budget many times what reading a sound workbook of
// that size takes, so that a hostile one (a query of a view that recurses
// for ever) ends with a message instead of running on.
class QueryBudget {
public:
    explicit QueryBudget(std::size_t bytes)
        : m_left(kFixedSteps / kStepsPerCheck + bytes * kStepsPerByte / kStepsPerCheck)
    {
    }

    void Watch(sqlite3* database)
    {
        sqlite3_progress_handler(database, kStepsPerCheck, Spend, this);
    }

private:
    static constexpr int kStepsPerCheck = 10000;
    static constexpr std::int64_t kFixedSteps = 100'000'000;
    static constexpr std::int64_t kStepsPerByte = 200;

    static int Spend(void* budget)
    {
        return --static_cast<QueryBudget*>(budget)->m_left <= 0 ? 1 : 0;
    }

    std::int64_t m_left;
};

// The budget must outlive the connection.
Database OpenReadOnly(const FileBytes& bytes, const std::string& name, QueryBudget& budget)
{
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(":memory:", &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Database database(raw);
    if (opened != SQLITE_OK)
        throw std::bad_alloc();
    // Read-only, SQLite never writes to the bytes.
    const int deserialized = sqlite3_deserialize(
        database.get(), "main", bytes.data.get(), static_cast<sqlite3_int64>(bytes.size),
        static_cast<sqlite3_int64>(bytes.size), SQLITE_DESERIALIZE_READONLY);
    if (deserialized != SQLITE_OK)
        FailDamaged(name,
                    std::string("cannot be opened as a database: ") + sqlite3_errstr(deserialized));
    // Pages are then read where they are, not copied into a cache (half the
    // reading's time); should SQLite refuse, it copies them as it would.
    sqlite3_exec(database.get(), ("PRAGMA mmap_size = " + std::to_string(bytes.size)).c_str(),
                 nullptr, nullptr, nullptr);
    // What a query sorts stays in memory: no temporary file grows on disk.
    sqlite3_exec(database.get(), "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
    budget.Watch(database.get());
    return database;
}

std::int64_t CheckVersion(sqlite3* database, const std::string& name)
{
    const std::int64_t version = PragmaNumber(database, "user_version");
    if (version > kWorkbookSchemaVersion)
        Fail(WorkbookError::Kind::Newer, name,
             "written by a newer ORV (workbook version " + std::to_string(version)
                 + "; this ORV reads versions 1 to " + std::to_string(kWorkbookSchemaVersion)
                 + "); it was left as it is");
    if (version < 1)
        FailDamaged(name, "has no workbook version (user_version " + std::to_string(version) + ")");
    return version;
}

void QuickCheck(sqlite3* database, const std::string& name)
{
    const Statement check = Prepare(database, "PRAGMA quick_check(1)");
    const int step = sqlite3_step(check.get());
    if (step == SQLITE_INTERRUPT)
        FailDamaged(name, kEndless);
    if (step != SQLITE_ROW)
        FailDamaged(name, std::string("is damaged: ") + sqlite3_errmsg(database));
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    const std::string verdict = text != nullptr ? text : "";
    if (verdict != "ok")
        FailDamaged(name, "is damaged: " + verdict);
}

// The tables every workbook of `version` holds, whatever it stores, and
// whose rows are read: each must be a table stored in the file (a page of
// its own), not a view or a virtual table, whose query could run for ever.
void CheckTables(sqlite3* database, const std::string& name, std::int64_t version)
{
    const Statement exists = Prepare(database, "SELECT type = 'table' AND rootpage > 0"
                                               " FROM sqlite_schema WHERE name = ?1");
    std::vector<const char*> tables = {"document", "instrument_uncertainties", HeadsTable(version)};
    if (version >= 2)
        tables.push_back("head_types");
    if (version >= 3)
        tables.push_back("nominals");
    if (version >= 4)
        tables.insert(tables.end(), {"head_readings", "calibration", "calibration_readings"});
    for (const char* table : tables) {
        sqlite3_bind_text(exists.get(), 1, table, -1, SQLITE_STATIC);
        const int step = sqlite3_step(exists.get());
        const bool stored = step == SQLITE_ROW && sqlite3_column_int(exists.get(), 0) != 0;
        sqlite3_reset(exists.get());
        if (step != SQLITE_ROW)
            FailDamaged(name, std::string("is not a whole ORV workbook: it has no table ") + table);
        if (!stored)
            FailDamaged(name, std::string("is not a whole ORV workbook: its ") + table
                                  + " is a view or a virtual table, not a table of the file");
    }
}

// Reads a query's rows, turning SQLite's failures (a missing column, a
// damaged page met on the way) into Damaged.
class Rows {
public:
    Rows(sqlite3* database, const std::string& sql, const std::string& name)
        : m_database(database)
        , m_name(name)
    {
        try {
            m_statement = Prepare(database, sql);
        } catch (const std::runtime_error& error) {
            FailDamaged(name, std::string("is not a whole ORV workbook: ") + error.what());
        }
    }

    [[nodiscard]] bool Next()
    {
        const int step = sqlite3_step(m_statement.get());
        if (step == SQLITE_ROW)
            return true;
        if (step == SQLITE_INTERRUPT)
            FailDamaged(m_name, kEndless);
        if (step != SQLITE_DONE)
            FailDamaged(m_name, std::string("is damaged: ") + sqlite3_errmsg(m_database));
        return false;
    }

    [[nodiscard]] sqlite3_stmt* get() const { return m_statement.get(); }

private:
    sqlite3* m_database;
    const std::string& m_name;
    Statement m_statement;
};

// Where a value stands, for messages; spelled out only when one is needed.
struct Place {
    const std::string& name;
    std::int64_t slot = -1; // -1: not in a head row
    const char* column = "";

    [[nodiscard]] std::string Text() const
    {
        return slot < 0 ? std::string(column)
                        : "head slot " + std::to_string(slot) + ", " + column + ",";
    }
};

// A column's bytes where a text belongs (a BLOB, or a TEXT an outside
// program wrote); anything else is refused. Values are taken through
// sqlite3_value, one call to the statement per column (a fifth of the
// reading's time against two).
std::string_view BytesAt(sqlite3_stmt* row, int column, const Place& place)
{
    sqlite3_value* value = sqlite3_column_value(row, column);
    const int type = sqlite3_value_type(value);
    if (type != SQLITE_BLOB && type != SQLITE_TEXT)
        FailDamaged(place.name, place.Text() + " is not a text (a BLOB of its bytes)");
    const void* data = sqlite3_value_blob(value);
    const int size = sqlite3_value_bytes(value);
    return data == nullptr
               ? std::string_view()
               : std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

std::int64_t IntegerAt(sqlite3_stmt* row, int column, const Place& place)
{
    sqlite3_value* value = sqlite3_column_value(row, column);
    if (sqlite3_value_type(value) != SQLITE_INTEGER)
        FailDamaged(place.name, place.Text() + " is not an INTEGER");
    return sqlite3_value_int64(value);
}

std::uint32_t SingleBitsAt(sqlite3_stmt* row, int column, const Place& place)
{
    const std::int64_t value = IntegerAt(row, column, place);
    if (value < INT32_MIN || value > INT32_MAX)
        FailDamaged(place.name, place.Text() + " is not the 32-bit pattern of a single ("
                                    + std::to_string(value) + ")");
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
}

// Heads stand in slots 0, 1, 2, ... with none missing and none beyond the
// club list's last.
void CheckSlot(const std::string& name, std::int64_t slot, std::int64_t expected)
{
    if (slot != expected)
        FailDamaged(name, "the heads' slots are not 0, 1, 2, ... in order: slot "
                              + std::to_string(slot) + " where slot " + std::to_string(expected)
                              + " belongs");
    if (slot > kMaxClubs)
        FailDamaged(name, "holds more than " + std::to_string(kMaxClubs) + " clubs");
}

// Takes a workbook's heads: about how many there are, then each head's
// stored record, slot 0 first (the bytes last until the next call).
class HeadsSink {
public:
    virtual ~HeadsSink() = default;
    virtual void Expect(std::size_t heads) = 0;
    virtual void Take(std::span<const std::byte> record) = 0;

protected:
    HeadsSink() = default;
    HeadsSink(const HeadsSink&) = default;
    HeadsSink& operator=(const HeadsSink&) = default;
};

// The heads of a workbook before version 5, a column per field.
std::int64_t ReadHeadFields(sqlite3* database, const std::string& name, HeadsSink& sink)
{
    Rows rows(database, "SELECT " + HeadColumnList() + " FROM heads ORDER BY slot", name);
    std::string record;
    std::int64_t expected = 0;
    StoredFields fields;
    while (rows.Next()) {
        sqlite3_stmt* row = rows.get();
        const std::int64_t slot = IntegerAt(row, 0, {name, -1, "a head's slot"});
        CheckSlot(name, slot, expected);
        int column = 1;
        for (std::size_t t = 0; t < kTextColumns.size(); ++t, ++column) {
            const Place place{name, slot, kTextColumns[t]};
            fields.texts[t] = BytesAt(row, column, place);
            if (fields.texts[t].size() > kMaxStoredTextBytes)
                FailDamaged(name, place.Text() + " is " + std::to_string(fields.texts[t].size())
                                      + " bytes long; a club record holds at most "
                                      + std::to_string(kMaxStoredTextBytes));
        }
        for (std::size_t r = 0; r < kRealColumns; ++r, ++column)
            fields.reals[r] = SingleBitsAt(row, column, {name, slot, RealColumn(r)});
        record.clear();
        AppendStoredFields(record, fields);
        sink.Take(std::as_bytes(std::span(record)));
        ++expected;
    }
    if (expected == 0)
        FailDamaged(name, "holds no heads, not even the spare slot 0");
    return expected;
}

// The heads of a workbook of version 5 or later, each one stored record.
std::int64_t ReadHeadRecords(sqlite3* database, const std::string& name, HeadsSink& sink)
{
    Rows rows(database, "SELECT slot, record FROM head_records ORDER BY slot", name);
    std::int64_t expected = 0;
    while (rows.Next()) {
        sqlite3_stmt* row = rows.get();
        const std::int64_t slot = IntegerAt(row, 0, {name, -1, "a head's slot"});
        CheckSlot(name, slot, expected);
        // The type is asked first: taking the bytes converts any other kind.
        sqlite3_value* value = sqlite3_column_value(row, 1);
        const bool blob = sqlite3_value_type(value) == SQLITE_BLOB;
        const auto* data = static_cast<const std::byte*>(sqlite3_value_blob(value));
        const auto size = static_cast<std::size_t>(sqlite3_value_bytes(value));
        if (!blob || !IsOneStoredRecord({data, size}))
            FailDamaged(name, "head slot " + std::to_string(slot)
                                  + " is not one club record (a BLOB of its bytes, each text"
                                    " a count and that many bytes)");
        sink.Take({data, size});
        ++expected;
    }
    if (expected == 0)
        FailDamaged(name, "holds no heads, not even the spare slot 0");
    return expected;
}

// The heads' largest slot, which SQLite finds without reading the rest:
// one less than their count in a sound workbook. -1 when there are none.
std::int64_t LastSlot(sqlite3* database, const std::string& name, std::int64_t version)
{
    Rows last(database, std::string("SELECT max(slot) FROM ") + HeadsTable(version), name);
    return last.Next() && sqlite3_column_type(last.get(), 0) != SQLITE_NULL
               ? IntegerAt(last.get(), 0, {name, -1, "the heads' last slot"})
               : -1;
}

// The stated types (a row per head whose type is not unspecified), from a
// workbook of version 2 or later.
std::vector<HeadType> ReadHeadTypes(sqlite3* database, const std::string& name, std::int64_t heads)
{
    std::vector<HeadType> types;
    Rows rows(database, "SELECT slot, type FROM head_types ORDER BY slot", name);
    while (rows.Next()) {
        const std::int64_t slot = IntegerAt(rows.get(), 0, {name, -1, "a head type's slot"});
        const std::string text(BytesAt(rows.get(), 1, {name, slot, "type"}));
        const std::optional<HeadType> type = ParseHeadType(text);
        if (slot < 1 || slot >= heads || !type || *type == HeadType::Unspecified)
            FailDamaged(name, "holds a head type \"" + text + "\" for slot " + std::to_string(slot)
                                  + ", which is no head of type wood, hybrid, iron, wedge,"
                                    " putter or other");
        types.resize(static_cast<std::size_t>(slot) + 1, HeadType::Unspecified);
        types[static_cast<std::size_t>(slot)] = *type;
    }
    return types;
}

// The nominals' columns: the ten quantities, then each tolerance's amount
// (NULL: none) and whether it is a percentage.
constexpr const char* kNominalColumns =
    "slot, mass, cm_x, cm_y, cm_z, txx, tyy, tzz, txy, tyz, tzx,"
    " tol_mass, tol_mass_percent, tol_cm, tol_cm_percent,"
    " tol_t, tol_t_percent";

double FiniteAt(sqlite3_stmt* row, int column, const Place& place)
{
    sqlite3_value* value = sqlite3_column_value(row, column);
    const int type = sqlite3_value_type(value);
    const double number = sqlite3_value_double(value);
    if ((type != SQLITE_FLOAT && type != SQLITE_INTEGER) || !std::isfinite(number))
        FailDamaged(place.name, place.Text() + " is not a finite number");
    return number;
}

std::optional<NominalTolerance> ToleranceAt(sqlite3_stmt* row, int column, const Place& place)
{
    const bool percent = IntegerAt(row, column + 1, place) != 0;
    if (sqlite3_column_type(row, column) == SQLITE_NULL)
        return std::nullopt;
    const double amount = FiniteAt(row, column, place);
    if (amount < 0)
        FailDamaged(place.name, place.Text() + " is a tolerance below 0");
    return NominalTolerance{amount, percent};
}

// The stated nominals by slot, from a workbook of version 3 or later.
std::vector<std::optional<HeadNominal>> ReadNominals(sqlite3* database, const std::string& name,
                                                     std::int64_t heads)
{
    std::vector<std::optional<HeadNominal>> nominals;
    Rows rows(database, std::string("SELECT ") + kNominalColumns + " FROM nominals ORDER BY slot",
              name);
    while (rows.Next()) {
        sqlite3_stmt* row = rows.get();
        const std::int64_t slot = IntegerAt(row, 0, {name, -1, "a nominal's slot"});
        if (slot < 1 || slot >= heads)
            FailDamaged(name,
                        "holds a nominal for slot " + std::to_string(slot) + ", which is no head");
        const Place place{name, slot, "nominal"};
        HeadNominal nominal;
        nominal.Mass = FiniteAt(row, 1, place);
        for (std::size_t i = 0; i < nominal.CM.size(); ++i)
            nominal.CM[i] = FiniteAt(row, static_cast<int>(2 + i), place);
        for (std::size_t i = 0; i < nominal.Tensor.size(); ++i)
            nominal.Tensor[i] = FiniteAt(row, static_cast<int>(5 + i), place);
        nominal.TolMass = ToleranceAt(row, 11, place);
        nominal.TolCM = ToleranceAt(row, 13, place);
        nominal.TolT = ToleranceAt(row, 15, place);
        nominals.resize(static_cast<std::size_t>(slot) + 1);
        nominals[static_cast<std::size_t>(slot)] = nominal;
    }
    return nominals;
}

// Readings as their kinds in the tables: a head's own, or the empty
// fixture's.
constexpr const char* kHeadKind = "head";
constexpr const char* kTareKind = "tare";

// A number stored as its 64-bit pattern.
double DoubleBitsAt(sqlite3_stmt* row, int column, const Place& place)
{
    return std::bit_cast<double>(static_cast<std::uint64_t>(IntegerAt(row, column, place)));
}

double FiniteBitsAt(sqlite3_stmt* row, int column, const Place& place)
{
    const double value = DoubleBitsAt(row, column, place);
    if (!std::isfinite(value))
        FailDamaged(place.name, place.Text() + " is not a finite number");
    return value;
}

// A reading, which must be one every reader of readings takes.
double ReadingAt(sqlite3_stmt* row, int column, const Place& place)
{
    const double value = DoubleBitsAt(row, column, place);
    if (const std::optional<std::string> why = WhyReadingIsRefused(value))
        FailDamaged(place.name, place.Text() + " " + *why);
    return value;
}

// Appends a reading to its kind's list, which must grow 0, 1, 2, ... in
// order.
void AppendReading(QuantityReadings& readings, std::string_view kind, std::int64_t position,
                   double value, const Place& place)
{
    std::vector<double>& list = kind == kHeadKind ? readings.head : readings.tare;
    if (position != static_cast<std::int64_t>(list.size()))
        FailDamaged(place.name, place.Text() + " has a reading at position "
                                    + std::to_string(position) + " where position "
                                    + std::to_string(list.size()) + " belongs");
    list.push_back(value);
}

// The readings of every head, from a workbook of version 4 or later.
std::vector<HeadReadings> ReadHeadReadings(sqlite3* database, const std::string& name,
                                           std::int64_t heads)
{
    std::vector<HeadReadings> all;
    Rows rows(database,
              "SELECT slot, quantity, kind, position, value FROM head_readings"
              " ORDER BY slot, quantity, kind, position",
              name);
    while (rows.Next()) {
        sqlite3_stmt* row = rows.get();
        const std::int64_t slot = IntegerAt(row, 0, {name, -1, "a reading's slot"});
        const std::string quantityName(BytesAt(row, 1, {name, slot, "quantity"}));
        const std::string kind(BytesAt(row, 2, {name, slot, "kind"}));
        const std::optional<ReadQuantity> quantity = ParseReadQuantity(quantityName);
        if (slot < 1 || slot >= heads || !quantity || (kind != kHeadKind && kind != kTareKind)
            || (kind == kTareKind && !HasTare(*quantity)))
            FailDamaged(name, "holds a reading of " + quantityName + " (" + kind + ") for slot "
                                  + std::to_string(slot) + ", which no head can have");
        const std::string readingsOf = "a reading of " + quantityName + " (" + kind + ")";
        const Place place{name, slot, readingsOf.c_str()};
        all.resize(std::max(all.size(), static_cast<std::size_t>(slot) + 1));
        AppendReading(all[static_cast<std::size_t>(slot)][*quantity], kind,
                      IntegerAt(row, 3, place), ReadingAt(row, 4, place), place);
    }
    return all;
}

// The fixture's own set-ups, from a workbook of version 6 or later, each
// checked as the window and orv-calc check a new one.
std::vector<SetUp> ReadSetUps(sqlite3* database, const std::string& name)
{
    std::vector<SetUp> fixture = StandardFixture();
    Rows rows(database, "SELECT name, nx, ny, nz FROM setups ORDER BY position", name);
    while (rows.Next()) {
        const Place place{name, -1, "a set-up"};
        SetUp setUp{std::string(BytesAt(rows.get(), 0, place)), {}};
        for (int i = 0; i < 3; ++i)
            setUp.direction[static_cast<std::size_t>(i)] = ReadingAt(rows.get(), i + 1, place);
        // Checked on a copy: the stored direction comes back to the bit.
        SetUp normalised = setUp;
        if (StandardSetUpQuantity(setUp.name))
            FailDamaged(name, "holds the standard set-up " + setUp.name + " as one of its own");
        if (const std::optional<std::string> fault = SetUpFault(fixture, normalised))
            FailDamaged(name, "holds a set-up that cannot be: " + *fault);
        fixture.push_back(std::move(setUp));
    }
    fixture.erase(fixture.begin(), fixture.begin() + kStandardSetUps);
    return fixture;
}

// The heads' readings on the fixture's own set-ups, into `all`.
void ReadSetUpReadings(sqlite3* database, const std::string& name, std::int64_t heads,
                       const std::vector<SetUp>& setUps, std::vector<HeadReadings>& all)
{
    Rows rows(database,
              "SELECT slot, setup, kind, position, value FROM setup_readings"
              " ORDER BY slot, setup, kind, position",
              name);
    while (rows.Next()) {
        sqlite3_stmt* row = rows.get();
        const std::int64_t slot = IntegerAt(row, 0, {name, -1, "a reading's slot"});
        const std::string setUp(BytesAt(row, 1, {name, slot, "set-up"}));
        const std::string kind(BytesAt(row, 2, {name, slot, "kind"}));
        if (slot < 1 || slot >= heads || FindSetUp(setUps, setUp) == nullptr
            || (kind != kHeadKind && kind != kTareKind))
            FailDamaged(name, "holds a reading on set-up " + setUp + " for slot "
                                  + std::to_string(slot) + ", which no head can have");
        const Place place{name, slot, "readings"};
        all.resize(std::max(all.size(), static_cast<std::size_t>(slot) + 1));
        AppendReading(all[static_cast<std::size_t>(slot)].otherSetUps[setUp], kind,
                      IntegerAt(row, 3, place), ReadingAt(row, 4, place), place);
    }
}

std::optional<CalibrationCheck> ReadCalibration(sqlite3* database, const std::string& name)
{
    Rows reference(database, "SELECT certificate, certificate_uncertainty FROM calibration", name);
    if (!reference.Next())
        return std::nullopt;
    CalibrationCheck check;
    check.certificate = FiniteBitsAt(reference.get(), 0, {name, -1, "the certificate's moment"});
    check.certificateUncertainty = FiniteBitsAt(reference.get(), 1,
                                                {name, -1, "the certificate's uncertainty"});
    if (check.certificateUncertainty < 0)
        FailDamaged(name, "the certificate's uncertainty is below 0");
    if (reference.Next())
        FailDamaged(name, "holds more than one reference body");
    Rows rows(database,
              "SELECT kind, position, value FROM calibration_readings ORDER BY kind, position",
              name);
    while (rows.Next()) {
        const Place place{name, -1, "a reading of the reference body"};
        const std::string kind(BytesAt(rows.get(), 0, place));
        AppendReading(check.readings, kind, IntegerAt(rows.get(), 1, place),
                      ReadingAt(rows.get(), 2, place), place);
    }
    return check;
}

// The heads' lots by slot and the decision rule, from a workbook of
// version kLotsVersion or later.
void ReadLots(sqlite3* database, const std::string& name, std::int64_t heads,
              WorkbookExtras& extras)
{
    Rows rows(database, "SELECT slot, lot, serial, measured_at FROM head_lots ORDER BY slot", name);
    while (rows.Next()) {
        const std::int64_t slot = IntegerAt(rows.get(), 0, {name, -1, "a lot's slot"});
        if (slot < 1 || slot >= heads)
            FailDamaged(name,
                        "holds a lot for slot " + std::to_string(slot) + ", which is no head");
        HeadLot lot{std::string(BytesAt(rows.get(), 1, {name, slot, "lot"})),
                    std::string(BytesAt(rows.get(), 2, {name, slot, "serial"})),
                    std::string(BytesAt(rows.get(), 3, {name, slot, "measured_at"}))};
        if (!LotNameFits(lot.lot))
            FailDamaged(name, "holds a lot name of more than " + std::to_string(kMaxLotCharacters)
                                  + " characters for slot " + std::to_string(slot));
        if (!lot.measuredAt.empty() && !MeasuredAtSeconds(lot.measuredAt))
            FailDamaged(name, "holds a time of measurement \"" + lot.measuredAt + "\" for slot "
                                  + std::to_string(slot) + ", which is not one of ISO 8601");
        extras.Lots.resize(static_cast<std::size_t>(slot) + 1);
        extras.Lots[static_cast<std::size_t>(slot)] = std::move(lot);
    }
    Rows rule(database, "SELECT rule FROM decision_rule", name);
    if (rule.Next())
        extras.Decision = BytesAt(rule.get(), 0, {name, -1, "the decision rule"});
}

WorkbookExtras ReadExtras(sqlite3* database, const std::string& name)
{
    WorkbookExtras extras;
    Rows document(database, "SELECT frame, notes FROM document", name);
    if (document.Next()) {
        extras.Frame = BytesAt(document.get(), 0, {name, -1, "the document's frame"});
        extras.Notes = BytesAt(document.get(), 1, {name, -1, "the document's notes"});
        if (document.Next())
            FailDamaged(name, "holds more than one document row");
    }
    Rows u(database,
           "SELECT mass, centre, reading, reading_in_percent, volume, lie_angle"
           " FROM instrument_uncertainties",
           name);
    if (u.Next()) {
        const auto value = [&](int column, const char* what) {
            return std::bit_cast<double>(
                static_cast<std::uint64_t>(IntegerAt(u.get(), column, {name, -1, what})));
        };
        StoredUncertainties inputs;
        inputs.Mass = value(0, "the uncertainty of the mass");
        inputs.Centre = value(1, "the uncertainty of the centre of mass");
        inputs.Reading = value(2, "the uncertainty of the readings");
        inputs.ReadingInPercent = IntegerAt(u.get(), 3,
                                            {name, -1, "the uncertainties' reading_in_percent"})
                                  != 0;
        inputs.Volume = value(4, "the uncertainty of the volume");
        inputs.LieAngle = value(5, "the uncertainty of the lie angle");
        extras.Uncertainties = inputs;
        if (u.Next())
            FailDamaged(name, "holds more than one row of instrument uncertainties");
    }
    return extras;
}

// What `work` returns; SQLite's own failures in it (a pragma that failed)
// are the database not being readable as one.
template <typename Work> auto Guarded(const std::string& name, const Work& work)
{
    try {
        return work();
    } catch (const WorkbookError&) {
        throw;
    } catch (const std::runtime_error& error) {
        FailDamaged(name, std::string("is damaged: ") + error.what());
    }
}

WorkbookExtras ReadContent(sqlite3* database, const std::string& name, std::int64_t version,
                           HeadsSink& sink)
{
    CheckTables(database, name, version);
    // More slots than a club list has fail at the first slot too many.
    sink.Expect(static_cast<std::size_t>(
        std::clamp<std::int64_t>(LastSlot(database, name, version) + 1, 0, kMaxClubs + 1)));
    const std::int64_t heads = version >= kHeadRecordsVersion
                                   ? ReadHeadRecords(database, name, sink)
                                   : ReadHeadFields(database, name, sink);
    WorkbookExtras extras = ReadExtras(database, name);
    // A table of a later version than the file's is absent.
    if (version >= 2)
        extras.HeadTypes = ReadHeadTypes(database, name, heads);
    if (version >= 3)
        extras.Nominals = ReadNominals(database, name, heads);
    if (version >= 4) {
        extras.Readings = ReadHeadReadings(database, name, heads);
        extras.Calibration = ReadCalibration(database, name);
    }
    if (version >= 6) {
        extras.SetUps = ReadSetUps(database, name);
        ReadSetUpReadings(database, name, heads, extras.SetUps, extras.Readings);
    }
    if (version >= kLotsVersion)
        ReadLots(database, name, heads, extras);
    return extras;
}

// Reads a workbook's bytes (their header checked), handing its heads to
// `sink`. PRAGMA quick_check
// walks every page and takes as long as the reading: it runs beside it,
// on a connection of its own, and where it finds damage, that is what the
// reading reports.
WorkbookExtras ReadBytes(FileBytes& bytes, const std::string& name, HeadsSink& sink)
{
    ReadAsRollbackMode(bytes);
    QueryBudget readingBudget(bytes.size);
    const Database database = OpenReadOnly(bytes, name, readingBudget);
    const std::int64_t version = Guarded(name, [&] { return CheckVersion(database.get(), name); });
    std::future<void> whole = std::async(
        std::launch::async | std::launch::deferred, [&bytes, &name] {
            QueryBudget checkingBudget(bytes.size);
            const Database checked = OpenReadOnly(bytes, name, checkingBudget);
            Guarded(name, [&] { QuickCheck(checked.get(), name); });
        });
    WorkbookExtras extras;
    try {
        extras = Guarded(name, [&] { return ReadContent(database.get(), name, version, sink); });
    } catch (...) {
        whole.get();
        throw;
    }
    whole.get();
    return extras;
}

// The workbook file at `path`, refused before SQLite sees it where it is no
// workbook or another program holds changes to it.
WorkbookExtras ReadWhole(const std::filesystem::path& path, HeadsSink& sink)
{
    const std::string name = path.string();
    FileBytes bytes = ReadFileBytes(path, name);
    CheckNoPendingChanges(path, name);
    return ReadBytes(bytes, name, sink);
}

// The heads as the club data file's bytes.
class ClubDataOfHeads final : public HeadsSink {
public:
    explicit ClubDataOfHeads(std::string& clubData)
        : m_clubData(clubData)
    {
    }
    void Expect(std::size_t) override { }
    void Take(std::span<const std::byte> record) override
    {
        m_clubData.append(reinterpret_cast<const char*>(record.data()), record.size());
    }

private:
    std::string& m_clubData;
};

// The heads decoded into their slots.
class SlotsOfHeads final : public HeadsSink {
public:
    explicit SlotsOfHeads(std::vector<ClubRecord>& slots)
        : m_slots(slots)
    {
    }
    void Expect(std::size_t heads) override { m_slots.reserve(heads); }
    void Take(std::span<const std::byte> record) override { m_slots.push_back(RecordOf(record)); }

private:
    std::vector<ClubRecord>& m_slots;
};

// --- Writing ---

// An empty database in memory, in one buffer of `capacity` bytes that grows
// as it fills, which sqlite3_serialize hands out without a copy.
Database OpenInMemory(std::size_t capacity)
{
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(":memory:", &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Database database(raw);
    if (opened != SQLITE_OK)
        throw std::bad_alloc();
    auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(capacity));
    // SQLite owns the buffer from here, even when it refuses it.
    if (buffer == nullptr
        || sqlite3_deserialize(database.get(), "main", buffer, 0,
                               static_cast<sqlite3_int64>(capacity),
                               SQLITE_DESERIALIZE_RESIZEABLE | SQLITE_DESERIALIZE_FREEONCLOSE)
               != SQLITE_OK)
        throw std::bad_alloc();
    // The database is thrown away whole on any failure: no journal needed.
    Exec(database.get(), "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;");
    return database;
}

void CreateSchema(sqlite3* database)
{
    for (const Migration& migration : kMigrations)
        Exec(database, migration.sql);
    Exec(database, ("PRAGMA application_id = " + std::to_string(kWorkbookApplicationId)
                    + "; PRAGMA user_version = " + std::to_string(kWorkbookSchemaVersion) + ";")
                       .c_str());
}

// A statement that inserts `rows` heads, their slots and records bound in
// turn.
Statement InsertHeadRecords(sqlite3* database, std::size_t rows)
{
    std::string sql = "INSERT INTO head_records (slot, record) VALUES (?, ?)";
    for (std::size_t row = 1; row < rows; ++row)
        sql += ", (?, ?)";
    return Prepare(database, sql);
}

// Inserting a row per statement, the statement's step costs about as much
// as the row: rows go in this many at once.
constexpr std::size_t kRowsAtOnce = 64;

// Records as the club data file stores them, back to back, and where each
// ends.
struct Records {
    std::string bytes;
    std::vector<std::size_t> ends;
};

// The heads' records a piece at a time: each piece is encoded on a thread
// of its own while the rows of the piece before go in, the first while the
// database is made.
class RecordPieces {
public:
    explicit RecordPieces(std::span<const ClubRecord> slots)
        : m_slots(slots)
        , m_next(Encode(0))
    {
    }

    // The next piece's records, none after the last; throws
    // TextNotStorable naming the slot and the field.
    [[nodiscard]] Records Next()
    {
        if (m_first >= m_slots.size())
            return {};
        Records piece;
        try {
            piece = m_next.get();
        } catch (const ClubFileError& error) {
            throw WorkbookError(WorkbookError::Kind::TextNotStorable, error.what());
        }
        m_first += kPiece;
        if (m_first < m_slots.size())
            m_next = Encode(m_first);
        return piece;
    }

private:
    static constexpr std::size_t kPiece = 16 * kRowsAtOnce;

    [[nodiscard]] std::future<Records> Encode(std::size_t first) const
    {
        const std::span<const ClubRecord> piece = m_slots.subspan(
            first, std::min(kPiece, m_slots.size() - first));
        return std::async(std::launch::async | std::launch::deferred, [piece, first] {
            Records records;
            records.ends.reserve(piece.size());
            for (std::size_t i = 0; i < piece.size(); ++i) {
                AppendStoredRecords(records.bytes, piece.subspan(i, 1), first + i);
                records.ends.push_back(records.bytes.size());
            }
            return records;
        });
    }

    std::span<const ClubRecord> m_slots;
    std::size_t m_first = 0;
    std::future<Records> m_next;
};

// A head's slot is its row's number: slot 0 is bound, and every later row,
// bound NULL, takes the number after the largest, as SQLite numbers rows.
// That spares a search for each row, a third of the inserting's time; the
// last row's number proves the count.
void WriteHeads(sqlite3* database, RecordPieces& pieces, std::size_t count)
{
    const Statement many = InsertHeadRecords(database, kRowsAtOnce);
    const Statement one = InsertHeadRecords(database, 1);
    std::size_t slot = 0;
    for (Records piece = pieces.Next(); !piece.ends.empty(); piece = pieces.Next()) {
        for (std::size_t record = 0; record < piece.ends.size();) {
            sqlite3_stmt* insert = count - slot >= kRowsAtOnce ? many.get() : one.get();
            for (int parameter = 1; parameter <= sqlite3_bind_parameter_count(insert);
                 ++slot, ++record) {
                if (slot == 0)
                    sqlite3_bind_int64(insert, parameter++, 0);
                else
                    sqlite3_bind_null(insert, parameter++);
                const std::size_t begin = record == 0 ? 0 : piece.ends[record - 1];
                sqlite3_bind_blob(insert, parameter++, piece.bytes.data() + begin,
                                  static_cast<int>(piece.ends[record] - begin), SQLITE_STATIC);
            }
            StepToEnd(database, insert);
        }
    }
    if (count > 0 && sqlite3_last_insert_rowid(database) != static_cast<sqlite3_int64>(count - 1))
        throw std::runtime_error("the heads' rows are not numbered by their slots");
}

void BindTolerance(sqlite3_stmt* insert, int column,
                   const std::optional<NominalTolerance>& tolerance)
{
    if (tolerance)
        sqlite3_bind_double(insert, column, tolerance->amount);
    else
        sqlite3_bind_null(insert, column);
    sqlite3_bind_int(insert, column + 1, tolerance && tolerance->percent ? 1 : 0);
}

void WriteNominals(sqlite3* database, const std::vector<std::optional<HeadNominal>>& nominals)
{
    const Statement insert = Prepare(database, std::string("INSERT INTO nominals (")
                                                   + kNominalColumns
                                                   + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                                                     " ?, ?, ?, ?, ?, ?, ?)");
    for (std::size_t slot = 1; slot < nominals.size(); ++slot) {
        if (!nominals[slot])
            continue;
        const HeadNominal& nominal = *nominals[slot];
        sqlite3_bind_int64(insert.get(), 1, static_cast<sqlite3_int64>(slot));
        int column = 2;
        for (double value : nominal.Values())
            sqlite3_bind_double(insert.get(), column++, value);
        BindTolerance(insert.get(), 12, nominal.TolMass);
        BindTolerance(insert.get(), 14, nominal.TolCM);
        BindTolerance(insert.get(), 16, nominal.TolT);
        StepToEnd(database, insert.get());
    }
}

void WriteExtras(sqlite3* database, const WorkbookExtras& extras)
{
    if (!extras.Frame.empty() || !extras.Notes.empty()) {
        const Statement insert = Prepare(
            database, "INSERT INTO document (id, frame, notes) VALUES (1, ?, ?)");
        sqlite3_bind_blob(insert.get(), 1, extras.Frame.data(),
                          static_cast<int>(extras.Frame.size()), SQLITE_STATIC);
        sqlite3_bind_blob(insert.get(), 2, extras.Notes.data(),
                          static_cast<int>(extras.Notes.size()), SQLITE_STATIC);
        StepToEnd(database, insert.get());
    }
    const Statement type = Prepare(database, "INSERT INTO head_types (slot, type) VALUES (?, ?)");
    for (std::size_t slot = 0; slot < extras.HeadTypes.size(); ++slot) {
        if (extras.HeadTypes[slot] == HeadType::Unspecified)
            continue;
        const std::string_view name = HeadTypeName(extras.HeadTypes[slot]);
        sqlite3_bind_int64(type.get(), 1, static_cast<sqlite3_int64>(slot));
        sqlite3_bind_text(type.get(), 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        StepToEnd(database, type.get());
    }
    WriteNominals(database, extras.Nominals);
    if (extras.Uncertainties) {
        const StoredUncertainties& u = *extras.Uncertainties;
        const Statement insert = Prepare(database, "INSERT INTO instrument_uncertainties"
                                                   " VALUES (1, ?, ?, ?, ?, ?, ?)");
        int column = 1;
        for (double value : {u.Mass, u.Centre, u.Reading}) {
            sqlite3_bind_int64(insert.get(), column++,
                               static_cast<sqlite3_int64>(DoubleBits(value)));
        }
        sqlite3_bind_int(insert.get(), column++, u.ReadingInPercent ? 1 : 0);
        for (double value : {u.Volume, u.LieAngle}) {
            sqlite3_bind_int64(insert.get(), column++,
                               static_cast<sqlite3_int64>(DoubleBits(value)));
        }
        StepToEnd(database, insert.get());
    }
}

// One list of readings as rows of `insert`, whose last three parameters
// are kind, position and value.
void WriteReadingList(sqlite3* database, sqlite3_stmt* insert, int kindColumn, const char* kind,
                      const std::vector<double>& list)
{
    for (std::size_t position = 0; position < list.size(); ++position) {
        sqlite3_bind_text(insert, kindColumn, kind, -1, SQLITE_STATIC);
        sqlite3_bind_int64(insert, kindColumn + 1, static_cast<sqlite3_int64>(position));
        sqlite3_bind_int64(insert, kindColumn + 2,
                           static_cast<sqlite3_int64>(DoubleBits(list[position])));
        StepToEnd(database, insert);
    }
}

void WriteSetUpReadings(sqlite3* database, const WorkbookExtras& extras)
{
    const Statement setUp = Prepare(
        database, "INSERT INTO setups (position, name, nx, ny, nz) VALUES (?, ?, ?, ?, ?)");
    for (std::size_t position = 0; position < extras.SetUps.size(); ++position) {
        const SetUp& defined = extras.SetUps[position];
        sqlite3_bind_int64(setUp.get(), 1, static_cast<sqlite3_int64>(position));
        sqlite3_bind_text(setUp.get(), 2, defined.name.data(),
                          static_cast<int>(defined.name.size()), SQLITE_STATIC);
        for (int i = 0; i < 3; ++i)
            sqlite3_bind_int64(setUp.get(), i + 3,
                               static_cast<sqlite3_int64>(
                                   DoubleBits(defined.direction[static_cast<std::size_t>(i)])));
        StepToEnd(database, setUp.get());
    }
    const Statement insert = Prepare(database, "INSERT INTO setup_readings"
                                               " (slot, setup, kind, position, value)"
                                               " VALUES (?, ?, ?, ?, ?)");
    for (std::size_t slot = 0; slot < extras.Readings.size(); ++slot) {
        for (const auto& [name, readings] : extras.Readings[slot].otherSetUps) {
            for (const auto& [kind, list] :
                 {std::pair{kHeadKind, &readings.head}, std::pair{kTareKind, &readings.tare}}) {
                sqlite3_bind_int64(insert.get(), 1, static_cast<sqlite3_int64>(slot));
                sqlite3_bind_text(insert.get(), 2, name.data(), static_cast<int>(name.size()),
                                  SQLITE_STATIC);
                WriteReadingList(database, insert.get(), 3, kind, *list);
            }
        }
    }
}

void WriteReadings(sqlite3* database, const WorkbookExtras& extras)
{
    const Statement insert = Prepare(database, "INSERT INTO head_readings"
                                               " (slot, quantity, kind, position, value)"
                                               " VALUES (?, ?, ?, ?, ?)");
    for (std::size_t slot = 0; slot < extras.Readings.size(); ++slot) {
        for (ReadQuantity quantity : kAllReadQuantities) {
            const QuantityReadings& readings = extras.Readings[slot][quantity];
            const std::string_view name = ReadQuantityName(quantity);
            for (const auto& [kind, list] :
                 {std::pair{kHeadKind, &readings.head}, std::pair{kTareKind, &readings.tare}}) {
                sqlite3_bind_int64(insert.get(), 1, static_cast<sqlite3_int64>(slot));
                sqlite3_bind_text(insert.get(), 2, name.data(), static_cast<int>(name.size()),
                                  SQLITE_STATIC);
                WriteReadingList(database, insert.get(), 3, kind, *list);
            }
        }
    }
    WriteSetUpReadings(database, extras);
    if (!extras.Calibration)
        return;
    const CalibrationCheck& check = *extras.Calibration;
    const Statement reference = Prepare(database, "INSERT INTO calibration VALUES (1, ?, ?)");
    sqlite3_bind_int64(reference.get(), 1,
                       static_cast<sqlite3_int64>(DoubleBits(check.certificate)));
    sqlite3_bind_int64(reference.get(), 2,
                       static_cast<sqlite3_int64>(DoubleBits(check.certificateUncertainty)));
    StepToEnd(database, reference.get());
    const Statement reading = Prepare(
        database, "INSERT INTO calibration_readings (kind, position, value) VALUES (?, ?, ?)");
    WriteReadingList(database, reading.get(), 1, kHeadKind, check.readings.head);
    WriteReadingList(database, reading.get(), 1, kTareKind, check.readings.tare);
}

void WriteLots(sqlite3* database, const WorkbookExtras& extras)
{
    const Statement insert = Prepare(
        database, "INSERT INTO head_lots (slot, lot, serial, measured_at) VALUES (?, ?, ?, ?)");
    for (std::size_t slot = 1; slot < extras.Lots.size(); ++slot) {
        const HeadLot& lot = extras.Lots[slot];
        if (lot.Empty())
            continue;
        // What the reader would refuse is never written.
        if (!LotNameFits(lot.lot)
            || (!lot.measuredAt.empty() && !MeasuredAtSeconds(lot.measuredAt)))
            throw WorkbookError(WorkbookError::Kind::TextNotStorable,
                                "row " + std::to_string(slot) + ": the lot \"" + lot.lot
                                    + "\" or its time of measurement \"" + lot.measuredAt
                                    + "\" cannot be stored: a lot has at most "
                                    + std::to_string(kMaxLotCharacters)
                                    + " characters, a time is one of ISO 8601");
        sqlite3_bind_int64(insert.get(), 1, static_cast<sqlite3_int64>(slot));
        int column = 2;
        for (const std::string* text : {&lot.lot, &lot.serial, &lot.measuredAt})
            sqlite3_bind_text(insert.get(), column++, text->data(), static_cast<int>(text->size()),
                              SQLITE_STATIC);
        StepToEnd(database, insert.get());
    }
    if (extras.Decision.empty())
        return;
    const Statement rule = Prepare(database, "INSERT INTO decision_rule (id, rule) VALUES (1, ?)");
    sqlite3_bind_text(rule.get(), 1, extras.Decision.data(),
                      static_cast<int>(extras.Decision.size()), SQLITE_STATIC);
    StepToEnd(database, rule.get());
}

[[noreturn]] void FailNotStorable(std::size_t slot, const std::string& what, const std::string& why)
{
    throw WorkbookError(WorkbookError::Kind::ValueNotStorable,
                        "Cannot save: head slot " + std::to_string(slot) + ", " + what + ", " + why
                            + "; nothing was written");
}

// What the reader refuses is never written: nominals of finite numbers
// and tolerances of at least 0, readings as every reader takes them, and a
// reference body's certificate of finite numbers, its uncertainty at least 0.
void CheckValuesStorable(const WorkbookExtras& extras)
{
    for (std::size_t slot = 0; slot < extras.Nominals.size(); ++slot) {
        if (!extras.Nominals[slot])
            continue;
        const HeadNominal& nominal = *extras.Nominals[slot];
        for (const double value : nominal.Values())
            if (!std::isfinite(value))
                FailNotStorable(slot, "nominal", "is not a finite number");
        for (const auto& tolerance : {nominal.TolMass, nominal.TolCM, nominal.TolT})
            if (tolerance && !(tolerance->amount >= 0 && std::isfinite(tolerance->amount)))
                FailNotStorable(slot, "nominal",
                                "has a tolerance that is not a finite number"
                                " of at least 0");
    }
    for (std::size_t slot = 0; slot < extras.Readings.size(); ++slot)
        for (const ReadQuantity quantity : kAllReadQuantities)
            for (const std::vector<double>* list :
                 {&extras.Readings[slot][quantity].head, &extras.Readings[slot][quantity].tare})
                for (const double value : *list)
                    if (const std::optional<std::string> why = WhyReadingIsRefused(value))
                        FailNotStorable(
                            slot, "a reading of " + std::string(ReadQuantityName(quantity)), *why);
    if (!extras.Calibration)
        return;
    const CalibrationCheck& check = *extras.Calibration;
    const auto fail = [](const std::string& why) {
        throw WorkbookError(WorkbookError::Kind::ValueNotStorable,
                            "Cannot save: the reference body " + why + "; nothing was written");
    };
    if (!std::isfinite(check.certificate) || !std::isfinite(check.certificateUncertainty)
        || check.certificateUncertainty < 0)
        fail("has a certificate that is not finite or an uncertainty below 0");
    for (const std::vector<double>* list : {&check.readings.head, &check.readings.tare})
        for (const double value : *list)
            if (const std::optional<std::string> why = WhyReadingIsRefused(value))
                fail("has a reading that " + *why);
}

Database BuildWorkbook(std::span<const ClubRecord> slots, const WorkbookExtras& extras)
{
    CheckValuesStorable(extras);
    RecordPieces pieces(slots);
    // Room for heads with short texts, as most are, and the other tables, so
    // that the buffer seldom grows while the rows go in.
    constexpr std::size_t kBytesPerHead = 256;
    Database database = OpenInMemory(slots.size() * kBytesPerHead + 256 * 1024);
    try {
        Exec(database.get(), "BEGIN");
        CreateSchema(database.get());
        WriteHeads(database.get(), pieces, slots.size());
        WriteExtras(database.get(), extras);
        WriteReadings(database.get(), extras);
        WriteLots(database.get(), extras);
        Exec(database.get(), "COMMIT");
    } catch (const WorkbookError&) {
        throw;
    } catch (const std::runtime_error& error) {
        // SQLite's own failure in memory: nothing was written anywhere.
        throw WorkbookError(WorkbookError::Kind::CannotWrite,
                            std::string("Cannot build the workbook: ") + error.what());
    }
    return database;
}

// The database's bytes, valid as long as it stays open and unchanged.
std::string_view BytesOf(sqlite3* database)
{
    sqlite3_int64 size = 0;
    const unsigned char* bytes = sqlite3_serialize(database, "main", &size,
                                                   SQLITE_SERIALIZE_NOCOPY);
    if (bytes == nullptr)
        throw std::bad_alloc();
    return {reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size)};
}

} // namespace

WorkbookError::WorkbookError(Kind kind, const std::string& description)
    : std::runtime_error(description)
    , m_kind(kind)
{
}

std::vector<KindCount> WorkbookOnlyData(const WorkbookExtras& extras)
{
    std::vector<KindCount> kinds;
    if (!extras.Frame.empty())
        kinds.push_back({"frame", 1});
    if (extras.Uncertainties)
        kinds.push_back({"instrument uncertainties", 1});
    if (!extras.Notes.empty())
        kinds.push_back({"notes", 1});
    const auto stated = static_cast<std::size_t>(std::ranges::count_if(
        extras.HeadTypes, [](HeadType type) { return type != HeadType::Unspecified; }));
    if (stated > 0)
        kinds.push_back({"head types", stated});
    const auto nominals = static_cast<std::size_t>(std::ranges::count_if(
        extras.Nominals, [](const auto& nominal) { return nominal.has_value(); }));
    if (nominals > 0)
        kinds.push_back({"nominals", nominals});
    const auto read = static_cast<std::size_t>(
        std::ranges::count_if(extras.Readings, [](const HeadReadings& r) { return !r.Empty(); }));
    if (read > 0)
        kinds.push_back({"readings", read});
    if (extras.Calibration)
        kinds.push_back({"calibration check", 1});
    if (!extras.SetUps.empty())
        kinds.push_back({"set-ups", extras.SetUps.size()});
    const auto lots = static_cast<std::size_t>(
        std::ranges::count_if(extras.Lots, [](const HeadLot& lot) { return !lot.Empty(); }));
    if (lots > 0)
        kinds.push_back({"lots", lots});
    if (!extras.Decision.empty())
        kinds.push_back({"decision rule", 1});
    return kinds;
}

std::vector<SetUp> FixtureOf(const WorkbookExtras& extras)
{
    std::vector<SetUp> fixture = StandardFixture();
    fixture.insert(fixture.end(), extras.SetUps.begin(), extras.SetUps.end());
    return fixture;
}

const std::optional<HeadNominal>& NominalAt(const WorkbookExtras& extras, std::size_t slot)
{
    static const std::optional<HeadNominal> kNone;
    return slot < extras.Nominals.size() ? extras.Nominals[slot] : kNone;
}

HeadType HeadTypeAt(const WorkbookExtras& extras, std::size_t slot)
{
    return slot < extras.HeadTypes.size() ? extras.HeadTypes[slot] : HeadType::Unspecified;
}

const HeadReadings& ReadingsAt(const WorkbookExtras& extras, std::size_t slot)
{
    static const HeadReadings kNone;
    return slot < extras.Readings.size() ? extras.Readings[slot] : kNone;
}

bool BeginsAsSqlite(const std::filesystem::path& path)
{
    try {
        InputFile file(path);
        std::array<std::byte, kSqliteMagic.size()> start{};
        std::size_t got = 0;
        while (got < start.size()) {
            const std::size_t read = file.Read(std::span(start).subspan(got));
            if (read == 0)
                return false;
            got += read;
        }
        return std::memcmp(start.data(), kSqliteMagic.data(), start.size()) == 0;
    } catch (const InputFileError&) {
        return false;
    }
}

WorkbookAsClubData ReadWorkbookAsClubData(const std::filesystem::path& path)
{
    WorkbookAsClubData read;
    ClubDataOfHeads heads(read.clubData);
    read.extras = ReadWhole(path, heads);
    return read;
}

Workbook ReadWorkbook(const std::filesystem::path& path)
{
    Workbook workbook;
    SlotsOfHeads heads(workbook.Slots);
    workbook.Extras = ReadWhole(path, heads);
    return workbook;
}

Workbook DecodeWorkbook(std::string_view bytes, const std::string& name)
{
    FileBytes copy;
    try {
        copy.data.reset(new unsigned char[std::max<std::size_t>(bytes.size(), 1)]);
    } catch (const std::bad_alloc&) {
        Fail(WorkbookError::Kind::CannotRead, name, "is too large to read into memory");
    }
    std::memcpy(copy.data.get(), bytes.data(), bytes.size());
    copy.size = bytes.size();
    CheckHeader(std::span<const unsigned char>(copy.data.get(), copy.size), name);
    Workbook workbook;
    SlotsOfHeads heads(workbook.Slots);
    workbook.Extras = ReadBytes(copy, name, heads);
    return workbook;
}

std::string EncodeWorkbook(std::span<const ClubRecord> slots, const WorkbookExtras& extras)
{
    const Database database = BuildWorkbook(slots, extras);
    return std::string(BytesOf(database.get()));
}

void SaveWorkbook(const std::filesystem::path& path, std::span<const ClubRecord> slots,
                  const WorkbookExtras& extras)
{
    const Database database = BuildWorkbook(slots, extras);
    try {
        WholeFileWriter file(path);
        file.Write(BytesOf(database.get()));
        file.Commit();
    } catch (const std::system_error& error) {
        throw WorkbookError(WorkbookError::Kind::CannotWrite, error.what());
    }
}

} // namespace orv
