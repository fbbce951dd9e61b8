// orv-calc's set-up commands: `setups` (the fixture's set-ups from a CSV of
// SetUp,Nx,Ny,Nz into a workbook), `fit` (each head's fit, a row per head
// and set-up), `plan` (how well a set of set-ups can measure, before anyone
// measures, and the nine- and ten-axis proposals) and the fit's summary
// check --fit adds to a head's row.
#pragma once

#include "clubs/club_record.h"
#include "clubs/fixture_setups.h"
#include "clubs/head_readings.h"
#include "inertia/tensor_fit.h"
#include "inertia/uncertainty.h"
#include "numeric/moment_units.h"
#include "workbook/document_file.h"

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orv::cli {

// A set-ups CSV that cannot be taken, or a document the set-ups cannot be
// set on; what() names the line (the header being line 1) where there is
// one.
class SetUpsCsvError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kSetUpsCsvHeader = "SetUp,Nx,Ny,Nz";

// A set-ups CSV checked whole: the set-ups it lists, in its order, and the
// fixture they make (the six standard ones first, then the CSV's own).
// Throws SetUpsCsvError naming the line.
struct SetUpsCsv {
    std::vector<SetUp> listed;
    std::vector<SetUp> fixture;
};
[[nodiscard]] SetUpsCsv ReadSetUpsCsv(std::string_view csv);

// Sets the fixture's own set-ups of `document` (the standard six left out)
// and takes again the values of every head read on one of them. Throws
// SetUpsCsvError, `document` left as it was, when a head has readings on a
// set-up the fixture no longer has or its fit is refused.
void SetFixture(Document& document, const std::vector<SetUp>& fixture);

// fit's CSV: ClubNo, SetUp, Nx, Ny, Nz, Taken, u, Fitted, Residual,
// Redundancy, W, MDB, Flag, the moments in `unit` (named in the header).
[[nodiscard]] std::string FitHeader(MomentUnit unit);
// The rows of one head: one per set-up read; none for a head without a fit.
void AppendFitRows(std::string& out, const ClubMeasurements& club, const HeadReadings& readings,
                   std::span<const SetUp> fixture, const InputUncertainties& instrument,
                   MomentUnit unit);

// check --fit's fields of one head: FitN, FitDoF, FitChi2, FitP, FitWorst,
// FitWorstW, all empty for a head whose readings give no fit.
inline constexpr std::array<const char*, 6> kFitColumns = {"FitN", "FitDoF",   "FitChi2",
                                                           "FitP", "FitWorst", "FitWorstW"};
[[nodiscard]] std::array<std::string, 6> FitFields(const HeadReadings& readings,
                                                   std::span<const SetUp> fixture,
                                                   const InputUncertainties& instrument);

// What --fit needs: every set-up read of every head that gives a fit with
// an uncertainty. The first set-up without one, named with its row, or
// nothing.
[[nodiscard]] std::optional<std::string>
SetUpWithoutUncertainty(const WorkbookExtras& extras, const InputUncertainties& instrument);

// plan's report on a set of set-ups, in units of a reading's u or of `u`
// (kg-cm^2) when given.
[[nodiscard]] std::string PlanText(std::span<const SetUp> setUps, std::optional<double> u);
// The nine-axis set (x, y, z and the six +-45 degree diagonals) or the
// ten-axis set (the dodecahedron's lines) as a set-ups CSV; nothing for
// another count.
[[nodiscard]] std::optional<std::string> ProposalCsv(int axes);

} // namespace orv::cli
