// One kind of the heads' extras as a column by slot, as far as the last head
// that states it: what a test writes or expects of that kind alone.
#pragma once

#include "clubs/head_extras.h"

#include <cstddef>
#include <vector>

namespace orv {

template <typename T> std::vector<T> ExtrasColumn(const HeadExtrasList& heads, T HeadExtras::*field)
{
    static const T kNone{};
    std::vector<T> column;
    const auto stored = heads.Stored();
    for (std::size_t slot = 0; slot < stored.size(); ++slot)
        if (stored[slot].*field != kNone) {
            column.resize(slot + 1);
            column[slot] = stored[slot].*field;
        }
    return column;
}

template <typename T>
void SetExtrasColumn(HeadExtrasList& heads, T HeadExtras::*field, const std::vector<T>& column)
{
    for (std::size_t slot = 0; slot < column.size(); ++slot)
        if (column[slot] != T{} || slot < heads.Stored().size())
            heads.Edit(slot).*field = column[slot];
}

} // namespace orv
