#include "app/picture_program.h"

#include <cstdio>

namespace orv::app {

void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "orv-calc: %s\n", qUtf8Printable(message));
}

int Usage(const std::string& problem, const char* usage)
{
    if (!problem.empty())
        std::fprintf(stderr, "orv-calc: %s\n\n", problem.c_str());
    std::fputs(usage, stderr);
    return 2;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "orv-calc: %s\n", message.c_str());
    return 1;
}

ui::PlotFileFormat FileFormat(cli::PictureFormat format)
{
    switch (format) {
    case cli::PictureFormat::Png:
        return ui::PlotFileFormat::Png;
    case cli::PictureFormat::Pdf:
        return ui::PlotFileFormat::Pdf;
    case cli::PictureFormat::Svg:
        break;
    }
    return ui::PlotFileFormat::Svg;
}

} // namespace orv::app
