/*
 * Names and parses the three measuring-frame presets and gives, for each, the rule-axis tilt 60 -
 * L0, with L0 taken from the preset or, for entered-lie, from the club's own lie angle.
 */
#include "inertia/measuring_frame.h"

#include "numeric/number_text.h"

#include <charconv>
#include <cmath>

namespace orv {
namespace {

constexpr std::string_view kLieZero = "lie-0";
constexpr std::string_view kEnteredLie = "entered-lie";
constexpr std::string_view kFixedLie = "fixed-lie=";
constexpr double kRuleLie = 60;

} // namespace

std::string FrameName(const MeasuringFrame& frame)
{
    switch (frame.preset) {
    case FramePreset::LieZero:
        return std::string(kLieZero);
    case FramePreset::EnteredLie:
        return std::string(kEnteredLie);
    case FramePreset::FixedLie: {
        char digits[32];
        // to_chars without a format writes the shortest text that reads back as the same double,
        // e.g. 58.5 gives "fixed-lie=58.5".
        const auto written = std::to_chars(digits, digits + sizeof digits, frame.fixedLie);
        return std::string(kFixedLie) + std::string(digits, written.ptr);
    }
    }
    // Reached only by a preset outside the three enumerators.
    return {};
}

std::optional<MeasuringFrame> ParseFrameName(std::string_view name)
{
    if (name == kLieZero)
        return MeasuringFrame{};
    if (name == kEnteredLie)
        return MeasuringFrame{FramePreset::EnteredLie};
    if (!name.starts_with(kFixedLie))
        return std::nullopt;
    const std::optional<double> lie = ReadPlainDecimal(name.substr(kFixedLie.size()));
    // A lie beyond 90 either way, such as "fixed-lie=91", names no frame.
    if (!lie || std::fabs(*lie) > kLargestFixedLie)
        return std::nullopt;
    // -0 names the same frame as 0.
    return MeasuringFrame{FramePreset::FixedLie, *lie + 0.0};
}

float RuleAxisTilt(const MeasuringFrame& frame, const ClubMeasurements& club)
{
    switch (frame.preset) {
    case FramePreset::LieZero:
        break;
    case FramePreset::EnteredLie:
        // E.g. an entered lie of 58 degrees gives a tilt of 2.
        return static_cast<float>(kRuleLie - static_cast<double>(club.LieAngle));
    case FramePreset::FixedLie:
        return static_cast<float>(kRuleLie - frame.fixedLie);
    }
    return static_cast<float>(kRuleLie);
}

} // namespace orv
