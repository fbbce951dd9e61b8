#include "ui/main/spread_grid.h"

#include "ui/main/club_order.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cstdlib>

namespace orv::ui {
SpreadGrid::SpreadGrid(const QString& name, GridColumn rowHeader, std::vector<GridColumn> columns,
                       QAbstractItemModel* model, QWidget* parent)
    : QTableView(parent)
    , m_model(model)
    , m_rowHeader(std::move(rowHeader))
    , m_columns(std::move(columns))
    , m_selectionColumns(WholeRow())
{
    setObjectName(name);
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The active row, and with Shift or Ctrl more rows for Copy and Delete.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the grid along the window's tab order; arrows move the row.
    setTabKeyNavigation(false);
    setWordWrap(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { Q_EMIT SortRequested(section + 1); });
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    ApplyColumnWidths();

    connect(this, &QTableView::clicked, this, &SpreadGrid::UserMovedTo);
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        m_selectionColumns = WholeRow();
        KeepActiveRowSelected();
        Q_EMIT CellEvent(0, m_activeRow >= 1 ? m_activeRow : section + 1);
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { OnCurrentChanged(current); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] {
        // The active club keeps its highlight wherever new rows appear.
        if (currentIndex().isValid())
            m_activeRow = currentIndex().row() + 1;
        FollowRows(true);
    });
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &SpreadGrid::FollowSort);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { FollowRows(true); });
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this,
            &SpreadGrid::KeepPlaceAcrossReset);
    connect(m_model, &QAbstractItemModel::modelReset, this, &SpreadGrid::ReturnAfterReset);
    m_activeRow = RowCount() > 0 ? 1 : 0;
}

QString SpreadGrid::Header(std::size_t column) const
{
    return m_model->headerData(static_cast<int>(column), Qt::Horizontal).toString();
}

std::pair<int, int> SpreadGrid::WholeRow() const { return {1, static_cast<int>(m_columns.size())}; }

int SpreadGrid::CellMargins() const
{
    // What the style leaves between a cell's text and its grid lines.
    return 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
}

double SpreadGrid::CharacterUnit() const
{
    const QFontMetrics metrics(font());
    const int margins = CellMargins();
    double totalUnits = m_rowHeader.width;
    double unit = metrics.averageCharWidth() + 1;
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        const GridColumn& column = m_columns[c];
        totalUnits += column.width;
        const int widest = std::max(metrics.horizontalAdvance(column.widest),
                                    metrics.horizontalAdvance(Header(c)));
        unit = std::max(unit, (widest + margins) / column.width);
    }
    // Where the grid has more room, the units stretch so that the designed
    // columns fill it, as they did on the display they were chosen for.
    const int room = width() - 2 * frameWidth() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return std::max(unit, room / totalUnits);
}

void SpreadGrid::ApplyColumnWidths()
{
    const double unit = CharacterUnit();
    const auto pixels = [](double units, double perUnit) {
        return static_cast<int>(std::ceil(units * perUnit));
    };
    // The row numbers are narrow by design; they get what they need without
    // widening every other column.
    const int rowNumbers = fontMetrics().horizontalAdvance(m_rowHeader.widest) + CellMargins();
    const int header = std::max(pixels(m_rowHeader.width, unit), rowNumbers);
    verticalHeader()->setFixedWidth(header);

    // Where the grid's room holds every column at what its widest value
    // needs, each column gets that or its designed share of the room,
    // whichever is more, and nothing scrolls sideways; in less room the
    // designed proportions hold and the grid scrolls.
    const QFontMetrics metrics(font());
    const int room = width() - 2 * frameWidth() - header
                     - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    double designedUnits = 0;
    for (const GridColumn& column : m_columns)
        designedUnits += column.width;
    const double share = room / designedUnits;
    std::vector<int> fitted;
    int total = 0;
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        const GridColumn& column = m_columns[c];
        const int needed = std::max(metrics.horizontalAdvance(column.widest),
                                    metrics.horizontalAdvance(Header(c)))
                           + CellMargins();
        fitted.push_back(std::max(needed, static_cast<int>(column.width * share)));
        total += fitted.back();
    }
    const bool fits = total <= room;
    for (std::size_t column = 0; column < m_columns.size(); ++column)
        setColumnWidth(static_cast<int>(column),
                       fits ? fitted[column] : pixels(m_columns[column].width, unit));
}

void SpreadGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    ApplyColumnWidths();
}

void SpreadGrid::UserMovedTo(const QModelIndex& index)
{
    m_selectionColumns = WholeRow();
    KeepActiveRowSelected();
    Q_EMIT CellEvent(index.column() + 1, m_activeRow >= 1 ? m_activeRow : index.row() + 1);
}

void SpreadGrid::KeepActiveRowSelected()
{
    if (m_activeRow < 1 || m_activeRow > RowCount())
        return;
    if (!selectionModel()->hasSelection()) {
        SelectActiveRow();
        return;
    }
    if (selectionModel()->rowIntersectsSelection(m_activeRow - 1, {}))
        return;
    // A Ctrl+click took the active row's highlight away: the nearest row
    // still highlighted becomes the active row, so that the other grid,
    // the head window and every command see the same heads.
    const std::vector<int> rows = SelectedRows();
    const int nearest = *std::ranges::min_element(
        rows, {}, [this](int row) { return std::abs(row - m_activeRow); });
    const QModelIndex current = currentIndex();
    selectionModel()->setCurrentIndex(
        m_model->index(nearest - 1, current.isValid() ? current.column() : 0),
        QItemSelectionModel::NoUpdate);
}

QItemSelectionModel::SelectionFlags SpreadGrid::selectionCommand(const QModelIndex& index,
                                                                 const QEvent* event) const
{
    // Qt's Ctrl with a moving key (Ctrl+End, Ctrl+Home) moves the active
    // cell and leaves the highlight behind, so that Delete would act on a
    // row out of view. Here it selects the row it moves to, as the key
    // without Ctrl does; Ctrl+Space still adds or takes away a row.
    if (event != nullptr && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers();
        if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::ShiftModifier)
            && key->key() != Qt::Key_Space)
            return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    }
    return QTableView::selectionCommand(index, event);
}

void SpreadGrid::keyPressEvent(QKeyEvent* event)
{
    // Enter and Delete act on the active row; the window decides how.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT RowCommand(RowCommandKind::Edit);
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        Q_EMIT RowCommand(RowCommandKind::Delete);
        return;
    }
    const int before = m_activeRow;
    const std::vector<int> selectedBefore = SelectedRows();
    QTableView::keyPressEvent(event);
    if ((m_activeRow != before || SelectedRows() != selectedBefore) && currentIndex().isValid())
        UserMovedTo(currentIndex());
}

void SpreadGrid::mousePressEvent(QMouseEvent* event)
{
    m_pressed = indexAt(event->position().toPoint());
    // A click below the last row chooses no head: the highlight stays, as
    // it stays in the other grid.
    if (!m_pressed.isValid()) {
        setFocus(Qt::MouseFocusReason);
        return;
    }
    QTableView::mousePressEvent(event);
}

void SpreadGrid::mouseMoveEvent(QMouseEvent* event)
{
    // A drag without Shift or Ctrl moves the one selected row with the
    // pointer, as a click would; it does not select the rows it passes.
    const bool extending = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
    if (!(event->buttons() & Qt::LeftButton) || extending) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index.row() + 1 != m_activeRow) {
        m_selectionColumns = WholeRow();
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        SelectActiveRow();
    }
}

void SpreadGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    // A release on the pressed cell is a click; a drag that ended elsewhere
    // moved the row as well.
    if (indexAt(event->position().toPoint()) != m_pressed && currentIndex().isValid())
        UserMovedTo(currentIndex());
}

int SpreadGrid::RowCount() const { return m_model->rowCount(); }

void SpreadGrid::FollowRows(bool changed)
{
    const int count = RowCount();
    m_activeRow = count == 0 ? 0 : std::clamp(m_activeRow, 1, count);
    if (count > 0 && changed)
        SelectActiveRow();
}

void SpreadGrid::KeepPlaceAcrossReset()
{
    const QModelIndex current = currentIndex();
    m_columnBeforeReset = current.isValid() ? current.column() : 0;
    m_scrollBeforeReset = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void SpreadGrid::ReturnAfterReset()
{
    // A reset forgets the active cell, the selection and the place; the
    // grid shows the same row selected, from the same place, as before.
    const int count = RowCount();
    m_activeRow = count == 0 ? 0 : std::clamp(std::max(m_activeRow, 1), 1, count);
    if (count > 0) {
        selectionModel()->setCurrentIndex(m_model->index(m_activeRow - 1, m_columnBeforeReset),
                                          QItemSelectionModel::NoUpdate);
        SelectActiveRow();
    }
    updateGeometries();
    horizontalScrollBar()->setValue(m_scrollBeforeReset.x());
    verticalScrollBar()->setValue(m_scrollBeforeReset.y());
}

void SpreadGrid::FollowSort()
{
    if (currentIndex().isValid())
        m_activeRow = currentIndex().row() + 1;
    if (m_activeRow >= 1)
        ShowRow(m_activeRow);
}

void SpreadGrid::SelectActiveRow()
{
    const QModelIndex current = currentIndex();
    const int column = current.isValid() ? current.column() : 0;
    selectionModel()->setCurrentIndex(m_model->index(m_activeRow - 1, column),
                                      QItemSelectionModel::NoUpdate);
    const QModelIndex first = m_model->index(m_activeRow - 1, m_selectionColumns.first - 1);
    const QModelIndex last = m_model->index(m_activeRow - 1, m_selectionColumns.second - 1);
    selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
}

void SpreadGrid::SelectBlock(int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    // One row is all the grid selects; a block over several rows selects
    // its first.
    const int columns = static_cast<int>(m_columns.size());
    if (firstRow < 1 || firstRow > RowCount() || lastRow < firstRow || lastColumn < firstColumn)
        return;
    m_activeRow = firstRow;
    // Column 0, the row header, is not a cell of its own.
    m_selectionColumns = {std::clamp(firstColumn, 1, columns), std::clamp(lastColumn, 1, columns)};
    SelectActiveRow();
}

void SpreadGrid::ShowRow(int row)
{
    if (row < 1 || row > RowCount())
        return;
    // The scroll range follows the rows only once the view has laid them out.
    updateGeometries();
    const QModelIndex current = currentIndex();
    scrollTo(m_model->index(row - 1, current.isValid() ? current.column() : 0));
}

QString SpreadGrid::CellText(int row, int column) const
{
    if (row < 1 || row > RowCount() || column < 1 || column > m_model->columnCount())
        return {};
    return m_model->data(m_model->index(row - 1, column - 1)).toString();
}

std::vector<int> SpreadGrid::SelectedRows() const
{
    std::vector<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row + 1);
    }
    // A Ctrl+click may have taken the active row's highlight away; with
    // nothing highlighted, the commands act on the active row.
    if (rows.empty() && m_activeRow >= 1)
        rows.push_back(m_activeRow);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void SpreadGrid::SelectRows(const std::vector<int>& rows, int activeRow, int firstColumn,
                            int lastColumn)
{
    SelectBlock(firstColumn, activeRow, lastColumn, activeRow);
    if (m_activeRow != activeRow)
        return;
    QItemSelection more;
    for (const int row : rows) {
        if (row >= 1 && row <= RowCount() && row != activeRow)
            more.select(m_model->index(row - 1, m_selectionColumns.first - 1),
                        m_model->index(row - 1, m_selectionColumns.second - 1));
    }
    selectionModel()->select(more, QItemSelectionModel::Select);
}

std::vector<int> SpreadGrid::SelectedSlots() const
{
    std::vector<int> slots;
    for (const int row : SelectedRows()) {
        if (const int slot = SlotAt(row); slot >= 1)
            slots.push_back(slot);
    }
    return slots;
}

void SpreadGrid::SelectSlots(const std::vector<int>& slots, int activeSlot, int firstColumn,
                             int lastColumn)
{
    std::vector<int> rows;
    for (const int slot : slots) {
        if (const int row = RowOf(slot); row >= 1)
            rows.push_back(row);
    }
    SelectRows(rows, RowOf(activeSlot), firstColumn, lastColumn);
}

int SpreadGrid::SlotAt(int row) const
{
    if (const auto* range = qobject_cast<const ClubColumnRange*>(m_model))
        return range->SlotAt(row);
    return row >= 1 && row <= RowCount() ? row : 0;
}

int SpreadGrid::RowOf(int slot) const
{
    if (const auto* range = qobject_cast<const ClubColumnRange*>(m_model))
        return range->RowOf(slot);
    return slot >= 1 && slot <= RowCount() ? slot : 0;
}

void SpreadGrid::ShowSortColumn(int column, Qt::SortOrder order)
{
    horizontalHeader()->setSortIndicatorShown(column >= 1);
    horizontalHeader()->setSortIndicator(column >= 1 ? column - 1 : -1, order);
}

void SpreadGrid::OnCurrentChanged(const QModelIndex& current)
{
    if (current.isValid())
        m_activeRow = current.row() + 1;
}

} // namespace orv::ui
