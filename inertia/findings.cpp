// The physical consistency of one club's readings, judged from the
// measurements and from the principal moments the computation found.
#include "inertia/internal/computation_state.h"

#include "numeric/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orv {

// Maps each code to the stable name used in files and tools. The final empty string is reached
// only by a value outside the enumeration.
const char* FindingName(FindingCode code)
{
    switch (code) {
    case FindingCode::MassNotPositive:
        return "mass-not-positive";
    case FindingCode::VolumeNotPositive:
        return "volume-not-positive";
    case FindingCode::NonFiniteInput:
        return "non-finite-input";
    case FindingCode::NotPositiveDefinite:
        return "not-positive-definite";
    case FindingCode::TriangleInequality:
        return "triangle-inequality";
    case FindingCode::EllipsoidBounded:
        return "ellipsoid-bounded";
    case FindingCode::AxesIllDefined:
        return "axes-ill-defined";
    }
    return "";
}

namespace inertia {
namespace {

// How far the triangle inequality may be missed, relative to the largest
// moment, before it counts: rounding in the readings and the computation.
constexpr double kTriangleTolerance = 1e-6;
// Two principal moments closer than this, relative to the largest, cannot
// be told apart by real instruments.
constexpr double kDistinctMoments = 0.01;

// Every number in a finding's text goes through this one format, with precision 6.
std::string Number(double value) { return FormatGeneral(value, 6); }

// Numbers with their units as the findings write them, in plain ASCII:
// "200 g", "6 kg-cm^2", "7.05 oz", "4.1 oz-in^2".
struct UnitWords {
    // Held by reference, so a UnitWords must not outlive the DisplayUnits it was built from.
    const DisplayUnits& units;

    [[nodiscard]] std::string Moment(double kgCm2) const
    {
        // Converts from kg-cm^2 by the chosen unit's factor. The unit name is left to MomentUnit,
        // so that a list of moments can share one trailing unit.
        return Number(kgCm2 * PerKgCm2(units.moment));
    }
    [[nodiscard]] std::string MomentUnit() const
    {
        std::string name(MomentUnitName(units.moment)); // "oz-in2"
        // Inserts a caret before the name's last character, so "oz-in2" becomes "oz-in^2".
        name.insert(name.size() - 1, "^");
        return name;
    }
    [[nodiscard]] std::string Mass(double grams) const
    {
        return Number(grams * PerGram(units.mass)) + " " + std::string(MassUnitName(units.mass));
    }
    [[nodiscard]] std::string Length(double mm) const
    {
        return Number(mm * PerMm(units.length)) + " " + std::string(LengthUnitName(units.length));
    }
    [[nodiscard]] std::string Moments(const std::array<double, 3>& moments) const
    {
        // Writes the three moments as "a, b and c unit", with the unit once at the end.
        return Moment(moments[0]) + ", " + Moment(moments[1]) + " and " + Moment(moments[2]) + " "
               + MomentUnit();
    }
};

// The principal moments, when the computation found all three.
bool PrincipalMoments(const EllipsoidGeometry& geometry, std::array<double, 3>& moments)
{
    // Moments the decomposition did not produce read 0 and would look non-positive, so they are
    // not judged at all.
    if (!geometry.principalAxesFound)
        return false;
    moments = geometry.principalMoments;
    // A NaN or infinite moment also gives false, so every moment finding is skipped rather than
    // judged on it.
    return std::all_of(moments.begin(), moments.end(), [](double m) { return std::isfinite(m); });
}

} // namespace

bool NotPositiveDefinite(const std::array<double, 3>& moments)
{
    // A zero moment counts as a failure: the moments must all be strictly above 0.
    return *std::min_element(moments.begin(), moments.end()) <= 0;
}

bool BreaksTriangleInequality(double moment, double sumOfTheOthers, double largest)
{
    // The tolerance scales with the largest moment. With a largest of 10 kg-cm^2 the allowance is
    // 1e-5, so 6.000005 against a sum of 6 is not a break, while 6.00002 is.
    return moment > sumOfTheOthers + kTriangleTolerance * largest;
}

bool FitsARigidBody(const std::array<double, 3>& moments)
{
    // The largest magnitude is taken before the sign test, so the tolerance is still defined when
    // a moment is negative.
    const double largest = std::max(
        {std::fabs(moments[0]), std::fabs(moments[1]), std::fabs(moments[2])});
    if (NotPositiveDefinite(moments))
        return false;
    // (i + 1) % 3 and (i + 2) % 3 name the other two moments for each i; for i = 2 they are 0 and
    // 1.
    for (int i = 0; i < 3; ++i)
        if (BreaksTriangleInequality(moments[i], moments[(i + 1) % 3] + moments[(i + 2) % 3],
                                     largest))
            return false;
    return true;
}

bool IndistinctMoments(double a, double b, double largest)
{
    // The test is relative to the largest moment. With a largest of 10, moments 5.00 and 5.09
    // differ by 0.09 < 0.1 and count as indistinct. A largest of 0 never counts, so all-zero
    // moments raise no axes finding.
    return largest > 0 && std::fabs(a - b) < kDistinctMoments * largest;
}

std::vector<Finding> FindingsOf(const ClubMeasurements& club, const EllipsoidGeometry& geometry,
                                const DisplayUnits& units)
{
    const UnitWords in{units};
    std::vector<Finding> findings;
    // Written as !(x > 0) so that a NaN mass is reported as well.
    if (!(club.Mass > 0))
        findings.push_back({FindingCode::MassNotPositive, "The mass is " + in.Mass(club.Mass)
                                                              + "; a head's mass is more than 0."});
    // The volume is always written in cc; no display unit applies to it.
    if (!(club.Volume > 0))
        findings.push_back(
            {FindingCode::VolumeNotPositive,
             "The volume is " + Number(club.Volume) + " cc; a head's volume is more than 0."});
    std::string nonFinite;
    // Gathers the names of every entered reading that is NaN or infinite into one comma-separated
    // list, giving a single finding however many readings are bad.
    for (const MeasuredReal& field : kEnteredReals) {
        if (!std::isfinite(club.*field.member))
            nonFinite += (nonFinite.empty() ? "" : ", ") + std::string(field.name);
    }
    if (!nonFinite.empty())
        findings.push_back(
            {FindingCode::NonFiniteInput, "Not a number, or infinite: " + nonFinite
                                              + ". Only a damaged file holds such values."});

    std::array<double, 3> moments{};
    // The moment findings below need all three finite principal moments; otherwise only the input
    // findings above can appear.
    if (PrincipalMoments(geometry, moments)) {
        const double largest = std::max(
            {std::fabs(moments[0]), std::fabs(moments[1]), std::fabs(moments[2])});
        if (NotPositiveDefinite(moments))
            findings.push_back({FindingCode::NotPositiveDefinite,
                                "The principal moments are " + in.Moments(moments)
                                    + ": one is not above 0, so the centre of gravity or the "
                                      "readings are wrong."});
        // Gives at most one triangle finding: the loop stops at the first moment that exceeds the
        // sum of the other two.
        for (int i = 0; i < 3; ++i) {
            const double others = moments[(i + 1) % 3] + moments[(i + 2) % 3];
            if (BreaksTriangleInequality(moments[i], others, largest)) {
                findings.push_back({FindingCode::TriangleInequality,
                                    "The principal moment " + in.Moment(moments[i]) + " "
                                        + in.MomentUnit() + " exceeds the sum of the other two, "
                                        + in.Moment(others) + " " + in.MomentUnit()
                                        + ": no rigid body has such moments."});
                break;
            }
        }
        // When both bounds were hit, the text names only the floor. The 3 and 150 are millimetres,
        // converted to the display length unit.
        if (geometry.raisedToFloor || geometry.cutAtCap)
            findings.push_back(
                {FindingCode::EllipsoidBounded,
                 std::string("A semi-axis of the equivalent ellipsoid was ")
                     + (geometry.raisedToFloor ? "raised to the " + in.Length(3) + " floor"
                                               : "cut at the " + in.Length(150) + " cap")
                     + ", so its volume or shape is not that of a uniform body with these "
                       "moments."});
        // Compares each moment with the next one round (pairs 0-1, 1-2, 2-0) and reports only the
        // first close pair.
        for (int i = 0; i < 3; ++i) {
            const double a = moments[i];
            const double b = moments[(i + 1) % 3];
            if (IndistinctMoments(a, b, largest)) {
                findings.push_back({FindingCode::AxesIllDefined,
                                    "The principal moments " + in.Moment(a) + " and " + in.Moment(b)
                                        + " " + in.MomentUnit()
                                        + " are within 1% of each other: the readings "
                                          "cannot tell their axes apart, so those Ths and Phs are "
                                          "arbitrary."});
                break;
            }
        }
    }
    // The findings come out in FindingCode order, because each check appends at most one finding,
    // and the checks run in the enumeration's order.
    return findings;
}

} // namespace inertia

// The public entry point that takes display units; it passes straight through to FindingsOf.
std::vector<Finding> FindingsInUnits(const ClubMeasurements& club,
                                     const EllipsoidGeometry& geometry, const DisplayUnits& units)
{
    return inertia::FindingsOf(club, geometry, units);
}

} // namespace orv
