// What each club's readings give cause to say in the results grid, kept
// from one FlushData to the next: the findings, what probably went wrong,
// and a driver rule's verdict other than conforming. The computation behind
// them runs only for readings the grid has not shown before, not for all
// 32767 clubs at every Update, Add or Delete, and then on every core.
#pragma once

#include "clubs/club_record.h"
#include "inertia/uncertainty.h"
#include "ui/main/grid_model.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace orv::ui {

class FindingsMemo {
public:
    // Takes the clubs' readings in row order. A row keeps its note when the
    // last call saw the same readings at the same row, a row before or after
    // (an edit, an added or deleted club), or anywhere else; new readings
    // have theirs computed, on every core at once.
    void Update(std::span<const ClubRecord> clubs);
    // The note on the readings at `row` (from 0) as Calculate would compute
    // them, one sentence a line: a warning when there are findings.
    [[nodiscard]] const RowNote& NoteAt(std::size_t row) const { return m_rows.at(row).note; }
    // The instrument's uncertainties the verdicts are taken with; a change
    // forgets every note.
    void SetUncertainties(const InputUncertainties& uncertainties);

private:
    // The bits of every reading the computation uses, so that equal
    // readings, NaN included, are the same.
    using Readings = std::array<std::uint32_t, kEnteredReals.size()>;
    struct Row {
        Readings readings{};
        RowNote note;
    };

    std::vector<Row> m_rows;
    InputUncertainties m_uncertainties;
};

} // namespace orv::ui
