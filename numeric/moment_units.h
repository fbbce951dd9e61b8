// The units a moment of inertia is given in, beside the kg-cm^2 that ORV
// reads and stores: g-cm^2 (the rules' unit), kg-m^2, oz-in^2 and lb-in^2.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

enum class MomentUnit { KgCm2, GCm2, KgM2, OzIn2, LbIn2 };

inline constexpr std::array<MomentUnit, 5> kMomentUnits = {
    MomentUnit::KgCm2, MomentUnit::GCm2, MomentUnit::KgM2, MomentUnit::OzIn2, MomentUnit::LbIn2};

// "kg-cm2", "g-cm2", "kg-m2", "oz-in2", "lb-in2".
[[nodiscard]] std::string_view MomentUnitName(MomentUnit unit);
[[nodiscard]] std::optional<MomentUnit> ParseMomentUnit(std::string_view name);

// How many of the unit one kg-cm^2 is: 1 kg-cm^2 = 1000 g-cm^2 = 1e-4
// kg-m^2; 1 oz-in^2 = 182.9022 g-cm^2; 1 lb-in^2 = 2926.397 g-cm^2.
[[nodiscard]] double PerKgCm2(MomentUnit unit);

// A column's name in a CSV of that unit: as it is for kg-cm^2, else with
// the unit in brackets ("Ixx[g-cm2]").
[[nodiscard]] std::string NameInUnit(std::string_view column, MomentUnit unit);

// The shortest text of `value` (kg-cm^2) in the unit whose PerKgCm2 is
// `per` that reads back, divided by `per`, as the same single.
[[nodiscard]] std::string TextInUnit(float value, double per);

// Whether a column of the club data holds a moment of inertia (Ixx..Izx,
// EigenX..EigenZ, IxxC..IzzC, IzcPrime, IzcAt60).
[[nodiscard]] bool IsMomentColumn(std::string_view column);

} // namespace orv
