// The order the grids show the clubs in, and each grid's columns of it.
//
// One sort of the whole club table (ClubOrder), by any of its columns
// through what the table gives as each cell's sort key: both grids show the
// same order whichever grid's column it is, and the list itself keeps its
// own. Each grid is a view of its column range of that order
// (ClubColumnRange), which keeps each club's row number in the row header.
#pragma once

#include "ui/main/club_table.h"

#include <QAbstractProxyModel>
#include <QPersistentModelIndex>
#include <QSortFilterProxyModel>

#include <vector>

namespace orv::ui {

class ClubOrder : public QSortFilterProxyModel {
    Q_OBJECT

public:
    ClubOrder(ClubTable& table, QObject* parent);

    // Sorts the rows by a column of the table; -1 shows the list's order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // A click on a column's header: sorted by it, then the other way, then
    // the list's own order again.
    void SortByClick(int column);
    // The column and direction asked for, while rows come and go as well.
    [[nodiscard]] int SortedColumn() const { return m_column; }
    [[nodiscard]] Qt::SortOrder SortedOrder() const { return m_order; }

protected:
    // By the cells' sort keys (the table's SortKeyRole): numbers by value,
    // a NaN after every number; No. and Name as a person reads them ("2"
    // before "10").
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
    // The proxy's sort, with the numbers of a column of them at hand.
    void SortWithKeys(int column, Qt::SortOrder order);

    const ClubTable& m_table;
    int m_column = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
    bool m_sortAgain = false;
    // While SortWithKeys runs: the column's numbers by row of the table.
    int m_keysColumn = -1;
    std::vector<float> m_keys;
};

// The columns [first, first + kGridColumns) of the clubs in their order, as
// one grid shows them, row for row: a row filter, where one is wanted, is
// the order's, so that both grids show the same clubs. The results grid
// carries each row's note in its row header too; the measurements grid
// does not.
//
// A proxy of its own rather than a sort-filter proxy: that one keeps a
// table of every row and rebuilds it in a pass over every row for each row
// the order inserts or removes, and an Undo of a Delete scattered in the
// order brings its heads back one run at a time.
class ClubColumnRange : public QAbstractProxyModel {
    Q_OBJECT

public:
    ClubColumnRange(ClubOrder& order, int firstColumn, bool notesInRowHeader, QObject* parent);

    // The club (slot, 1..N) at a row of the view (1..N), and back; 0 for none.
    [[nodiscard]] int SlotAt(int row) const;
    [[nodiscard]] int RowOf(int slot) const;

    using QObject::parent;
    [[nodiscard]] QModelIndex index(int row, int column,
                                    const QModelIndex& parent = {}) const override;
    [[nodiscard]] QModelIndex parent(const QModelIndex& child) const override;
    [[nodiscard]] QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] bool hasChildren(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    [[nodiscard]] QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;
    // A grid's rows are the order both grids show: sorting them sorts it.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    [[nodiscard]] int Columns() const;
    void OrderAboutToChange(const QList<QPersistentModelIndex>& parents,
                            QAbstractItemModel::LayoutChangeHint hint);
    void OrderChanged(const QList<QPersistentModelIndex>& parents,
                      QAbstractItemModel::LayoutChangeHint hint);
    void OrderDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                          const QList<int>& roles);
    void OrderHeaderChanged(Qt::Orientation orientation, int first, int last);

    ClubOrder& m_order;
    int m_first;
    bool m_notesInRowHeader;
    // The persistent indexes of the grid's rows while the order changes,
    // and the order's cells they stand for.
    QModelIndexList m_movingRows;
    QList<QPersistentModelIndex> m_movingCells;
};

} // namespace orv::ui
