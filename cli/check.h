// orv-calc check: the findings on every club's readings and, when asked,
// the standard uncertainty of each of its results, as CSV.
#pragma once

#include "clubs/club_record.h"
#include "clubs/fixture_setups.h"
#include "clubs/head_extras.h"
#include "inertia/decision_rule.h"
#include "inertia/driver_rules.h"
#include "inertia/measuring_frame.h"
#include "inertia/uncertainty.h"
#include "numeric/moment_units.h"

#include <optional>
#include <string>
#include <vector>

namespace orv::cli {

struct CheckRequest {
    std::string input;
    std::string output; // empty: standard output
    bool withUncertainties = false;
    InputUncertainties uncertainties;
    bool withHints = false; // what probably went wrong in broken readings
    bool withRules = false; // the driver rules' verdicts
    // --decision; else the document's. The rule the verdicts are taken by,
    // and whether one was stated (by either), which adds its columns.
    std::optional<DecisionRule> decisionGiven;
    DecisionRule decision;
    bool decisionStated = false;
    bool withAxes = false; // the principal axes, comparable across heads
    // The unit of the moments and their uncertainties (not of MarginAt60,
    // which stays in the rule's g-cm^2).
    MomentUnit unit = MomentUnit::KgCm2;
    // --frame; else the document's. The frame the rows are judged in.
    std::optional<MeasuringFrame> frame;
    MeasuringFrame judgedIn;
    // The document's heads' extras by slot: the types judge the rules, the
    // nominals (with --nominal) compare, a head's own readings combine with
    // `uncertainties`.
    HeadExtrasList heads;
    // --nominal: each head against its CAD nominal.
    bool withNominal = false;
    // The number of each set-up's head readings and their Type A parts.
    bool withReadings = false;
    // --fit: each head's fit of the tensor over the fixture's set-ups.
    bool withFit = false;
    std::vector<SetUp> fixture = StandardFixture();
};

// check's CSV: the header row, then one row per club in list order (the
// row's end included in each): Row, ClubNo, ClubName, Findings (codes
// joined by ";"); then Hints (codes joined by ";") when asked for; then
// IzcAt60 (kg-cm^2), MarginAt60 (g-cm^2, at most four significant digits,
// empty when the readings could not be judged), MOIRule and VolumeRule
// (the verdicts' names under the decision rule), Frame (the name of the
// frame they were judged in) with the rules, and when a decision rule is
// stated PConf(IzcAt60) and PConf(Volume) (the probability of conformity,
// four significant digits, empty where the rule is not-subject or the
// readings no rigid body's) and Decision (the rule's name): without one
// the verdicts are zones' and the row is as it always was; then u(EigenX) .. u(EllipsoidVolume)
// when uncertainties are asked for, and u(IzcAt60) with both; last, with
// the axes, Axis1x .. Axis3z: the principal axes' unit vectors, largest
// moment first, each along its nearest frame axis's positive side (empty
// without axes); then, with the readings, n(Ixx) .. n(Izx) and uA(Ixx) ..
// uA(Izx), the head readings' number and the Type A uncertainty of each
// set-up's value taken, and Outliers, the readings Grubbs' two-sided test
// at 0.05 flags (at most one a set) as Quantity:index, ";"-separated, the
// index counted from 1 in the order read ("Ixx:3"; "Ixx:tare:2" for the
// empty fixture's), of every quantity read in the order Mass, CMx .. CMz,
// Ixx .. Izx; last, with the nominal, d(Mass), d(CMx) .. d(Tzx):
// each quantity less its nominal (the tensor's elements, minus the products
// of inertia, in the moments' unit), and Nominal: "within", "undecided",
// "outside" and the first quantity outside ("outside CMy"), or nothing when
// no quantity has a tolerance; every field empty for a head without a
// nominal; last, with the fit, FitN, FitDoF, FitChi2, FitP, FitWorst and
// FitWorstW (empty for a head whose readings give no fit). Uncertainties
// have three significant digits; one that does not exist reads "inf".
[[nodiscard]] std::string CheckHeader(const CheckRequest& request);
// Appends the row of the club at `row` of the document, as entered; true
// when the club has findings.
bool AppendCheckRow(std::string& out, std::size_t row, const ClubMeasurements& entered,
                    const CheckRequest& request);

} // namespace orv::cli
