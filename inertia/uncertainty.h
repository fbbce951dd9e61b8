// How uncertain each of the fourteen results is, given how uncertain the
// readings are: first-order propagation of independent input uncertainties
// through the computation itself, with a numerical Jacobian.
//
// The angles' derivatives follow the axis, not its stored direction: each
// principal axis of a perturbed computation is turned to point the way the
// unperturbed one does before its angles are compared, and an angle's
// change is taken across the +-180 degree wrap. A result whose derivative
// does not exist gets an infinite uncertainty: the angles of two axes whose
// moments are within 1% of each other, the azimuth of an axis along z, the
// equivalent volume when a semi-axis met the floor or the cap, everything
// when a reading is not a finite number. Derivatives are taken of the
// computation's double-precision values, before their rounding to the
// stored singles, so that small ones are not quantised.
#pragma once

#include "clubs/club_record.h"
#include "clubs/head_readings.h"
#include "inertia/ellipsoid_geometry.h"
#include "inertia/ellipsoid_of_inertia.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace orv {

// Standard uncertainties of the inputs; 0 means exact, and contributes
// nothing.
struct InputUncertainties {
    double mass = 0;    // g
    double centre = 0;  // mm, for each of CMx, CMy and CMz
    double reading = 0; // kg-cm^2 for each of the six readings, or % of it
    bool readingInPercent = false;
    double volume = 0;   // cc
    double lieAngle = 0; // degrees
    // A head's own Type A part of each quantity read repeatedly (in its
    // unit), combined in quadrature with the instrument's above; 0 for a
    // head without readings.
    std::array<double, kReadQuantities> typeA{};
    // The covariance (kg-cm^2 squared) of the six moments Ixx .. Izx when
    // they are a fit over more set-ups than six: correlated then, they are
    // propagated with it in place of their own uncertainties above.
    std::optional<std::array<std::array<double, 6>, 6>> momentCovariance{};

    friend bool operator==(const InputUncertainties&, const InputUncertainties&) = default;
};

// Whether any input's uncertainty is known.
[[nodiscard]] inline bool AnyKnown(const InputUncertainties& u)
{
    return u.mass > 0 || u.centre > 0 || u.reading > 0 || u.volume > 0 || u.lieAngle > 0
           || std::ranges::any_of(u.typeA, [](double typeA) { return typeA > 0; })
           || u.momentCovariance.has_value();
}

// The instrument's standard uncertainty of a moment reading of `value`
// kg-cm^2: absolute, or its percentage of the value.
[[nodiscard]] double ReadingUncertainty(const InputUncertainties& u, double value);

// The standard uncertainty of one entered reading of a head (not its
// azimuth): the instrument's, combined in quadrature with the head's own
// Type A part where it has one.
[[nodiscard]] double InputUncertaintyOf(float ClubMeasurements::*field,
                                        const ClubMeasurements& club, const InputUncertainties& u);

// The standard uncertainty of each result in the order of kResultReals and
// in its unit (degrees for the angles).
using ResultUncertainties = std::array<double, kResultReals.size()>;

// The computation as the editor's Calculate runs it (the azimuth at 180).
[[nodiscard]] ResultUncertainties UncertaintiesOf(const ClubMeasurements& club,
                                                  const InputUncertainties& inputs);

// The standard uncertainty of each of any values computed from the
// measurements, by the same propagation; infinite where one has no
// derivative.
[[nodiscard]] std::vector<double>
UncertaintiesOfValues(const ClubMeasurements& club, const InputUncertainties& inputs,
                      const std::function<std::vector<double>(const ClubMeasurements&)>& values);

// The values of a head's geometry beyond the fourteen results whose
// uncertainties the head window and the report give, in this order: the
// tensor's nine elements row by row, the three radii of gyration, the three
// semi-axes, the equivalent volume, the report's a, b and c.
inline constexpr std::size_t kGeometryTensor = 0;
inline constexpr std::size_t kGeometryRadii = 9;
inline constexpr std::size_t kGeometrySemiAxes = 12;
inline constexpr std::size_t kGeometryVolume = 15;
inline constexpr std::size_t kGeometryReportAxes = 16;
inline constexpr std::size_t kGeometryValues = 19;
[[nodiscard]] std::vector<double> GeometryValues(const EllipsoidGeometry& geometry);

} // namespace orv
