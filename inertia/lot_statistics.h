// A production lot of heads at one quantity against an upper limit: its
// spread and capability (Ppu with Bissell's lower 95 % bound), the share of
// heads expected over the limit, the probability that a check test's
// sampling plan passes the lot, and the individuals and moving-range
// chart with the Western Electric rules. Every distribution is Boost.Math's.
#pragma once

#include "inertia/decision_rule.h"
#include "inertia/driver_rules.h"

#include <bitset>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// One head of a lot: its value and standard uncertainty at the quantity,
// and its verdict under the decision rule. A head whose verdict is
// not-subject, whose readings are not a rigid body's or whose value is no
// number is left out of the statistics and counted.
struct LotHead {
    double value = 0;
    double uncertainty = 0;
    Verdict verdict = Verdict::Undecided;
    bool excluded = false;
};

// A head at its value and standard uncertainty: left out where the driver
// rules take no verdict on it (`judged` false: not subject to them, or its
// readings are no rigid body's) or the value is no number; else judged by
// the decision rule against the limit.
[[nodiscard]] LotHead LotHeadOf(double value, double uncertainty, bool judged,
                                const DecisionRule& rule, double limit);

// NaN stands for a statistic that does not exist: every one of them when
// fewer than two heads are left in, Ppu and its bound for a lot without
// spread.
struct LotStatistics {
    std::size_t n = 0;
    std::size_t excluded = 0;
    double mean = 0;
    double sd = 0;        // the sample standard deviation (n - 1)
    double meanU = 0;     // the root mean square of the heads' u
    double processSd = 0; // sqrt(max(0, sd^2 - meanU^2))
    double limit = 0;
    double ppu = 0;        // (limit - mean) / (3 sd)
    double ppuLower95 = 0; // Bissell's approximate lower 95 % bound
    double pOver = 0;      // 1 - Phi((limit - mean) / sd)
    double ppmOver = 0;    // pOver in parts per million
    std::size_t conforming = 0;
    std::size_t nonconforming = 0;
    std::size_t undecided = 0;
};

[[nodiscard]] LotStatistics StatisticsOf(std::span<const LotHead> heads, double limit);

// Ppu - z(0.95) sqrt(1/(9n) + Ppu^2/(2(n - 1))).
[[nodiscard]] double BissellLower95(double ppu, std::size_t n);

// A check test's sampling plan, given by the user: single (accept when at
// most `accept` of `size` heads are over the limit) or double (accept at
// most `accept`, reject at least `reject`, otherwise `size2` more heads and
// accept when at most `accept2` of all are over).
struct SamplingPlan {
    int size = 0;
    int accept = 0;
    std::optional<int> reject;
    int size2 = 0;
    int accept2 = 0;

    [[nodiscard]] bool IsDouble() const { return reject.has_value(); }
};

// "N,C" or "N,C,R,N2,C2" with 0 <= C < N, and C + 1 < R <= N, N2 >= 1,
// C <= C2 < N + N2 for a double plan; else what is wrong with it.
struct PlanReading {
    std::optional<SamplingPlan> plan;
    std::string problem;
};
[[nodiscard]] PlanReading ParseSamplingPlan(std::string_view text);

struct PlanOutcome {
    double accept = 0;      // the probability that the plan passes the lot
    double secondStage = 0; // a double plan's probability of taking N2 more
};

// With each head over the limit independently with probability `pOver`
// (binomially); NaN for a pOver that is no probability.
[[nodiscard]] PlanOutcome PlanOutcomeOf(const SamplingPlan& plan, double pOver);

// The Western Electric rules a point breaks, rule k at bit k - 1.
using ControlRules = std::bitset<4>;

// Which rules each point of the sequence breaks against the centre line
// and sigma given, the point marked where its pattern is complete: 1, the
// point beyond 3 sigma; 2, two of the last three (of those there are)
// beyond 2 sigma on one side, the point one of them; 3, four of the last
// five beyond 1 sigma on one side, the point one of them; 4, the point the
// eighth or later in a row on one side of the centre line.
[[nodiscard]] std::vector<ControlRules> WesternElectricRules(std::span<const double> values,
                                                             double centre, double sigma);

// "1;4"; empty when none.
[[nodiscard]] std::string ControlRulesText(const ControlRules& rules);

// The individuals and moving-range chart of a sequence of values.
struct ImrPoint {
    double value = 0;
    double movingRange = 0; // NaN for the first point
    ControlRules rules;
};
struct ImrChart {
    double centre = 0;           // the mean
    double upper = 0;            // centre + 2.66 mean moving range
    double lower = 0;            // centre - 2.66 mean moving range
    double movingRangeUpper = 0; // 3.267 mean moving range
    double sigma = 0;            // mean moving range / 1.128
    std::vector<ImrPoint> points;
};
// Fewer than two values have no moving range: the limits are NaN and no
// rule is judged.
[[nodiscard]] ImrChart ImrChartOf(std::span<const double> values);

// The pictures' normal curves: Blom's normal scores of a sample of n,
// Phi^-1((i - 0.375) / (n + 0.25)) for i = 1 .. n, the Q-Q plot's
// abscissae; and the normal density at x.
[[nodiscard]] std::vector<double> NormalScores(std::size_t n);
[[nodiscard]] double NormalDensity(double x, double mean, double sd);

} // namespace orv
