// The names the windows and the report give the measured reals, taken from
// the record's table.
#include "clubs/club_record.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

TEST(FieldNames, EveryMeasuredRealHasItsLabelAndUnit)
{
    const struct {
        const char* label;
        const char* unit;
    } expected[] = {
        {"Mass", "g"},      {"CM_x", "mm"},     {"CM_y", "mm"},     {"CM_z", "mm"},
        {"Volume", "cc"},   {"I_xx", "kg·cm²"}, {"I_yy", "kg·cm²"}, {"I_zz", "kg·cm²"},
        {"I_xy", "kg·cm²"}, {"I_yz", "kg·cm²"}, {"I_zx", "kg·cm²"}, {"Lie angle", "°"},
        {"Azimuth", "°"},
    };
    static_assert(std::size(expected) == kMeasuredRealsInFileOrder.size());
    for (std::size_t i = 0; i < kMeasuredRealsInFileOrder.size(); ++i) {
        EXPECT_EQ(FieldLabel(kMeasuredRealsInFileOrder[i]), expected[i].label) << i;
        EXPECT_EQ(std::string(FieldUnit(kMeasuredRealsInFileOrder[i])), expected[i].unit) << i;
    }
}

} // namespace
} // namespace orv
