// The fixture's set-ups: each a named line through the origin of the
// measuring frame about which the instrument reads a moment. The six
// standard ones (x, y, z and the three 45-degree diagonals) are the club
// record's six readings; a lab's fixture may hold more, whose readings a
// least-squares fit of the tensor takes together with the six.
#pragma once

#include "clubs/head_readings.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

using Direction = std::array<double, 3>;

struct SetUp {
    std::string name;
    Direction direction{}; // a unit vector in the measuring frame

    friend bool operator==(const SetUp&, const SetUp&) = default;
};

inline constexpr std::size_t kStandardSetUps = 6;
inline constexpr std::size_t kLongestSetUpName = 16;
// Two set-ups closer than this (degrees) are one line measured twice.
inline constexpr double kLeastSetUpAngle = 0.1;

// x, y, z, xy, yz, zx, in the order of the record's Ixx .. Izx.
[[nodiscard]] const std::array<SetUp, kStandardSetUps>& StandardSetUps();
// The reading quantity (Ixx .. Izx) of a standard set-up's name; nothing
// for any other name.
[[nodiscard]] std::optional<ReadQuantity> StandardSetUpQuantity(std::string_view name);
// The standard set-up whose readings a moment quantity holds ("x" for Ixx).
[[nodiscard]] const SetUp& StandardSetUpOf(ReadQuantity moment);

// A name a set-up may have: 1 to 16 letters, digits, '-' and '_', and not
// a quantity's name (Mass, CMx, Ixx ...), which a readings file could not
// tell from it.
[[nodiscard]] bool IsSetUpName(std::string_view name);

// The fixture's set-ups as a document holds them: the six standard first,
// then the lab's own in the order they were defined.
[[nodiscard]] std::vector<SetUp> StandardFixture();
[[nodiscard]] const SetUp* FindSetUp(std::span<const SetUp> fixture, std::string_view name);

// Why `candidate` (its direction as given, not yet normalised) cannot join
// `fixture`: a standard name along another line, a direction that is zero
// or not finite, a name used already, a line within 0.1 degrees of another
// set-up's (n and -n being one line). Nothing when it can; then
// `candidate`'s direction is normalised (a standard set-up's is its own).
[[nodiscard]] std::optional<std::string> SetUpFault(std::span<const SetUp> fixture,
                                                    SetUp& candidate);

// The angle in degrees between two lines through the origin (0 to 90).
[[nodiscard]] double AngleBetweenLines(const Direction& a, const Direction& b);

} // namespace orv
