// The CAD nominals of a document's heads from a CSV, a row per head named
// by its ClubNo: Mass (g), CMx, CMy, CMz (mm), Txx, Tyy, Tzz, Txy, Tyz, Tzx,
// and optionally Convention, Units, TolMass, TolCM and TolT.
//
// Convention is "tensor" (the default: the off-diagonal columns are the
// tensor's elements, minus the products of inertia) or "products" (they are
// the products of inertia P = integral of x y dm, as some CAD programs write
// them). Units is the moments' unit: kg-cm2 (the default), g-cm2, kg-m2,
// g-mm2, oz-in2 or lb-in2. TolMass is in g or "P%" of the nominal mass,
// TolCM in mm for each coordinate, TolT in the row's unit or "P%" of the
// nominal's largest diagonal element; an empty tolerance is none.
//
// One head's nominal may come instead from a CAD program's mass properties
// report (inertia/nominal_text.h), as the head window's Paste reads it.
#pragma once

#include "clubs/club_record.h"
#include "clubs/head_extras.h"
#include "inertia/nominal_text.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::cli {

// Sets the nominal of every head of `slots` (slot 0 the spare) whose ClubNo
// a row of `csv` names, in `heads` (by slot); the
// others keep theirs. Throws ImportError naming the line and the column,
// `heads` unchanged: for a ClubNo no head has, one given twice, a
// missing column, a number that is none, a mass not above 0, a tolerance
// below 0 and a convention, unit or percentage that is not taken.
void ReadNominalsCsv(std::string_view csv, std::span<const ClubRecord> slots,
                     HeadExtrasList& heads);

// Sets the nominal of every head of `slots` numbered `clubNo` to the one a
// CAD program's report (or a row of ten numbers) `text` states, its
// off-diagonal numbers read in `convention` (else the report's products);
// each head keeps the tolerances its nominal had. Throws ImportError, with
// `heads` unchanged, for a number no head has, a text that is no
// nominal and a mass not above 0.
void ReadNominalReport(std::string_view text, const std::string& clubNo,
                       std::optional<OffDiagonalConvention> convention,
                       std::span<const ClubRecord> slots, HeadExtrasList& heads);

} // namespace orv::cli
