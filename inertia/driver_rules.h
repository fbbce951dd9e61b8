// The rules of golf that limit a driver head: its moment of inertia about
// the vertical axis through the centre of gravity, with the head at a 60
// degree lie, and its volume. Which axis of the measuring frame that
// vertical is depends on the frame (measuring_frame.h); in the lie-0 frame
// the moment ("IzcAt60") is Izc' computed with a lie angle of 60 degrees.
//
// Readings that no rigid body gives get no verdict on the moment: it is
// undecided, with the reason, and has no margin. The volume is still judged.
//
// Each verdict is taken with the coverage factor k = 2: conforming when the
// value plus twice its standard uncertainty is within the limit,
// nonconforming when the value less twice the uncertainty is beyond it,
// undecided otherwise. The rules are for woods; irons and putters are not
// subject to them.
#pragma once

#include "clubs/club_record.h"
#include "clubs/head_type.h"
#include "inertia/ellipsoid_of_inertia.h"
#include "inertia/measuring_frame.h"
#include "inertia/uncertainty.h"

#include <string>
#include <vector>

namespace orv {

// kg-cm^2: 5900 g-cm^2 plus the 100 g-cm^2 test tolerance.
inline constexpr double kMomentLimitAt60 = 6.0;
// cc: 460 plus the 10 cc tolerance.
inline constexpr double kVolumeLimit = 470;

enum class Verdict { Conforming, Nonconforming, Undecided, NotSubject };

// "conforming", "nonconforming", "undecided", "not-subject".
[[nodiscard]] const char* VerdictName(Verdict verdict);
// The same in words for people: "not subject" for NotSubject.
[[nodiscard]] const char* VerdictWords(Verdict verdict);

// Whether the driver rules judge a head of this type: woods, and heads of
// no stated type.
[[nodiscard]] bool SubjectToDriverRules(HeadType type);

struct RuleCheck {
    double value = 0;       // in the limit's unit
    double uncertainty = 0; // standard uncertainty; 0 when none is known
    double limit = 0;
    Verdict verdict = Verdict::Undecided;
    // Why no verdict could be taken whatever the value; empty otherwise.
    std::string reason;
};

// The reason a head whose readings no rigid body gives is not judged.
inline constexpr const char* kNotARigidBody = "the readings are not a rigid body's";

// Whether the findings say that no rigid body gives the readings (a mass
// not above 0, a reading that is no number, a tensor not positive definite
// or breaking the triangle inequality).
[[nodiscard]] bool NoRigidBodyGives(const std::vector<Finding>& findings);

[[nodiscard]] Verdict Judge(double value, double uncertainty, double limit);

struct DriverRules {
    MeasuringFrame frame; // the frame the moment was judged in
    HeadType type = HeadType::Unspecified;
    RuleCheck moment; // IzcAt60, kg-cm^2
    RuleCheck volume; // cc
    // g-cm^2 left below the moment limit (negative beyond it); NaN when the
    // moment could not be judged or the head is not subject to the rules.
    [[nodiscard]] double MarginAt60() const;
};

// The moment about the vertical through the centre of gravity with the
// head at a 60 degree lie, in the frame given, from the tensor about the
// centre of gravity in double precision (azimuth 180, as Calculate takes
// Izc'). In the lie-0 frame it is Izc' at a 60 degree lie, bit for bit.
[[nodiscard]] double RuleMomentAt60(const ClubMeasurements& club, const MeasuringFrame& frame);
[[nodiscard]] double IzcAt60(const ClubMeasurements& club);

// The moment rule in a sentence, naming the frame: "Driver rule (woods
// only), frame lie-0: Izc' at a 60 degree lie is 6.125 kg-cm^2, 125 g-cm^2
// beyond the limit of 6 kg-cm^2: nonconforming." The uncertainty follows
// the value when there is one; the reason replaces the margin when the
// readings could not be judged.
[[nodiscard]] std::string MomentRuleSentence(const DriverRules& rules);

// Both rules for one head, the moment's uncertainty already propagated and
// the findings on its readings known; both NotSubject for a type the rules
// do not judge.
[[nodiscard]] DriverRules RulesOf(const ClubMeasurements& club, const InputUncertainties& inputs,
                                  double momentUncertainty, const std::vector<Finding>& findings,
                                  const MeasuringFrame& frame, HeadType type);

// Both rules for one head, as Assess gives them; with no uncertainties
// given every u is 0. The lie angle's uncertainty counts once: as that of
// setting the head at 60 degrees, and in the entered-lie frame as that of
// the lie at which the frame's z is vertical.
[[nodiscard]] DriverRules CheckDriverRules(const ClubMeasurements& club,
                                           const InputUncertainties& inputs,
                                           const MeasuringFrame& frame = {},
                                           HeadType type = HeadType::Unspecified);

} // namespace orv
