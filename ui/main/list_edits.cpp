#include "ui/main/list_edits.h"

#include <algorithm>
#include <numeric>

namespace orv::ui {
namespace {

std::vector<int> Consecutive(int first, std::size_t count)
{
    std::vector<int> slots(count);
    std::iota(slots.begin(), slots.end(), first);
    return slots;
}

} // namespace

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

DeleteClubs::DeleteClubs(ListEditTarget& target, std::vector<int> slots)
    : QUndoCommand(QStringLiteral("Delete"))
    , m_target(target)
    , m_slots(std::move(slots))
    , m_heads(target.Table().Heads().Take(m_slots))
    , m_spare(target.Table().Clubs().At(0))
    , m_every(static_cast<int>(m_slots.size()) == target.Table().Clubs().HighestIndex())
{
    for (const int slot : m_slots)
        m_clubs.push_back(target.Table().Clubs().At(slot));
}

void DeleteClubs::redo()
{
    ClubTable& table = m_target.Table();
    // The last clubs go as the window always let the last one go: the list
    // starts afresh.
    if (m_every)
        table.ResetList();
    else
        table.RemoveSlots(m_slots);
    m_target.ShowListAt(std::min(m_slots.front(), table.Clubs().HighestIndex()), true);
}

void DeleteClubs::undo()
{
    ClubTable& table = m_target.Table();
    if (m_every)
        table.StoreSpare(m_spare);
    table.InsertSlots(m_slots, m_clubs, m_heads);
    m_target.ShowListAt(m_slots.front(), true);
}

AppendClubs::AppendClubs(ListEditTarget& target, std::vector<ClubRecord> clubs,
                         std::vector<HeadExtras> heads)
    : QUndoCommand(QStringLiteral("Paste"))
    , m_target(target)
    , m_clubs(std::move(clubs))
    , m_heads(std::move(heads))
    , m_first(target.Table().Clubs().HighestIndex() + 1)
{
}

void AppendClubs::redo()
{
    m_target.Table().InsertSlots(Consecutive(m_first, m_clubs.size()), m_clubs, m_heads);
    m_target.ShowListAt(m_first, true);
}

void AppendClubs::undo()
{
    m_target.Table().RemoveSlots(Consecutive(m_first, m_clubs.size()));
    m_target.ShowListAt(std::min(m_first - 1, m_target.Table().Clubs().HighestIndex()), false);
}

} // namespace orv::ui
