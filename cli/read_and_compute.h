// Import's two halves at once: reading a CSV takes about as long as
// computing its clubs, so one core computes the clubs read so far while the
// other reads on.
#pragma once

#include "cli/club_csv.h"
#include "clubs/club_record.h"

#include <vector>

namespace orv::cli {

// Slot 0 left empty and slots 1..N with the clubs `reader` gives, each with
// the results ResultsAsCalculated gives it. The clubs are computed on
// another thread while reading goes on, and on both once it ended; where no
// thread can be started, on this one after the reading. What the reader or
// a computation throws is thrown here once no thread works any more.
[[nodiscard]] std::vector<ClubRecord> ReadAndCompute(ClubsCsvReader& reader);

} // namespace orv::cli
