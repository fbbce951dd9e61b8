// The SQLite handles every part of the workbook shares: connections and
// statements that close themselves, and the few calls whose failures
// become exceptions.
#pragma once

#include "workbook/workbook.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>

namespace orv::workbook_internal {

struct CloseDatabase {
    void operator()(sqlite3* database) const { sqlite3_close_v2(database); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// A connection to an empty database in memory, for bytes to be put in;
// throws bad_alloc when SQLite has no memory for it.
[[nodiscard]] Database OpenMemoryDatabase();

[[noreturn]] void Fail(WorkbookError::Kind kind, const std::string& name, const std::string& why);
[[noreturn]] void FailDamaged(const std::string& name, const std::string& why);

void Exec(sqlite3* database, const char* sql);
[[nodiscard]] Statement Prepare(sqlite3* database, const std::string& sql);
// Runs a statement to its end; throws what SQLite reports.
void StepToEnd(sqlite3* database, sqlite3_stmt* statement);
[[nodiscard]] std::int64_t PragmaNumber(sqlite3* database, const char* pragma);

[[nodiscard]] inline std::uint64_t DoubleBits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

} // namespace orv::workbook_internal
