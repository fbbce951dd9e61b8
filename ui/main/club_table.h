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
#include "clubs/head_lot.h"
#include "clubs/head_nominal.h"
#include "clubs/head_readings.h"
#include "inertia/decision_rule.h"
#include "inertia/uncertainty.h"
#include "ui/main/findings_memo.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QStringList>

#include <optional>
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
    // A column header's tip: the unit its numbers are stored and shown in,
    // whatever units the head window and the report use; none for texts.
    [[nodiscard]] static QString StoredUnitTip(int column);

    // The club list's edits (slots as the list counts them, 1..N), each
    // announced as what it changes.
    void AppendEmpty();
    void Remove(int slot);
    void Insert(int slot, ClubRecord record, HeadType type = HeadType::Unspecified,
                std::optional<HeadNominal> nominal = std::nullopt);
    void Store(int slot, const ClubRecord& record);
    // Several clubs at once: `slots` ascending. Removing them announces each
    // run of neighbouring rows, or a full reset where the runs are many;
    // inserting puts each club back at its slot (the slots it will have),
    // with its type (none given: unspecified).
    void RemoveSlots(const std::vector<int>& slots);
    void InsertSlots(const std::vector<int>& slots, std::vector<ClubRecord> records,
                     const std::vector<HeadType>& types = {},
                     const std::vector<std::optional<HeadNominal>>& nominals = {},
                     const std::vector<HeadReadings>& readings = {},
                     const std::vector<HeadLot>& lots = {});
    // Slot 0, which no row shows.
    void StoreSpare(const ClubRecord& record);
    // One empty slot 0 and no clubs.
    void ResetList();
    // The list may differ in every row: a full reset.
    void Refresh();

    [[nodiscard]] const ClubList& Clubs() const { return m_clubs; }
    // Whether row a comes before row b in the column's order: numbers by
    // value (a NaN last), No. and Name as a person reads them ("2" before
    // "10").
    [[nodiscard]] bool LessThan(int rowA, int rowB, int column) const;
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
    // The heads' CAD nominals by slot, which follow the rows as the types
    // do; a slot beyond them has none.
    void SetNominals(std::vector<std::optional<HeadNominal>> nominals);
    [[nodiscard]] const std::vector<std::optional<HeadNominal>>& Nominals() const
    {
        return m_nominals;
    }
    [[nodiscard]] const std::optional<HeadNominal>& NominalAt(int slot) const;
    void SetNominal(int slot, std::optional<HeadNominal> nominal);

    // The heads' repeated readings by slot, which follow the rows as the
    // types do; a head with readings is marked in its row header's tip.
    void SetReadings(std::vector<HeadReadings> readings);
    [[nodiscard]] const std::vector<HeadReadings>& AllReadings() const { return m_readings; }
    [[nodiscard]] const HeadReadings& ReadingsAt(int slot) const;
    void SetReadingsAt(int slot, HeadReadings readings);

    // The heads' lots, serial numbers and times of measurement by slot,
    // which follow the rows as the types do; a slot beyond them has none.
    void SetLots(std::vector<HeadLot> lots) { m_lots = std::move(lots); }
    [[nodiscard]] const std::vector<HeadLot>& Lots() const { return m_lots; }
    [[nodiscard]] const HeadLot& LotAt(int slot) const;
    void SetLot(int slot, HeadLot lot);
    // The document's decision rule, which the notes' verdicts are taken by;
    // a change forgets every note.
    void SetDecision(const DecisionRule& rule);
    [[nodiscard]] const DecisionRule& Decision() const { return m_decision; }

Q_SIGNALS:
    // The nominal of the club in `slot` was set or cleared.
    void NominalChanged(int slot);

private:
    [[nodiscard]] QString Text(int row, int column) const;
    void AnnounceNotes();
    // The types of `count` clubs removed from `slot` on; a club inserted at
    // `slot` with its type.
    void EraseTypes(int slot, std::size_t count);
    void InsertType(int slot, HeadType type);
    void EraseNominals(int slot, std::size_t count);
    void InsertNominal(int slot, std::optional<HeadNominal> nominal);

    ClubList& m_clubs;
    void EraseReadings(int slot, std::size_t count);
    void InsertReadings(int slot, HeadReadings readings);

    std::vector<HeadType> m_types;                      // by slot; beyond them unspecified
    std::vector<std::optional<HeadNominal>> m_nominals; // by slot; beyond them none
    std::vector<HeadReadings> m_readings;               // by slot; beyond them none
    std::vector<HeadLot> m_lots;                        // by slot; beyond them none
    MeasuringFrame m_frame;
    DecisionRule m_decision;
    mutable FindingsMemo m_notes;
};

// The columns [first, first + kGridColumns) of a club table, as one grid
// shows them. The results grid carries each row's note in its row header
// too; the measurements grid does not.
//
// It may show the rows sorted by any column of the table, its own or the
// other grid's, so that both grids show the same order; the row header keeps
// each club's row number, and the list itself keeps its order.
class ClubColumnRange : public QSortFilterProxyModel {
    Q_OBJECT

public:
    ClubColumnRange(ClubTable& table, int firstColumn, bool notesInRowHeader, QObject* parent);

    // Sorts the rows by a column of the table; -1 shows the list's order.
    void SortBy(int tableColumn, Qt::SortOrder order);
    [[nodiscard]] int SortedColumn() const { return m_sortColumn; }
    // The club (slot, 1..N) at a row of the view (1..N), and back; 0 for none.
    [[nodiscard]] int SlotAt(int row) const;
    [[nodiscard]] int RowOf(int slot) const;

    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;

protected:
    [[nodiscard]] bool filterAcceptsColumn(int column, const QModelIndex& parent) const override;
    [[nodiscard]] bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    // Rows added or removed in many runs of the order while sorted go in
    // the list's order, and are sorted again once they are in or out: each
    // run costs the views a pass over every row, a sort about as much as a
    // few hundred of them.
    static constexpr int kMostRunsOneByOne = 256;
    [[nodiscard]] int RunsInTheOrder(int first, int last) const;
    void ListOrderForAWhile();
    void SortAgain();

    ClubTable& m_table;
    int m_first;
    int m_sortColumn = -1;
    bool m_notesInRowHeader;
    bool m_sortAgain = false;
};

} // namespace orv::ui
