// The clubs of the open document (ui/document/document.h) as one table for
// the views, the model over the document's heads: a row per club
// (row r is slot r+1 of the club list), the measurement columns then the
// result columns, each cell's text exactly as the grids show it, and the
// row's note (what its readings give cause to say) and what each column's
// order compares as roles. The two grids are views of its column ranges in
// one order (ui/main/club_order.h).
//
// Every change of the list goes through the table, which announces exactly
// what changed (rows inserted or removed, a row's data changed) so that the
// views and the notes follow; Refresh announces a full reset for code that
// changed the list itself. Notes are computed the first time a view asks
// for them and kept until the row's readings change.
#pragma once

#include "clubs/club_list.h"
#include "clubs/head_extras.h"
#include "inertia/uncertainty.h"
#include "ui/document/document.h"
#include "ui/main/findings_memo.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace orv::ui {

// Columns of each grid, and of the table: the measurements grid's first,
// then the results grid's.
inline constexpr int kGridColumns = 14;
inline constexpr int kMeasurementColumn = 0;
inline constexpr int kResultColumn = kGridColumns;
inline constexpr int kTableColumns = 2 * kGridColumns;

// The roles beyond Qt's a grid reads of a row.
enum ClubTableRole {
    NoteTextRole = Qt::UserRole + 1, // QString, the note's sentences
    NoteWarningRole,                 // bool, whether the note is a warning
    SortKeyRole,                     // QString for No. and Name, float for a number
};

// How the views show the rows an edit of the list announces (those it
// inserts, or the nearest after those it removes): made the active row, or
// only scrolled into view while the active row is still a club's.
enum class RowFocus { Activate, Show };

class ClubTable : public QAbstractTableModel {
    Q_OBJECT

public:
    // Follows the document's replacement (a full reset) and its frame,
    // decision rule and fixture (every note forgotten).
    ClubTable(Document& document, QObject* parent);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

    // A cell's sort key (SortKeyRole) as the list holds it, for a sort that
    // compares each row many times without a QVariant each time: the text
    // of No. and Name, the number (NaN where there is none) of the others.
    [[nodiscard]] static bool SortsAsText(int column);
    [[nodiscard]] const std::string& SortText(int row, int column) const;
    [[nodiscard]] float SortNumber(int row, int column) const;

    // The column headers, the measurement columns' then the result columns'.
    [[nodiscard]] static const QStringList& Headers();
    // A column header's tip: the unit its numbers are stored and shown in,
    // whatever units the head window and the report use; none for texts.
    [[nodiscard]] static QString StoredUnitTip(int column);

    // The club list's edits (slots as the list counts them, 1..N), each
    // announced as what it changes.
    void AppendEmpty();
    void Remove(int slot);
    void Insert(int slot, ClubRecord record, HeadExtras head = {});
    void Store(int slot, const ClubRecord& record);
    // Several clubs at once: `slots` ascending. Removing them announces each
    // run of neighbouring rows, or a full reset where the runs are many;
    // inserting puts each club back at its slot (the slots it will have),
    // with its extras (none given: none).
    void RemoveSlots(const std::vector<int>& slots);
    void InsertSlots(const std::vector<int>& slots, std::vector<ClubRecord> records,
                     std::span<const HeadExtras> heads = {});
    // Slot 0, which no row shows.
    void StoreSpare(const ClubRecord& record);
    // Every club removed, with its extras: one empty slot 0 and no clubs.
    void ResetList();
    // The list may differ in every row: a full reset.
    void Refresh();
    // An edit of the list says, before it makes its changes, how the views
    // are to show the rows it announces; the wish holds until the views
    // take it once the edit is done, and without one they keep their place.
    void SetRowFocus(RowFocus focus) { m_rowFocus = focus; }
    [[nodiscard]] bool RowFocusWished() const { return m_rowFocus.has_value(); }
    [[nodiscard]] std::optional<RowFocus> TakeRowFocus() { return std::exchange(m_rowFocus, {}); }

    [[nodiscard]] const ClubList& Clubs() const { return m_document.Clubs(); }
    // The note of a row (from 0); no note beyond the last row.
    [[nodiscard]] const RowNote& Note(int row) const;
    // The instrument's uncertainties the verdicts are taken with; a change
    // forgets every note.
    void SetUncertainties(const InputUncertainties& uncertainties);
    // The heads' extras (type, CAD nominal, readings, lot) follow their
    // rows as clubs are added, deleted and inserted; a head with readings
    // is marked in its row header's tip.
    [[nodiscard]] const HeadExtras& HeadAt(int slot) const { return m_document.HeadAt(slot); }
    [[nodiscard]] const HeadExtrasList& Heads() const { return m_heads; }
    // Sets one of the extras of the club in `slot`, announced as a change of
    // its row: a new type or new readings work out its note again, a new
    // nominal is announced too.
    template <typename T>
    void SetHeadValue(int slot, T HeadExtras::*field, std::type_identity_t<T> value)
    {
        HeadExtras head = HeadAt(slot);
        head.*field = std::move(value);
        SetHead(slot, std::move(head));
    }
    void SetHead(int slot, HeadExtras head);

Q_SIGNALS:
    // The nominal of the club in `slot` was set or cleared.
    void NominalChanged(int slot);

private:
    [[nodiscard]] QString Text(int row, int column) const;
    void AnnounceNotes();

    Document& m_document;
    ClubList& m_clubs;       // the document's
    HeadExtrasList& m_heads; // the document's
    mutable FindingsMemo m_notes;
    std::optional<RowFocus> m_rowFocus;
};

} // namespace orv::ui
