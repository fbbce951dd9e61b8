/*
 * Suggests which single entry slip would explain a club record whose principal moments cannot
 * belong to a rigid body. The record as calculated is checked first; only when its moments exist
 * and fail FitsARigidBody is each slip from Slips undone in turn and the moments worked out again.
 * Slips whose undoing makes the moments fit are ranked by Margin, largest first, and the first
 * kMostHints are phrased as hints. The centre of gravity is turned onto the measurement lines once
 * and reused for every slip that leaves the centre alone.
 */
#include "inertia/repair_hints.h"

#include "inertia/ellipsoid_of_inertia.h"
#include "inertia/internal/computation_state.h"
#include "numeric/number_text.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

namespace orv {
namespace {

// The entered reals from `first` to `last`, as the club's table lists them.
constexpr std::span<const MeasuredReal> EnteredRealsFrom(float ClubMeasurements::*first,
                                                         float ClubMeasurements::*last)
{
    const auto from = std::ranges::find(kEnteredReals, first, &MeasuredReal::member);
    const auto to = std::ranges::find(kEnteredReals, last, &MeasuredReal::member);
    // The span includes `last`, hence the + 1; both members must be in kEnteredReals with `first`
    // before `last`.
    return {from, to + 1};
}

// The six readings and the three coordinates of the centre of gravity.
constexpr std::span<const MeasuredReal> kReadings = EnteredRealsFrom(&ClubMeasurements::Ixx,
                                                                     &ClubMeasurements::Izx);
constexpr std::span<const MeasuredReal> kCentre = EnteredRealsFrom(&ClubMeasurements::CMx,
                                                                   &ClubMeasurements::CMz);
// Fails to compile if kEnteredReals is reordered so that either range changes size.
static_assert(kReadings.size() == 6 && kCentre.size() == 3);

constexpr const char* kFits = " the readings would fit a rigid body.";

// The principal moments Calculate finds, when it finds all three: the
// tensor as the computation forms it, then its eigenvalues. `turned`, when
// given, holds the centre of gravity already turned onto the measurement
// lines, for readings whose centre is unchanged.
std::optional<std::array<double, 3>> PrincipalMoments(const ClubMeasurements& club,
                                                      const inertia::ComputationState* turned)
{
    // Built from the record, then given either the cached turned centre or a freshly turned one;
    // TransferToCentre needs the turned centre in place.
    inertia::ComputationState state(club);
    if (turned != nullptr) {
        state.c = turned->c;
        state.cx = turned->cx;
        state.cy = turned->cy;
        state.cxy = turned->cxy;
        state.cyz = turned->cyz;
        state.czx = turned->czx;
    } else {
        inertia::RotateCentre(state);
    }
    inertia::TransferToCentre(state);
    try {
        // A tensor whose eigenvalues cannot be found counts as no moments rather than as a failure
        // of the whole search.
        return state.T.EigenValues();
    } catch (const MatrixError&) {
        return std::nullopt;
    }
}

// How far the moments are from breaking either rule, against the largest.
double Margin(const std::array<double, 3>& m)
{
    const double largest = *std::max_element(m.begin(), m.end());
    double margin = *std::min_element(m.begin(), m.end());
    // m[i] is held against the other two: the slack m_j + m_k - m_i. Example: moments 3, 4 and 5
    // give slacks 6, 4 and 2 and a smallest moment of 3, so the margin is 2 / 5 = 0.4; a negative
    // margin breaks a rule.
    for (int i = 0; i < 3; ++i)
        margin = std::min(margin, m[(i + 1) % 3] + m[(i + 2) % 3] - m[i]);
    return margin / largest;
}

std::string Text(float value) { return FormatSingle(value); }

// One slip: how to undo it, and how to say it once it is chosen.
struct Slip {
    enum class Kind { TooLarge, TooSmall, Mass, Swap, Sign, Centre };
    Kind kind;
    // An index into kReadings for the reading kinds and into kCentre for Sign.
    int first = 0;  // the reading or coordinate
    int second = 0; // the other reading of a swap

    // Only these change the centre, so only they need RotateCentre again instead of the cached
    // turn.
    [[nodiscard]] bool MovesTheCentre() const { return kind == Kind::Sign || kind == Kind::Centre; }

    [[nodiscard]] ClubMeasurements Undo(const ClubMeasurements& club) const
    {
        ClubMeasurements undone = club;
        switch (kind) {
        case Kind::TooLarge:
            // A reading ten times too large is undone by dividing it by ten.
            undone.*kReadings[first].member = club.*kReadings[first].member / 10;
            break;
        case Kind::TooSmall:
            undone.*kReadings[first].member = club.*kReadings[first].member * 10;
            break;
        case Kind::Mass:
            undone.Mass = club.Mass / 10;
            break;
        case Kind::Swap:
            std::swap(undone.*kReadings[first].member, undone.*kReadings[second].member);
            break;
        case Kind::Sign:
            undone.*kCentre[first].member = -(club.*kCentre[first].member);
            break;
        case Kind::Centre:
            // All three coordinates are scaled together, keeping the centre's direction.
            for (const MeasuredReal& c : kCentre)
                undone.*c.member = club.*c.member / 10;
            break;
        }
        return undone;
    }

    [[nodiscard]] RepairHint Hint(const ClubMeasurements& club) const
    {
        // The message quotes the undone values, so the text always agrees with what Undo tried.
        const ClubMeasurements undone = Undo(club);
        switch (kind) {
        case Kind::TooLarge:
        case Kind::TooSmall: {
            const MeasuredReal& r = kReadings[first];
            const bool large = kind == Kind::TooLarge;
            // A short code such as the reading's name with "/10", followed by the sentence for the
            // user.
            return {std::string(r.name) + (large ? "/10" : "*10"),
                    FieldLabel(r) + " is perhaps ten times too " + (large ? "large" : "small")
                        + ": with " + Text(undone.*r.member) + " instead of " + Text(club.*r.member)
                        + kFits};
        }
        case Kind::Mass:
            return {"Mass/10", "The mass is perhaps ten times too large: with " + Text(undone.Mass)
                                   + " g instead of " + Text(club.Mass) + " g" + kFits};
        case Kind::Swap: {
            const MeasuredReal& a = kReadings[first];
            const MeasuredReal& b = kReadings[second];
            return {std::string(a.name) + "<>" + b.name,
                    FieldLabel(a) + " and " + FieldLabel(b) + " are perhaps swapped: with "
                        + Text(club.*b.member) + " and " + Text(club.*a.member) + " instead of "
                        + Text(club.*a.member) + " and " + Text(club.*b.member) + kFits};
        }
        case Kind::Sign: {
            const MeasuredReal& c = kCentre[first];
            return {std::string("-") + c.name, FieldLabel(c) + " perhaps has the wrong sign: with "
                                                   + Text(undone.*c.member) + " mm instead of "
                                                   + Text(club.*c.member) + " mm" + kFits};
        }
        case Kind::Centre: {
            const auto point = [](const ClubMeasurements& m) {
                return "(" + Text(m.CMx) + ", " + Text(m.CMy) + ", " + Text(m.CMz) + ") mm";
            };
            return {"CM/10", "The centre of gravity is perhaps ten times too far out: with "
                                 + point(undone) + " instead of " + point(club) + kFits};
        }
        }
        // Every Kind returns inside the switch; this is reached only for a value outside the enum.
        return {};
    }
};

// Every slip tried, in a fixed order.
std::vector<Slip> Slips()
{
    // Twelve tenfold slips (two per reading), the mass, fifteen swaps, three signs and the centre:
    // 32 tries, in the order that breaks ties between equal margins.
    std::vector<Slip> slips;
    const int readings = static_cast<int>(std::size(kReadings));
    for (int r = 0; r < readings; ++r) {
        slips.push_back({Slip::Kind::TooLarge, r});
        slips.push_back({Slip::Kind::TooSmall, r});
    }
    slips.push_back({Slip::Kind::Mass});
    for (int a = 0; a < readings; ++a)
        for (int b = a + 1; b < readings; ++b)
            slips.push_back({Slip::Kind::Swap, a, b});
    for (int c = 0; c < static_cast<int>(std::size(kCentre)); ++c)
        slips.push_back({Slip::Kind::Sign, c});
    slips.push_back({Slip::Kind::Centre});
    return slips;
}

} // namespace

std::vector<RepairHint> RepairHintsOf(const ClubMeasurements& club)
{
    // A record with any non-finite entered real gives no hints.
    const ClubMeasurements asCalculated = AsCalculated(club);
    for (const MeasuredReal& field : kEnteredReals)
        if (!std::isfinite(asCalculated.*field.member))
            return {};
    // The turned centre depends only on the centre of gravity, so it is worked out once here for
    // every slip that leaves it alone.
    inertia::ComputationState turned(asCalculated);
    inertia::RotateCentre(turned);
    const auto moments = PrincipalMoments(asCalculated, &turned);
    // Nothing to suggest when the moments cannot be found or already fit.
    if (!moments || inertia::FitsARigidBody(*moments))
        return {};

    std::vector<std::pair<double, Slip>> found;
    for (const Slip& slip : Slips()) {
        const auto undone = PrincipalMoments(slip.Undo(asCalculated),
                                             slip.MovesTheCentre() ? nullptr : &turned);
        // A slip counts only when undoing it gives moments that fit.
        if (undone && inertia::FitsARigidBody(*undone))
            found.emplace_back(Margin(*undone), slip);
    }
    // The widest margin first; stable_sort keeps Slips' order among equal margins.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<RepairHint> hints;
    for (const auto& [margin, slip] : found) {
        // At most kMostHints hints, the best first.
        if (hints.size() == kMostHints)
            break;
        hints.push_back(slip.Hint(asCalculated));
    }
    return hints;
}

} // namespace orv
