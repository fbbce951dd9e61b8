/*
 * Maps each head type to its lower-case name and back; parsing tries HeadTypeName on every entry
 * of kHeadTypes.
 */
#include "clubs/head_type.h"

namespace orv {

std::string_view HeadTypeName(HeadType type)
{
    switch (type) {
    case HeadType::Unspecified:
        return "unspecified";
    case HeadType::Wood:
        return "wood";
    case HeadType::Hybrid:
        return "hybrid";
    case HeadType::Iron:
        return "iron";
    case HeadType::Wedge:
        return "wedge";
    case HeadType::Putter:
        return "putter";
    case HeadType::Other:
        return "other";
    }
    // Reached only for a value outside the enumerators, such as a cast integer.
    return "unspecified";
}

std::optional<HeadType> ParseHeadType(std::string_view name)
{
    // An empty name is also accepted as unspecified.
    if (name.empty())
        return HeadType::Unspecified;
    for (const HeadType type : kHeadTypes)
        if (name == HeadTypeName(type))
            return type;
    return std::nullopt;
}

} // namespace orv
