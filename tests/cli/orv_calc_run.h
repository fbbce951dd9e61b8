// orv-calc run in the test's own process, its standard output and error
// caught: the command tests' one way of calling it.
#pragma once

#include "cli/orv_calc.h"

#include <sstream>
#include <string>
#include <vector>

namespace orv::cli {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

inline Outcome OrvCalc(const std::vector<std::string>& arguments)
{
    std::ostringstream out, err;
    const int status = static_cast<int>(RunOrvCalc(arguments, out, err));
    return {status, out.str(), err.str()};
}

} // namespace orv::cli
