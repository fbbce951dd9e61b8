// Import's work at once: reading a CSV takes a good part of the time that
// computing its clubs does, so a helper computes and encodes the clubs read
// so far while the reading goes on (and the reader computes too once the
// batches in flight fill their room), and the bytes of the document go out
// as they are ready.
#pragma once

#include "cli/club_csv.h"

#include <functional>
#include <string_view>

namespace orv::cli {

// The document of the clubs `reader` gives, slot 0 left empty and each
// club with the results ResultsAsCalculated gives it, handed to `write` as
// the data file stores it: in order, a piece at a time, each piece as soon
// as it and those before it are ready. The clubs are computed and encoded
// by a helper thread while reading goes on, and by both threads once it
// ended; where no helper is to be had, by this thread whenever the batches
// read fill the room for them, and after the reading. What the reader, a
// computation, the encoding or `write` throws first is thrown here once no
// thread works any more; no piece after a failed one is written.
void ReadComputeAndEncode(ClubsCsvReader& reader,
                          const std::function<void(std::string_view)>& write);

} // namespace orv::cli
