// The measuring frame a head's readings were taken in, as far as the driver
// rule needs it: at which lie angle the frame's z axis is vertical. Every
// frame has x from heel to toe, y from face to back and z up, right-handed;
// the vertical through the centre of gravity at a lie angle L is the
// frame's z turned towards -x by (L - L0) about y, L0 being the lie at
// which z is vertical. The rule's moment is taken about that vertical at
// L = 60 degrees, so it depends on L0 alone:
//   lie-0          L0 = 0: the axis Izc' uses; at L = 60 it is Izc'.
//   entered-lie    L0 = the head's own entered lie angle (z vertical at
//                  address).
//   fixed-lie=DEG  L0 = DEG for every head: a fixture that holds every head
//                  at that lie (with 60, the rule's moment is Izz about the
//                  centre of gravity).
#pragma once

#include "clubs/club_record.h"

#include <optional>
#include <string>
#include <string_view>

namespace orv {

enum class FramePreset { LieZero, EnteredLie, FixedLie };

struct MeasuringFrame {
    FramePreset preset = FramePreset::LieZero;
    double fixedLie = 0; // degrees, for FixedLie

    friend bool operator==(const MeasuringFrame&, const MeasuringFrame&) = default;
};

// The largest lie a fixed-lie frame takes, in degrees either way.
inline constexpr double kLargestFixedLie = 90;

// "lie-0", "entered-lie", "fixed-lie=58.5": the name files and orv-calc use.
[[nodiscard]] std::string FrameName(const MeasuringFrame& frame);
// The frame a name gives, or nothing when it names none; "fixed-lie=DEG"
// takes a plain decimal from -90 to 90.
[[nodiscard]] std::optional<MeasuringFrame> ParseFrameName(std::string_view name);

// Degrees: how far the rule's vertical is turned from the frame's z
// towards -x, 60 - L0. It is computed in double precision and rounded to a
// single, where it is exact whenever L0 lies between 30 and 120 degrees
// (the difference of two nearby singles), as every club's lie does.
[[nodiscard]] float RuleAxisTilt(const MeasuringFrame& frame, const ClubMeasurements& club);

} // namespace orv
