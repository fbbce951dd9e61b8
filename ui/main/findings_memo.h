// What each club's readings give cause to say in the results grid, kept
// from one FlushData to the next: the findings, what probably went wrong,
// and a driver rule's verdict other than conforming. A note is computed the
// first time the grid asks for it (a row painted, a tip shown, the next
// finding sought) and kept with its readings, so neither an Open of 32767
// clubs nor an Update, Add or Delete computes notes nobody looks at.
#pragma once

#include "clubs/club_record.h"
#include "inertia/uncertainty.h"
#include "ui/main/grid_model.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orv::ui {

class FindingsMemo {
public:
    // Takes the clubs' readings in row order. A row keeps its note when the
    // last call saw the same readings at the same row, or a row before or
    // after (an edit, an added or deleted club); other rows get theirs when
    // first asked for.
    void Update(std::span<const ClubRecord> clubs);
    // The note on the readings at `row` (from 0) as Calculate would compute
    // them, one sentence a line: a warning when there are findings. A row
    // beyond the last Update has none.
    [[nodiscard]] const RowNote& NoteAt(std::size_t row);
    // The instrument's uncertainties the verdicts are taken with; a change
    // forgets every note.
    void SetUncertainties(const InputUncertainties& uncertainties);

private:
    // The bits of every reading the computation uses, so that equal
    // readings, NaN included, are the same.
    using Readings = std::array<std::uint32_t, kEnteredReals.size()>;
    struct Row {
        Readings readings{};
        std::optional<RowNote> note; // none until asked for
    };

    std::vector<Row> m_rows;
    InputUncertainties m_uncertainties;
};

} // namespace orv::ui
