// The least-squares fit of the tensor: against a hand calculation, the
// redundancy and w against their closed forms, the six standard set-ups
// passed through to the bit, a set that cannot determine the tensor
// refused, the design figures of the standard, nine- and ten-axis sets, and
// Monte Carlo on the ten-axis set: the covariance against the scatter, a
// planted blunder found on its own set-up, clean readings seldom flagged.
#include "inertia/tensor_fit.h"

#include "inertia/readings.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace orv {
namespace {

constexpr double kPhi = std::numbers::phi;
// Inside a test, SetUp is the fixture's own function.
using Axis = orv::SetUp;

Direction Unit(Direction n)
{
    const double length = std::hypot(n[0], n[1], n[2]);
    return {n[0] / length, n[1] / length, n[2] / length};
}

std::vector<Axis> Standard() { return StandardFixture(); }

std::vector<Axis> NineAxes()
{
    std::vector<Axis> set = Standard();
    set.push_back({"xy-", Unit({1, -1, 0})});
    set.push_back({"yz-", Unit({0, 1, -1})});
    set.push_back({"zx-", Unit({-1, 0, 1})});
    return set;
}

// The lines through the dodecahedron's twenty vertices.
std::vector<Axis> TenAxes()
{
    const std::vector<Direction> lines = {
        {1, 1, 1},           {1, 1, -1},           {1, -1, 1},          {-1, 1, 1},
        {0, 1 / kPhi, kPhi}, {0, 1 / kPhi, -kPhi}, {1 / kPhi, kPhi, 0}, {-1 / kPhi, kPhi, 0},
        {kPhi, 0, 1 / kPhi}, {kPhi, 0, -1 / kPhi}};
    std::vector<Axis> set;
    for (std::size_t k = 0; k < lines.size(); ++k)
        set.push_back({"d" + std::to_string(k + 1), Unit(lines[k])});
    return set;
}

// A head's tensor about the origin (kg-cm^2): moments and minus products.
constexpr TensorElements kTrue = {3200, 4100, 2600, -140, 260, -90};

double MomentAbout(const Direction& n, const TensorElements& theta)
{
    const TensorElements a = DesignRow(n);
    double moment = 0;
    for (std::size_t j = 0; j < a.size(); ++j)
        moment += a[j] * theta[j];
    return moment;
}

std::vector<SetUpObservation> Exact(const std::vector<Axis>& set, double u)
{
    std::vector<SetUpObservation> observations;
    for (const SetUp& s : set)
        observations.push_back({s.name, s.direction, MomentAbout(s.direction, kTrue), u});
    return observations;
}

TensorFit Fitted(const FitOutcome& outcome)
{
    if (const auto* refusal = std::get_if<FitRefusal>(&outcome))
        ADD_FAILURE() << refusal->why;
    return std::get<TensorFit>(outcome);
}

// The six standard set-ups and a second along x, read with other u: by hand
// the x moment is the weighted mean of the two x readings, each diagonal
// takes the rest, the pair's redundancies are u1^2 / (u1^2 + u2^2) and
// u2^2 / (u1^2 + u2^2), every other set-up's 0.
TEST(TensorFit, AgreesWithAHandCalculation)
{
    std::vector<SetUpObservation> observations = Exact(Standard(), 0.5);
    const double u1 = 0.5;
    const double u2 = 1.0;
    observations[0].taken = 3201; // x
    observations.push_back({"x2", {1, 0, 0}, 3196, u2});
    const TensorFit fit = Fitted(FitTensor(observations));

    const double w1 = 1 / (u1 * u1);
    const double w2 = 1 / (u2 * u2);
    const double xx = (w1 * 3201 + w2 * 3196) / (w1 + w2); // 3200
    EXPECT_NEAR(fit.theta[0], xx, 1e-9);
    EXPECT_NEAR(fit.theta[1], kTrue[1], 1e-9);
    EXPECT_NEAR(fit.theta[2], kTrue[2], 1e-9);
    const double xyReading = MomentAbout(StandardSetUps()[3].direction, kTrue);
    EXPECT_NEAR(fit.theta[3], xyReading - (xx + kTrue[1]) / 2, 1e-9);
    EXPECT_NEAR(fit.theta[5],
                MomentAbout(StandardSetUps()[5].direction, kTrue) - (xx + kTrue[2]) / 2, 1e-9);
    EXPECT_EQ(fit.dof, 1u);
    EXPECT_NEAR(fit.setUps[0].residual, 3201 - xx, 1e-9);
    EXPECT_NEAR(fit.setUps[6].residual, 3196 - xx, 1e-9);
    const double r1 = u1 * u1 / (u1 * u1 + u2 * u2);
    const double r2 = u2 * u2 / (u1 * u1 + u2 * u2);
    EXPECT_NEAR(fit.setUps[0].redundancy, r1, 1e-12);
    EXPECT_NEAR(fit.setUps[6].redundancy, r2, 1e-12);
    for (std::size_t k = 1; k < 6; ++k) {
        EXPECT_NEAR(fit.setUps[k].redundancy, 0, 1e-12) << k;
        EXPECT_EQ(fit.setUps[k].flag, SetUpFlag::Untestable) << k;
        EXPECT_FALSE(fit.setUps[k].w.has_value()) << k;
    }
    // Both w are the one test of the pair: (y1 - y2) / sqrt(u1^2 + u2^2).
    const double w = 5 / std::sqrt(u1 * u1 + u2 * u2);
    EXPECT_NEAR(*fit.setUps[0].w, w, 1e-9);
    EXPECT_NEAR(*fit.setUps[6].w, -w, 1e-9);
    EXPECT_NEAR(fit.chi2, w * w, 1e-9);
    EXPECT_NEAR(*fit.p, std::erfc(w / std::sqrt(2.0)), 1e-12); // chi2 with 1 degree
    EXPECT_EQ(fit.setUps[0].flag, SetUpFlag::Outlier);
    EXPECT_NEAR(*fit.setUps[0].mdb, kMdbFactor * u1 / std::sqrt(r1), 1e-12);
    EXPECT_NEAR(fit.covariance[0][0], 1 / (w1 + w2), 1e-12);
    EXPECT_NEAR(fit.standardMoments[0], xx, 1e-9);
    EXPECT_NEAR(fit.standardCovariance[0][0], 1 / (w1 + w2), 1e-12);
}

// r_k = 1 - a_k' (A'WA)^-1 a_k / u_k^2 by the normal equations, which the
// fit never forms; the redundancies sum to n - 6; w = e / (u sqrt(r)).
TEST(TensorFit, RedundancyAndWAgreeWithTheirClosedForms)
{
    std::mt19937_64 random(7);
    std::normal_distribution<double> noise(0, 1);
    std::vector<SetUpObservation> observations = Exact(TenAxes(), 0);
    const std::vector<double> us = {0.3, 0.5, 0.4, 0.8, 0.3, 0.6, 0.5, 0.7, 0.4, 0.9};
    for (std::size_t k = 0; k < observations.size(); ++k) {
        observations[k].u = us[k];
        observations[k].taken += us[k] * noise(random);
    }
    const TensorFit fit = Fitted(FitTensor(observations));

    Eigen::Matrix<double, 6, 6> normal = Eigen::Matrix<double, 6, 6>::Zero();
    for (const SetUpObservation& o : observations) {
        const TensorElements a = DesignRow(o.direction);
        const Eigen::Map<const Eigen::Matrix<double, 6, 1>> row(a.data());
        normal += row * row.transpose() / (o.u * o.u);
    }
    const Eigen::Matrix<double, 6, 6> inverse = normal.inverse();
    double sum = 0;
    for (std::size_t k = 0; k < observations.size(); ++k) {
        const SetUpObservation& o = observations[k];
        const TensorElements a = DesignRow(o.direction);
        const Eigen::Map<const Eigen::Matrix<double, 6, 1>> row(a.data());
        const double r = 1 - (row.transpose() * inverse * row)(0, 0) / (o.u * o.u);
        EXPECT_NEAR(fit.setUps[k].redundancy, r, 1e-12) << o.name;
        EXPECT_NEAR(*fit.setUps[k].w, fit.setUps[k].residual / (o.u * std::sqrt(r)), 1e-9);
        EXPECT_NEAR(fit.setUps[k].fitted + fit.setUps[k].residual, o.taken, 1e-9);
        sum += fit.setUps[k].redundancy;
    }
    EXPECT_NEAR(sum, 4, 1e-12);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            EXPECT_NEAR(fit.covariance[i][j], inverse(i, j), 1e-12 * inverse(i, i));
}

// The six standard set-ups determine the tensor with nothing left over: the
// fit gives every reading back to the bit as the standard moment.
TEST(TensorFit, PassesTheSixStandardReadingsThroughBitForBit)
{
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> reading(100, 9000);
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<SetUpObservation> observations = Exact(Standard(), trial % 2 == 0 ? 0.3 : 0);
        for (SetUpObservation& o : observations)
            o.taken = reading(random);
        const TensorFit fit = Fitted(FitTensor(observations));
        EXPECT_EQ(fit.dof, 0u);
        EXPECT_FALSE(fit.p.has_value());
        EXPECT_FALSE(fit.worst.has_value());
        for (std::size_t k = 0; k < observations.size(); ++k) {
            EXPECT_EQ(fit.standardMoments[k], observations[k].taken);
            EXPECT_EQ(fit.setUps[k].fitted, observations[k].taken);
            EXPECT_EQ(fit.setUps[k].flag, SetUpFlag::Untestable);
        }
    }
}

TEST(TensorFit, RefusesSetUpsThatCannotDetermineTheTensor)
{
    std::vector<Axis> planar;
    for (int degrees = 0; degrees < 180; degrees += 20) {
        const double a = degrees * std::numbers::pi / 180;
        planar.push_back({"p" + std::to_string(degrees), {std::cos(a), std::sin(a), 0}});
    }
    const FitOutcome outcome = FitTensor(Exact(planar, 0.5));
    ASSERT_TRUE(std::holds_alternative<FitRefusal>(outcome));
    const std::string& why = std::get<FitRefusal>(outcome).why;
    EXPECT_NE(why.find("p0, p20, p40"), std::string::npos) << why;
    EXPECT_NE(why.find("rank 3 of 6"), std::string::npos) << why;

    std::vector<Axis> five = Standard();
    five.pop_back();
    EXPECT_TRUE(std::holds_alternative<FitRefusal>(FitTensor(Exact(five, 0.5))));
    EXPECT_TRUE(std::holds_alternative<FitRefusal>(ScoreDesign(planar)));
}

struct DesignCase {
    const char* name;
    std::vector<Axis> (*set)();
    double condition;
    double products;
    double leastRedundancy;
};
void PrintTo(const DesignCase& c, std::ostream* out) { *out << c.name; }
class DesignFigures : public ::testing::TestWithParam<DesignCase> { };

// The design figures practice quotes for the three sets.
TEST_P(DesignFigures, AgreeWithTheLiterature)
{
    const DesignCase& c = GetParam();
    const auto outcome = ScoreDesign(c.set());
    ASSERT_TRUE(std::holds_alternative<DesignScore>(outcome));
    const DesignScore& score = std::get<DesignScore>(outcome);
    EXPECT_NEAR(score.condition, c.condition, 5e-4);
    for (std::size_t j = 3; j < 6; ++j)
        EXPECT_NEAR(score.deviations[j], c.products, 5e-4);
    EXPECT_NEAR(*std::ranges::min_element(score.redundancy), c.leastRedundancy, 5e-3);
}

INSTANTIATE_TEST_SUITE_P(Sets, DesignFigures,
                         ::testing::Values(DesignCase{"standard", Standard, 2.618, 1.225, 0},
                                           DesignCase{"nine", NineAxes, 1.414, 0.707, 0.28},
                                           DesignCase{"ten", TenAxes, 1.581, 0.612, 0.40}),
                         [](const auto& param) { return std::string(param.param.name); });

// Monte Carlo on the ten-axis set, seeded: the fit's covariance within 5 %
// of the scatter of its estimates; a 7u blunder on one set-up flagged and
// pinned on that set-up in at least 80 % of trials; clean readings flagged
// on at most 1 % of set-ups.
TEST(TensorFit, MonteCarloOnTheTenAxisSet)
{
    const std::vector<Axis> set = TenAxes();
    const double u = 0.4;
    std::mt19937_64 random(2026);
    std::normal_distribution<double> noise(0, u);
    std::uniform_int_distribution<std::size_t> pick(0, set.size() - 1);
    constexpr int kTrials = 20000;
    TensorElements sum{};
    Eigen::Matrix<double, 6, 6> squares = Eigen::Matrix<double, 6, 6>::Zero();
    int cleanFlags = 0;
    int blundersFound = 0;
    Covariance6 covariance{};
    for (int trial = 0; trial < kTrials; ++trial) {
        std::vector<SetUpObservation> observations = Exact(set, u);
        for (SetUpObservation& o : observations)
            o.taken += noise(random);
        const TensorFit clean = Fitted(FitTensor(observations));
        covariance = clean.covariance;
        Eigen::Matrix<double, 6, 1> error;
        for (std::size_t j = 0; j < 6; ++j) {
            error(static_cast<Eigen::Index>(j)) = clean.theta[j] - kTrue[j];
            sum[j] += clean.theta[j] - kTrue[j];
        }
        squares += error * error.transpose();
        for (const SetUpResidual& row : clean.setUps)
            cleanFlags += row.flag == SetUpFlag::Outlier ? 1 : 0;

        const std::size_t wrong = pick(random);
        observations[wrong].taken += (trial % 2 == 0 ? 7 : -7) * u;
        const TensorFit blundered = Fitted(FitTensor(observations));
        if (blundered.worst == wrong && blundered.setUps[wrong].flag == SetUpFlag::Outlier)
            ++blundersFound;
    }
    for (std::size_t i = 0; i < 6; ++i)
        for (std::size_t j = 0; j < 6; ++j) {
            const double scatter = squares(static_cast<Eigen::Index>(i),
                                           static_cast<Eigen::Index>(j))
                                   / kTrials;
            const double scale = std::sqrt(covariance[i][i] * covariance[j][j]);
            EXPECT_NEAR(scatter, covariance[i][j], 0.05 * scale) << i << "," << j;
        }
    EXPECT_GE(blundersFound, 0.8 * kTrials);
    EXPECT_LE(cleanFlags, 0.01 * kTrials * static_cast<double>(set.size()));
}

// A head's readings: the standard six from Ixx .. Izx, the others by name,
// each with the instrument's u for its value and its own Type A part.
TEST(TensorFit, TakesAHeadsReadingsByTheFixturesSetUps)
{
    std::vector<Axis> fixture = Standard();
    fixture.push_back({"d1", Unit({1, 1, 1})});
    HeadReadings readings;
    for (const Axis& s : StandardSetUps())
        readings[*StandardSetUpQuantity(s.name)] = {{MomentAbout(s.direction, kTrue) + 10}, {10}};
    EXPECT_FALSE(NeedsFit(readings));
    readings.otherSetUps["d1"] = {
        {MomentAbout(Unit({1, 1, 1}), kTrue) + 1, MomentAbout(Unit({1, 1, 1}), kTrue) - 1}, {}};
    EXPECT_TRUE(NeedsFit(readings));
    InputUncertainties instrument;
    instrument.reading = 0.5;
    const auto observations = ObservationsOf(readings, fixture, instrument);
    ASSERT_TRUE(std::holds_alternative<std::vector<SetUpObservation>>(observations));
    const auto& list = std::get<std::vector<SetUpObservation>>(observations);
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[6].name, "d1");
    // Type A: s = sqrt(2), over sqrt(2) readings: 1; with the instrument's 0.5.
    EXPECT_NEAR(list[6].u, std::hypot(0.5, 1.0), 1e-12);
    EXPECT_NEAR(list[0].u, 0.5, 1e-12);
    EXPECT_NEAR(list[0].taken, kTrue[0], 1e-9);
    const TensorFit fit = Fitted(FitHead(readings, fixture, instrument));
    for (std::size_t j = 0; j < 6; ++j)
        EXPECT_NEAR(fit.theta[j], kTrue[j], 1e-9) << j;

    readings.otherSetUps["nowhere"] = {{1}, {}};
    const FitOutcome refused = FitHead(readings, fixture, instrument);
    ASSERT_TRUE(std::holds_alternative<FitRefusal>(refused));
    EXPECT_NE(std::get<FitRefusal>(refused).why.find("\"nowhere\""), std::string::npos);
}

// A head read on the six standard set-ups alone keeps the values taken to
// the bit; one read on more gets the fit's standard moments, its mass and
// centre as taken, and one whose set-ups cannot determine the tensor keeps
// its record as it was.
TEST(TensorFit, TakesAHeadsValuesFromTheFitOnlyWhenItNeedsOne)
{
    std::vector<Axis> fixture = Standard();
    fixture.push_back({"d1", Unit({1, 1, 1})});
    HeadReadings readings;
    readings[ReadQuantity::Mass] = {{199.7, 200.1}, {}};
    for (const Axis& s : StandardSetUps())
        readings[*StandardSetUpQuantity(s.name)] = {
            {MomentAbout(s.direction, kTrue) + 10.3, MomentAbout(s.direction, kTrue) + 10.1},
            {10.2}};
    ClubMeasurements asToday;
    TakeValues(readings, asToday);
    ClubMeasurements taken;
    EXPECT_FALSE(TakeHeadValues(readings, fixture, {}, taken).has_value());
    for (ReadQuantity q : kAllReadQuantities)
        EXPECT_EQ(taken.*FieldOf(q), asToday.*FieldOf(q)) << ReadQuantityName(q);

    const Direction d1 = Unit({1, 1, 1});
    readings.otherSetUps["d1"] = {{MomentAbout(d1, kTrue) + 4}, {}};
    ClubMeasurements fitted;
    EXPECT_FALSE(TakeHeadValues(readings, fixture, {}, fitted).has_value());
    const TensorFit fit = Fitted(FitHead(readings, fixture, {}));
    EXPECT_EQ(fitted.Mass, asToday.Mass);
    EXPECT_EQ(fitted.Ixx, static_cast<float>(fit.standardMoments[0]));
    EXPECT_EQ(fitted.Izx, static_cast<float>(fit.standardMoments[5]));
    EXPECT_NE(fitted.Ixy, asToday.Ixy); // the d1 reading moved it

    HeadReadings planar;
    planar.otherSetUps["d1"] = {{1000}, {}};
    planar[ReadQuantity::Ixx] = {{1000}, {}};
    ClubMeasurements kept;
    kept.Ixx = 5;
    const std::optional<FitRefusal> refused = TakeHeadValues(planar, fixture, {}, kept);
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->why.find("x, d1"), std::string::npos) << refused->why;
    EXPECT_EQ(kept.Ixx, 5);
}

} // namespace
} // namespace orv
