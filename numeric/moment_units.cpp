#include "numeric/moment_units.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orv {
namespace {

constexpr double kGramCm2PerOzIn2 = 182.9022;
constexpr double kGramCm2PerLbIn2 = 2926.397;
constexpr double kGramCm2PerKgCm2 = 1000;
constexpr double kMmPerInch = 25.4;
constexpr double kGramsPerOunce = 28.349523125;

constexpr std::string_view kMomentColumns[] = {"Ixx",  "Iyy",    "Izz",      "Ixy",    "Iyz",
                                               "Izx",  "EigenX", "EigenY",   "EigenZ", "IxxC",
                                               "IyyC", "IzzC",   "IzcPrime", "IzcAt60"};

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
    return "kg-cm2";
}

std::optional<MomentUnit> ParseMomentUnit(std::string_view name)
{
    return UnitNamed(name, kMomentUnits, MomentUnitName);
}

double PerKgCm2(MomentUnit unit)
{
    switch (unit) {
    case MomentUnit::KgCm2:
        return 1;
    case MomentUnit::GCm2:
        return kGramCm2PerKgCm2;
    case MomentUnit::KgM2:
        return 1e-4;
    case MomentUnit::OzIn2:
        return kGramCm2PerKgCm2 / kGramCm2PerOzIn2;
    case MomentUnit::LbIn2:
        return kGramCm2PerKgCm2 / kGramCm2PerLbIn2;
    }
    return 1;
}

std::string NameInUnit(std::string_view column, MomentUnit unit)
{
    if (unit == MomentUnit::KgCm2)
        return std::string(column);
    return std::string(column) + "[" + std::string(MomentUnitName(unit)) + "]";
}

std::string TextInUnit(float value, double per)
{
    char digits[64];
    const double inUnit = static_cast<double>(value) * per;
    if (!std::isfinite(inUnit))
        return std::string(digits, std::to_chars(digits, digits + sizeof digits, inUnit).ptr);
    constexpr int kMostDigits = 17; // enough for any double to read back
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

double PerMm(LengthUnit unit) { return unit == LengthUnit::In ? 1 / kMmPerInch : 1; }

double PerGram(MassUnit unit) { return unit == MassUnit::Oz ? 1 / kGramsPerOunce : 1; }

bool IsMomentColumn(std::string_view column)
{
    return std::ranges::find(kMomentColumns, column) != std::end(kMomentColumns);
}

} // namespace orv
