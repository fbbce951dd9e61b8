// The driver rule's moment in each measuring frame, against heads built as
// rigid bodies in the frame where the rule's vertical is z (the head at a
// 60 degree lie) and turned into the frame the instrument measured them
// in; the frames' names as files and orv-calc spell them.
#include "inertia/driver_rules.h"
#include "inertia/measuring_frame.h"
#include "tests/inertia/rotated_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace orv {
namespace {

using namespace orv::testing;

Vector Times(const Matrix& m, const Vector& v)
{
    return {Dot(m[0], v), Dot(m[1], v), Dot(m[2], v)};
}

// A 200 g box, 15 x 12.25 x 5 cm, yawed by 20 degrees at the rule's lie:
// its moment about the vertical through its centre of gravity is
// 0.2 (15^2 + 150) / 12 = 6.25 kg-cm^2, 350 g-cm^2 beyond the limit.
constexpr double kVerticalMoment = 6.25;

// The readings of that head in a frame whose z is vertical at the lie
// `zVerticalAt`, the head set at the lie `enteredLie`: the rule's vertical
// is that frame's z turned towards -x by 60 - zVerticalAt, so the head is
// turned the same way about y. A pitch tilts the box off the vertical, which
// then is no principal axis.
ClubMeasurements HeadMeasuredAt(double zVerticalAt, float enteredLie, double pitch = 0)
{
    Box box{0.2, {15, std::sqrt(150.0), 5}, {20, pitch, 0}, {1.5, -2.0, 2.5}};
    Body body = Describe(box);
    if (pitch == 0) {
        EXPECT_NEAR(body.tensor[2][2], kVerticalMoment, 1e-12);
    }
    const Matrix turn = Rotation(0, -(60 - zVerticalAt), 0);
    Turn(body, Product(turn, body.rotation));
    box.centreCm = Times(turn, box.centreCm);
    ClubMeasurements club = Measure(box, body);
    club.LieAngle = enteredLie;
    club.Volume = 455;
    return club;
}

struct FrameCase {
    const char* name;
    MeasuringFrame frame;
    double zVerticalAt;
    float enteredLie;
    friend void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }
};

class RuleMomentInFrame : public ::testing::TestWithParam<FrameCase> { };

TEST_P(RuleMomentInFrame, IsTheMomentAboutTheVerticalAtSixtyDegrees)
{
    const FrameCase& c = GetParam();
    const ClubMeasurements club = HeadMeasuredAt(c.zVerticalAt, c.enteredLie);
    EXPECT_NEAR(RuleMomentAt60(club, c.frame), kVerticalMoment, 2e-5) << c.name;
    const DriverRules rules = CheckDriverRules(club, {}, c.frame);
    EXPECT_EQ(rules.moment.verdict, Verdict::Nonconforming) << c.name;
    EXPECT_NEAR(rules.MarginAt60(), -250, 0.02) << c.name;
    EXPECT_EQ(rules.frame, c.frame) << c.name;
    EXPECT_EQ(rules.volume.verdict, Verdict::Conforming) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Presets, RuleMomentInFrame,
    ::testing::Values(FrameCase{"lie-0", {}, 0, 57},
                      FrameCase{"entered-lie at 56", {FramePreset::EnteredLie}, 56, 56},
                      FrameCase{"entered-lie at 62.5", {FramePreset::EnteredLie}, 62.5, 62.5f},
                      FrameCase{"fixed-lie=60", {FramePreset::FixedLie, 60}, 60, 56},
                      FrameCase{"fixed-lie=58.5", {FramePreset::FixedLie, 58.5}, 58.5, 45}));

// What went wrong before frames were stated: a head measured with z
// vertical at address, judged about the axis Izc' uses, passes.
TEST(MeasuringFrame, AHeadMeasuredAtAddressIsOverTheLimitOnlyInItsOwnFrame)
{
    const ClubMeasurements club = HeadMeasuredAt(56, 56);
    const DriverRules wrong = CheckDriverRules(club, {}, {});
    EXPECT_EQ(wrong.moment.verdict, Verdict::Conforming);
    EXPECT_GT(wrong.MarginAt60(), 1500);
    EXPECT_EQ(CheckDriverRules(club, {}, {FramePreset::EnteredLie}).moment.verdict,
              Verdict::Nonconforming);
    EXPECT_EQ(CheckDriverRules(club, {}, {FramePreset::FixedLie, 56}).moment.verdict,
              Verdict::Nonconforming);
}

// The lie's uncertainty counts once: in the entered-lie frame as that of
// the lie at which z is vertical, the same as a fixture's lie given alike.
TEST(MeasuringFrame, TheLiesUncertaintyCountsOnce)
{
    const ClubMeasurements club = HeadMeasuredAt(56, 56, 10);
    const InputUncertainties lie{.lieAngle = 0.5};
    const double entered = CheckDriverRules(club, lie, {FramePreset::EnteredLie})
                               .moment.uncertainty;
    const double fixed = CheckDriverRules(club, lie, {FramePreset::FixedLie, 56})
                             .moment.uncertainty;
    EXPECT_GT(entered, 1e-4);
    EXPECT_DOUBLE_EQ(entered, fixed);
    // d/dθ of vᵀTv at the vertical, by a central difference of the tilt.
    const double h = 0.01;
    const double slope = (RuleMomentAt60(club, {FramePreset::FixedLie, 56 - h})
                          - RuleMomentAt60(club, {FramePreset::FixedLie, 56 + h}))
                         / (2 * h);
    EXPECT_NEAR(entered, std::fabs(slope) * 0.5, 1e-3 * entered);
}

TEST(MeasuringFrame, LieZeroIsIzcPrimeAtSixtyDegreesBitForBit)
{
    for (const float lie : {0.0f, 57.0f, 71.25f}) {
        const ClubMeasurements club = HeadMeasuredAt(30, lie);
        EXPECT_EQ(RuleMomentAt60(club, {}), IzcAt60(club));
        // Izc' as Calculate takes it, with the lie angle set to 60.
        ClubMeasurements atSixty = club;
        atSixty.LieAngle = 60;
        EXPECT_EQ(IzcAt60(club), ComputeEllipsoidOfInertia(atSixty).Geometry.izcPrime);
    }
}

TEST(MeasuringFrame, NamesReadBackAsTheSameFrame)
{
    const struct {
        const char* name;
        MeasuringFrame frame;
    } named[] = {{"lie-0", {}},
                 {"entered-lie", {FramePreset::EnteredLie}},
                 {"fixed-lie=60", {FramePreset::FixedLie, 60}},
                 {"fixed-lie=58.5", {FramePreset::FixedLie, 58.5}},
                 {"fixed-lie=-12", {FramePreset::FixedLie, -12}},
                 {"fixed-lie=0", {FramePreset::FixedLie, 0}}};
    for (const auto& n : named) {
        EXPECT_EQ(FrameName(n.frame), n.name);
        EXPECT_EQ(ParseFrameName(n.name), n.frame) << n.name;
    }
    EXPECT_EQ(ParseFrameName("fixed-lie=-0"), (MeasuringFrame{FramePreset::FixedLie, 0}));
    EXPECT_EQ(FrameName(*ParseFrameName("fixed-lie=-0")), "fixed-lie=0");
    for (const char* wrong : {"", "lie-60", "Lie-0", "entered-lie ", "fixed-lie=", "fixed-lie",
                              "fixed-lie=90.5", "fixed-lie=1e1", "fixed-lie=nan", "fixed-lie=6O"})
        EXPECT_FALSE(ParseFrameName(wrong)) << wrong;
}

} // namespace
} // namespace orv
