// Rows of a workbook's queries and the values in them, each checked to be
// of the kind its column holds, with messages that say where a value stands.
#pragma once

#include "workbook/internal/sqlite_handle.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orv::workbook_internal {

// What a query that ran past its budget of SQLite's steps is told.
inline constexpr const char* kEndless =
    "is not a whole ORV workbook: reading it takes far longer than"
    " any workbook of its size, and was stopped";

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
        if (step == SQLITE_INTERRUPT)
            FailDamaged(m_name, kEndless);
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
// program wrote); anything else is refused.
[[nodiscard]] std::string_view BytesAt(sqlite3_stmt* row, int column, const Place& place);
[[nodiscard]] std::int64_t IntegerAt(sqlite3_stmt* row, int column, const Place& place);
[[nodiscard]] std::uint32_t SingleBitsAt(sqlite3_stmt* row, int column, const Place& place);
[[nodiscard]] double FiniteAt(sqlite3_stmt* row, int column, const Place& place);
// A number stored as its 64-bit pattern.
[[nodiscard]] double DoubleBitsAt(sqlite3_stmt* row, int column, const Place& place);
[[nodiscard]] double FiniteBitsAt(sqlite3_stmt* row, int column, const Place& place);
// A reading, which must be one every reader of readings takes.
[[nodiscard]] double ReadingAt(sqlite3_stmt* row, int column, const Place& place);

// Heads stand in slots 0, 1, 2, ... with none missing and none beyond the
// club list's last.
void CheckSlot(const std::string& name, std::int64_t slot, std::int64_t expected);

// Takes a workbook's heads: about how many there are, then each head's
// stored record, slot 0 first (the bytes last until the next call).
class HeadsSink {
public:
    virtual ~HeadsSink() = default;
    virtual void Expect(std::size_t heads) = 0;
    virtual void Take(std::span<const std::byte> record) = 0;

protected:
    HeadsSink() = default;
    HeadsSink(const HeadsSink&) = default;
    HeadsSink& operator=(const HeadsSink&) = default;
};

// What `work` returns; SQLite's own failures in it (a pragma that failed)
// are the database not being readable as one.
template <typename Work> auto Guarded(const std::string& name, const Work& work)
{
    try {
        return work();
    } catch (const WorkbookError&) {
        throw;
    } catch (const std::runtime_error& error) {
        FailDamaged(name, std::string("is damaged: ") + error.what());
    }
}

} // namespace orv::workbook_internal
