/*
 * Keeps a document's clubs as a vector of slots in which slot 0, the spare record, is always
 * present and clubs sit at 1..HighestIndex(). Every change checks its index against the current
 * HighestIndex() and refuses to grow past kMaxClubs clubs, so the vector holds from one to
 * kMaxClubs + 1 records; Reset and ReplaceAll set the slots whole.
 */
#include "clubs/club_list.h"

#include <iterator>
#include <string>

namespace orv {

ClubListFull::ClubListFull()
    : std::runtime_error("The list already holds " + std::to_string(kMaxClubs)
                         + " clubs, the most a document can hold.")
{
}

ClubList::ClubList() { Reset(); }

// One default record: slot 0 alone, HighestIndex() 0, no clubs.
void ClubList::Reset() { m_slots.assign(1, ClubRecord{}); }

void ClubList::AppendEmpty()
{
    // HighestIndex() equals the number of clubs, so once kMaxClubs are held the append is refused.
    if (HighestIndex() >= kMaxClubs)
        throw ClubListFull();
    m_slots.emplace_back();
}

void ClubList::Remove(int k)
{
    CheckIndex(k);
    // With slot 0 alone the only index CheckIndex passes is 0, and the list must keep that record.
    if (HighestIndex() == 0)
        throw std::out_of_range("There is no club to remove.");
    // Each later slot is copied down by one, leaving the last slot duplicated for pop_back to
    // drop.
    for (int j = k; j < HighestIndex(); ++j)
        m_slots[j] = m_slots[j + 1];
    m_slots.pop_back();
}

void ClubList::Insert(int k, ClubRecord record)
{
    // k may be one past the last club, which appends; nothing goes before slot 0.
    if (k < 1 || k > HighestIndex() + 1)
        throw std::out_of_range("Subscript out of range: club " + std::to_string(k) + " of 1.."
                                + std::to_string(HighestIndex() + 1));
    if (HighestIndex() >= kMaxClubs)
        throw ClubListFull();
    m_slots.insert(m_slots.begin() + k, std::move(record));
}

void ClubList::RemoveRange(int k, int count)
{
    // The range k..k+count-1 must lie among the clubs: with HighestIndex() 5 and count 2, k runs 1
    // to 4.
    if (count < 1 || k < 1 || k > HighestIndex() - count + 1)
        throw std::out_of_range("Subscript out of range: clubs " + std::to_string(k) + " to "
                                + std::to_string(k + count - 1) + " of 1.."
                                + std::to_string(HighestIndex()));
    m_slots.erase(m_slots.begin() + k, m_slots.begin() + k + count);
}

void ClubList::InsertRange(int k, std::vector<ClubRecord> records)
{
    if (k < 1 || k > HighestIndex() + 1)
        throw std::out_of_range("Subscript out of range: club " + std::to_string(k) + " of 1.."
                                + std::to_string(HighestIndex() + 1));
    // The whole range must fit in the kMaxClubs - HighestIndex() free places, or nothing is
    // inserted.
    if (records.size() > static_cast<std::size_t>(kMaxClubs - HighestIndex()))
        throw ClubListFull();
    m_slots.insert(m_slots.begin() + k, std::make_move_iterator(records.begin()),
                   std::make_move_iterator(records.end()));
}

void ClubList::Store(int k, const ClubMeasurements& measurements, const ClubResults& results)
{
    CheckIndex(k);
    m_slots[k] = ClubRecord{measurements, results};
}

ClubMeasurements ClubList::Fetch(int k) const { return At(k).Measurements; }

void ClubList::ReplaceAll(std::vector<ClubRecord> slots)
{
    // Accepts 1 to kMaxClubs + 1 slots, the first taken as slot 0.
    if (slots.empty() || slots.size() > static_cast<std::size_t>(kMaxClubs) + 1)
        throw std::length_error("A club list holds slot 0 and at most " + std::to_string(kMaxClubs)
                                + " clubs.");
    m_slots = std::move(slots);
}

const ClubRecord& ClubList::At(int k) const
{
    CheckIndex(k);
    return m_slots[k];
}

int ClubList::HighestIndex() const noexcept { return static_cast<int>(m_slots.size()) - 1; }

void ClubList::CheckIndex(int k) const
{
    // Slot 0 passes here, unlike in Insert and RemoveRange.
    if (k < 0 || k > HighestIndex())
        throw std::out_of_range("Subscript out of range: club " + std::to_string(k) + " of 0.."
                                + std::to_string(HighestIndex()));
}

} // namespace orv
