// The units a moment of inertia is given in, beside the kg-cm^2 that ORV
// reads and stores: g-cm^2 (the rules' unit), kg-m^2, oz-in^2 and lb-in^2;
// and the lengths (mm or in) and masses (g or oz) a person may read the
// numbers in, beside the mm and g the club data holds.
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

// The exact definitions every factor between units is built from: no
// factor is written down rounded.
inline constexpr double kGramsPerOunce = 28.349523125;
inline constexpr double kGramsPerPound = 453.59237;
inline constexpr double kMillimetresPerInch = 25.4;

// The masses and lengths units are made of: the one table of their sizes in
// grams and millimetres.
enum class MassScale { G, Kg, Oz, Lb };
enum class LengthScale { Mm, Cm, M, In };
[[nodiscard]] double GramsIn(MassScale mass);
[[nodiscard]] double MillimetresIn(LengthScale length);

// How many of the unit mass * length^2 one kg-cm^2 is.
[[nodiscard]] double PerKgCm2(MassScale mass, LengthScale length);

// How many of the unit one kg-cm^2 is: 1 kg-cm^2 = 1000 g-cm^2 = 1e-4
// kg-m^2; 1 oz-in^2 = 182.89978339325 g-cm^2 and 1 lb-in^2 =
// 2926.396534292 g-cm^2 exactly.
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

// The moment's unit as a reader writes it ("kg\u00B7cm\u00B2"), in UTF-8.
[[nodiscard]] std::string_view MomentUnitSymbol(MomentUnit unit);

enum class LengthUnit { Mm, In };
enum class MassUnit { G, Oz };

inline constexpr std::array<LengthUnit, 2> kLengthUnits = {LengthUnit::Mm, LengthUnit::In};
inline constexpr std::array<MassUnit, 2> kMassUnits = {MassUnit::G, MassUnit::Oz};

// "mm", "in"; "g", "oz".
[[nodiscard]] std::string_view LengthUnitName(LengthUnit unit);
[[nodiscard]] std::optional<LengthUnit> ParseLengthUnit(std::string_view name);
[[nodiscard]] std::string_view MassUnitName(MassUnit unit);
[[nodiscard]] std::optional<MassUnit> ParseMassUnit(std::string_view name);

// How many of the unit one mm is, and one g.
[[nodiscard]] double PerMm(LengthUnit unit);
[[nodiscard]] double PerGram(MassUnit unit);

// The units numbers are shown in to a person; the stored ones by default.
struct DisplayUnits {
    MomentUnit moment = MomentUnit::KgCm2;
    LengthUnit length = LengthUnit::Mm;
    MassUnit mass = MassUnit::G;

    friend bool operator==(const DisplayUnits&, const DisplayUnits&) = default;
};

} // namespace orv
