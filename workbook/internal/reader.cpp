// The workbook's reader: a read-only connection to the file's bytes in
// memory, under a budget of SQLite's steps, and the content read through it.
#include "workbook/internal/reader.h"

#include "clubs/club_list.h"
#include "workbook/internal/extras_reader.h"
#include "workbook/internal/legacy_reader.h"
#include "workbook/internal/schema.h"
#include "workbook/internal/sqlite_handle.h"

#include <algorithm>
#include <future>

namespace orv::workbook_internal {

Database OpenReadOnly(const FileBytes& bytes, const std::string& name, QueryBudget& budget)
{
    Database database = OpenMemoryDatabase();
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

namespace {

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
        ReadHeadTypes(database, name, heads, extras.Heads);
    if (version >= 3)
        ReadNominals(database, name, heads, extras.Heads);
    if (version >= 4) {
        ReadHeadReadings(database, name, heads, extras.Heads);
        extras.Calibration = ReadCalibration(database, name);
    }
    if (version >= 6) {
        extras.SetUps = ReadSetUps(database, name);
        ReadSetUpReadings(database, name, heads, extras.SetUps, extras.Heads);
    }
    if (version >= kLotsVersion)
        ReadLots(database, name, heads, extras);
    return extras;
}

} // namespace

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

} // namespace orv::workbook_internal
