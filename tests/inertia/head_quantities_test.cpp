// The quantities a plot sets against each other: each head's value and
// uncertainty come from the same readings, results and rules as the grids'
// and check's.
#include "inertia/assessment.h"
#include "inertia/head_quantities.h"
#include "inertia/nominal_comparison.h"
#include "inertia/readings.h"
#include "tests/inertia/worked_example.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace orv {
namespace {

ClubRecord WorkedRecord()
{
    ClubRecord record{testing::WorkedExample(), {}};
    record.Results = ComputeResults(record.Measurements);
    return record;
}

std::vector<QuantityValue> ValuesOf(const ClubRecord& record, const QuantityJudging& judging,
                                    int row = 1)
{
    std::vector<QuantityValue> values(HeadQuantities().size());
    QuantitiesOfHead(row, record, judging, values);
    return values;
}

QuantityValue Named(const std::vector<QuantityValue>& values, std::string_view name)
{
    const std::optional<std::size_t> index = FindHeadQuantity(name);
    EXPECT_TRUE(index.has_value()) << name;
    return index ? values[*index] : QuantityValue{};
}

TEST(HeadQuantities, NamesAreUnique)
{
    std::set<std::string_view> names;
    for (const HeadQuantity& quantity : HeadQuantities())
        EXPECT_TRUE(names.insert(quantity.name).second) << quantity.name;
    EXPECT_FALSE(FindHeadQuantity("Nothing").has_value());
    EXPECT_FALSE(FindHeadQuantity("mass").has_value());
}

// A head's differences from its CAD nominal, as check --nominal names and
// works them out, with the measured values' uncertainties; a head without a
// nominal has none.
TEST(HeadQuantities, NominalDifferencesAreTheComparisonsOwn)
{
    // The worked example's readings with their results computed from them; the nominal is then set
    // relative to these readings.
    const ClubRecord record = WorkedRecord();
    HeadNominal nominal;
    nominal.Mass = record.Measurements.Mass - 1.5;
    nominal.CM = {1, 2, 3};
    nominal.Tensor = {3, 3.2, 4, 0.1, -0.2, 0.05};
    const InputUncertainties inputs{.mass = 0.1, .centre = 0.2, .reading = 0.01};
    HeadExtrasList heads;
    // Only the extras edited at 2 carry a nominal, so row 2 has differences and row 1, checked at
    // the end, has none.
    heads.Edit(2).nominal = nominal;
    const QuantityJudging judging{.inputs = inputs, .heads = &heads};
    const std::vector<QuantityValue> with = ValuesOf(record, judging, 2);
    // The expected values come independently from the assessment and comparison that check uses,
    // with geometry uncertainties on because the comparison needs them.
    const Assessment assessment = Assess(
        ReadingsAsCalculated(record.Measurements), inputs,
        {.wholeComputation = false, .geometryUncertainties = true});
    const NominalComparison expected = CompareWithNominal(
        assessment.club, assessment.ellipsoid.Geometry, assessment.geometryUncertainties, inputs,
        nominal);
    // Each nominal quantity appears among the head's quantities under its comparison name wrapped
    // as "d(...)".
    for (std::size_t k = 0; k < kNominalQuantities; ++k) {
        const std::string name = "d(" + std::string(kNominalQuantityNames[k]) + ")";
        EXPECT_DOUBLE_EQ(Named(with, name).value, expected.quantities[k].difference) << name;
        EXPECT_DOUBLE_EQ(Named(with, name).uncertainty, expected.quantities[k].uncertainty) << name;
        // The inputs are all nonzero, so every difference carries a positive uncertainty.
        EXPECT_GT(Named(with, name).uncertainty, 0) << name;
    }
    EXPECT_EQ(Named(with, "d(Mass)").value, 1.5);
    EXPECT_EQ(Named(with, "d(CMx)").value, record.Measurements.CMx - 1.0);
    // Row 1 has no nominal: every difference is NaN rather than zero.
    for (std::size_t k = 0; k < kNominalQuantities; ++k)
        EXPECT_TRUE(std::isnan(
            Named(ValuesOf(record, judging, 1), "d(" + std::string(kNominalQuantityNames[k]) + ")")
                .value));
}

// A head with repeated readings has its own uncertainties: each quantity
// read combines the instrument's with the readings' spread (hand values:
// two mass readings 1 g apart give uA = 0.5 g, and with the instrument's
// 0.1 g, u = sqrt(0.01 + 0.25)), and so do its results and its difference
// from the nominal; a head without readings keeps the instrument's.
TEST(HeadQuantities, AHeadsReadingsJoinTheInstrumentsUncertainties)
{
    const ClubRecord record = WorkedRecord();
    const InputUncertainties inputs{.mass = 0.1, .centre = 0.2, .reading = 0.01};
    HeadExtrasList heads;
    for (std::size_t slot = 0; slot < 3; ++slot)
        heads.Edit(slot).nominal = HeadNominal{};
    HeadReadings& readings = heads.Edit(2).readings;
    readings[ReadQuantity::Mass].head = {record.Measurements.Mass - 0.5,
                                         record.Measurements.Mass + 0.5};
    readings[ReadQuantity::Ixx].head = {2.9, 3.1};
    readings[ReadQuantity::Ixx].tare = {0.4, 0.5, 0.6};
    const QuantityJudging judging{.inputs = inputs, .heads = &heads};
    const std::vector<QuantityValue> own = ValuesOf(record, judging, 2);
    const std::vector<QuantityValue> instrument = ValuesOf(record, judging, 1);
    EXPECT_DOUBLE_EQ(Named(own, "Mass").uncertainty, std::sqrt(0.01 + 0.25));
    EXPECT_DOUBLE_EQ(Named(own, "d(Mass)").uncertainty, std::sqrt(0.01 + 0.25));
    EXPECT_DOUBLE_EQ(Named(own, "Ixx").uncertainty,
                     std::hypot(0.01, TypeAUncertainty(readings[ReadQuantity::Ixx])));
    EXPECT_DOUBLE_EQ(Named(instrument, "Mass").uncertainty, 0.1);
    EXPECT_DOUBLE_EQ(Named(instrument, "d(Mass)").uncertainty, 0.1);
    EXPECT_DOUBLE_EQ(Named(instrument, "Ixx").uncertainty, 0.01);
    // CMy has no readings, so the head keeps the instrument's uncertainty for it.
    EXPECT_DOUBLE_EQ(Named(own, "CMy").uncertainty, Named(instrument, "CMy").uncertainty);
    // A result drawn from the readings grows with their larger uncertainties.
    EXPECT_GT(Named(own, "EigenX").uncertainty, Named(instrument, "EigenX").uncertainty);
}

// With default judging there are no input uncertainties: each value is the record's own and every
// uncertainty is zero.
TEST(HeadQuantities, ReadingsAndResultsAreTheRecordsOwn)
{
    const ClubRecord record = WorkedRecord();
    const std::vector<QuantityValue> values = ValuesOf(record, {});
    // Pointer-to-member tables walk every measured and result field, so a field added to them is
    // checked without changing this test.
    for (const MeasuredReal& field : kMeasuredRealsInFileOrder)
        EXPECT_EQ(Named(values, field.name).value, record.Measurements.*field.member) << field.name;
    for (const ResultReal& field : kResultReals)
        EXPECT_EQ(Named(values, field.name).value, record.Results.*field.member) << field.name;
    // The "Row" quantity carries the row passed in: 1 by default, 17 when asked.
    EXPECT_EQ(Named(values, "Row").value, 1);
    EXPECT_EQ(ValuesOf(record, {}, 17)[*FindHeadQuantity("Row")].value, 17);
    for (const QuantityValue& value : values)
        EXPECT_EQ(value.uncertainty, 0);
}

TEST(HeadQuantities, UncertaintiesAreTheInstrumentsAndThePropagated)
{
    const ClubRecord record = WorkedRecord();
    // With readingInPercent the reading uncertainty is a share of each moment: 2 % of an Izz of
    // 4.5 is the 0.09 expected below; Azimuth has no input uncertainty and stays 0.
    InputUncertainties inputs{.mass = 0.1,
                              .centre = 0.05,
                              .reading = 2,
                              .readingInPercent = true,
                              .volume = 1,
                              .lieAngle = 0.2};
    const std::vector<QuantityValue> values = ValuesOf(record, {.inputs = inputs});
    const struct {
        std::string_view name;
        double expected;
    } readings[] = {{"Mass", 0.1},     {"CMy", 0.05},       {"Volume", 1},
                    {"LieAngle", 0.2}, {"Izz", 0.02 * 4.5}, {"Azimuth", 0}};
    for (const auto& [name, expected] : readings)
        EXPECT_NEAR(Named(values, name).uncertainty, expected, 1e-9) << name;
    const ResultUncertainties results = UncertaintiesOf(record.Measurements, inputs);
    // Results whose propagated uncertainty is not finite are skipped rather than compared.
    for (std::size_t k = 0; k < kResultReals.size(); ++k)
        if (std::isfinite(results[k])) {
            EXPECT_DOUBLE_EQ(Named(values, kResultReals[k].name).uncertainty, results[k])
                << kResultReals[k].name;
        }
    // The rule's moment and margin come from the same driver-rule check.
    const DriverRules rules = CheckDriverRules(record.Measurements, inputs);
    EXPECT_DOUBLE_EQ(Named(values, "IzcAt60").value, rules.moment.value);
    EXPECT_DOUBLE_EQ(Named(values, "IzcAt60").uncertainty, rules.moment.uncertainty);
    EXPECT_GT(rules.moment.uncertainty, 0);
    EXPECT_DOUBLE_EQ(Named(values, "MarginAt60").value, rules.MarginAt60());
    EXPECT_DOUBLE_EQ(Named(values, "MarginAt60").uncertainty, 1000 * rules.moment.uncertainty);
}

TEST(HeadQuantities, TheRulesFollowTheFrameAndTheHeadsType)
{
    const ClubRecord record = WorkedRecord();
    const MeasuringFrame upright = *ParseFrameName("fixed-lie=60");
    HeadExtrasList types;
    types.Edit(1).type = HeadType::Wood;
    types.Edit(2).type = HeadType::Iron;
    // Row 1 takes the wood head and row 2 the iron; the margin is a number for wood and NaN for
    // iron.
    const auto wood = ValuesOf(record, {.frame = upright, .heads = &types}, 1);
    EXPECT_DOUBLE_EQ(Named(wood, "IzcAt60").value, RuleMomentAt60(record.Measurements, upright));
    EXPECT_NE(Named(wood, "IzcAt60").value, Named(ValuesOf(record, {}), "IzcAt60").value);
    const auto iron = ValuesOf(record, {.frame = upright, .heads = &types}, 2);
    EXPECT_TRUE(std::isnan(Named(iron, "MarginAt60").value));
    EXPECT_FALSE(std::isnan(Named(wood, "MarginAt60").value));
}

TEST(HeadQuantities, AxesAreCheckAxesLargestFirst)
{
    const ClubRecord record = WorkedRecord();
    const auto values = ValuesOf(record, {});
    const Assessment assessment = Assess(ReadingsAsCalculated(record.Measurements), {},
                                         {.wholeComputation = false});
    // The expected axes come from the same assessment check uses; the first has a larger moment
    // than the third.
    const auto axes = ComparableAxes(assessment.ellipsoid.Geometry);
    const char* names[3][3] = {{"Axis1x", "Axis1y", "Axis1z"},
                               {"Axis2x", "Axis2y", "Axis2z"},
                               {"Axis3x", "Axis3y", "Axis3z"}};
    for (std::size_t axis = 0; axis < 3; ++axis)
        for (std::size_t component = 0; component < 3; ++component)
            EXPECT_EQ(Named(values, names[axis][component]).value, axes[axis].direction[component])
                << names[axis][component];
    EXPECT_GT(axes[0].moment, axes[2].moment);
}

TEST(HeadQuantities, LimitsAndUnits)
{
    // The lookup is dereferenced unchecked, so each name used here must exist in the table.
    const auto quantity = [](std::string_view name) {
        return HeadQuantities()[*FindHeadQuantity(name)];
    };
    // The rule moment is limited by kMomentLimitAt60, its margin by zero, and Izc' has no limit.
    EXPECT_EQ(RuleLimitOf(quantity("IzcAt60")), kMomentLimitAt60);
    EXPECT_EQ(RuleLimitOf(quantity("MarginAt60")), 0.0);
    EXPECT_FALSE(RuleLimitOf(quantity("IzcPrime")).has_value());
    EXPECT_EQ(UnitText(quantity("IzcPrime").kind, {MomentUnit::GCm2}), "g\u00B7cm\u00B2");
    // In g·cm² moments scale by 1000 while a mass scales by 1.
    EXPECT_EQ(ScaleOf(quantity("IzcPrime").kind, {MomentUnit::GCm2}), 1000);
    EXPECT_EQ(ScaleOf(quantity("Mass").kind, {MomentUnit::GCm2}), 1);
    EXPECT_EQ(UnitText(quantity("CMy").kind, {}), "mm");
    EXPECT_EQ(UnitText(quantity("ThsX").kind, {}), "\u00B0");
    EXPECT_EQ(UnitText(quantity("EllipsoidVolume").kind, {}), "cc");
    // Lengths and masses follow the units chosen; volumes, angles and the
    // rule's margin keep their own.
    const DisplayUnits imperial{MomentUnit::LbIn2, LengthUnit::In, MassUnit::Oz};
    EXPECT_EQ(UnitText(quantity("CMy").kind, imperial), "in");
    // Differences share their quantity's kind: a centre difference converts mm to in by 1/25.4 and
    // a mass difference converts g to oz by 1/28.349523125.
    EXPECT_EQ(ScaleOf(quantity("d(CMz)").kind, imperial), 1 / 25.4);
    EXPECT_EQ(UnitText(quantity("Mass").kind, imperial), "oz");
    EXPECT_EQ(ScaleOf(quantity("d(Mass)").kind, imperial), 1 / 28.349523125);
    EXPECT_EQ(UnitText(quantity("MarginAt60").kind, imperial), "g\u00B7cm\u00B2");
    EXPECT_EQ(ScaleOf(quantity("MarginAt60").kind, imperial), 1);
    EXPECT_EQ(ScaleOf(quantity("EllipsoidVolume").kind, imperial), 1);
}

// The standing of a head's readings is what its findings say: none, some,
// or that no rigid body gives them.
TEST(HeadQuantities, TheStandingOfTheReadings)
{
    // One values buffer, sized to the whole table, serves every case; only the returned standing
    // is checked.
    std::vector<QuantityValue> values(HeadQuantities().size());
    struct Case {
        const char* what;
        void (*change)(ClubMeasurements&);
        ReadingsStanding standing;
    };
    // A zero volume leaves a body with findings; a zero mass, or an Izz three times Ixx + Iyy,
    // which breaks the triangle inequality between moments, gives no rigid body.
    const Case cases[] = {
        {"sound", [](ClubMeasurements&) {}, ReadingsStanding::Sound},
        {"volume 0", [](ClubMeasurements& c) { c.Volume = 0; }, ReadingsStanding::WithFindings},
        {"mass 0", [](ClubMeasurements& c) { c.Mass = 0; }, ReadingsStanding::NoRigidBody},
        {"no triangle", [](ClubMeasurements& c) { c.Izz = 3 * (c.Ixx + c.Iyy); },
         ReadingsStanding::NoRigidBody},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh record so that one change does not carry into the next.
        ClubRecord record = WorkedRecord();
        c.change(record.Measurements);
        EXPECT_EQ(QuantitiesOfHead(1, record, {}, values), c.standing) << c.what;
    }
}

} // namespace
} // namespace orv
