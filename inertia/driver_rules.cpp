/*
 * Computes and judges the two driver rules. RulesOf sets the moment at the rule's 60 degree lie
 * and the volume against their limits with Judge's k = 2 zones. It then overrides the moment's
 * verdict for readings no rigid body gives, and both verdicts for head types the rules do not
 * judge. The moment comes from RuleMomentAt60, which sets the club at the rule's lie with
 * AtRuleLie and runs just two stages of a ComputationState. CheckDriverRules goes through Assess,
 * so that the propagated moment uncertainty and the findings reach RulesOf; MomentRuleSentence and
 * MarginAt60 report the outcome.
 */
#include "inertia/driver_rules.h"

#include "inertia/assessment.h"
#include "inertia/ellipsoid_of_inertia.h"
#include "inertia/internal/computation_state.h"
#include "inertia/internal/propagation.h"
#include "numeric/number_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv {
namespace {

constexpr double kCoverage = 2;

// The moment's name in the rule's sentence: in the lie-0 frame it is Izc'.
std::string MomentName(const MeasuringFrame& frame)
{
    // Only the lie-0 preset names Izc'; every other frame gets the general wording.
    return frame.preset == FramePreset::LieZero
               ? "Izc' at a 60 degree lie"
               : "the moment about the vertical at a 60 degree lie";
}

} // namespace

double inertia::LieAxisMomentOf(const ClubMeasurements& club)
{
    // Runs only these two stages, in this order, and returns IzcPrime alone.
    ComputationState state(club);
    ComputeInertiaTensor(state);
    ComputeLieAxisMoment(state);
    return state.IzcPrime;
}

ClubMeasurements inertia::AtRuleLie(const ClubMeasurements& club, const MeasuringFrame& frame)
{
    // AsCalculated comes first so that the azimuth is 180, the orientation in which the lie angle
    // turns z towards -x.
    ClubMeasurements atRule = AsCalculated(club);
    // Izc' is taken about z turned towards -x (azimuth 180) by the lie
    // angle: turned by the tilt, it is the rule's vertical.
    atRule.LieAngle = RuleAxisTilt(frame, club);
    return atRule;
}

bool NoRigidBodyGives(const std::vector<Finding>& findings)
{
    // Any one of these four findings is enough to withhold a verdict on the moment.
    return std::ranges::any_of(findings, [](const Finding& finding) {
        return finding.code == FindingCode::MassNotPositive
               || finding.code == FindingCode::NonFiniteInput
               || finding.code == FindingCode::NotPositiveDefinite
               || finding.code == FindingCode::TriangleInequality;
    });
}

double DriverRules::MarginAt60() const
{
    // Example: limit 6 and value 6.125 kg-cm^2 give -125 g-cm^2; the factor 1000 turns kg-cm^2
    // into g-cm^2.
    if (!moment.reason.empty() || moment.verdict == Verdict::NotSubject)
        return std::numeric_limits<double>::quiet_NaN();
    return (moment.limit - moment.value) * 1000;
}

const char* VerdictName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Conforming:
        return "conforming";
    case Verdict::Nonconforming:
        return "nonconforming";
    case Verdict::Undecided:
        return "undecided";
    case Verdict::NotSubject:
        return "not-subject";
    }
    return "";
}

const char* VerdictWords(Verdict verdict)
{
    return verdict == Verdict::NotSubject ? "not subject" : VerdictName(verdict);
}

bool SubjectToDriverRules(HeadType type)
{
    return type == HeadType::Unspecified || type == HeadType::Wood;
}

Verdict Judge(double value, double uncertainty, double limit)
{
    // A NaN uncertainty fails uncertainty >= 0, so it is undecided instead of being compared.
    if (!std::isfinite(value) || !(uncertainty >= 0))
        return Verdict::Undecided;
    // Example with limit 6 and u 0.05: value 5.8 gives 5.9 <= 6 and conforms; 6.2 gives 6.1 > 6
    // and is nonconforming; 5.95 falls between and is undecided. At exactly the limit the upper
    // test conforms.
    if (value + kCoverage * uncertainty <= limit)
        return Verdict::Conforming;
    if (value - kCoverage * uncertainty > limit)
        return Verdict::Nonconforming;
    return Verdict::Undecided;
}

double RuleMomentAt60(const ClubMeasurements& club, const MeasuringFrame& frame)
{
    return inertia::LieAxisMomentOf(inertia::AtRuleLie(club, frame));
}

double IzcAt60(const ClubMeasurements& club) { return RuleMomentAt60(club, {}); }

std::string MomentRuleSentence(const DriverRules& rules)
{
    const RuleCheck& m = rules.moment;
    if (m.verdict == Verdict::NotSubject)
        return "Driver rule (woods only): not subject, the head is of type "
               + std::string(HeadTypeName(rules.type)) + ".";
    const std::string opening = "Driver rule (woods only), frame " + FrameName(rules.frame) + ": "
                                + MomentName(rules.frame);
    // A value that is no number has no margin to state, so the sentence ends before any number is
    // formatted.
    if (!std::isfinite(m.value))
        return opening + " cannot be computed: undecided.";
    std::string value = FormatGeneral(m.value, 4);
    // A zero uncertainty, meaning none is known, prints no "+-" part.
    if (m.uncertainty > 0)
        value += " +- " + FormatGeneral(m.uncertainty, 2);
    if (!m.reason.empty())
        return opening + " is " + value + " kg-cm^2, but " + m.reason + ": undecided.";
    const double margin = rules.MarginAt60();
    // The margin is rounded to its size, with a word for its side: -125 gives "125 g-cm^2 beyond",
    // and a margin of 0 counts as below.
    const std::string where = std::to_string(std::lround(std::fabs(margin))) + " g-cm^2 "
                              + (margin >= 0 ? "below" : "beyond");
    return opening + " is " + value + " kg-cm^2, " + where + " the limit of "
           + FormatGeneral(m.limit, 3) + " kg-cm^2: " + VerdictName(m.verdict) + ".";
}

DriverRules RulesOf(const ClubMeasurements& club, const InputUncertainties& inputs,
                    double momentUncertainty, const std::vector<Finding>& findings,
                    const MeasuringFrame& frame, HeadType type)
{
    DriverRules rules;
    rules.frame = frame;
    rules.type = type;
    rules.moment.limit = kMomentLimitAt60;
    // Computed from the club itself, whichever run produced the findings.
    rules.moment.value = RuleMomentAt60(club, frame);
    rules.moment.uncertainty = momentUncertainty;
    rules.moment.verdict = Judge(rules.moment.value, rules.moment.uncertainty, rules.moment.limit);
    // The override comes after Judge, so the value and uncertainty still appear in the sentence
    // beside the reason.
    if (NoRigidBodyGives(findings)) {
        rules.moment.verdict = Verdict::Undecided;
        rules.moment.reason = kNotARigidBody;
    }
    rules.volume.limit = kVolumeLimit;
    rules.volume.value = club.Volume;
    // The volume's uncertainty is taken straight from the inputs, and the volume is judged even
    // when the moment is not.
    rules.volume.uncertainty = inputs.volume;
    rules.volume.verdict = Judge(rules.volume.value, rules.volume.uncertainty, rules.volume.limit);
    // This comes last, so not-subject outranks the rigid-body override; the moment's reason, if
    // any, stays set.
    if (!SubjectToDriverRules(type))
        rules.moment.verdict = rules.volume.verdict = Verdict::NotSubject;
    return rules;
}

DriverRules CheckDriverRules(const ClubMeasurements& club, const InputUncertainties& inputs,
                             const MeasuringFrame& frame, HeadType type)
{
    // Without the whole computation, Assess can take the lean way. Because rules is asked for,
    // AssessFrom always sets assessment.rules, so the dereference holds.
    return *Assess(club, inputs,
                   {.wholeComputation = false, .rules = true, .frame = frame, .headType = type})
                .rules;
}

} // namespace orv
