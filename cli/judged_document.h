// A document as the commands that paint it read it (report, plot): its
// clubs, the frame they are judged in, the heads' types, CAD nominals,
// readings and lots, or what keeps it from being read, in the words every command
// uses.
#pragma once

#include "clubs/club_list.h"
#include "clubs/fixture_setups.h"
#include "clubs/head_extras.h"
#include "inertia/measuring_frame.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orv::cli {

struct JudgedDocument {
    ClubList clubs;
    MeasuringFrame frame;       // --frame, else the document's, else lie-0
    HeadExtrasList heads;       // by slot
    std::vector<SetUp> fixture; // the standard six and the document's own
    std::optional<CalibrationCheck> calibration;
    // The document's decision rule's name; empty when it states none.
    std::string decision;
};

// The document at `input`, judged in the frame given or its own; else the
// line that says why not ("heads.orv: ...", "not enough memory for ...").
[[nodiscard]] std::variant<JudgedDocument, std::string>
ReadJudgedDocument(const std::string& input, const std::optional<MeasuringFrame>& frame);

} // namespace orv::cli
