// The tensor about the measuring origin fitted by weighted least squares to
// the moments read on any set of set-ups that determines it, with what the
// residuals say about each set-up: its redundancy, its normalised residual
// (Baarda's w), the least blunder it would show (MDB) and its flag.
//
// A reading about the unit axis n through the origin is n' J n = a' theta,
// a = (nx^2, ny^2, nz^2, 2 nx ny, 2 ny nz, 2 nz nx), theta the tensor's six
// elements about the origin (moments, and minus the products) as the six
// standard readings give them: theta_xy = I(xy) - (I(x) + I(y)) / 2.
#pragma once

#include "clubs/fixture_setups.h"
#include "clubs/head_readings.h"
#include "inertia/uncertainty.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace orv {

using TensorElements = std::array<double, 6>;             // xx, yy, zz, xy, yz, zx
using Covariance6 = std::array<std::array<double, 6>, 6>; // row by row

// One set-up's moment as the head's readings gave it.
struct SetUpObservation {
    std::string name;
    Direction direction{}; // unit
    double taken = 0;      // the value taken, kg-cm^2
    double u = 0;          // its standard uncertainty; 0 when unknown
};

// Baarda's data snooping at alpha = 0.1 % (two-sided) and a power of 80 %.
inline constexpr double kOutlierW = 3.29;
inline constexpr double kMdbFactor = 4.13;
// Below this redundancy a set-up's reading is barely checked by the others.
inline constexpr double kLeastTestableRedundancy = 0.05;

enum class SetUpFlag { None, Outlier, Untestable };
[[nodiscard]] std::string_view SetUpFlagName(SetUpFlag flag); // "", "outlier", "untestable"

struct SetUpResidual {
    double fitted = 0;     // a' theta-hat
    double residual = 0;   // taken - fitted
    double redundancy = 0; // r = 1 - h_kk
    // Without uncertainties, and on an untestable set-up, there is none.
    std::optional<double> w;
    std::optional<double> mdb; // none without uncertainties; infinite for r = 0
    SetUpFlag flag = SetUpFlag::None;
};

struct TensorFit {
    TensorElements theta{};
    // (A'WA)^-1, a priori; multiplied by chi2 / dof it is the a posteriori
    // one. Without uncertainties the weights are 1 and this is in units of
    // a reading's variance.
    Covariance6 covariance{};
    bool weighted = false;             // every set-up had an uncertainty
    std::size_t dof = 0;               // n - 6
    double chi2 = 0;                   // sum of (e / u)^2; 0 without uncertainties
    std::optional<double> p;           // P(chi2_dof > chi2); none when dof is 0 or unweighted
    std::vector<SetUpResidual> setUps; // in the observations' order
    // The set-up with the largest |w|; none when none is testable.
    std::optional<std::size_t> worst;
    // The fitted moments about the six standard set-ups (Ixx .. Izx as the
    // record holds them) and their covariance.
    TensorElements standardMoments{};
    Covariance6 standardCovariance{};
};

// The fit, or why there is none: set-ups that do not determine the tensor
// (fewer than six, or all in too few directions: rank below 6).
struct FitRefusal {
    std::string why;
};
using FitOutcome = std::variant<TensorFit, FitRefusal>;

// Where there are no uncertainties to weigh by (any u is 0), each reading
// counts alike and no statistics are given. With exactly six set-ups the
// fit passes through every reading: their fitted moments are the values
// taken to the bit, and so is a standard set-up's standard moment.
[[nodiscard]] FitOutcome FitTensor(std::span<const SetUpObservation> observations);

// How well a set of set-ups can measure before anyone measures: cond(A),
// the standard deviation of each element of the tensor, each set-up's
// redundancy and MDB, in units of one reading's u (all readings alike).
struct DesignScore {
    double condition = 0;
    TensorElements deviations{};
    std::vector<double> redundancy;
    std::vector<double> mdb; // infinite where the redundancy is 0
};
[[nodiscard]] std::variant<DesignScore, FitRefusal> ScoreDesign(std::span<const SetUp> setUps);

// a(n): the row of the design matrix for a set-up's direction.
[[nodiscard]] TensorElements DesignRow(const Direction& n);

// A head's readings take a fit when it has a reading on a set-up beyond the
// standard six.
[[nodiscard]] bool NeedsFit(const HeadReadings& readings);

// Every set-up of `fixture` with head readings of this head, its value
// taken and its uncertainty (the instrument's for that value with the
// readings' Type A part); a set-up the fixture does not define is refused.
[[nodiscard]] std::variant<std::vector<SetUpObservation>, FitRefusal>
ObservationsOf(const HeadReadings& readings, std::span<const SetUp> fixture,
               const InputUncertainties& instrument);

// The head's fit, from its readings: a refusal names the set-ups.
[[nodiscard]] FitOutcome FitHead(const HeadReadings& readings, std::span<const SetUp> fixture,
                                 const InputUncertainties& instrument);

// Writes a head's values taken into `club`: as TakeValues does for a head
// that needs no fit (to the bit); for one that does, its six moments are
// the fit's moments about the six standard set-ups. A head whose fit is
// refused keeps `club` as it was, and the refusal names the head's
// set-ups.
[[nodiscard]] std::optional<FitRefusal> TakeHeadValues(const HeadReadings& readings,
                                                       std::span<const SetUp> fixture,
                                                       const InputUncertainties& instrument,
                                                       ClubMeasurements& club);

} // namespace orv
