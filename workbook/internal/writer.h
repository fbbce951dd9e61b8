// Writing a workbook: the whole database built in memory in one
// transaction, its bytes then written by the caller.
#pragma once

#include "workbook/internal/sqlite_handle.h"
#include "workbook/workbook.h"

#include <span>
#include <string_view>

namespace orv::workbook_internal {

// The workbook of `slots` and `extras` in memory; throws TextNotStorable
// or ValueNotStorable (what its reader refuses is never built), or
// CannotWrite for SQLite's own failure.
[[nodiscard]] Database BuildWorkbook(std::span<const ClubRecord> slots,
                                     const WorkbookExtras& extras);

// The database's bytes, valid as long as it stays open and unchanged.
std::string_view BytesOf(sqlite3* database);

} // namespace orv::workbook_internal
