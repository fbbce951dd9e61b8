/*
 * Undoable Add, Delete and Paste of clubs on the club table. Each redo and undo sets the row focus
 * first, then inserts or removes rows. Add is undone by removing the highest slot. Delete keeps
 * the records and extras it removes, so undo can put them back. Append remembers its first slot
 * and is undone by removing the run that starts there.
 */
#include "ui/main/list_edits.h"

#include <numeric>

namespace orv::ui {
namespace {

// Gives the slots first, first + 1 and so on, count in all; for example Consecutive(5, 3) gives 5,
// 6, 7, and a count of 0 gives an empty vector.
std::vector<int> Consecutive(int first, std::size_t count)
{
    std::vector<int> slots(count);
    std::iota(slots.begin(), slots.end(), first);
    return slots;
}

} // namespace

AddClub::AddClub(ClubTable& table)
    : QUndoCommand(QStringLiteral("Add"))
    , m_table(table)
{
}

void AddClub::redo()
{
    m_table.SetRowFocus(RowFocus::Show);
    m_table.AppendEmpty();
}

void AddClub::undo()
{
    m_table.SetRowFocus(RowFocus::Show);
    m_table.Remove(m_table.Clubs().HighestIndex());
}

// Everything undo needs is copied here, before any redo runs; m_every holds when as many slots are
// given as HighestIndex returns.
DeleteClubs::DeleteClubs(ClubTable& table, std::vector<int> slots)
    : QUndoCommand(QStringLiteral("Delete"))
    , m_table(table)
    , m_slots(std::move(slots))
    , m_heads(table.Heads().Take(m_slots))
    , m_spare(table.Clubs().At(0))
    , m_every(static_cast<int>(m_slots.size()) == table.Clubs().HighestIndex())
{
    for (const int slot : m_slots)
        m_clubs.push_back(table.Clubs().At(slot));
}

void DeleteClubs::redo()
{
    m_table.SetRowFocus(RowFocus::Activate);
    // The last clubs go as the window always let the last one go: the list
    // starts afresh.
    if (m_every)
        m_table.ResetList();
    else
        m_table.RemoveSlots(m_slots);
}

void DeleteClubs::undo()
{
    m_table.SetRowFocus(RowFocus::Activate);
    // ResetList also reset slot 0, so the copy taken at construction goes back before the clubs
    // are reinserted.
    if (m_every)
        m_table.StoreSpare(m_spare);
    m_table.InsertSlots(m_slots, m_clubs, m_heads);
}

AppendClubs::AppendClubs(ClubTable& table, std::vector<ClubRecord> clubs,
                         std::vector<HeadExtras> heads)
    : QUndoCommand(QStringLiteral("Paste"))
    , m_table(table)
    , m_clubs(std::move(clubs))
    , m_heads(std::move(heads))
    , m_first(table.Clubs().HighestIndex() + 1)
{
}

void AppendClubs::redo()
{
    m_table.SetRowFocus(RowFocus::Activate);
    m_table.InsertSlots(Consecutive(m_first, m_clubs.size()), m_clubs, m_heads);
}

void AppendClubs::undo()
{
    m_table.SetRowFocus(RowFocus::Show);
    m_table.RemoveSlots(Consecutive(m_first, m_clubs.size()));
}

} // namespace orv::ui
