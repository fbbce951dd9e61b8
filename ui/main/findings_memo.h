// What each club's readings give cause to say in the results grid: the
// findings, what probably went wrong, and a driver rule's verdict other than
// conforming. A note is computed the first time a view asks for it (a row
// painted, a tip shown, the next finding sought) and kept, row by row, until
// the club table announces that the row's readings changed, that rows came
// or went, or a full reset; so neither an Open of 32767 clubs nor an Update,
// Add or Delete computes notes nobody looks at.
#pragma once

#include "inertia/uncertainty.h"
#include "ui/document/document.h"

#include <QString>

#include <optional>
#include <vector>

namespace orv::ui {

// What a row's readings give cause to say: what is wrong with them (a
// warning, which tints the row) or only worth knowing (a driver rule's
// verdict, say).
struct RowNote {
    QString text;
    bool warning = false;

    friend bool operator==(const RowNote&, const RowNote&) = default;
};

// Rows count from 0 here; row r is slot r+1 of the list.
class FindingsMemo {
public:
    // The document's heads, frame, decision rule and fixture judge each
    // verdict: a head's type and its own readings, fitted over the fixture.
    explicit FindingsMemo(const Document& document);

    // The note on the readings at `row` as Calculate would compute them, one
    // sentence a line: a warning when there are findings. None beyond the
    // last row.
    [[nodiscard]] const RowNote& NoteAt(int row);
    // What the table announced.
    void RowsInserted(int first, int last);
    void RowsRemoved(int first, int last);
    void RowsChanged(int first, int last);
    void Reset();
    // The instrument's uncertainties the verdicts are taken with; a change
    // forgets every note.
    void SetUncertainties(const InputUncertainties& uncertainties);
    // What judges every verdict changed (the document's frame, decision
    // rule or fixture, or the heads' types): every note is forgotten.
    void Forget();

private:
    const Document& m_document;
    std::vector<std::optional<RowNote>> m_notes; // none until asked for
    InputUncertainties m_uncertainties;
};

} // namespace orv::ui
