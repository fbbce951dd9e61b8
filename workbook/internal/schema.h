// The workbook's schema: its versions, the tables each holds, and the
// checks that a file's tables are the ones its version has.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace orv::workbook_internal {

// The version from which a head is one record (head_records), not a row of
// fields (heads).
inline constexpr int kHeadRecordsVersion = 5;
// The version from which lots and the decision rule are kept.
inline constexpr int kLotsVersion = 7;

// The table of the heads in a workbook of `version`.
[[nodiscard]] const char* HeadsTable(std::int64_t version);

// The nominals' columns: the ten quantities, then each tolerance's amount
// (NULL: none) and whether it is a percentage.
inline constexpr const char* kNominalColumns =
    "slot, mass, cm_x, cm_y, cm_z, txx, tyy, tzz, txy, tyz, tzx,"
    " tol_mass, tol_mass_percent, tol_cm, tol_cm_percent,"
    " tol_t, tol_t_percent";

// Readings as their kinds in the tables: a head's own, or the empty
// fixture's.
inline constexpr const char* kHeadKind = "head";
inline constexpr const char* kTareKind = "tare";

// Creates every table of the newest version and stamps the application id
// and the version.
void CreateSchema(sqlite3* database);

// The file's version, refused when newer than this program or missing.
[[nodiscard]] std::int64_t CheckVersion(sqlite3* database, const std::string& name);

// The tables every workbook of `version` holds, whatever it stores, and
// whose rows are read: each must be a table stored in the file (a page of
// its own), not a view or a virtual table, whose query could run for ever.
void CheckTables(sqlite3* database, const std::string& name, std::int64_t version);

} // namespace orv::workbook_internal
