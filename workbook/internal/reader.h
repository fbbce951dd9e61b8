// Reading a workbook: its file's bytes opened read-only in memory, the
// version and tables checked, the heads handed to a sink, the rest read
// into the extras, and PRAGMA quick_check beside it all.
#pragma once

#include "clubs/club_file.h"
#include "workbook/internal/file_bytes.h"
#include "workbook/internal/row_values.h"
#include "workbook/workbook.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orv::workbook_internal {

// Reads a workbook's bytes (their header checked), handing its heads to
// `sink`. PRAGMA quick_check walks every page and takes as long as the reading: it runs beside it,
// on a connection of its own, and where it finds damage, that is what the
// reading reports.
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
