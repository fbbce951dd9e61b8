/*
 * Turns per-head values into lot figures in two steps: LotHeadOf gives each head its verdict or
 * marks it excluded, then StatisticsOf sums only the heads left in and derives mean, spread,
 * capability and the normal share over the limit. PlanOutcomeOf feeds that share into binomial
 * distributions to get a sampling plan's acceptance probability. ImrChartOf derives its limits and
 * sigma from the mean moving range and hands centre and sigma to WesternElectricRules for the
 * per-point marks. The functions share one standard normal, built on first use.
 */
#include "inertia/lot_statistics.h"

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/normal.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace orv {
namespace {

// NaN compares unequal to everything, itself included, so a missing statistic must be tested with
// std::isnan, not ==.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// The individuals chart's constants for moving ranges of two: d2 = 1.128,
// 3/d2 = 2.66, D4 = 3.267.
constexpr double kD2 = 1.128;
constexpr double kIndividualsLimit = 2.66;
constexpr double kMovingRangeLimit = 3.267;

// A function-local static is built once, on first call; since C++11 that initialisation is
// thread-safe.
const boost::math::normal& StandardNormal()
{
    static const boost::math::normal kStandard(0, 1);
    return kStandard;
}

// Both passes of StatisticsOf use this test, so the squares are taken over exactly the heads
// counted in n.
bool LeftIn(const LotHead& head) { return !head.excluded && std::isfinite(head.value); }

void CountVerdict(LotStatistics& statistics, Verdict verdict)
{
    // NotSubject is counted with Undecided, so conforming + nonconforming + undecided equals n.
    switch (verdict) {
    case Verdict::Conforming:
        ++statistics.conforming;
        break;
    case Verdict::Nonconforming:
        ++statistics.nonconforming;
        break;
    case Verdict::Undecided:
    case Verdict::NotSubject:
        ++statistics.undecided;
        break;
    }
}

// 1 - Phi(z), taken as the upper tail so that a few parts per million keep
// their digits; a lot without spread is over the limit or not.
double ShareOver(double mean, double sd, double limit)
{
    // With sd 0 the z below would be infinite, or NaN when mean equals limit; a mean exactly at
    // the limit counts as not over.
    if (sd == 0)
        return mean > limit ? 1.0 : 0.0;
    // complement() gives the upper tail directly. E.g. mean 10, sd 1, limit 13: z = 3, share about
    // 0.00135, or 1350 ppm.
    return boost::math::cdf(boost::math::complement(StandardNormal(), (limit - mean) / sd));
}

} // namespace

double BissellLower95(double ppu, std::size_t n)
{
    // With n < 2 the n - 1 divisor would be zero; a NaN Ppu from a lot without spread gives NaN
    // here too.
    if (n < 2 || !std::isfinite(ppu))
        return kNone;
    // z95 is about 1.645. E.g. Ppu 1.5, n 30: 1/270 + 2.25/58 ≈ 0.0425, root 0.206, times 1.645 ≈
    // 0.339, bound ≈ 1.16.
    const double z95 = boost::math::quantile(StandardNormal(), 0.95);
    const auto count = static_cast<double>(n);
    return ppu - z95 * std::sqrt(1 / (9 * count) + ppu * ppu / (2 * (count - 1)));
}

LotHead LotHeadOf(double value, double uncertainty, bool judged, const DecisionRule& rule,
                  double limit)
{
    // An excluded head keeps the Undecided verdict; Decide is not called for it.
    LotHead head{value, uncertainty, Verdict::Undecided, !judged || !std::isfinite(value)};
    if (!head.excluded)
        head.verdict = Decide(rule, value, uncertainty, limit);
    return head;
}

LotStatistics StatisticsOf(std::span<const LotHead> heads, double limit)
{
    LotStatistics statistics;
    statistics.limit = limit;
    double sum = 0;
    double sumU2 = 0;
    for (const LotHead& head : heads) {
        if (!LeftIn(head)) {
            ++statistics.excluded;
            continue;
        }
        ++statistics.n;
        sum += head.value;
        sumU2 += head.uncertainty * head.uncertainty;
        CountVerdict(statistics, head.verdict);
    }
    // The n - 1 divisor needs two heads; the counts are still filled in when everything else is
    // NaN.
    if (statistics.n < 2) {
        statistics.mean = statistics.sd = statistics.meanU = statistics.processSd = kNone;
        statistics.ppu = statistics.ppuLower95 = statistics.pOver = statistics.ppmOver = kNone;
        return statistics;
    }
    const auto n = static_cast<double>(statistics.n);
    statistics.mean = sum / n;
    // The squares about the mean, in a second pass: readings of thousands
    // that differ in the last digits lose nothing.
    double squares = 0;
    for (const LotHead& head : heads)
        if (LeftIn(head))
            squares += (head.value - statistics.mean) * (head.value - statistics.mean);
    statistics.sd = std::sqrt(squares / (n - 1));
    statistics.meanU = std::sqrt(sumU2 / n);
    // The max clamps to 0 when the heads' uncertainty exceeds the observed spread. E.g. sd 2,
    // meanU 1: sqrt(4 - 1) ≈ 1.732.
    statistics.processSd = std::sqrt(
        std::max(0.0, statistics.sd * statistics.sd - statistics.meanU * statistics.meanU));
    // E.g. limit 13, mean 10, sd 1: Ppu = 3 / 3 = 1.0.
    statistics.ppu = statistics.sd > 0 ? (limit - statistics.mean) / (3 * statistics.sd) : kNone;
    statistics.ppuLower95 = BissellLower95(statistics.ppu, statistics.n);
    statistics.pOver = ShareOver(statistics.mean, statistics.sd, limit);
    statistics.ppmOver = statistics.pOver * 1e6;
    return statistics;
}

PlanReading ParseSamplingPlan(std::string_view text)
{
    std::vector<int> numbers;
    std::string_view rest = text;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view field = rest.substr(0, comma);
        int number = 0;
        const auto read = std::from_chars(field.data(), field.data() + field.size(), number);
        // Each field must be consumed whole, so "10,,2", a trailing comma, spaces, a leading '+'
        // or a number beyond int all fail here.
        if (field.empty() || read.ec != std::errc{} || read.ptr != field.data() + field.size())
            return {std::nullopt, "\"" + std::string(field) + "\" is not a whole number"};
        numbers.push_back(number);
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    if (numbers.size() != 2 && numbers.size() != 5)
        return {std::nullopt, "a plan is N,C or N,C,R,N2,C2"};
    SamplingPlan plan;
    plan.size = numbers[0];
    plan.accept = numbers[1];
    if (plan.size < 1 || plan.accept < 0 || plan.accept >= plan.size)
        return {std::nullopt, "the plan needs N >= 1 and 0 <= C < N"};
    if (numbers.size() == 5) {
        plan.reject = numbers[2];
        plan.size2 = numbers[3];
        plan.accept2 = numbers[4];
        // E.g. "50,1,4,50,4": C = 1, R = 4 lies in 3 ..= 50, N2 = 50 >= 1, and C2 = 4 lies in 1 ..
        // 99, so the plan is read.
        if (*plan.reject <= plan.accept + 1 || *plan.reject > plan.size)
            return {std::nullopt, "a double plan needs C + 1 < R <= N"};
        if (plan.size2 < 1 || plan.accept2 < plan.accept || plan.accept2 >= plan.size + plan.size2)
            return {std::nullopt, "a double plan needs N2 >= 1 and C <= C2 < N + N2"};
    }
    return {plan, {}};
}

PlanOutcome PlanOutcomeOf(const SamplingPlan& plan, double pOver)
{
    // Written negated so that a NaN share also fails.
    if (!(pOver >= 0 && pOver <= 1))
        return {kNone, kNone};
    const boost::math::binomial first(plan.size, pOver);
    PlanOutcome outcome;
    // The first sample alone passes with P(X <= C) over N trials.
    outcome.accept = boost::math::cdf(first, plan.accept);
    if (!plan.IsDouble())
        return outcome;
    const boost::math::binomial second(plan.size2, pOver);
    // Every count strictly between C and R leads to a second sample. The lot then passes when the
    // second count is at most C2 - over; min keeps that argument within the second distribution's
    // range. E.g. C = 1, R = 4, C2 = 4: over 2 needs at most 2 more, over 3 at most 1.
    for (int over = plan.accept + 1; over < *plan.reject; ++over) {
        const double reached = boost::math::pdf(first, over);
        outcome.secondStage += reached;
        if (plan.accept2 >= over)
            outcome.accept += reached
                              * boost::math::cdf(second, std::min(plan.accept2 - over, plan.size2));
    }
    return outcome;
}

std::vector<ControlRules> WesternElectricRules(std::span<const double> values, double centre,
                                               double sigma)
{
    std::vector<ControlRules> marks(values.size());
    // How many of the points before and at `end` (at most `window` of
    // them) lie beyond `sigmas` on the side `sign`.
    const auto beyond = [&](std::size_t end, std::size_t window, double sigmas, double sign) {
        // This keeps the window start from wrapping below zero on early points: at end 1 with
        // window 3 it starts at 0.
        const std::size_t first = end + 1 >= window ? end + 1 - window : 0;
        std::size_t count = 0;
        for (std::size_t k = first; k <= end; ++k)
            count += sign * (values[k] - centre) > sigmas * sigma ? 1 : 0;
        return count;
    };
    std::size_t runAbove = 0;
    std::size_t runBelow = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double offset = values[i] - centre;
        marks[i][0] = std::fabs(offset) > 3 * sigma;
        for (const double sign : {1.0, -1.0}) {
            // The point itself must be beyond on that side, and beyond() counts it among its own
            // window.
            if (sign * offset > 2 * sigma && beyond(i, 3, 2, sign) >= 2)
                marks[i][1] = true;
            if (sign * offset > sigma && beyond(i, 5, 1, sign) >= 4)
                marks[i][2] = true;
        }
        // A point exactly on the centre line ends both runs.
        runAbove = offset > 0 ? runAbove + 1 : 0;
        runBelow = offset < 0 ? runBelow + 1 : 0;
        marks[i][3] = runAbove >= 8 || runBelow >= 8;
    }
    return marks;
}

std::string ControlRulesText(const ControlRules& rules)
{
    std::string text;
    for (std::size_t k = 0; k < rules.size(); ++k)
        if (rules[k])
            text += (text.empty() ? "" : ";") + std::to_string(k + 1);
    return text;
}

ImrChart ImrChartOf(std::span<const double> values)
{
    ImrChart chart;
    chart.points.resize(values.size());
    double sum = 0;
    double ranges = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        chart.points[i].value = values[i];
        sum += values[i];
        // The first point has no predecessor; its NaN is kept out of the range sum.
        chart.points[i].movingRange = i == 0 ? kNone : std::fabs(values[i] - values[i - 1]);
        if (i > 0)
            ranges += chart.points[i].movingRange;
    }
    // One value is its own centre; an empty sequence has none.
    chart.centre = values.empty() ? kNone : sum / static_cast<double>(values.size());
    if (values.size() < 2) {
        chart.upper = chart.lower = chart.movingRangeUpper = chart.sigma = kNone;
        return chart;
    }
    // There are n - 1 moving ranges. E.g. 10, 12, 11: ranges 2 and 1, mean 1.5, centre 11, limits
    // 11 ± 3.99, range limit 4.90, sigma 1.33.
    const double meanRange = ranges / static_cast<double>(values.size() - 1);
    chart.upper = chart.centre + kIndividualsLimit * meanRange;
    chart.lower = chart.centre - kIndividualsLimit * meanRange;
    chart.movingRangeUpper = kMovingRangeLimit * meanRange;
    chart.sigma = meanRange / kD2;
    const std::vector<ControlRules> rules = WesternElectricRules(values, chart.centre, chart.sigma);
    for (std::size_t i = 0; i < values.size(); ++i)
        chart.points[i].rules = rules[i];
    return chart;
}

std::vector<double> NormalScores(std::size_t n)
{
    std::vector<double> scores(n);
    const auto count = static_cast<double>(n);
    for (std::size_t i = 0; i < n; ++i)
        scores[i] = boost::math::quantile(StandardNormal(),
                                          (static_cast<double>(i + 1) - 0.375) / (count + 0.25));
    return scores;
}

double NormalDensity(double x, double mean, double sd)
{
    // Negated tests so that a NaN sd is refused too. The standard density at z is divided by sd to
    // rescale it to x.
    if (!(sd > 0) || !std::isfinite(mean) || !std::isfinite(x))
        return kNone;
    return boost::math::pdf(StandardNormal(), (x - mean) / sd) / sd;
}

} // namespace orv
