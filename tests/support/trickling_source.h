// A byte source that hands out its bytes a few at a time, as a slow pipe or
// disk might, for readers that must not depend on how the bytes arrive.
#pragma once

#include "clubs/byte_source.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string_view>

namespace orv::testing {

class TricklingSource : public ByteSource {
public:
    TricklingSource(std::string_view bytes, unsigned seed)
        : m_bytes(bytes)
        , m_random(seed)
    {
    }

    std::size_t Read(std::span<std::byte> into) override
    {
        const std::size_t count = std::min(
            {into.size(), m_bytes.size(),
             std::uniform_int_distribution<std::size_t>(1, 7)(m_random)});
        std::memcpy(into.data(), m_bytes.data(), count);
        m_bytes.remove_prefix(count);
        return count;
    }

private:
    std::string_view m_bytes;
    std::mt19937 m_random;
};

} // namespace orv::testing
