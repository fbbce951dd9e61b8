// Reading a workbook: its file's bytes opened read-only in memory, the
// version and tables checked, the heads handed to a sink, the rest read
// into the extras, and PRAGMA quick_check beside it all, every query under
// a budget of SQLite's steps.
#pragma once

#include "clubs/club_file.h"
#include "workbook/internal/file_bytes.h"
#include "workbook/internal/row_values.h"
#include "workbook/internal/sqlite_handle.h"
#include "workbook/workbook.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orv::workbook_internal {

// How much work the queries of one connection to a workbook's bytes may do:
// SQLite's own steps, a budget many times what reading a sound workbook of
// that size takes, so that a hostile one (a query of a view that recurses
// for ever) ends with a message instead of running on.
class QueryBudget {
public:
    explicit QueryBudget(std::size_t bytes)
        : m_left(kFixedSteps / kStepsPerCheck + bytes * kStepsPerByte / kStepsPerCheck)
    {
    }

    void Watch(sqlite3* database)
    {
        sqlite3_progress_handler(database, kStepsPerCheck, Spend, this);
    }

private:
    static constexpr int kStepsPerCheck = 10000;
    static constexpr std::int64_t kFixedSteps = 100'000'000;
    static constexpr std::int64_t kStepsPerByte = 200;

    static int Spend(void* budget)
    {
        return --static_cast<QueryBudget*>(budget)->m_left <= 0 ? 1 : 0;
    }

    std::int64_t m_left;
};

// A read-only connection to the bytes in memory; any number of them may
// share the bytes, which must outlive them. Reading the file whole before
// SQLite sees it, nothing another program does to the file meanwhile (cut
// it short, rewrite it) reaches the reading half-way.
// The budget must outlive the connection.
[[nodiscard]] Database OpenReadOnly(const FileBytes& bytes, const std::string& name,
                                    QueryBudget& budget);

// Reads a workbook's bytes (their header checked), handing its heads to
// `sink`. PRAGMA quick_check walks every page and takes as long as the
// reading: it runs beside it, on a connection of its own, and where it
// finds damage, that is what the reading reports.
WorkbookExtras ReadBytes(FileBytes& bytes, const std::string& name, HeadsSink& sink);

// The workbook file at `path`, refused before SQLite sees it where it is no
// workbook or another program holds changes to it.
WorkbookExtras ReadWhole(const std::filesystem::path& path, HeadsSink& sink);

// The heads as the club data file's bytes.
class ClubDataOfHeads final : public HeadsSink {
public:
    explicit ClubDataOfHeads(std::string& clubData)
        : m_clubData(clubData)
    {
    }
    void Expect(std::size_t) override { }
    void Take(std::span<const std::byte> record) override
    {
        m_clubData.append(reinterpret_cast<const char*>(record.data()), record.size());
    }

private:
    std::string& m_clubData;
};

// The heads decoded into their slots.
class SlotsOfHeads final : public HeadsSink {
public:
    explicit SlotsOfHeads(std::vector<ClubRecord>& slots)
        : m_slots(slots)
    {
    }
    void Expect(std::size_t heads) override { m_slots.reserve(heads); }
    void Take(std::span<const std::byte> record) override { m_slots.push_back(RecordOf(record)); }

private:
    std::vector<ClubRecord>& m_slots;
};

} // namespace orv::workbook_internal
