// The quantities' names, shared by the workbook's tables and orv-calc's
// readings CSV so that the two can never spell one differently.
#include "clubs/head_readings.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace orv {
namespace {

// In the order of ReadQuantity, so IndexOf picks a quantity's name and ParseReadQuantity maps a
// found position back to its quantity.
constexpr std::array<std::string_view, kReadQuantities> kNames = {
    "Mass", "CMx", "CMy", "CMz", "Ixx", "Iyy", "Izz", "Ixy", "Iyz", "Izx"};

// The club record's fields in the same order; QuantityOf searches it by pointer, so the volume,
// lie angle and azimuth, absent here, give nothing.
constexpr std::array<float ClubMeasurements::*, kReadQuantities> kFields = {
    &ClubMeasurements::Mass, &ClubMeasurements::CMx, &ClubMeasurements::CMy, &ClubMeasurements::CMz,
    &ClubMeasurements::Ixx,  &ClubMeasurements::Iyy, &ClubMeasurements::Izz, &ClubMeasurements::Ixy,
    &ClubMeasurements::Iyz,  &ClubMeasurements::Izx};

} // namespace

float ClubMeasurements::*FieldOf(ReadQuantity quantity) { return kFields[IndexOf(quantity)]; }

std::optional<ReadQuantity> QuantityOf(float ClubMeasurements::*field)
{
    const auto found = std::ranges::find(kFields, field);
    if (found == kFields.end())
        return std::nullopt;
    // A position in the table is the quantity's index: "CMy" found at position 3 gives
    // kAllReadQuantities[3], CMy.
    return kAllReadQuantities[static_cast<std::size_t>(found - kFields.begin())];
}

std::optional<std::string> WhyReadingIsRefused(double value)
{
    if (!std::isfinite(value))
        return "is not a finite number";
    // A finite double such as 1e39 would become infinity as a single.
    if (std::fabs(value) > FLT_MAX)
        return "is beyond the single-precision range";
    // For example 1e-50 casts to 0 and is refused, while 1e-40 becomes a nonzero subnormal single
    // and is kept.
    if (value != 0 && static_cast<float>(value) == 0)
        return "is too close to 0 for single precision, which would store 0";
    return std::nullopt;
}

std::string_view ReadQuantityName(ReadQuantity quantity) { return kNames[IndexOf(quantity)]; }

std::optional<ReadQuantity> ParseReadQuantity(std::string_view name)
{
    const auto found = std::ranges::find(kNames, name);
    if (found == kNames.end())
        return std::nullopt;
    return kAllReadQuantities[static_cast<std::size_t>(found - kNames.begin())];
}

// Indices 4 to 9, Ixx to Izx, so the mass and centre of gravity have no tare.
bool HasTare(ReadQuantity quantity) { return IndexOf(quantity) >= IndexOf(ReadQuantity::Ixx); }

QuantityReadings& HeadReadings::operator[](ReadQuantity q)
{
    // Places are made on the first writable access only; a const lookup never allocates.
    if (m_quantities.empty())
        m_quantities.resize(kReadQuantities);
    return m_quantities[IndexOf(q)];
}

const QuantityReadings& HeadReadings::operator[](ReadQuantity q) const
{
    // A head without places reads as empty readings for every quantity.
    static const QuantityReadings kNone;
    return m_quantities.empty() ? kNone : m_quantities[IndexOf(q)];
}

bool HeadReadings::Empty() const
{
    // all_of of an empty vector is true, so a head without places counts as empty.
    return std::ranges::all_of(m_quantities, &QuantityReadings::Empty)
           && std::ranges::all_of(otherSetUps,
                                  [](const auto& setUp) { return setUp.second.Empty(); });
}

bool operator==(const HeadReadings& a, const HeadReadings& b)
{
    // Compared through operator[], so a head whose places were made but left empty equals one that
    // never had any.
    return a.otherSetUps == b.otherSetUps
           && std::ranges::all_of(kAllReadQuantities, [&](ReadQuantity q) { return a[q] == b[q]; });
}

} // namespace orv
