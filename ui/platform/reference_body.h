// The reference body the instrument is checked with belongs to the
// instrument, as its uncertainties do: its certificate's moment and
// standard uncertainty are kept in the user's settings, and a document's
// calibration check keeps the values it was judged with.
#pragma once

#include <optional>

namespace orv::ui {

struct ReferenceBody {
    double certificate = 0;            // kg-cm^2
    double certificateUncertainty = 0; // kg-cm^2, standard (k = 1)
};

// Nothing when none was entered, or what the settings hold is no moment.
[[nodiscard]] std::optional<ReferenceBody> LoadReferenceBody();
void SaveReferenceBody(const ReferenceBody& body);

} // namespace orv::ui
