// orv-calc archive: the lab's archive from the command line (init, push,
// pull, log, search, sign). Its arguments are read here; the work is the
// archive layer's.
#pragma once

#include "cli/orv_calc.h"

#include <ostream>
#include <span>
#include <string>

namespace orv::cli {

// archive's usage, shown below what is wrong with its arguments.
inline constexpr const char* kArchiveUsage =
    "Usage: orv-calc archive init CONNINFO\n"
    "       orv-calc archive push IN.orvw CONNINFO [--lab L] [--instrument I]\n"
    "       orv-calc archive pull CONNINFO OUT.orvw [FILTERS] [--limit N]\n"
    "       orv-calc archive search CONNINFO [FILTERS] [--limit N]\n"
    "       orv-calc archive log CONNINFO --head ID\n"
    "       orv-calc archive sign CONNINFO --head ID [--revision R] [--comment TEXT]\n"
    "FILTERS: [--lab L] [--lot L] [--club-no N] [--serial S] [--since YYYY-MM-DD]\n"
    "         [--until YYYY-MM-DD] [--instrument I] [--published-by ROLE] [--signed-off]\n"
    "CONNINFO is a libpq connection string or URI (\"host=lab-db dbname=heads\",\n"
    "\"postgresql://ana@lab-db/heads\"); the password comes from ~/.pgpass or PGPASSWORD.\n";

// Runs `orv-calc archive ...`; `arguments` follow the word archive.
[[nodiscard]] ExitStatus RunArchive(std::span<const std::string> arguments, std::ostream& out,
                                    std::ostream& err);

} // namespace orv::cli
