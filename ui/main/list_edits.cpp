#include "ui/main/list_edits.h"

#include <algorithm>

namespace orv::ui {

AddClub::AddClub(ListEditTarget& target)
    : QUndoCommand(QStringLiteral("Add"))
    , m_target(target)
{
}

void AddClub::redo()
{
    m_target.Table().AppendEmpty();
    m_target.ShowListAt(m_target.Table().Clubs().HighestIndex(), false);
}

void AddClub::undo()
{
    ClubTable& table = m_target.Table();
    table.Remove(table.Clubs().HighestIndex());
    m_target.ShowListAt(table.Clubs().HighestIndex(), false);
}

DeleteClub::DeleteClub(ListEditTarget& target, int row)
    : QUndoCommand(QStringLiteral("Delete"))
    , m_target(target)
    , m_row(row)
    , m_club(target.Table().Clubs().At(row))
    , m_type(target.Table().TypeAt(row))
    , m_spare(target.Table().Clubs().At(0))
    , m_last(target.Table().Clubs().HighestIndex() == 1)
{
}

void DeleteClub::redo()
{
    ClubTable& table = m_target.Table();
    // The last club goes as the window always let it go: the list starts
    // afresh.
    if (m_last)
        table.ResetList();
    else
        table.Remove(m_row);
    m_target.ShowListAt(std::min(m_row, table.Clubs().HighestIndex()), true);
}

void DeleteClub::undo()
{
    ClubTable& table = m_target.Table();
    if (m_last)
        table.StoreSpare(m_spare);
    table.Insert(m_row, m_club, m_type);
    m_target.ShowListAt(m_row, true);
}

UpdateClub::UpdateClub(ListEditTarget& target, int row, ClubRecord after)
    : QUndoCommand(QStringLiteral("Update"))
    , m_target(target)
    , m_row(row)
    , m_before(target.Table().Clubs().At(row))
    , m_after(std::move(after))
{
}

void UpdateClub::redo()
{
    m_target.Table().Store(m_row, m_after);
    m_target.ShowListAt(m_row, true);
}

void UpdateClub::undo()
{
    m_target.Table().Store(m_row, m_before);
    m_target.ShowListAt(m_row, true);
}

} // namespace orv::ui
