/*
 * Converts moments of inertia between kg-cm^2 and other units, names and parses the units, and
 * formats a value in a chosen unit. Each conversion factor is built from grams and millimetres per
 * mass and length scale, and gives how many of a unit make one kg-cm^2, so a value in kg-cm^2
 * times the factor is in that unit. Parsing searches the unit list with the same function that
 * names each unit, so a name written out reads back as its unit.
 */
#include "numeric/moment_units.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orv {
namespace {

// g-mm^2 in one kg-cm^2.
constexpr double kGramMm2PerKgCm2 = 1e5;

// The data columns that hold moments; IsMomentColumn matches these names exactly, case included.
constexpr std::string_view kMomentColumns[] = {"Ixx",  "Iyy",    "Izz",      "Ixy",    "Iyz",
                                               "Izx",  "EigenX", "EigenY",   "EigenZ", "IxxC",
                                               "IyyC", "IzzC",   "IzcPrime", "IzcAt60"};

// Linear search; the first unit whose name equals the text is returned, and any other text gives
// nullopt.
template <typename Unit, std::size_t N>
std::optional<Unit> UnitNamed(std::string_view name, const std::array<Unit, N>& units,
                              std::string_view (*nameOf)(Unit))
{
    for (const Unit unit : units)
        if (name == nameOf(unit))
            return unit;
    return std::nullopt;
}

} // namespace

std::string_view MomentUnitName(MomentUnit unit)
{
    switch (unit) {
    case MomentUnit::KgCm2:
        return "kg-cm2";
    case MomentUnit::GCm2:
        return "g-cm2";
    case MomentUnit::KgM2:
        return "kg-m2";
    case MomentUnit::OzIn2:
        return "oz-in2";
    case MomentUnit::LbIn2:
        return "lb-in2";
    }
    // Reached only for a value outside the enumerators; falls back to the default unit's name.
    return "kg-cm2";
}

std::optional<MomentUnit> ParseMomentUnit(std::string_view name)
{
    return UnitNamed(name, kMomentUnits, MomentUnitName);
}

double GramsIn(MassScale mass)
{
    switch (mass) {
    case MassScale::G:
        return 1;
    case MassScale::Kg:
        return 1000;
    case MassScale::Oz:
        return kGramsPerOunce;
    case MassScale::Lb:
        return kGramsPerPound;
    }
    return 1;
}

double MillimetresIn(LengthScale length)
{
    switch (length) {
    case LengthScale::Mm:
        return 1;
    case LengthScale::Cm:
        return 10;
    case LengthScale::M:
        return 1000;
    case LengthScale::In:
        return kMillimetresPerInch;
    }
    return 1;
}

double PerKgCm2(MassScale mass, LengthScale length)
{
    // One division, so that the metric units' factors are the exact powers
    // of ten they were always written as (1e5 / 1e9 is the double 1e-4).
    const double mm = MillimetresIn(length);
    // For g-cm^2, 1e5 / (1 * 10 * 10) = 1000 g-cm^2 in one kg-cm^2.
    return kGramMm2PerKgCm2 / (GramsIn(mass) * mm * mm);
}

double PerKgCm2(MomentUnit unit)
{
    switch (unit) {
    case MomentUnit::KgCm2:
        return PerKgCm2(MassScale::Kg, LengthScale::Cm);
    case MomentUnit::GCm2:
        return PerKgCm2(MassScale::G, LengthScale::Cm);
    case MomentUnit::KgM2:
        return PerKgCm2(MassScale::Kg, LengthScale::M);
    case MomentUnit::OzIn2:
        return PerKgCm2(MassScale::Oz, LengthScale::In);
    case MomentUnit::LbIn2:
        return PerKgCm2(MassScale::Lb, LengthScale::In);
    }
    return 1;
}

std::string NameInUnit(std::string_view column, MomentUnit unit)
{
    // kg-cm^2 columns keep their bare names; any other unit is appended in brackets, e.g.
    // Ixx[g-cm2].
    if (unit == MomentUnit::KgCm2)
        return std::string(column);
    return std::string(column) + "[" + std::string(MomentUnitName(unit)) + "]";
}

std::string TextInUnit(float value, double per)
{
    char digits[64];
    const double inUnit = static_cast<double>(value) * per;
    // Infinity and NaN have no shortest round-trip digits to search for; they are written as
    // to_chars gives them.
    if (!std::isfinite(inUnit))
        return std::string(digits, std::to_chars(digits, digits + sizeof digits, inUnit).ptr);
    constexpr int kMostDigits = 17; // enough for any double to read back
    // Adds one significant digit per pass until the text, converted back to kg-cm^2 and rounded to
    // single, equals the stored float; e.g. 2.85f at a factor of 1000 stops at three digits and is
    // written 2850. Seventeen digits end the loop in any case.
    for (int precision = 1;; ++precision) {
        char* end = std::to_chars(digits, digits + sizeof digits, inUnit,
                                  std::chars_format::general, precision)
                        .ptr;
        double read = 0;
        std::from_chars(digits, end, read);
        // The digits found, in the shorter of the plain and the exponent
        // form ("2850", not "2.85e+03").
        if (static_cast<float>(read / per) == value || precision == kMostDigits)
            return std::string(digits, std::to_chars(digits, digits + sizeof digits, read).ptr);
    }
}

std::string_view MomentUnitSymbol(MomentUnit unit)
{
    switch (unit) {
    case MomentUnit::KgCm2:
        return "kg\u00B7cm\u00B2";
    case MomentUnit::GCm2:
        return "g\u00B7cm\u00B2";
    case MomentUnit::KgM2:
        return "kg\u00B7m\u00B2";
    case MomentUnit::OzIn2:
        return "oz\u00B7in\u00B2";
    case MomentUnit::LbIn2:
        return "lb\u00B7in\u00B2";
    }
    return "kg\u00B7cm\u00B2";
}

std::string_view LengthUnitName(LengthUnit unit) { return unit == LengthUnit::In ? "in" : "mm"; }

std::optional<LengthUnit> ParseLengthUnit(std::string_view name)
{
    return UnitNamed(name, kLengthUnits, LengthUnitName);
}

std::string_view MassUnitName(MassUnit unit) { return unit == MassUnit::Oz ? "oz" : "g"; }

std::optional<MassUnit> ParseMassUnit(std::string_view name)
{
    return UnitNamed(name, kMassUnits, MassUnitName);
}

double PerMm(LengthUnit unit)
{
    // Any unit other than inches is taken as millimetres; the result is how many of the unit make
    // one millimetre.
    return 1 / MillimetresIn(unit == LengthUnit::In ? LengthScale::In : LengthScale::Mm);
}

double PerGram(MassUnit unit)
{
    // Any unit other than ounces is taken as grams.
    return 1 / GramsIn(unit == MassUnit::Oz ? MassScale::Oz : MassScale::G);
}

bool IsMomentColumn(std::string_view column)
{
    return std::ranges::find(kMomentColumns, column) != std::end(kMomentColumns);
}

} // namespace orv
