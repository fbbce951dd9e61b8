// The archive's schema: its tables, the three roles the database enforces
// and the triggers that keep its history, as numbered migrations. A
// released migration never changes; a new kind of data adds one and raises
// the version, as the workbook's schema does.
#pragma once

#include "archive/connection.h"

namespace orv::archive {

// The version of the archives this program writes and reads.
inline constexpr int kArchiveSchemaVersion = 2;

struct Initialized {
    int from = 0; // the version found (0: no archive)
    int to = 0;
};

// Creates the archive, or brings an older one forward, in one transaction,
// up to `version` (an older one only for the tests of the migrations); an
// archive at that version is left as it is. Throws ArchiveError (also for
// an archive newer than this program).
Initialized InitArchive(Connection& connection, int version = kArchiveSchemaVersion);

// Refuses, with ArchiveError, a database that holds no archive or one of
// another version than this program's.
void RequireArchive(Connection& connection);

} // namespace orv::archive
