// The workbook through SQLite's C API: the core stays free of Qt, orv-calc
// never loads it, and the transaction, the pragmas and the read-only open
// are exactly what this file says.
//
// Saving builds the database in memory (SQLite's memdb, one contiguous
// buffer) in one transaction and hands its bytes to WholeFileWriter, which
// writes a new file beside the target, flushes it and renames it into
// place with the club data file's ownership, mode and link rules: no
// journal, no second file, and a kill at any moment leaves the old
// workbook as it was. Reading opens the file read-only and immutable, so
// SQLite neither locks nor writes anything beside it.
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
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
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

constexpr std::array<Migration, 4> kMigrations = {{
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
}};
static_assert(kMigrations.back().version == kWorkbookSchemaVersion);

// The tables a workbook of version 1 or later must hold.
constexpr std::array<const char*, 3> kTablesOfVersion1 = {"document", "instrument_uncertainties",
                                                          "heads"};

// The heads' columns in the order of StoredFields: texts, then reals.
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

// A file URI that names exactly `path`, every byte but the plainest ones
// escaped, and asks for a read-only, immutable connection: SQLite then
// takes no lock and looks for no journal.
std::string ImmutableUri(const std::filesystem::path& path)
{
    const std::string absolute = std::filesystem::absolute(path).string();
    std::string uri = "file:";
    for (unsigned char c : absolute) {
        if (std::isalnum(c) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "?mode=ro&immutable=1";
}

// A read-only, immutable connection reads the database file alone. Changes
// another program (an SQLite tool) keeps beside it, in a write-ahead log not
// yet written into the file or in the journal of a transaction it did not
// finish, would be missed or half-seen: such a file is refused until that
// program is done. ORV itself never leaves either behind.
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

// The first bytes of the file, judged before SQLite opens it: a FIFO or a
// device is refused before anything waits on it, and a file of another
// kind or application is named for what it is.
void CheckHeader(const std::filesystem::path& path, const std::string& name)
{
    std::array<std::byte, kSqliteHeaderSize> header{};
    std::size_t got = 0;
    try {
        InputFile file(path);
        while (got < header.size()) {
            const std::size_t read = file.Read(std::span(header).subspan(got));
            if (read == 0)
                break;
            got += read;
        }
    } catch (const InputFileError& error) {
        throw WorkbookError(error.kind() == InputFileError::Kind::CannotRead
                                ? WorkbookError::Kind::CannotRead
                                : WorkbookError::Kind::CannotOpen,
                            error.what());
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(header.data());
    if (got < header.size() || std::memcmp(bytes, kSqliteMagic.data(), kSqliteMagic.size()) != 0)
        Fail(WorkbookError::Kind::NotWorkbook, name,
             "not an ORV workbook: the file is not an SQLite database");
    // The application id is at byte 68 of the header, big-endian.
    const std::uint32_t application = BigEndian32(bytes + 68);
    if (application != static_cast<std::uint32_t>(kWorkbookApplicationId))
        Fail(WorkbookError::Kind::NotWorkbook, name,
             "not an ORV workbook: an SQLite database of another application (application id "
                 + Hex(application) + ", an ORV workbook has " + Hex(kWorkbookApplicationId) + ")");
    CheckNoPendingChanges(path, name);
}

Database OpenReadOnly(const std::filesystem::path& path, const std::string& name)
{
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(ImmutableUri(path).c_str(), &raw,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                       nullptr);
    Database database(raw);
    if (opened != SQLITE_OK)
        FailDamaged(name, std::string("cannot be opened as a database: ")
                              + (raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(opened)));
    return database;
}

void CheckVersion(sqlite3* database, const std::string& name, std::int64_t& version)
{
    version = PragmaNumber(database, "user_version");
    if (version > kWorkbookSchemaVersion)
        Fail(WorkbookError::Kind::Newer, name,
             "written by a newer ORV (workbook version " + std::to_string(version)
                 + "; this ORV reads versions 1 to " + std::to_string(kWorkbookSchemaVersion)
                 + "); it was left as it is");
    if (version < 1)
        FailDamaged(name, "has no workbook version (user_version " + std::to_string(version) + ")");
}

void QuickCheck(sqlite3* database, const std::string& name)
{
    const Statement check = Prepare(database, "PRAGMA quick_check(1)");
    const int step = sqlite3_step(check.get());
    if (step != SQLITE_ROW)
        FailDamaged(name, std::string("is damaged: ") + sqlite3_errmsg(database));
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    const std::string verdict = text != nullptr ? text : "";
    if (verdict != "ok")
        FailDamaged(name, "is damaged: " + verdict);
}

void CheckTables(sqlite3* database, const std::string& name)
{
    const Statement exists = Prepare(
        database, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1");
    for (const char* table : kTablesOfVersion1) {
        sqlite3_bind_text(exists.get(), 1, table, -1, SQLITE_STATIC);
        const int step = sqlite3_step(exists.get());
        sqlite3_reset(exists.get());
        if (step != SQLITE_ROW)
            FailDamaged(name, std::string("is not a whole ORV workbook: it has no table ") + table);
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

std::string ReadHeads(sqlite3* database, const std::string& name)
{
    Rows rows(database, "SELECT " + HeadColumnList() + " FROM heads ORDER BY slot", name);
    std::string clubData;
    std::int64_t expected = 0;
    StoredFields fields;
    while (rows.Next()) {
        sqlite3_stmt* row = rows.get();
        const std::int64_t slot = IntegerAt(row, 0, {name, -1, "a head's slot"});
        if (slot != expected)
            FailDamaged(name, "the heads' slots are not 0, 1, 2, ... in order: slot "
                                  + std::to_string(slot) + " where slot " + std::to_string(expected)
                                  + " belongs");
        if (slot > kMaxClubs)
            FailDamaged(name, "holds more than " + std::to_string(kMaxClubs) + " clubs");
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
        AppendStoredFields(clubData, fields);
        ++expected;
    }
    if (expected == 0)
        FailDamaged(name, "holds no heads, not even the spare slot 0");
    return clubData;
}

std::int64_t HeadCount(sqlite3* database, const std::string& name)
{
    Rows count(database, "SELECT count(*) FROM heads", name);
    return count.Next() ? IntegerAt(count.get(), 0, {name, -1, "heads"}) : 0;
}

// The stated types (a row per head whose type is not unspecified), from a
// workbook of version 2 or later.
std::vector<HeadType> ReadHeadTypes(sqlite3* database, const std::string& name)
{
    const std::int64_t heads = HeadCount(database, name);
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
std::vector<std::optional<HeadNominal>> ReadNominals(sqlite3* database, const std::string& name)
{
    const std::int64_t heads = HeadCount(database, name);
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

// A reading's 64-bit pattern, which must be a finite number.
double ReadingAt(sqlite3_stmt* row, int column, const Place& place)
{
    const double value = std::bit_cast<double>(
        static_cast<std::uint64_t>(IntegerAt(row, column, place)));
    if (!std::isfinite(value))
        FailDamaged(place.name, place.Text() + " is not a finite number");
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
std::vector<HeadReadings> ReadHeadReadings(sqlite3* database, const std::string& name)
{
    const std::int64_t heads = HeadCount(database, name);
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
        const Place place{name, slot, "readings"};
        all.resize(std::max(all.size(), static_cast<std::size_t>(slot) + 1));
        AppendReading(all[static_cast<std::size_t>(slot)][*quantity], kind,
                      IntegerAt(row, 3, place), ReadingAt(row, 4, place), place);
    }
    return all;
}

std::optional<CalibrationCheck> ReadCalibration(sqlite3* database, const std::string& name)
{
    Rows reference(database, "SELECT certificate, certificate_uncertainty FROM calibration", name);
    if (!reference.Next())
        return std::nullopt;
    CalibrationCheck check;
    check.certificate = ReadingAt(reference.get(), 0, {name, -1, "the certificate's moment"});
    check.certificateUncertainty = ReadingAt(reference.get(), 1,
                                             {name, -1, "the certificate's uncertainty"});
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
        InstrumentUncertainties inputs;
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

WorkbookAsClubData ReadWhole(const std::filesystem::path& path)
{
    const std::string name = path.string();
    CheckHeader(path, name);
    const Database database = OpenReadOnly(path, name);
    try {
        std::int64_t version = 0;
        CheckVersion(database.get(), name, version);
        QuickCheck(database.get(), name);
        CheckTables(database.get(), name);
        WorkbookAsClubData read;
        read.clubData = ReadHeads(database.get(), name);
        read.extras = ReadExtras(database.get(), name);
        // A table of a later version than the file's is absent.
        if (version >= 2)
            read.extras.HeadTypes = ReadHeadTypes(database.get(), name);
        if (version >= 3)
            read.extras.Nominals = ReadNominals(database.get(), name);
        if (version >= 4) {
            read.extras.Readings = ReadHeadReadings(database.get(), name);
            read.extras.Calibration = ReadCalibration(database.get(), name);
        }
        return read;
    } catch (const WorkbookError&) {
        throw;
    } catch (const std::runtime_error& error) {
        // A pragma failed: the database is not readable as one.
        FailDamaged(name, std::string("is damaged: ") + error.what());
    }
}

// --- Writing ---

// An empty database in memory, in one buffer that grows as it fills, which
// sqlite3_serialize hands out without a copy.
Database OpenInMemory()
{
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(":memory:", &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Database database(raw);
    if (opened != SQLITE_OK)
        throw std::bad_alloc();
    if (sqlite3_deserialize(database.get(), "main", nullptr, 0, 0,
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

std::string InsertHeadSql()
{
    std::string sql = "INSERT INTO heads (" + HeadColumnList() + ") VALUES (?";
    for (std::size_t i = 0; i < kTextColumns.size() + kRealColumns; ++i)
        sql += ", ?";
    return sql + ")";
}

void WriteHeads(sqlite3* database, std::span<const ClubRecord> slots)
{
    const Statement insert = Prepare(database, InsertHeadSql());
    sqlite3_stmt* row = insert.get();
    std::string record;
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        record.clear();
        try {
            AppendStoredRecords(record, slots.subspan(slot, 1), slot);
        } catch (const ClubFileError& error) {
            throw WorkbookError(WorkbookError::Kind::TextNotStorable, error.what());
        }
        const StoredFields fields = FieldsOf(std::as_bytes(std::span(record)));
        sqlite3_bind_int64(row, 1, static_cast<sqlite3_int64>(slot));
        int column = 2;
        for (std::string_view text : fields.texts)
            sqlite3_bind_blob(row, column++, text.data(), static_cast<int>(text.size()),
                              SQLITE_STATIC);
        for (std::uint32_t bits : fields.reals)
            sqlite3_bind_int(row, column++, std::bit_cast<std::int32_t>(bits));
        StepToEnd(database, row);
    }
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
        const InstrumentUncertainties& u = *extras.Uncertainties;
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

Database BuildWorkbook(std::span<const ClubRecord> slots, const WorkbookExtras& extras)
{
    Database database = OpenInMemory();
    try {
        Exec(database.get(), "BEGIN");
        CreateSchema(database.get());
        WriteHeads(database.get(), slots);
        WriteExtras(database.get(), extras);
        WriteReadings(database.get(), extras);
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
    return kinds;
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
    return ReadWhole(path);
}

Workbook ReadWorkbook(const std::filesystem::path& path)
{
    WorkbookAsClubData read = ReadWhole(path);
    Workbook workbook;
    workbook.Slots = DecodeClubData(std::as_bytes(std::span(read.clubData)));
    workbook.Extras = std::move(read.extras);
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
