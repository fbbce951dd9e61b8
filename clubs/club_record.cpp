// How the windows and the report name a measured real, from its name in the
// record's table, so that no list of the fields is written out again.
#include "clubs/club_record.h"

#include <algorithm>
#include <string_view>

namespace orv {
namespace {

// The axis letters that follow a capital prefix in the name of a
// coordinate or a reading: "x" of CMx, "xy" of Ixy.
bool IsAxes(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("xyz") == std::string_view::npos;
}

} // namespace

std::string FieldLabel(const MeasuredReal& field)
{
    const std::string_view name = field.name;
    if (field.member == &ClubMeasurements::LieAngle)
        return "Lie angle";
    const auto axes = std::ranges::find_if(name, [](char c) { return c >= 'a' && c <= 'z'; });
    if (!IsAxes(std::string_view(axes, name.end())))
        return std::string(name);
    return std::string(name.begin(), axes) + "_" + std::string(axes, name.end());
}

const char* FieldUnit(const MeasuredReal& field)
{
    const std::string_view name = field.name;
    if (field.member == &ClubMeasurements::Mass)
        return "g";
    if (field.member == &ClubMeasurements::Volume)
        return "cc";
    if (field.member == &ClubMeasurements::LieAngle || field.member == &ClubMeasurements::Azimuth)
        return "\u00B0";
    return name.starts_with("CM") ? "mm" : "kg\u00B7cm\u00B2";
}

} // namespace orv
