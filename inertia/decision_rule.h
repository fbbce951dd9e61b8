// The rule by which a measured value with its standard uncertainty is
// declared conforming to an upper limit, stated so that a verdict can say
// what it rests on (ILAC G8, JCGM 106): `zones` is the driver rules' own
// (k = 2 either way, undecided between), `simple` takes the value alone,
// `guard-band` shrinks the limit by 2u, and `probability=P` asks that the
// probability of conformity p_c = Phi((limit - value) / u) reach P.
#pragma once

#include "inertia/driver_rules.h"

#include <optional>
#include <string>
#include <string_view>

namespace orv {

enum class DecisionKind { Zones, Simple, GuardBand, Probability };

struct DecisionRule {
    DecisionKind kind = DecisionKind::Zones;
    // The probability of conformity asked for, above 0.5 and below 1; read
    // only by DecisionKind::Probability.
    double probability = 0.95;

    friend bool operator==(const DecisionRule&, const DecisionRule&) = default;
};

// "zones", "simple", "guard-band" or "probability=P" with 0.5 < P < 1;
// nothing for any other text.
[[nodiscard]] std::optional<DecisionRule> ParseDecisionRule(std::string_view text);
// The rule's name as ParseDecisionRule reads it back ("probability=0.95").
[[nodiscard]] std::string DecisionRuleName(const DecisionRule& rule);
// The rule in a sentence for people, with its risk of accepting an item
// whose true value is exactly at the limit.
[[nodiscard]] std::string DecisionRuleWords(const DecisionRule& rule);
// The largest probability that an item the rule accepts lies beyond the
// limit, for a value exactly where the rule starts to accept it and a
// normal distribution of the measurement: 0.5 for simple acceptance,
// about 0.023 for a 2u guard band.
[[nodiscard]] double RiskAtLimit(const DecisionRule& rule);

// p_c = Phi((limit - value) / u): 1 or 0 for u = 0 (within the limit or
// beyond it), NaN for a value that is no number or an uncertainty that is
// negative or no number; an infinite u gives 0.5.
[[nodiscard]] double ProbabilityOfConformity(double value, double uncertainty, double limit);

// The verdict under the rule. `zones` is Judge's, bit for bit. A value that
// is no number, or an uncertainty that is negative or no number, is
// undecided under every rule.
[[nodiscard]] Verdict Decide(const DecisionRule& rule, double value, double uncertainty,
                             double limit);

// A driver rule's verdict under the decision rule: not-subject stays so,
// and readings no rigid body gives stay undecided.
[[nodiscard]] Verdict Decide(const DecisionRule& rule, const RuleCheck& check);
// The driver rules with the moment's and the volume's verdicts taken again
// under the decision rule, for whatever states a head's verdicts.
[[nodiscard]] DriverRules DecidedBy(const DecisionRule& rule, DriverRules rules);
// A driver rule's p_c; NaN where it is not-subject or its readings are no
// rigid body's.
[[nodiscard]] double ProbabilityOfConformity(const RuleCheck& check);

} // namespace orv
