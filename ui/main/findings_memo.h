// What each club's readings give cause to say in the results grid: the
// findings, what probably went wrong, and a driver rule's verdict other than
// conforming. A note is computed the first time a view asks for it (a row
// painted, a tip shown, the next finding sought) and kept, row by row, until
// the club table announces that the row's readings changed, that rows came
// or went, or a full reset; so neither an Open of 32767 clubs nor an Update,
// Add or Delete computes notes nobody looks at.
#pragma once

#include "clubs/club_list.h"
#include "clubs/fixture_setups.h"
#include "clubs/head_extras.h"
#include "inertia/decision_rule.h"
#include "inertia/measuring_frame.h"
#include "inertia/uncertainty.h"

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
    // `heads`: the heads' extras by slot, kept by the owner as long as the
    // memo lives: a head's type and its own readings judge its verdict.
    FindingsMemo(const ClubList& clubs, const HeadExtrasList& heads);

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
    // The frame the verdicts are judged in, or the heads' types changed:
    // every note is forgotten.
    void SetFrame(const MeasuringFrame& frame);
    // The decision rule the verdicts are taken by: every note is forgotten.
    void SetDecision(const DecisionRule& rule);
    // The fixture's set-ups, over which a head read on more than the six
    // standard ones is fitted: every note is forgotten.
    void SetFixture(std::vector<SetUp> fixture);
    void Forget();

private:
    const ClubList& m_clubs;
    const HeadExtrasList& m_heads;
    MeasuringFrame m_frame;
    DecisionRule m_decision;
    std::vector<std::optional<RowNote>> m_notes; // none until asked for
    InputUncertainties m_uncertainties;
    std::vector<SetUp> m_fixture = StandardFixture();
};

} // namespace orv::ui
