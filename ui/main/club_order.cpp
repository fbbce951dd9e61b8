#include "ui/main/club_order.h"

#include "ui/main/natural_order.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace orv::ui {
namespace {

// A NaN after every number.
bool NumberLess(float a, float b)
{
    if (std::isnan(a) || std::isnan(b))
        return !std::isnan(a) && std::isnan(b);
    return a < b;
}

} // namespace

ClubOrder::ClubOrder(ClubTable& table, QObject* parent)
    : QSortFilterProxyModel(parent)
    , m_table(table)
{
    // While sorted, a changed or added club takes its place in the order.
    // The proxy's dynamic sort stays on in the list's order too: turning
    // it on sorts the rows once more, a pass of the views over every row,
    // while on it only asks whether each changed row is filtered out.
    setDynamicSortFilter(true);
    // Connected before the proxy's own handling of the table's changes,
    // which setSourceModel connects, and after it.
    connect(&table, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) {
                // Where rows not yet in the table will stand in the order
                // is not known: many of them are taken to scatter.
                if (last - first + 1 > kMostRunsOneByOne)
                    ListOrderForAWhile();
            });
    connect(&table, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                if (RunsInTheOrder(first, last) > kMostRunsOneByOne)
                    ListOrderForAWhile();
            });
    setSourceModel(&table);
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&table, signal, this, &ClubOrder::SortAgain);
}

void ClubOrder::sort(int column, Qt::SortOrder order)
{
    m_column = column;
    m_order = order;
    SortWithKeys(column, order);
}

void ClubOrder::SortWithKeys(int column, Qt::SortOrder order)
{
    // The records lie far apart in memory, and a sort reads each of them
    // some 30 times: their numbers are read once, next to one another.
    const auto forget = qScopeGuard([this] {
        m_keysColumn = -1;
        m_keys.clear();
    });
    if (column >= 0 && !ClubTable::SortsAsText(column)) {
        const int rows = m_table.rowCount();
        m_keys.resize(static_cast<std::size_t>(rows));
        for (int row = 0; row < rows; ++row)
            m_keys[static_cast<std::size_t>(row)] = m_table.SortNumber(row, column);
        m_keysColumn = column;
    }
    QSortFilterProxyModel::sort(column, order);
}

void ClubOrder::SortByClick(int column)
{
    if (column != m_column)
        sort(column, Qt::AscendingOrder);
    else if (m_order == Qt::AscendingOrder)
        sort(column, Qt::DescendingOrder);
    else
        sort(-1, Qt::AscendingOrder);
}

bool ClubOrder::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // The keys as the table holds them: a sort of the largest document
    // compares half a million pairs, each through two QVariants otherwise.
    const int column = left.column();
    if (column == m_keysColumn)
        return NumberLess(m_keys[static_cast<std::size_t>(left.row())],
                          m_keys[static_cast<std::size_t>(right.row())]);
    if (ClubTable::SortsAsText(column))
        return NaturalCompare(m_table.SortText(left.row(), column),
                              m_table.SortText(right.row(), column))
               < 0;
    return NumberLess(m_table.SortNumber(left.row(), column),
                      m_table.SortNumber(right.row(), column));
}

int ClubOrder::RunsInTheOrder(int first, int last) const
{
    if (m_column < 0)
        return 1;
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(last - first + 1));
    for (int row = first; row <= last; ++row)
        rows.push_back(mapFromSource(sourceModel()->index(row, 0)).row());
    std::ranges::sort(rows);
    int runs = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        runs += i == 0 || rows[i] != rows[i - 1] + 1 ? 1 : 0;
    return runs;
}

void ClubOrder::ListOrderForAWhile()
{
    // The proxy tells the views of each run of rows on its own, each a pass
    // over every row: a thousand passes for an Undo of a large Paste whose
    // heads lie scattered in the order. In the list's order they are one
    // run, told of once, and one sort puts the rows in order again.
    if (m_column < 0 || m_sortAgain)
        return;
    m_sortAgain = true;
    QSortFilterProxyModel::sort(-1, m_order);
}

void ClubOrder::SortAgain()
{
    if (std::exchange(m_sortAgain, false))
        SortWithKeys(m_column, m_order);
}

ClubColumnRange::ClubColumnRange(ClubOrder& order, int firstColumn, bool notesInRowHeader,
                                 QObject* parent)
    : QAbstractProxyModel(parent)
    , m_order(order)
    , m_first(firstColumn)
    , m_notesInRowHeader(notesInRowHeader)
{
    setSourceModel(&order);
    // Each change of the order's rows and cells is this range's.
    connect(&order, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { beginInsertRows({}, first, last); });
    connect(&order, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(&order, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { beginRemoveRows({}, first, last); });
    connect(&order, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(&order, &QAbstractItemModel::rowsAboutToBeMoved, this,
            [this](const QModelIndex&, int first, int last, const QModelIndex&, int to) {
                beginMoveRows({}, first, last, {}, to);
            });
    connect(&order, &QAbstractItemModel::rowsMoved, this, [this] { endMoveRows(); });
    connect(&order, &QAbstractItemModel::layoutAboutToBeChanged, this,
            &ClubColumnRange::OrderAboutToChange);
    connect(&order, &QAbstractItemModel::layoutChanged, this, &ClubColumnRange::OrderChanged);
    connect(&order, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&order, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    connect(&order, &QAbstractItemModel::dataChanged, this, &ClubColumnRange::OrderDataChanged);
    connect(&order, &QAbstractItemModel::headerDataChanged, this,
            &ClubColumnRange::OrderHeaderChanged);
}

int ClubColumnRange::SlotAt(int row) const
{
    if (row < 1 || row > rowCount())
        return 0;
    return m_order.mapToSource(mapToSource(index(row - 1, 0))).row() + 1;
}

int ClubColumnRange::RowOf(int slot) const
{
    const QAbstractItemModel& table = *m_order.sourceModel();
    if (slot < 1 || slot > table.rowCount())
        return 0;
    const QModelIndex shown = m_order.mapFromSource(table.index(slot - 1, m_first));
    return shown.isValid() ? mapFromSource(shown).row() + 1 : 0;
}

int ClubColumnRange::Columns() const
{
    return std::clamp(m_order.columnCount() - m_first, 0, kGridColumns);
}

QModelIndex ClubColumnRange::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= Columns())
        return {};
    return createIndex(row, column);
}

QModelIndex ClubColumnRange::parent(const QModelIndex&) const { return {}; }

QModelIndex ClubColumnRange::sibling(int row, int column, const QModelIndex&) const
{
    return index(row, column);
}

int ClubColumnRange::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_order.rowCount();
}

int ClubColumnRange::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Columns();
}

bool ClubColumnRange::hasChildren(const QModelIndex& parent) const
{
    return !parent.isValid() && rowCount() > 0 && Columns() > 0;
}

QModelIndex ClubColumnRange::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid())
        return {};
    return m_order.index(proxyIndex.row(), proxyIndex.column() + m_first);
}

QModelIndex ClubColumnRange::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    return index(sourceIndex.row(), sourceIndex.column() - m_first);
}

QVariant ClubColumnRange::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical && !m_notesInRowHeader
        && (role == Qt::ToolTipRole || role == Qt::BackgroundRole || role == Qt::ForegroundRole))
        return {};
    const int count = orientation == Qt::Vertical ? rowCount() : Columns();
    if (section < 0 || section >= count)
        return {};
    return m_order.headerData(orientation == Qt::Vertical ? section : section + m_first,
                              orientation, role);
}

void ClubColumnRange::sort(int column, Qt::SortOrder order)
{
    m_order.sort(column < 0 ? -1 : column + m_first, order);
}

void ClubColumnRange::OrderAboutToChange(const QList<QPersistentModelIndex>&,
                                         QAbstractItemModel::LayoutChangeHint hint)
{
    Q_EMIT layoutAboutToBeChanged({}, hint);
    m_movingRows = persistentIndexList();
    m_movingCells.clear();
    m_movingCells.reserve(m_movingRows.size());
    for (const QModelIndex& row : std::as_const(m_movingRows))
        m_movingCells.push_back(mapToSource(row));
}

void ClubColumnRange::OrderChanged(const QList<QPersistentModelIndex>&,
                                   QAbstractItemModel::LayoutChangeHint hint)
{
    QModelIndexList moved;
    moved.reserve(m_movingCells.size());
    for (const QPersistentModelIndex& cell : std::as_const(m_movingCells))
        moved.push_back(mapFromSource(cell));
    changePersistentIndexList(m_movingRows, moved);
    m_movingRows.clear();
    m_movingCells.clear();
    Q_EMIT layoutChanged({}, hint);
}

void ClubColumnRange::OrderDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                       const QList<int>& roles)
{
    const int first = std::max(topLeft.column(), m_first) - m_first;
    const int last = std::min(bottomRight.column() - m_first, Columns() - 1);
    if (first <= last)
        Q_EMIT dataChanged(index(topLeft.row(), first), index(bottomRight.row(), last), roles);
}

void ClubColumnRange::OrderHeaderChanged(Qt::Orientation orientation, int first, int last)
{
    if (orientation == Qt::Vertical) {
        Q_EMIT headerDataChanged(orientation, first, last);
        return;
    }
    first = std::max(first, m_first) - m_first;
    last = std::min(last - m_first, Columns() - 1);
    if (first <= last)
        Q_EMIT headerDataChanged(orientation, first, last);
}

} // namespace orv::ui
