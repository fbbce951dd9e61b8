// SQLite's failures as exceptions that name what failed.
#include "workbook/internal/sqlite_handle.h"

#include <new>
#include <stdexcept>

namespace orv::workbook_internal {

[[noreturn]] void Fail(WorkbookError::Kind kind, const std::string& name, const std::string& why)
{
    // Every message takes the form "name: why".
    throw WorkbookError(kind, name + ": " + why);
}

[[noreturn]] void FailDamaged(const std::string& name, const std::string& why)
{
    Fail(WorkbookError::Kind::Damaged, name, why);
}

Database OpenMemoryDatabase()
{
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(":memory:", &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The handle is wrapped before the result is checked, so a connection that SQLite hands back
    // even on failure is still closed.
    Database database(raw);
    // Any failure to open is reported as a lack of memory.
    if (opened != SQLITE_OK)
        throw std::bad_alloc();
    return database;
}

void Exec(sqlite3* database, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(database, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The message from sqlite3_exec is preferred, falling back to the connection's own;
        // sqlite3_free accepts null.
        const std::string why = message != nullptr ? message : sqlite3_errmsg(database);
        sqlite3_free(message);
        throw std::runtime_error(why);
    }
}

Statement Prepare(sqlite3* database, const std::string& sql)
{
    sqlite3_stmt* statement = nullptr;
    // Only the first statement in the text is compiled. Text holding no statement gives a null
    // Statement without throwing.
    if (sqlite3_prepare_v2(database, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr)
        != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(database));
    return Statement(statement);
}

void StepToEnd(sqlite3* database, sqlite3_stmt* statement)
{
    // A row counts as a failure too. The reset happens only on success, leaving the statement
    // ready to be bound and run again.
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

} // namespace orv::workbook_internal
