// Where a head comes from and when it was measured: its production lot, its
// serial number and the time of its measurement (ISO 8601). The club data
// file has no place for them; a workbook keeps them. Heads without a lot
// form the lot "" ("no lot").
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// A lot's name is at most this many characters.
inline constexpr std::size_t kMaxLotCharacters = 64;

struct HeadLot {
    std::string lot;
    std::string serial;
    std::string measuredAt; // ISO 8601 as given; empty when not known

    [[nodiscard]] bool Empty() const { return lot.empty() && serial.empty() && measuredAt.empty(); }
    friend bool operator==(const HeadLot&, const HeadLot&) = default;
};

// The lot's name for people: "no lot" for "".
[[nodiscard]] std::string LotWords(std::string_view lot);

// Whether a lot's name is at most kMaxLotCharacters characters of UTF-8.
[[nodiscard]] bool LotNameFits(std::string_view lot);

// The seconds from 1970-01-01T00:00:00Z to an ISO 8601 date and time:
// YYYY-MM-DD, then optionally T (or a space) and hh:mm, :ss, a fraction of
// a second, and Z or an offset +hh:mm / -hh:mm (a time without one is taken
// as UTC); nothing for any other text or an impossible date or time.
[[nodiscard]] std::optional<double> MeasuredAtSeconds(std::string_view text);

// The heads of one lot by their slots, in the order its chart takes them.
struct LotSlots {
    std::string name;
    std::vector<std::size_t> heads; // their slots
};

// Slots 1 .. count grouped by lot (`lotOf(slot)` the lot of the head in a
// slot), the lots sorted by name; each lot's heads by MeasuredAt, those
// without one after them in slot order.
[[nodiscard]] std::vector<LotSlots>
GroupByLot(const std::function<const HeadLot&(std::size_t slot)>& lotOf, std::size_t count);

} // namespace orv
