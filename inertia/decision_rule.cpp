/*
 * Reads, names, explains and applies the decision rules. ParseDecisionRule and DecisionRuleName
 * turn a rule into text and back, and RiskAtLimit supplies the risk figure that closes every
 * sentence of DecisionRuleWords. Decide reaches a verdict from a value, its standard uncertainty
 * and an upper limit: the zones rule is handed to Judge, and the probability rule goes through
 * ProbabilityOfConformity on the standard normal held once in StandardNormal. The RuleCheck
 * overloads keep not-subject and reasoned checks as they stand, and DecidedBy redoes only the
 * moment's and the volume's verdicts.
 */
#include "inertia/decision_rule.h"

#include "numeric/number_text.h"

#include <boost/math/distributions/normal.hpp>

#include <charconv>
#include <cmath>
#include <limits>

namespace orv {
namespace {

// The coverage factor k, used by both the guard band and RiskAtLimit.
constexpr double kCoverage = 2;
constexpr std::string_view kProbabilityPrefix = "probability=";

const boost::math::normal& StandardNormal()
{
    // A function-local static, built on the first call and shared by every later one.
    static const boost::math::normal kStandard(0, 1);
    return kStandard;
}

} // namespace

std::optional<DecisionRule> ParseDecisionRule(std::string_view text)
{
    if (text == "zones")
        return DecisionRule{.kind = DecisionKind::Zones};
    if (text == "simple")
        return DecisionRule{.kind = DecisionKind::Simple};
    if (text == "guard-band")
        return DecisionRule{.kind = DecisionKind::GuardBand};
    if (!text.starts_with(kProbabilityPrefix))
        return std::nullopt;
    // For "probability=0.9" the digits are "0.9", which from_chars reads whole, leaving read.ptr
    // at their end.
    const std::string_view digits = text.substr(kProbabilityPrefix.size());
    double p = 0;
    const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), p);
    // Refuses an empty number, a parse error, trailing text such as "0.9x", and any P outside
    // (0.5, 1). The negated range test also refuses a NaN that from_chars reads from "nan".
    if (digits.empty() || read.ec != std::errc{} || read.ptr != digits.data() + digits.size()
        || !(p > 0.5 && p < 1))
        return std::nullopt;
    return DecisionRule{.kind = DecisionKind::Probability, .probability = p};
}

std::string DecisionRuleName(const DecisionRule& rule)
{
    switch (rule.kind) {
    case DecisionKind::Zones:
        return "zones";
    case DecisionKind::Simple:
        return "simple";
    case DecisionKind::GuardBand:
        return "guard-band";
    case DecisionKind::Probability:
        break;
    }
    // The shortest text that reads back as the same probability.
    char digits[32];
    // With no format given, to_chars writes the shortest form, so 0.95 gives "probability=0.95";
    // 32 characters hold any double's shortest form.
    const auto written = std::to_chars(digits, digits + sizeof digits, rule.probability);
    return std::string(kProbabilityPrefix) + std::string(digits, written.ptr);
}

double RiskAtLimit(const DecisionRule& rule)
{
    switch (rule.kind) {
    case DecisionKind::Simple:
        return 0.5;
    case DecisionKind::Zones:
    case DecisionKind::GuardBand:
        // Accepted up to limit - 2u: the true value beyond the limit is 2u
        // away.
        return boost::math::cdf(boost::math::complement(StandardNormal(), kCoverage));
    case DecisionKind::Probability:
        break;
    }
    // For P = 0.95 the risk is 0.05, since a value accepted at exactly p_c = P leaves 1 - P beyond
    // the limit.
    return 1 - rule.probability;
}

std::string DecisionRuleWords(const DecisionRule& rule)
{
    // Built once, before the switch, because every sentence ends with it.
    const std::string risk = FormatGeneral(RiskAtLimit(rule) * 100, 2) + " %";
    switch (rule.kind) {
    case DecisionKind::Zones:
        return "Decision rule zones: conforming when the value plus twice its uncertainty is"
               " within the limit, nonconforming when the value less twice its uncertainty is"
               " beyond it, undecided between; at most "
               + risk + " risk of accepting a head beyond the limit.";
    case DecisionKind::Simple:
        return "Decision rule simple: conforming when the value is within the limit, whatever"
               " its uncertainty; up to "
               + risk + " risk of accepting a head beyond the limit.";
    case DecisionKind::GuardBand:
        return "Decision rule guard-band: conforming when the value is within the limit less"
               " twice its uncertainty, else nonconforming; at most "
               + risk + " risk of accepting a head beyond the limit.";
    case DecisionKind::Probability:
        break;
    }
    return "Decision rule probability=" + FormatGeneral(rule.probability, 6)
           + ": conforming when the probability of conformity is at least "
           + FormatGeneral(rule.probability, 6) + ", nonconforming when it is at most "
           + FormatGeneral(1 - rule.probability, 6) + ", undecided between; at most " + risk
           + " risk of accepting a head beyond the limit.";
}

double ProbabilityOfConformity(double value, double uncertainty, double limit)
{
    // !(uncertainty >= 0) catches a negative u and a NaN u alike; an infinite value fails
    // isfinite.
    if (!std::isfinite(value) || !(uncertainty >= 0))
        return std::numeric_limits<double>::quiet_NaN();
    // Avoids dividing by zero: an exact reading is within the limit or beyond it with certainty.
    if (uncertainty == 0)
        return value <= limit ? 1.0 : 0.0;
    if (std::isinf(uncertainty))
        return 0.5;
    // Example: value 5.9, u 0.05 and limit 6 give z = 2 and p_c of about 0.977.
    return boost::math::cdf(StandardNormal(), (limit - value) / uncertainty);
}

Verdict Decide(const DecisionRule& rule, double value, double uncertainty, double limit)
{
    // This is checked here as well as in Judge, so that simple and guard-band, which never call
    // Judge, also give Undecided.
    if (!std::isfinite(value) || !(uncertainty >= 0))
        return Verdict::Undecided;
    switch (rule.kind) {
    case DecisionKind::Zones:
        return Judge(value, uncertainty, limit);
    case DecisionKind::Simple:
        return value <= limit ? Verdict::Conforming : Verdict::Nonconforming;
    case DecisionKind::GuardBand:
        // Example: with limit 6 and u 0.05, values up to 5.9 are accepted; 5.95 is nonconforming,
        // though simple would accept it.
        return value <= limit - kCoverage * uncertainty ? Verdict::Conforming
                                                        : Verdict::Nonconforming;
    case DecisionKind::Probability:
        break;
    }
    const double pc = ProbabilityOfConformity(value, uncertainty, limit);
    // With P above 0.5 the two thresholds stay apart, so at most one test holds. With P = 0.95,
    // p_c 0.977 conforms, 0.03 is nonconforming and 0.5 is undecided.
    if (pc >= rule.probability)
        return Verdict::Conforming;
    if (pc <= 1 - rule.probability)
        return Verdict::Nonconforming;
    return Verdict::Undecided;
}

Verdict Decide(const DecisionRule& rule, const RuleCheck& check)
{
    // A not-subject verdict, or one fixed by a reason such as kNotARigidBody, stands under every
    // rule.
    if (check.verdict == Verdict::NotSubject || !check.reason.empty())
        return check.verdict;
    return Decide(rule, check.value, check.uncertainty, check.limit);
}

DriverRules DecidedBy(const DecisionRule& rule, DriverRules rules)
{
    // Only the verdicts change; values, uncertainties, limits and reasons come back as given.
    rules.moment.verdict = Decide(rule, rules.moment);
    rules.volume.verdict = Decide(rule, rules.volume);
    return rules;
}

double ProbabilityOfConformity(const RuleCheck& check)
{
    // These are the same exclusions as in Decide, so a p_c appears only where a verdict rests on
    // the numbers.
    if (check.verdict == Verdict::NotSubject || !check.reason.empty())
        return std::numeric_limits<double>::quiet_NaN();
    return ProbabilityOfConformity(check.value, check.uncertainty, check.limit);
}

} // namespace orv
