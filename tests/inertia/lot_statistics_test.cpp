// A lot's statistics against a hand calculation, Bissell's bound against a
// simulation, the sampling plans against every outcome of a small sample
// counted out, and each Western Electric rule by its shortest sequence and
// by its near miss.
#include "inertia/lot_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace orv {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(LotStatistics, MatchTheHandCalculation)
{
    // Mean 5.85; squares about it 0.05 over 3; u's mean square 0.001.
    const std::vector<LotHead> heads = {
        {5.7, 0.02, Verdict::Conforming, false}, {5.8, 0.02, Verdict::Conforming, false},
        {5.9, 0.04, Verdict::Undecided, false},  {6.0, 0.04, Verdict::Undecided, false},
        {9.0, 0.01, Verdict::NotSubject, true},  {kNaN, 0, Verdict::Undecided, false}};
    const LotStatistics s = StatisticsOf(heads, 6.0);
    EXPECT_EQ(s.n, 4U);
    EXPECT_EQ(s.excluded, 2U);
    EXPECT_DOUBLE_EQ(s.mean, 5.85);
    EXPECT_NEAR(s.sd, std::sqrt(0.05 / 3), 1e-14);
    EXPECT_NEAR(s.meanU, std::sqrt(0.001), 1e-15);
    EXPECT_NEAR(s.processSd, std::sqrt(0.05 / 3 - 0.001), 1e-14);
    EXPECT_EQ(s.limit, 6.0);
    // 0.15 / (3 sd); Bissell: Ppu - 1.6449 sqrt(1/36 + Ppu^2/6); 1 - Phi(1.1619).
    EXPECT_NEAR(s.ppu, 0.38729833462074265, 1e-12);
    EXPECT_NEAR(s.ppuLower95, 0.009419291554883635, 1e-9);
    EXPECT_NEAR(s.pOver, 0.12263905840338585, 1e-9);
    EXPECT_NEAR(s.ppmOver, 122639.05840338585, 1e-3);
    EXPECT_EQ(s.conforming, 2U);
    EXPECT_EQ(s.nonconforming, 0U);
    EXPECT_EQ(s.undecided, 2U);
}

TEST(LotStatistics, FewerThanTwoHeadsHaveNone)
{
    for (const std::vector<LotHead>& heads :
         {std::vector<LotHead>{}, std::vector<LotHead>{{5.8, 0.02, Verdict::Conforming, false}},
          std::vector<LotHead>{{5.8, 0.02, Verdict::Conforming, false},
                               {5.9, 0.02, Verdict::Conforming, true}}}) {
        const LotStatistics s = StatisticsOf(heads, 6.0);
        EXPECT_LT(s.n, 2U);
        for (double statistic :
             {s.mean, s.sd, s.meanU, s.processSd, s.ppu, s.ppuLower95, s.pOver, s.ppmOver})
            EXPECT_TRUE(std::isnan(statistic));
        EXPECT_EQ(s.conforming, s.n);
    }
}

TEST(LotStatistics, ALotWithoutSpreadHasNoPpu)
{
    const std::vector<LotHead> same = {{5.8, 0, Verdict::Conforming, false},
                                       {5.8, 0, Verdict::Conforming, false}};
    const LotStatistics within = StatisticsOf(same, 6.0);
    EXPECT_TRUE(std::isnan(within.ppu));
    EXPECT_TRUE(std::isnan(within.ppuLower95));
    EXPECT_EQ(within.pOver, 0.0);
    EXPECT_EQ(StatisticsOf(same, 5.0).pOver, 1.0);
}

// Lots of 30 drawn from a process of Ppu 1: Bissell's bound lies below the
// true Ppu in about 95 % of them.
TEST(LotStatistics, BissellsBoundCoversTheTruePpuNineteenTimesInTwenty)
{
    constexpr std::size_t kLot = 30;
    constexpr int kLots = 20000;
    std::mt19937_64 random(46);
    std::normal_distribution<double> process(0.0, 1.0);
    int covered = 0;
    std::vector<LotHead> heads(kLot);
    for (int lot = 0; lot < kLots; ++lot) {
        for (LotHead& head : heads)
            head = {process(random), 0, Verdict::Conforming, false};
        covered += StatisticsOf(heads, 3.0).ppuLower95 <= 1.0 ? 1 : 0;
    }
    // Binomial spread of 20000 draws: 0.0015; the approximation itself is
    // good to a few tenths of a per cent at n = 30.
    EXPECT_NEAR(covered / static_cast<double>(kLots), 0.95, 0.008);
}

TEST(LotStatistics, BissellsBoundIsTheFormula)
{
    EXPECT_NEAR(BissellLower95(1.33, 50),
                1.33 - 1.6448536269514722 * std::sqrt(1.0 / 450 + 1.33 * 1.33 / 98), 1e-12);
    EXPECT_TRUE(std::isnan(BissellLower95(1.0, 1)));
}

// The probability of acceptance by summing every outcome of each head
// (over or not) that the plan accepts.
double Enumerated(const SamplingPlan& plan, double p)
{
    const int heads = plan.size + (plan.IsDouble() ? plan.size2 : 0);
    double accepted = 0;
    for (unsigned outcome = 0; outcome < (1U << heads); ++outcome) {
        double chance = 1;
        int overFirst = 0;
        int overAll = 0;
        for (int k = 0; k < heads; ++k) {
            const bool over = ((outcome >> k) & 1U) != 0;
            chance *= over ? p : 1 - p;
            overAll += over ? 1 : 0;
            overFirst += over && k < plan.size ? 1 : 0;
        }
        bool accept = overFirst <= plan.accept;
        if (plan.IsDouble() && overFirst > plan.accept && overFirst < *plan.reject)
            accept = overAll <= plan.accept2;
        accepted += accept ? chance : 0;
    }
    return accepted;
}

TEST(SamplingPlan, AcceptsAsEveryOutcomeCountedOut)
{
    for (const char* text :
         {"8,1", "5,0", "6,2", "1,0", "4,0,2,3,1", "5,1,4,4,3", "3,0,3,5,2", "6,1,3,2,7"}) {
        const PlanReading read = ParseSamplingPlan(text);
        ASSERT_TRUE(read.plan) << text << ": " << read.problem;
        for (double p : {0.0, 0.01, 0.1, 0.37, 0.5, 0.9, 1.0})
            EXPECT_NEAR(PlanOutcomeOf(*read.plan, p).accept, Enumerated(*read.plan, p), 1e-12)
                << text << " at " << p;
    }
    EXPECT_NEAR(PlanOutcomeOf(*ParseSamplingPlan("8,1").plan, 0.1).accept, 0.81310473, 1e-8);
}

TEST(SamplingPlan, SecondStageIsTakenBetweenAcceptAndReject)
{
    // 4,0,2,...: a second stage when exactly one of four is over.
    const SamplingPlan plan = *ParseSamplingPlan("4,0,2,3,1").plan;
    EXPECT_NEAR(PlanOutcomeOf(plan, 0.2).secondStage, 4 * 0.2 * std::pow(0.8, 3), 1e-14);
    EXPECT_EQ(PlanOutcomeOf(*ParseSamplingPlan("8,1").plan, 0.2).secondStage, 0.0);
    EXPECT_TRUE(std::isnan(PlanOutcomeOf(plan, kNaN).accept));
}

TEST(SamplingPlan, NamesWhatIsWrong)
{
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"", "\"\" is not a whole number"},
        {"8", "a plan is N,C or N,C,R,N2,C2"},
        {"8,1,3", "a plan is N,C or N,C,R,N2,C2"},
        {"8,x", "\"x\" is not a whole number"},
        {"8,1.5", "\"1.5\" is not a whole number"},
        {"8,,1", "\"\" is not a whole number"},
        {"0,0", "the plan needs N >= 1 and 0 <= C < N"},
        {"8,8", "the plan needs N >= 1 and 0 <= C < N"},
        {"8,-1", "the plan needs N >= 1 and 0 <= C < N"},
        {"8,1,2,8,3", "a double plan needs C + 1 < R <= N"},
        {"8,1,9,8,3", "a double plan needs C + 1 < R <= N"},
        {"8,1,3,0,3", "a double plan needs N2 >= 1 and C <= C2 < N + N2"},
        {"8,1,3,8,0", "a double plan needs N2 >= 1 and C <= C2 < N + N2"},
        {"8,1,3,8,16", "a double plan needs N2 >= 1 and C <= C2 < N + N2"},
    };
    for (const auto& c : cases) {
        const PlanReading read = ParseSamplingPlan(c.text);
        EXPECT_FALSE(read.plan) << c.text;
        EXPECT_EQ(read.problem, c.problem) << c.text;
    }
}

// The rules each point breaks, as text, against centre 0 and sigma 1.
std::vector<std::string> RulesAlong(const std::vector<double>& values)
{
    std::vector<std::string> texts;
    for (const ControlRules& rules : WesternElectricRules(values, 0, 1))
        texts.push_back(ControlRulesText(rules));
    return texts;
}

using Texts = std::vector<std::string>;

TEST(WesternElectric, EachRuleByItsShortestSequenceAndNotByItsNearMiss)
{
    const struct {
        std::vector<double> values;
        Texts rules;
    } cases[] = {
        // 1: beyond 3 sigma, either side; at 3 sigma is not beyond.
        {{3.01}, {"1"}},
        {{-3.01}, {"1"}},
        {{3.0}, {""}},
        // 2: two of three beyond 2 sigma on one side.
        {{2.1, 0, 2.1}, {"", "", "2"}},
        {{-2.1, -2.1}, {"", "2"}},
        {{2.1, 0, 0, 2.1}, {"", "", "", ""}},
        {{2.1, 0, -2.1}, {"", "", ""}},
        {{2.1, 2.0}, {"", ""}},
        // 3: four of five beyond 1 sigma on one side.
        {{1.1, 1.1, 0, 1.1, 1.1}, {"", "", "", "", "3"}},
        {{1.1, 1.1, 0, 0, 1.1, 1.1}, {"", "", "", "", "", ""}},
        {{1.1, 1.1, -1.1, 1.1, 1.0}, {"", "", "", "", ""}},
        // 4: eight in a row on one side; seven, or a point on the line, is not.
        {{-.1, -.1, -.1, -.1, -.1, -.1, -.1, -.1}, {"", "", "", "", "", "", "", "4"}},
        {{.1, .1, .1, .1, .1, .1, .1}, {"", "", "", "", "", "", ""}},
        {{.1, .1, .1, .1, 0, .1, .1, .1, .1}, {"", "", "", "", "", "", "", "", ""}},
        // A point may break several.
        {{.5, .5, .5, .5, .5, .5, 2.5, 3.5}, {"", "", "", "", "", "", "", "1;2;4"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RulesAlong(c.values), c.rules) << ::testing::PrintToString(c.values);
}

TEST(ImrChart, MatchesTheHandCalculation)
{
    const std::vector<double> values = {1, 3, 2, 4};
    const ImrChart chart = ImrChartOf(values);
    // Moving ranges 2, 1, 2: mean 5/3.
    EXPECT_DOUBLE_EQ(chart.centre, 2.5);
    EXPECT_NEAR(chart.upper, 2.5 + 2.66 * 5 / 3, 1e-14);
    EXPECT_NEAR(chart.lower, 2.5 - 2.66 * 5 / 3, 1e-14);
    EXPECT_NEAR(chart.movingRangeUpper, 3.267 * 5 / 3, 1e-14);
    EXPECT_NEAR(chart.sigma, 5.0 / 3 / 1.128, 1e-15);
    ASSERT_EQ(chart.points.size(), 4U);
    EXPECT_TRUE(std::isnan(chart.points[0].movingRange));
    EXPECT_EQ(chart.points[1].movingRange, 2);
    EXPECT_EQ(chart.points[2].movingRange, 1);
    EXPECT_EQ(chart.points[3].movingRange, 2);
    for (const ImrPoint& point : chart.points)
        EXPECT_TRUE(point.rules.none());
}

TEST(ImrChart, OneValueHasNoLimits)
{
    const std::vector<double> one = {5.8};
    const ImrChart chart = ImrChartOf(one);
    EXPECT_EQ(chart.centre, 5.8);
    EXPECT_TRUE(std::isnan(chart.upper));
    EXPECT_TRUE(std::isnan(chart.movingRangeUpper));
    EXPECT_TRUE(chart.points[0].rules.none());
}

TEST(ImrChart, MarksAPointThatRunsAway)
{
    // Twenty calm points about 5.8 and one far out: its rule 1 is broken
    // against the chart's own sigma.
    std::vector<double> values;
    for (int k = 0; k < 20; ++k)
        values.push_back(5.8 + (k % 2 == 0 ? 0.01 : -0.01));
    values.push_back(6.2);
    const ImrChart chart = ImrChartOf(values);
    EXPECT_TRUE(chart.points.back().rules[0]);
    EXPECT_EQ(std::count_if(chart.points.begin(), chart.points.end(),
                            [](const ImrPoint& p) { return p.rules[0]; }),
              1);
}

TEST(NormalCurves, BlomScoresAndTheDensity)
{
    // n = 3: Phi^-1(0.625 / 3.25), Phi^-1(0.5), Phi^-1(2.625 / 3.25).
    const std::vector<double> scores = NormalScores(3);
    ASSERT_EQ(scores.size(), 3U);
    EXPECT_NEAR(scores[0], -0.8694238, 1e-6);
    EXPECT_EQ(scores[1], 0);
    EXPECT_NEAR(scores[2], 0.8694238, 1e-6);
    EXPECT_NEAR(NormalDensity(5.8, 5.8, 0.1), 3.989422804014327, 1e-12);
    EXPECT_NEAR(NormalDensity(6.0, 5.8, 0.1), 0.5399096651318806, 1e-12);
    EXPECT_TRUE(std::isnan(NormalDensity(6.0, 5.8, 0)));
}

} // namespace
} // namespace orv
