// What CAD says a head should be, kept beside the measured head so that the
// two can be compared: its mass, centre of gravity and inertia tensor about
// the centre of gravity in the measuring frame, each with an optional
// tolerance. The club data file has no place for it; a workbook keeps it.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <variant>

namespace orv {

// How far a measured quantity may lie from its nominal value: an amount in
// the quantity's unit, or a percentage of a reference the quantity names
// (the nominal mass for the mass, the nominal's largest diagonal element for
// the tensor).
struct NominalTolerance {
    double amount = 0;
    bool percent = false;

    friend bool operator==(const NominalTolerance&, const NominalTolerance&) = default;
};

// Why a text is no tolerance, in the order it is found out.
enum class ToleranceFault {
    PercentNotTaken, // "P%" where only an amount is taken
    NotANumber,
    BelowZero,
    OverAHundredPercent, // which would allow any sign
};

// A tolerance as it is typed, trimmed as the caller trims its fields: nothing
// for none, "P%" a percentage of 0 to 100 (where `mayBePercent`), else an
// amount of 0 or more. `numberOf` reads the number, without its "%", as
// the caller takes numbers (an amount in the stored unit, a percentage as
// it is), nullopt where there is none; it may also throw a message of its
// own for that.
using ToleranceRead = std::variant<std::optional<NominalTolerance>, ToleranceFault>;
using ToleranceNumberReader =
    std::function<std::optional<double>(std::string_view number, bool percent)>;
[[nodiscard]] ToleranceRead ReadToleranceText(std::string_view text, bool mayBePercent,
                                              const ToleranceNumberReader& numberOf);

// The quantities a nominal states, in this order everywhere (files, tables,
// the comparison): the mass in g, the centre of gravity in mm, the tensor's
// six elements in kg-cm^2.
enum class NominalQuantity { Mass, CMx, CMy, CMz, Txx, Tyy, Tzz, Txy, Tyz, Tzx };
inline constexpr std::size_t kNominalQuantities = 10;
inline constexpr std::array<std::string_view, kNominalQuantities> kNominalQuantityNames = {
    "Mass", "CMx", "CMy", "CMz", "Txx", "Tyy", "Tzz", "Txy", "Tyz", "Tzx"};

struct HeadNominal {
    double Mass = 0;            // g
    std::array<double, 3> CM{}; // mm: x, y, z
    // kg-cm^2, Txx, Tyy, Tzz, Txy, Tyz, Tzx: the elements of the tensor
    // T = integral of (|r|^2 1 - r r^T) dm, so an off-diagonal element is
    // minus the product of inertia (Txy = -Pxy, Pxy = integral of x y dm).
    std::array<double, 6> Tensor{};
    std::optional<NominalTolerance> TolMass; // g or % of Mass
    std::optional<NominalTolerance> TolCM;   // mm, each coordinate
    std::optional<NominalTolerance> TolT;    // kg-cm^2 or % of the largest diagonal element

    // The quantities as numbers, in the order of NominalQuantity.
    [[nodiscard]] std::array<double, kNominalQuantities> Values() const
    {
        return {Mass,      CM[0],     CM[1],     CM[2],     Tensor[0],
                Tensor[1], Tensor[2], Tensor[3], Tensor[4], Tensor[5]};
    }

    // The nominal of the quantities in the order of NominalQuantity (the
    // inverse of Values), without tolerances.
    [[nodiscard]] static HeadNominal OfValues(const std::array<double, kNominalQuantities>& values);

    friend bool operator==(const HeadNominal&, const HeadNominal&) = default;
};

} // namespace orv
