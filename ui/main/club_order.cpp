#include "ui/main/club_order.h"

#include "ui/main/natural_order.h"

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
    // Rows are never filtered, and in the list's order a change of a cell
    // needs no second look at the rows.
    setDynamicSortFilter(false);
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
    // While sorted, a changed or added club takes its place in the order.
    // Turned on, the proxy sorts again by the column it had, so only where
    // that is the list's order.
    if (column >= 0 && !dynamicSortFilter())
        setDynamicSortFilter(true);
    QSortFilterProxyModel::sort(column, order);
    if (column < 0)
        setDynamicSortFilter(false);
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
        QSortFilterProxyModel::sort(m_column, m_order);
}

ClubColumnRange::ClubColumnRange(ClubOrder& order, int firstColumn, bool notesInRowHeader,
                                 QObject* parent)
    : QSortFilterProxyModel(parent)
    , m_order(order)
    , m_first(firstColumn)
    , m_notesInRowHeader(notesInRowHeader)
{
    // The rows come in their order; a change of a cell needs no second look.
    setDynamicSortFilter(false);
    setSourceModel(&order);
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
    return mapFromSource(m_order.mapFromSource(table.index(slot - 1, m_first))).row() + 1;
}

bool ClubColumnRange::filterAcceptsColumn(int column, const QModelIndex&) const
{
    return column >= m_first && column < m_first + kGridColumns;
}

QVariant ClubColumnRange::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical && !m_notesInRowHeader
        && (role == Qt::ToolTipRole || role == Qt::BackgroundRole || role == Qt::ForegroundRole))
        return {};
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

} // namespace orv::ui
