// The heads of a workbook of versions 1 to 4, which kept a column per
// field; it can go when their support ends.
#pragma once

#include "workbook/internal/row_values.h"

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace orv::workbook_internal {

// The heads of a workbook before version 5, a column per field, each handed
// to `sink` as its stored record; returns how many there are.
std::int64_t ReadHeadFields(sqlite3* database, const std::string& name, HeadsSink& sink);

} // namespace orv::workbook_internal
