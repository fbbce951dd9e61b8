// A head's nominal from text as people paste it: a CAD program's plain-text
// mass-properties report, or a row of ten numbers.
//
// The report is read in its common form, "Mass = 215.4 grams", "Center of
// mass: ( millimeters ) X = ... Y = ... Z = ...", and "Moments of inertia:
// ( grams * square millimeters ) Taken at the center of mass and aligned
// with the output coordinate system. Lxx = ... Lxy = ... Lxz = ... Lyx =
// ... Lyy = ... Lyz = ... Lzx = ... Lzy = ... Lzz = ...", whose L's are the
// tensor's elements about the centre of mass. Spacing and line breaks are
// free and the rest of the report is passed over; a quantity missing or in
// another unit is an error naming it.
//
// A row of numbers is Mass (g), CMx, CMy, CMz (mm), Txx, Tyy, Tzz, Txy, Tyz,
// Tzx (kg-cm^2, tensor elements), separated by spaces, tabs, commas or
// semicolons.
#pragma once

#include "clubs/head_nominal.h"

#include <stdexcept>
#include <string_view>

namespace orv {

class NominalTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The nominal the text states, without tolerances; throws NominalTextError
// saying what is missing or wrong.
[[nodiscard]] HeadNominal ParseNominalText(std::string_view text);

} // namespace orv
