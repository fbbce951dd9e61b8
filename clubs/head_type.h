// The kind of club a head belongs to. The club data file has no place for
// it, so every head of a club data file is unspecified; a workbook keeps
// it. The driver rules judge woods and unspecified heads only.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace orv {

enum class HeadType { Unspecified, Wood, Hybrid, Iron, Wedge, Putter, Other };

// Every type, in the order of the enumeration.
inline constexpr std::array<HeadType, 7> kHeadTypes = {
    HeadType::Unspecified, HeadType::Wood,   HeadType::Hybrid, HeadType::Iron,
    HeadType::Wedge,       HeadType::Putter, HeadType::Other};

// "unspecified", "wood", "hybrid", "iron", "wedge", "putter", "other": the
// names files and orv-calc use.
[[nodiscard]] std::string_view HeadTypeName(HeadType type);
// The type a name gives; an empty name is unspecified; nothing for any
// other text.
[[nodiscard]] std::optional<HeadType> ParseHeadType(std::string_view name);

} // namespace orv
