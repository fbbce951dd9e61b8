// The four decision rules at their edges: zones is Judge to the bit, the
// guard band and simple acceptance decide on the limit's two sides, and
// the probability rule's edges are p_c exactly P and exactly 1 - P.
#include "inertia/decision_rule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orv {
namespace {

// Used as values and as uncertainties, to reach the rules' non-finite branches.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(DecisionRule, ZonesIsTheDriverRulesVerdictForEveryValue)
{
    // A default-constructed rule is zones. It must agree with Judge even for a zero, infinite,
    // negative or NaN uncertainty.
    const DecisionRule zones{};
    // The values cross the limit 6.0 in steps of 1/64. Each nudge of 1e-15 is about one step of
    // the double near 6, probing each side of every point. ASSERT stops at the first mismatch.
    for (double u : {0.0, 0.01, 0.25, 1.0 / 3, kInf, -1.0, kNaN})
        for (double value = 4.9; value < 7.1; value += 1.0 / 64)
            for (double nudge : {-1e-15, 0.0, 1e-15})
                ASSERT_EQ(Decide(zones, value + nudge, u, 6.0), Judge(value + nudge, u, 6.0))
                    << value + nudge << " +- " << u;
}

// The rule is given by its text, so that ParseDecisionRule is exercised along with Decide.
struct EdgeCase {
    const char* rule;
    double value;
    double uncertainty;
    Verdict expected;
};

class DecisionEdges : public ::testing::TestWithParam<EdgeCase> { };

TEST_P(DecisionEdges, DecideOnTheirSideOfTheEdge)
{
    const EdgeCase& c = GetParam();
    const std::optional<DecisionRule> rule = ParseDecisionRule(c.rule);
    ASSERT_TRUE(rule);
    EXPECT_EQ(Decide(*rule, c.value, c.uncertainty, 6.0), c.expected)
        << c.rule << ": " << c.value << " +- " << c.uncertainty;
}

// 5.5 = 6 - 2 x 0.25 exactly in binary; the values beside it are a step of
// the double away.
const double kBelow = std::nextafter(5.5, 0.0);
const double kAbove = std::nextafter(5.5, 6.0);
// The first double above the limit. Under simple acceptance a zero uncertainty then gives
// nonconformity.
const double kPastLimit = std::nextafter(6.0, 7.0);

// Simple acceptance ignores u, even infinite. The guard band conforms up to 6 - 2u = 5.5 and
// refuses one step above it, and an infinite u refuses even 5.0. Zones leaves that step above
// undecided.
INSTANTIATE_TEST_SUITE_P(
    Rules, DecisionEdges,
    ::testing::Values(EdgeCase{"simple", 6.0, 0.25, Verdict::Conforming},
                      EdgeCase{"simple", kPastLimit, 0, Verdict::Nonconforming},
                      EdgeCase{"simple", 5.9, kInf, Verdict::Conforming},
                      EdgeCase{"guard-band", 5.5, 0.25, Verdict::Conforming},
                      EdgeCase{"guard-band", kBelow, 0.25, Verdict::Conforming},
                      EdgeCase{"guard-band", kAbove, 0.25, Verdict::Nonconforming},
                      EdgeCase{"guard-band", 6.0, 0, Verdict::Conforming},
                      EdgeCase{"guard-band", 5.0, kInf, Verdict::Nonconforming},
                      EdgeCase{"zones", 5.5, 0.25, Verdict::Conforming},
                      EdgeCase{"zones", kAbove, 0.25, Verdict::Undecided},
                      // p_c = 0.5 at the limit, 1 and 0 without an uncertainty.
                      EdgeCase{"probability=0.95", 6.0, 0.1, Verdict::Undecided},
                      EdgeCase{"probability=0.95", 6.0, 0, Verdict::Conforming},
                      EdgeCase{"probability=0.95", kPastLimit, 0, Verdict::Nonconforming},
                      EdgeCase{"probability=0.95", 5.0, kInf, Verdict::Undecided},
                      // 1.645 u below the limit is just over 95 %, 1.64 u just under.
                      EdgeCase{"probability=0.95", 6.0 - 1.645, 1, Verdict::Conforming},
                      EdgeCase{"probability=0.95", 6.0 - 1.64, 1, Verdict::Undecided},
                      EdgeCase{"probability=0.95", 6.0 + 1.645, 1, Verdict::Nonconforming},
                      EdgeCase{"probability=0.95", 6.0 + 1.64, 1, Verdict::Undecided},
                      // No number decides nothing, whatever the rule.
                      EdgeCase{"simple", kNaN, 0, Verdict::Undecided},
                      EdgeCase{"guard-band", 5.0, kNaN, Verdict::Undecided},
                      EdgeCase{"probability=0.9", 5.0, -1, Verdict::Undecided}));

TEST(DecisionRule, ProbabilityRuleConformsAtPcExactlyP)
{
    // 5.8 is 2u below the limit, so p_c is Phi(2), about 0.977.
    const double pc = ProbabilityOfConformity(5.8, 0.1, 6.0);
    ASSERT_GT(pc, 0.5);
    // With P equal to p_c the club conforms, and with P one step higher it is undecided.
    // Conformity therefore holds for p_c >= P, edge included.
    EXPECT_EQ(Decide({DecisionKind::Probability, pc}, 5.8, 0.1, 6.0), Verdict::Conforming);
    EXPECT_EQ(Decide({DecisionKind::Probability, std::nextafter(pc, 1.0)}, 5.8, 0.1, 6.0),
              Verdict::Undecided);
}

TEST(DecisionRule, ProbabilityRuleRejectsAtPcExactlyOneLessP)
{
    // A value whose p_c survives 1 - (1 - p_c) unrounded, so that P = 1 - p_c
    // puts p_c exactly on the edge.
    double value = 6.2;
    double pc = ProbabilityOfConformity(value, 0.1, 6.0);
    // The value is nudged by 1e-9 until 1 - (1 - p_c) rounds back to p_c, so that 1 - P below
    // equals p_c exactly.
    while (1 - (1 - pc) != pc) {
        value += 1e-9;
        pc = ProbabilityOfConformity(value, 0.1, 6.0);
    }
    const double p = 1 - pc;
    EXPECT_EQ(Decide({DecisionKind::Probability, p}, value, 0.1, 6.0), Verdict::Nonconforming);
    // Raising P by one step puts 1 - P just under p_c, so the club is no longer rejected.
    EXPECT_EQ(Decide({DecisionKind::Probability, std::nextafter(p, 1.0)}, value, 0.1, 6.0),
              Verdict::Undecided);
}

TEST(DecisionRule, ProbabilityOfConformityIsTheNormalCdf)
{
    EXPECT_EQ(ProbabilityOfConformity(6.0, 0.1, 6.0), 0.5);
    // Phi(1) and Phi(-2), from tables.
    EXPECT_NEAR(ProbabilityOfConformity(5.9, 0.1, 6.0), 0.8413447460685429, 1e-12);
    EXPECT_NEAR(ProbabilityOfConformity(6.2, 0.1, 6.0), 0.022750131948179195, 1e-12);
    // With no uncertainty the probability becomes a step: 1 at the limit itself and 0 just above
    // it.
    EXPECT_EQ(ProbabilityOfConformity(6.0, 0, 6.0), 1.0);
    EXPECT_EQ(ProbabilityOfConformity(6.1, 0, 6.0), 0.0);
    EXPECT_TRUE(std::isnan(ProbabilityOfConformity(kNaN, 0.1, 6.0)));
}

TEST(DecisionRule, ReadsItsNamesAndNothingElse)
{
    // Each accepted name must come back unchanged from DecisionRuleName.
    for (const char* name : {"zones", "simple", "guard-band", "probability=0.95",
                             "probability=0.5001", "probability=0.999"}) {
        const std::optional<DecisionRule> rule = ParseDecisionRule(name);
        ASSERT_TRUE(rule) << name;
        EXPECT_EQ(DecisionRuleName(*rule), name);
    }
    // Case, spacing and a trailing space all matter. P = 0.5 and P = 1 are refused, while 0.5001
    // and 0.999 are accepted.
    for (const char* wrong :
         {"", "Zones", "guard band", "probability", "probability=", "probability=0.5",
          "probability=1", "probability=0.95x", "probability=-0.9", "probability=95%", "zones "})
        EXPECT_FALSE(ParseDecisionRule(wrong)) << wrong;
}

TEST(DecisionRule, StatesItsRiskAtTheLimit)
{
    EXPECT_EQ(RiskAtLimit({.kind = DecisionKind::Simple}), 0.5);
    // The guard band's risk at the limit is Phi(-2), about 0.02275, from its 2u band. The
    // probability rule's risk is 1 - P.
    EXPECT_NEAR(RiskAtLimit({.kind = DecisionKind::GuardBand}), 0.02275, 1e-5);
    EXPECT_NEAR(RiskAtLimit({DecisionKind::Probability, 0.99}), 0.01, 1e-15);
    EXPECT_NE(DecisionRuleWords({.kind = DecisionKind::Simple}).find("50 %"), std::string::npos);
    EXPECT_NE(DecisionRuleWords({.kind = DecisionKind::GuardBand}).find("2.3 %"),
              std::string::npos);
}

TEST(DecisionRule, DecidesBothDriverRulesAndLeavesWhatIsNotJudged)
{
    // 5.95 +- 0.05 against 6.0: undecided in zones, conforming by itself,
    // nonconforming once 2u is taken off the limit.
    DriverRules rules;
    rules.moment = {5.95, 0.05, 6.0, Verdict::Undecided, {}};
    // 465 +- 4 against 470: within the limit under simple acceptance, but above 470 - 2 x 4 = 462
    // once guarded.
    rules.volume = {465, 4, 470, Verdict::Undecided, {}};
    const DriverRules simple = DecidedBy({.kind = DecisionKind::Simple}, rules);
    EXPECT_EQ(simple.moment.verdict, Verdict::Conforming);
    EXPECT_EQ(simple.volume.verdict, Verdict::Conforming);
    const DriverRules guarded = DecidedBy({.kind = DecisionKind::GuardBand}, rules);
    EXPECT_EQ(guarded.moment.verdict, Verdict::Nonconforming);
    EXPECT_EQ(guarded.volume.verdict, Verdict::Nonconforming);
    // Deciding changes only the verdict and leaves the value as it was.
    EXPECT_EQ(guarded.moment.value, rules.moment.value);

    // A NotSubject verdict stays as it is.
    rules.moment.verdict = Verdict::NotSubject;
    // The volume is left undecided once it carries a reason, although 465 would conform under
    // simple acceptance.
    rules.volume.reason = kNotARigidBody;
    const DriverRules kept = DecidedBy({.kind = DecisionKind::Simple}, rules);
    EXPECT_EQ(kept.moment.verdict, Verdict::NotSubject);
    EXPECT_EQ(kept.volume.verdict, Verdict::Undecided);
}

} // namespace
} // namespace orv
