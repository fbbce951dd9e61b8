// A head's nominal from text as people paste it: a CAD program's plain-text
// mass-properties report, or a row of ten numbers.
//
// The report is read in its common form, "Mass = 215.4 grams", "Center of
// mass: ( millimeters ) X = ... Y = ... Z = ...", and "Moments of inertia:
// ( grams * square millimeters ) Taken at the center of mass and aligned
// with the output coordinate system. Lxx = ... Lxy = ... Lxz = ... Lyx =
// ... Lyy = ... Lyz = ... Lzx = ... Lzy = ... Lzz = ...". Its off-diagonal
// L's are products of inertia, Lxy = Pxy = integral of x y dm, so the
// tensor's element is -Lxy; a text known to give tensor elements is read
// as such when asked. The units are the report's own headings: the mass in
// grams, kilograms, pounds or ounces, lengths in millimeters, centimeters,
// meters or inches, the moments in any of those masses times the square of
// any of those lengths ("kilograms * square meters"); a heading left out is
// grams, millimeters, grams * square millimeters. Spacing and line breaks
// are free and the rest of the report is passed over; a quantity missing
// or in another unit is an error naming it.
//
// A row of numbers is Mass (g), CMx, CMy, CMz (mm), Txx, Tyy, Tzz, Txy, Tyz,
// Tzx (kg-cm^2, tensor elements unless asked otherwise), separated by
// spaces, tabs, commas or semicolons.
#pragma once

#include "clubs/head_nominal.h"

#include <optional>
#include <stdexcept>
#include <string_view>

namespace orv {

class NominalTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a text's off-diagonal numbers are: products of inertia P = integral
// of x y dm, or the tensor's elements T = -P.
enum class OffDiagonalConvention { Products, Tensor };
// "products", "tensor".
[[nodiscard]] std::string_view ConventionName(OffDiagonalConvention convention);
[[nodiscard]] std::optional<OffDiagonalConvention> ParseConvention(std::string_view name);

// The nominal a text states and the convention its off-diagonal numbers
// were read in.
struct NominalText {
    HeadNominal nominal;
    OffDiagonalConvention convention = OffDiagonalConvention::Products;
};

// The nominal the text states, without tolerances, its off-diagonal numbers
// read in `convention`, else as a report's products and a row's tensor
// elements; throws NominalTextError saying what is missing or wrong.
[[nodiscard]] NominalText
ReadNominalText(std::string_view text,
                std::optional<OffDiagonalConvention> convention = std::nullopt);
[[nodiscard]] HeadNominal ParseNominalText(std::string_view text);

// The nominal with its off-diagonal numbers taken in the other convention:
// each negated (a zero stays +0).
[[nodiscard]] HeadNominal InOtherConvention(HeadNominal nominal);

} // namespace orv
