// Fuzzes the reading of a pasted nominal: any text either is refused with
// a NominalTextError or gives finite values, which written as a row of
// numbers read back as the same nominal.
#include "inertia/nominal_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    orv::HeadNominal read;
    try {
        read = orv::ParseNominalText(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const orv::NominalTextError&) {
        return 0;
    }
    std::string row;
    for (double value : read.Values()) {
        if (!std::isfinite(value))
            std::abort();
        char text[64];
        row.append(text, std::to_chars(text, text + sizeof text, value).ptr);
        row += '\t';
    }
    if (orv::ParseNominalText(row) != read)
        std::abort();
    return 0;
}
