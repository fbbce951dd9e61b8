// Every moment unit's factor against the trade's definitions, its name,
// and texts in any unit that read back as the same single.
#include "numeric/moment_units.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>

namespace orv {
namespace {

TEST(MomentUnits, EveryFactorIsTheTradesDefinition)
{
    const struct {
        MomentUnit unit;
        const char* name;
        double gramCm2PerUnit; // g-cm^2 in one of the unit
    } units[] = {{MomentUnit::KgCm2, "kg-cm2", 1000},
                 {MomentUnit::GCm2, "g-cm2", 1},
                 {MomentUnit::KgM2, "kg-m2", 1e7},
                 {MomentUnit::OzIn2, "oz-in2", 182.9022},
                 {MomentUnit::LbIn2, "lb-in2", 2926.397}};
    for (const auto& u : units) {
        EXPECT_EQ(MomentUnitName(u.unit), u.name);
        EXPECT_EQ(ParseMomentUnit(u.name), u.unit);
        // 1 kg-cm^2 is 1000 g-cm^2.
        EXPECT_NEAR(PerKgCm2(u.unit) * u.gramCm2PerUnit, 1000, 1e-9) << u.name;
    }
    EXPECT_EQ(PerKgCm2(MomentUnit::KgCm2), 1.0);
    EXPECT_EQ(PerKgCm2(MomentUnit::GCm2), 1000.0);
    EXPECT_FALSE(ParseMomentUnit("g-cm^2"));
    EXPECT_FALSE(ParseMomentUnit("KG-CM2"));
    EXPECT_EQ(NameInUnit("Ixx", MomentUnit::GCm2), "Ixx[g-cm2]");
    EXPECT_EQ(NameInUnit("Ixx", MomentUnit::KgCm2), "Ixx");
    EXPECT_TRUE(IsMomentColumn("IzcPrime"));
    EXPECT_TRUE(IsMomentColumn("Izx"));
    EXPECT_FALSE(IsMomentColumn("ThsX"));
    EXPECT_FALSE(IsMomentColumn("Mass"));
}

TEST(MomentUnits, TextsReadBackAsTheSameSingle)
{
    std::mt19937 random(32);
    std::uniform_int_distribution<std::uint32_t> bits(0, 0x7F7FFFFF); // finite, not negative
    for (const MomentUnit unit : kMomentUnits) {
        const double per = PerKgCm2(unit);
        for (int i = 0; i < 20000; ++i) {
            const float value = (i % 2 == 0 ? 1 : -1) * std::bit_cast<float>(bits(random));
            const std::string text = TextInUnit(value, per);
            EXPECT_EQ(static_cast<float>(std::stod(text) / per), value)
                << MomentUnitName(unit) << ": " << text;
        }
    }
    EXPECT_EQ(TextInUnit(4.5f, PerKgCm2(MomentUnit::GCm2)), "4500");
    EXPECT_EQ(TextInUnit(4.5f, PerKgCm2(MomentUnit::KgM2)), "0.00045");
}

} // namespace
} // namespace orv
