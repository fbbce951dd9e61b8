// Heads pasted from a spreadsheet: tab-separated lines, one head each, with
// or without the header line Copy writes. Read whole or not at all, so that
// a paste adds every head or, naming the first cell it cannot read, none.
#pragma once

#include "clubs/club_record.h"

#include <QString>

#include <vector>

namespace orv::ui {

struct PastedClubs {
    std::vector<ClubMeasurements> clubs;
    QString problem; // empty when every row was read
};

// With a header line (its first cell "No." or "ClubNo"), the columns are
// found by their names: the grids' headers or orv-calc's CSV names, the
// first column of a name counting (Copy's second "Volume" is a result);
// columns of results or unknown names are left alone. Without one, each
// row holds the record's entered fields in order: No., Name, Mass, CM_x,
// CM_y, CM_z, Volume, I_xx, I_yy, I_zz, I_xy, I_yz, I_zx, Lie Angle, and
// perhaps Azimuth, the picture's name and the two reserved texts. A head
// without an azimuth gets 180, as the editor gives it.
[[nodiscard]] PastedClubs ReadPastedClubs(const QString& text);

} // namespace orv::ui
