// Reading what a workbook holds beside the heads: the document, the
// instrument's uncertainties, types, nominals, readings, set-ups, the
// reference body, lots and the decision rule.
#pragma once

#include "workbook/workbook.h"

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv::workbook_internal {

// The stated types (a row per head whose type is not unspecified), from a
// workbook of version 2 or later, into `into`.
void ReadHeadTypes(sqlite3* database, const std::string& name, std::int64_t heads,
                   HeadExtrasList& into);
// The stated nominals by slot, from a workbook of version 3 or later.
void ReadNominals(sqlite3* database, const std::string& name, std::int64_t heads,
                  HeadExtrasList& into);
// The readings of every head, from a workbook of version 4 or later.
void ReadHeadReadings(sqlite3* database, const std::string& name, std::int64_t heads,
                      HeadExtrasList& all);
// The fixture's own set-ups, from a workbook of version 6 or later, each
// checked as the window and orv-calc check a new one.
std::vector<SetUp> ReadSetUps(sqlite3* database, const std::string& name);
// The heads' readings on the fixture's own set-ups, into `all`.
void ReadSetUpReadings(sqlite3* database, const std::string& name, std::int64_t heads,
                       const std::vector<SetUp>& setUps, HeadExtrasList& all);
std::optional<CalibrationCheck> ReadCalibration(sqlite3* database, const std::string& name);
// The heads' lots by slot and the decision rule, from a workbook of
// version kLotsVersion or later.
void ReadLots(sqlite3* database, const std::string& name, std::int64_t heads,
              WorkbookExtras& extras);
// The document's frame, notes and instrument uncertainties.
WorkbookExtras ReadExtras(sqlite3* database, const std::string& name);

} // namespace orv::workbook_internal
