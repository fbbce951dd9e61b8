// The workbook's migrations, a step per version, and the checks of a
// file's version and tables.
#include "workbook/internal/schema.h"

#include "workbook/internal/sqlite_handle.h"

#include <array>
#include <vector>

namespace orv::workbook_internal {
namespace {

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

} // namespace

const char* HeadsTable(std::int64_t version)
{
    return version >= kHeadRecordsVersion ? "head_records" : "heads";
}

void CreateSchema(sqlite3* database)
{
    for (const Migration& migration : kMigrations)
        Exec(database, migration.sql);
    Exec(database, ("PRAGMA application_id = " + std::to_string(kWorkbookApplicationId)
                    + "; PRAGMA user_version = " + std::to_string(kWorkbookSchemaVersion) + ";")
                       .c_str());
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
    if (version >= 6)
        tables.insert(tables.end(), {"setups", "setup_readings"});
    if (version >= kLotsVersion)
        tables.insert(tables.end(), {"head_lots", "decision_rule"});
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

} // namespace orv::workbook_internal
