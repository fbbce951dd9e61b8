// The set-ups' names and lines. A standard set-up's direction is exact to
// the bit, so that the six standard readings mean what the computation
// takes them to mean however a fixture is entered.
#include "clubs/fixture_setups.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace orv {
namespace {

// Each nonzero component of a diagonal set-up; two of them square to a sum of 1, which gives a
// unit vector.
constexpr double kHalfRoot2 = std::numbers::sqrt2 / 2;

// Kept in step with kStandard below: the k-th quantity is the reading of the k-th standard set-up.
constexpr std::array<ReadQuantity, kStandardSetUps> kStandardQuantities = {
    ReadQuantity::Ixx, ReadQuantity::Iyy, ReadQuantity::Izz,
    ReadQuantity::Ixy, ReadQuantity::Iyz, ReadQuantity::Izx};

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

} // namespace

const std::array<SetUp, kStandardSetUps>& StandardSetUps()
{
    // Built once on first call and returned by reference, so every caller compares against the
    // same exact directions.
    static const std::array<SetUp, kStandardSetUps> kStandard = {{
        {"x", {1, 0, 0}},
        {"y", {0, 1, 0}},
        {"z", {0, 0, 1}},
        {"xy", {kHalfRoot2, kHalfRoot2, 0}},
        {"yz", {0, kHalfRoot2, kHalfRoot2}},
        {"zx", {kHalfRoot2, 0, kHalfRoot2}},
    }};
    return kStandard;
}

std::optional<ReadQuantity> StandardSetUpQuantity(std::string_view name)
{
    const auto& standard = StandardSetUps();
    const auto found = std::ranges::find(standard, name, &SetUp::name);
    if (found == standard.end())
        return std::nullopt;
    // The set-up's place in the array picks its quantity: "yz", fifth, gives Iyz.
    return kStandardQuantities[static_cast<std::size_t>(found - standard.begin())];
}

const SetUp& StandardSetUpOf(ReadQuantity moment)
{
    // The moment's index, counted from Ixx's, picks the entry of the six standard set-ups.
    return StandardSetUps()[IndexOf(moment) - IndexOf(ReadQuantity::Ixx)];
}

bool IsSetUpName(std::string_view name)
{
    // Quantity names are refused so that a readings file's column could not be read both as a
    // quantity and as a set-up.
    return !name.empty() && name.size() <= kLongestSetUpName
           && std::ranges::all_of(name,
                                  [](char c) {
                                      return std::isalnum(static_cast<unsigned char>(c)) != 0
                                             || c == '-' || c == '_';
                                  })
           && !ParseReadQuantity(name);
}

std::vector<SetUp> StandardFixture() { return {StandardSetUps().begin(), StandardSetUps().end()}; }

const SetUp* FindSetUp(std::span<const SetUp> fixture, std::string_view name)
{
    const auto found = std::ranges::find(fixture, name, &SetUp::name);
    // Points into the caller's storage and stays valid only as long as that does.
    return found == fixture.end() ? nullptr : &*found;
}

double AngleBetweenLines(const Direction& a, const Direction& b)
{
    // The sine from the cross product keeps its precision for small angles,
    // where the cosine's would not.
    const Direction cross = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                             a[0] * b[1] - a[1] * b[0]};
    const double sine = std::hypot(cross[0], cross[1], cross[2]);
    // Taking the absolute value makes n and -n one line: for (1,0,0) and (-1,0,0) the sine is 0
    // and the cosine 1, so the angle is 0. This keeps the result within 0 to 90.
    const double cosine = std::fabs(a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
    return std::atan2(sine, cosine) * 180 / std::numbers::pi;
}

std::optional<std::string> SetUpFault(std::span<const SetUp> fixture, SetUp& candidate)
{
    // The checks run in this order, and only the first fault is returned.
    if (!IsSetUpName(candidate.name))
        return "the set-up's name " + Quoted(candidate.name)
               + " is not 1 to 16 letters, digits, - and _ (nor a quantity's name)";
    Direction& n = candidate.direction;
    if (!std::ranges::all_of(n, [](double c) { return std::isfinite(c); }))
        return "the direction of " + Quoted(candidate.name) + " is not finite";
    const double length = std::hypot(n[0], n[1], n[2]);
    // Finite components can still overflow the length to infinity. The negated comparison catches
    // both zero and NaN.
    if (!(length > 0) || !std::isfinite(length))
        return "the direction of " + Quoted(candidate.name) + " is zero or beyond range";
    // The direction is normalised in place before the later checks, so the candidate comes back
    // changed even when one of them then fails.
    for (double& c : n)
        c /= length;
    if (const std::optional<ReadQuantity> standard = StandardSetUpQuantity(candidate.name)) {
        const SetUp& own = StandardSetUpOf(*standard);
        // A standard name must lie within 0.1 degrees of its own line. It then takes the exact
        // direction: "x" given as (2,0,0.001) is about 0.03 degrees off, so it is accepted and
        // becomes (1,0,0).
        if (AngleBetweenLines(n, own.direction) >= kLeastSetUpAngle)
            return "the standard set-up " + Quoted(candidate.name)
                   + " has its own direction; name this line otherwise";
        n = own.direction;
    }
    for (const SetUp& other : fixture) {
        if (other.name == candidate.name) {
            // A standard name meeting its own entry, already snapped to the same direction, is not
            // a duplicate, so checking "x" against StandardFixture() passes.
            if (StandardSetUpQuantity(candidate.name) && other.direction == n)
                continue;
            return "the set-up " + Quoted(candidate.name) + " is named twice";
        }
        // Every set-up, the standard ones included, counts as a line the candidate must stay clear
        // of.
        if (AngleBetweenLines(n, other.direction) < kLeastSetUpAngle)
            return "the set-ups " + Quoted(other.name) + " and " + Quoted(candidate.name)
                   + " are within 0.1 degrees of one line";
    }
    return std::nullopt;
}

} // namespace orv
