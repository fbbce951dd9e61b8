// Every moment, length and mass unit's factor against the trade's
// definitions, its name, and texts in any unit that read back as the same
// single.
#include "numeric/moment_units.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>

namespace orv {
namespace {

TEST(MomentUnits, EveryFactorIsTheTradesDefinition)
{
    const struct {
        MomentUnit unit;
        const char* name;
        double gramCm2PerUnit; // g-cm^2 in one of the unit
    } units[] = {              // 28.349523125 g * (2.54 cm)^2 and 453.59237 g * (2.54 cm)^2, worked
                 // out by hand to the last digit.
                 {MomentUnit::KgCm2, "kg-cm2", 1000},
                 {MomentUnit::GCm2, "g-cm2", 1},
                 {MomentUnit::KgM2, "kg-m2", 1e7},
                 {MomentUnit::OzIn2, "oz-in2", 182.89978339325},
                 {MomentUnit::LbIn2, "lb-in2", 2926.396534292}};
    for (const auto& u : units) {
        EXPECT_EQ(MomentUnitName(u.unit), u.name);
        EXPECT_EQ(ParseMomentUnit(u.name), u.unit);
        // 1 kg-cm^2 is 1000 g-cm^2.
        EXPECT_NEAR(PerKgCm2(u.unit) * u.gramCm2PerUnit, 1000, 1e-12) << u.name;
    }
    // The metric factors are the exact doubles of their powers of ten, so
    // that texts in them stay what they always were.
    EXPECT_EQ(PerKgCm2(MomentUnit::KgCm2), 1.0);
    EXPECT_EQ(PerKgCm2(MomentUnit::GCm2), 1000.0);
    EXPECT_EQ(PerKgCm2(MomentUnit::KgM2), 1e-4);
    EXPECT_EQ(PerKgCm2(MassScale::G, LengthScale::Mm), 1e5);
    EXPECT_FALSE(ParseMomentUnit("g-cm^2"));
    EXPECT_FALSE(ParseMomentUnit("KG-CM2"));
    EXPECT_EQ(NameInUnit("Ixx", MomentUnit::GCm2), "Ixx[g-cm2]");
    EXPECT_EQ(NameInUnit("Ixx", MomentUnit::KgCm2), "Ixx");
    EXPECT_TRUE(IsMomentColumn("IzcPrime"));
    EXPECT_TRUE(IsMomentColumn("Izx"));
    EXPECT_FALSE(IsMomentColumn("ThsX"));
    EXPECT_FALSE(IsMomentColumn("Mass"));
}

TEST(MomentUnits, LengthAndMassFactorsAreTheTradesDefinitions)
{
    const struct {
        LengthUnit unit;
        const char* name;
        double mmPerUnit;
    } lengths[] = {{LengthUnit::Mm, "mm", 1}, {LengthUnit::In, "in", 25.4}};
    for (const auto& l : lengths) {
        EXPECT_EQ(LengthUnitName(l.unit), l.name);
        EXPECT_EQ(ParseLengthUnit(l.name), l.unit);
        EXPECT_NEAR(PerMm(l.unit) * l.mmPerUnit, 1, 1e-15) << l.name;
    }
    const struct {
        MassUnit unit;
        const char* name;
        double gramsPerUnit;
    } masses[] = {{MassUnit::G, "g", 1}, {MassUnit::Oz, "oz", 28.349523125}};
    for (const auto& m : masses) {
        EXPECT_EQ(MassUnitName(m.unit), m.name);
        EXPECT_EQ(ParseMassUnit(m.name), m.unit);
        EXPECT_NEAR(PerGram(m.unit) * m.gramsPerUnit, 1, 1e-15) << m.name;
    }
    // A 200 g head with its centre of gravity 12.7 mm out.
    EXPECT_NEAR(200 * PerGram(MassUnit::Oz), 7.0548, 1e-4);
    EXPECT_NEAR(12.7 * PerMm(LengthUnit::In), 0.5, 1e-15);
    EXPECT_FALSE(ParseLengthUnit("inch"));
    EXPECT_FALSE(ParseMassUnit("G"));
    // 1 lb = 16 oz exactly, and the moment factors are the mass and length
    // ones multiplied: one set of definitions.
    EXPECT_NEAR(PerKgCm2(MomentUnit::OzIn2) / PerKgCm2(MomentUnit::LbIn2), 16, 16 * 1e-15);
    EXPECT_NEAR(PerKgCm2(MomentUnit::OzIn2),
                1000 * PerGram(MassUnit::Oz) * std::pow(10 * PerMm(LengthUnit::In), 2),
                5.4675 * 1e-15);
}

// The one table every factor comes from: each size against the definition
// it is, and every mass with every length giving the moment unit's factor
// as the product of the two.
TEST(MomentUnits, TheTableOfSizesIsTheDefinitions)
{
    const std::pair<MassScale, double> masses[] = {{MassScale::G, 1},
                                                   {MassScale::Kg, 1000},
                                                   {MassScale::Oz, 28.349523125},
                                                   {MassScale::Lb, 453.59237}};
    const std::pair<LengthScale, double> lengths[] = {{LengthScale::Mm, 1},
                                                      {LengthScale::Cm, 10},
                                                      {LengthScale::M, 1000},
                                                      {LengthScale::In, 25.4}};
    for (const auto& [mass, grams] : masses) {
        EXPECT_EQ(GramsIn(mass), grams);
        for (const auto& [length, mm] : lengths) {
            EXPECT_EQ(MillimetresIn(length), mm);
            // g-mm^2 in one of the unit, times the unit in one kg-cm^2.
            EXPECT_NEAR(PerKgCm2(mass, length) * grams * mm * mm, 1e5, 1e5 * 4e-16);
        }
    }
    EXPECT_EQ(GramsIn(MassScale::Lb) / GramsIn(MassScale::Oz), 16);
}

TEST(MomentUnits, EveryUnitHasItsOwnSymbol)
{
    std::set<std::string_view> symbols;
    for (const MomentUnit unit : kMomentUnits)
        symbols.insert(MomentUnitSymbol(unit));
    EXPECT_EQ(symbols.size(), kMomentUnits.size());
    EXPECT_EQ(MomentUnitSymbol(MomentUnit::OzIn2), "oz\u00B7in\u00B2");
    EXPECT_EQ(DisplayUnits{}, (DisplayUnits{MomentUnit::KgCm2, LengthUnit::Mm, MassUnit::G}));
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
