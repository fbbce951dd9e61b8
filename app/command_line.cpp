/*
 * Turns the program's arguments into a CommandLine and provides the usage text that goes with it.
 * ReadCommandLine walks the arguments once, setting the help, version and self-test flags and
 * keeping one document path; the caller checks error first and prints CommandLineUsage with it.
 */
#include "app/command_line.h"

namespace orv::ui {

// Options may come in any order, and a lone "-" counts as a document, not an option. Each new
// problem overwrites error, so only the last one is reported, and flags read before or after it
// are still set. A second document never replaces the first: "a.orv b.orv" keeps a.orv and sets
// the one-document error.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h")
            line.help = true;
        else if (argument == "--version")
            line.version = true;
        else if (argument == "--self-test")
            line.selfTest = true;
        else if (argument.starts_with("-") && argument != "-")
            line.error = "unknown option " + argument;
        else if (!line.document.empty())
            line.error = "only one document can be opened at a time";
        else
            line.document = argument;
    }
    return line;
}

std::string CommandLineUsage()
{
    return "Usage: orv [DOCUMENT.orv]\n"
           "\n"
           "Computes the ellipsoid of inertia of golf club heads from their measured\n"
           "mass, volume, centre of mass and moments of inertia.\n"
           "\n"
           "  DOCUMENT.orv   a club data file to open after the splash window, or an\n"
           "                 ORV workbook (DOCUMENT.orvw)\n"
           "  --help         show this text\n"
           "  --version      show the version\n"
           "  --self-test    start the windows off screen, check the start-up and one\n"
           "                 computation, and exit\n";
}

} // namespace orv::ui
