// The grid of the main window: a header row 0 with the column texts, a
// row-header column 0 with the row numbers, data cells from row 1 and
// column 1, read-only, a view of the club table's columns. It keeps an
// active row (the row of the active cell), which it shows selected, also
// when rows come and go, and reports the cells the user acts on. Shift and
// Ctrl with a click, or Shift with a key that moves, select several rows;
// a plain click, a drag or any other key that moves selects one, so that
// the active row is always among the rows shown selected. A click on a
// column header asks for the rows to be sorted by that column.
//
// Rows are counted as the grid shows them (1 at the top); the rows may be
// sorted or filtered by the model, so whatever acts on clubs asks for
// slots (SelectedSlots, ActiveSlot), which SlotAt and RowOf map through
// the model.
#pragma once

#include <QAbstractItemModel>
#include <QTableView>

#include <utility>
#include <vector>

namespace orv::ui {

// One column of a grid: its designed width in the grid's character units,
// and the widest text it must show whole beside its header.
struct GridColumn {
    double width = 0;
    QString widest;
};

enum class RowCommandKind { Edit, Delete };

class SpreadGrid : public QTableView {
    Q_OBJECT

public:
    // `rowHeader` is column 0 (its header is not shown); `columns` are
    // columns 1..n of `model`, which has a row per club.
    SpreadGrid(const QString& name, GridColumn rowHeader, std::vector<GridColumn> columns,
               QAbstractItemModel* model, QWidget* parent);

    [[nodiscard]] int RowCount() const;

    // 1 while rows exist and the user has not chosen another row; 0 only
    // when there are no rows.
    [[nodiscard]] int ActiveRow() const { return m_activeRow; }

    // Selects the block of one row from column `first` to `last` (column 0
    // is the row header) and makes that row the active row.
    void SelectBlock(int firstColumn, int firstRow, int lastColumn, int lastRow);

    // Scrolls the row into view; the active cell stays where it is.
    void ShowRow(int row);

    [[nodiscard]] QString CellText(int row, int column) const;

    // The rows shown selected, from the top; the active row when none is.
    [[nodiscard]] std::vector<int> SelectedRows() const;
    // Selects the blocks of these rows from column `first` to `last`, and
    // makes `activeRow` the active row.
    void SelectRows(const std::vector<int>& rows, int activeRow, int firstColumn, int lastColumn);

    // The club (slot of the list, 1..N) a row shows, and the row showing a
    // club; 0 for none.
    [[nodiscard]] int SlotAt(int row) const;
    [[nodiscard]] int RowOf(int slot) const;
    // The clubs of SelectedRows, from the top; the club of the active row.
    [[nodiscard]] std::vector<int> SelectedSlots() const;
    [[nodiscard]] int ActiveSlot() const { return SlotAt(m_activeRow); }
    // SelectRows for the rows showing these clubs; clubs the grid does not
    // show are left out.
    void SelectSlots(const std::vector<int>& slots, int activeSlot, int firstColumn,
                     int lastColumn);

    // Shows the sort's mark on a column (1..n), or on none for 0.
    void ShowSortColumn(int column, Qt::SortOrder order);

    // The width the grid gives one of its character units: enough for every
    // data column's widest text and header, and at least enough for the
    // columns to fill the grid. Where that is wider than the grid, the grid
    // scrolls sideways.
    [[nodiscard]] double CharacterUnit() const;

Q_SIGNALS:
    // The user clicked, or moved the keyboard to, the cell at (column, row),
    // grid numbering.
    void CellEvent(int column, int row);
    // Enter or Delete was pressed in the grid.
    void RowCommand(RowCommandKind kind);
    // A click on the header of a column (1..n).
    void SortRequested(int column);

protected:
    [[nodiscard]] QItemSelectionModel::SelectionFlags
    selectionCommand(const QModelIndex& index, const QEvent* event) const override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void ApplyColumnWidths();
    [[nodiscard]] QString Header(std::size_t column) const;
    void OnCurrentChanged(const QModelIndex& current);
    void SelectActiveRow();
    // Rows came or went (`changed`), or every row may differ: the active row
    // stays where it was, within the rows there are.
    void FollowRows(bool changed);
    void KeepPlaceAcrossReset();
    // The rows were sorted: the active row is where its club went.
    void FollowSort();
    void ReturnAfterReset();
    [[nodiscard]] int CellMargins() const;
    [[nodiscard]] std::pair<int, int> WholeRow() const;

    void UserMovedTo(const QModelIndex& index);
    // After the user changed the selection: the active row is one of the
    // rows shown selected, and at least the active row is.
    void KeepActiveRowSelected();

    QAbstractItemModel* m_model;
    QPersistentModelIndex m_pressed;
    GridColumn m_rowHeader;
    std::vector<GridColumn> m_columns;
    int m_activeRow = 0;
    // Where the view stood before a reset of its model.
    int m_columnBeforeReset = 0;
    QPoint m_scrollBeforeReset;
    // The columns the selection of the active row spans, grid numbering.
    std::pair<int, int> m_selectionColumns;
};

} // namespace orv::ui
