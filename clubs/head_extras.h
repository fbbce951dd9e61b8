// What a document holds of each head beside its club record: its type, CAD
// nominal, repeated readings, lot and where it came from in the archive, as one record, and the
// records of a list by slot. The club data file has no place for any of it; a workbook keeps it. A
// new kind of per-head data is one more field here (and its place in the workbook and the window
// that edits it): every edit of the list carries the whole record with its head.
#pragma once

#include "clubs/archive_origin.h"
#include "clubs/head_lot.h"
#include "clubs/head_nominal.h"
#include "clubs/head_readings.h"
#include "clubs/head_type.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace orv {

struct HeadExtras {
    HeadType type = HeadType::Unspecified;
    std::optional<HeadNominal> nominal;
    HeadReadings readings;
    HeadLot lot;
    // Where it came from in the lab's archive; no file keeps it.
    ArchiveOrigin origin;

    // Whether it states nothing, as a head of a club data file.
    [[nodiscard]] bool Empty() const;
    friend bool operator==(const HeadExtras&, const HeadExtras&) = default;
};

// The heads' extras by slot. A slot beyond the stored ones states nothing,
// so that a list of 32767 heads of which few state anything keeps few.
class HeadExtrasList {
public:
    // The extras of the head in `slot`, or empty ones beyond the stored.
    [[nodiscard]] const HeadExtras& At(std::size_t slot) const;
    // The extras of the head in `slot` to change in place, stored from now.
    [[nodiscard]] HeadExtras& Edit(std::size_t slot);
    void Set(std::size_t slot, HeadExtras extras);
    // The heads from `slot` to `slot + count` leave; those after move up.
    void Erase(std::size_t slot, std::size_t count);
    // A run of heads comes in at `slot`; those from it on move down.
    void Insert(std::size_t slot, std::span<const HeadExtras> run);
    // Copies of the extras of the heads in `slots`, in that order (as a
    // deletion keeps them for its undo).
    [[nodiscard]] std::vector<HeadExtras> Take(std::span<const int> slots) const;
    void Clear() { m_slots.clear(); }

    // The stored slots, 0 first; every later one states nothing.
    [[nodiscard]] std::span<const HeadExtras> Stored() const { return m_slots; }
    // How many heads state something.
    [[nodiscard]] std::size_t CountStating(bool (*states)(const HeadExtras&)) const;

    // Equal when every slot is: the stored lengths do not count.
    friend bool operator==(const HeadExtrasList& a, const HeadExtrasList& b);

private:
    void TrimEmptyTail();

    std::vector<HeadExtras> m_slots;
};

} // namespace orv
