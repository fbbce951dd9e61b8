// The list keeps no empty records at its end, so that its stored length
// follows the last head that states something.
#include "clubs/head_extras.h"

#include <algorithm>
#include <iterator>

namespace orv {

// Empty means every part still holds its default value.
bool HeadExtras::Empty() const
{
    return type == HeadType::Unspecified && !nominal && readings.Empty() && lot.Empty()
           && origin.Empty();
}

const HeadExtras& HeadExtrasList::At(std::size_t slot) const
{
    // A shared default record answers for slots past the stored ones, so reading never grows the
    // list.
    static const HeadExtras kNone;
    return slot < m_slots.size() ? m_slots[slot] : kNone;
}

HeadExtras& HeadExtrasList::Edit(std::size_t slot)
{
    // Growing pads with empty records and does not trim them afterwards. Set, Erase or Insert
    // trims later, and operator== ignores a trailing run of empty records.
    if (slot >= m_slots.size())
        m_slots.resize(slot + 1);
    return m_slots[slot];
}

void HeadExtrasList::Set(std::size_t slot, HeadExtras extras)
{
    // Storing an empty record past the end would change nothing, so the list is left as it is.
    if (slot >= m_slots.size() && extras.Empty())
        return;
    Edit(slot) = std::move(extras);
    // Emptying the last stored slot shortens the list down to the last record that states
    // something.
    TrimEmptyTail();
}

void HeadExtrasList::Erase(std::size_t slot, std::size_t count)
{
    // Both bounds are clamped, so erasing past the stored end does nothing and a count running
    // past the end is cut short.
    const std::size_t first = std::min(slot, m_slots.size());
    const std::size_t last = std::min(first + count, m_slots.size());
    m_slots.erase(m_slots.begin() + static_cast<std::ptrdiff_t>(first),
                  m_slots.begin() + static_cast<std::ptrdiff_t>(last));
    TrimEmptyTail();
}

void HeadExtrasList::Insert(std::size_t slot, std::span<const HeadExtras> run)
{
    // Nothing is stored from this slot on, so there are no later records to move down; a run of
    // empty records changes nothing.
    if (slot >= m_slots.size() && std::ranges::all_of(run, &HeadExtras::Empty))
        return;
    // Pads with empty records so the run lands at its own slot: with 3 stored, an insert at 5 pads
    // to 5 and puts the run at 5.
    if (slot > m_slots.size())
        m_slots.resize(slot);
    m_slots.insert(m_slots.begin() + static_cast<std::ptrdiff_t>(slot), run.begin(), run.end());
    TrimEmptyTail();
}

std::vector<HeadExtras> HeadExtrasList::Take(std::span<const int> slots) const
{
    std::vector<HeadExtras> taken;
    taken.reserve(slots.size());
    // Goes through At, so a slot past the stored end yields an empty copy.
    for (const int slot : slots)
        taken.push_back(At(static_cast<std::size_t>(slot)));
    return taken;
}

std::size_t HeadExtrasList::CountStating(bool (*states)(const HeadExtras&)) const
{
    // Only the stored slots are tested with the predicate.
    return static_cast<std::size_t>(std::ranges::count_if(m_slots, states));
}

bool operator==(const HeadExtrasList& a, const HeadExtrasList& b)
{
    const std::size_t shared = std::min(a.m_slots.size(), b.m_slots.size());
    // Compares the common prefix, then requires the rest of the longer list to be empty, so {A}
    // equals {A, empty}.
    const auto longer = a.m_slots.size() > shared ? std::span(a.m_slots) : std::span(b.m_slots);
    return std::equal(a.m_slots.begin(), a.m_slots.begin() + static_cast<std::ptrdiff_t>(shared),
                      b.m_slots.begin())
           && std::ranges::all_of(longer.subspan(shared), &HeadExtras::Empty);
}

void HeadExtrasList::TrimEmptyTail()
{
    while (!m_slots.empty() && m_slots.back().Empty())
        m_slots.pop_back();
}

} // namespace orv
