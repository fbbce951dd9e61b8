// The clubs of the open document as one table for the views: a row per club
// (row r is slot r+1 of the club list), the measurement columns then the
// result columns, each cell's text exactly as the grids show it, and the
// row's note (what its readings give cause to say) as a role. The two grids
// are views of its column ranges (ClubColumnRange).
//
// Every change of the list goes through the table, which announces exactly
// what changed (rows inserted or removed, a row's data changed) so that the
// views and the notes follow; Refresh announces a full reset for code that
// changed the list itself. Notes are computed the first time a view asks
// for them and kept until the row's readings change.
#pragma once

#include "clubs/club_list.h"
#include "inertia/uncertainty.h"
#include "ui/main/findings_memo.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QStringList>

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
};

class ClubTable : public QAbstractTableModel {
    Q_OBJECT

public:
    ClubTable(ClubList& clubs, QObject* parent);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The column headers, the measurement columns' then the result columns'.
    [[nodiscard]] static const QStringList& Headers();

    // The club list's edits (slots as the list counts them, 1..N), each
    // announced as what it changes.
    void AppendEmpty();
    void Remove(int slot);
    void Insert(int slot, ClubRecord record, HeadType type = HeadType::Unspecified);
    void Store(int slot, const ClubRecord& record);
    // Slot 0, which no row shows.
    void StoreSpare(const ClubRecord& record);
    // One empty slot 0 and no clubs.
    void ResetList();
    // The list may differ in every row: a full reset.
    void Refresh();

    [[nodiscard]] const ClubList& Clubs() const { return m_clubs; }
    // The note of a row (from 0); no note beyond the last row.
    [[nodiscard]] const RowNote& Note(int row) const;
    // The instrument's uncertainties the verdicts are taken with; a change
    // forgets every note.
    void SetUncertainties(const InputUncertainties& uncertainties);
    // The document's frame and its heads' types by slot, which follow the
    // rows as clubs are added, deleted and inserted.
    void SetJudging(const MeasuringFrame& frame, std::vector<HeadType> types);
    [[nodiscard]] const std::vector<HeadType>& HeadTypes() const { return m_types; }
    [[nodiscard]] const MeasuringFrame& Frame() const { return m_frame; }
    [[nodiscard]] HeadType TypeAt(int slot) const;
    // Sets the type of the club in `slot`; its note is worked out again.
    void SetType(int slot, HeadType type);

private:
    [[nodiscard]] QString Text(int row, int column) const;
    void AnnounceNotes();

    ClubList& m_clubs;
    std::vector<HeadType> m_types; // by slot; beyond them unspecified
    MeasuringFrame m_frame;
    mutable FindingsMemo m_notes;
};

// The columns [first, first + kGridColumns) of a club table, as one grid
// shows them. The results grid carries each row's note in its row header
// too; the measurements grid does not.
class ClubColumnRange : public QSortFilterProxyModel {
    Q_OBJECT

public:
    ClubColumnRange(ClubTable& table, int firstColumn, bool notesInRowHeader, QObject* parent);

    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;

protected:
    [[nodiscard]] bool filterAcceptsColumn(int column, const QModelIndex& parent) const override;

private:
    int m_first;
    bool m_notesInRowHeader;
};

} // namespace orv::ui
