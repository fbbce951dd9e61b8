// The command-line entry point of orv-calc. Every command, report included,
// is dispatched by RunOrvCalc; report runs orv-calc-report, which paints
// with Qt, so orv-calc itself never loads Qt and starts as fast as ever.
#include "cli/orv_calc.h"
#include "clubs/whole_file.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    orv::RemoveNewFilesOnSignals();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return static_cast<int>(orv::cli::RunOrvCalc(arguments, std::cout, std::cerr));
}
