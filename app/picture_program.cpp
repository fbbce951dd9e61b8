#include "app/picture_program.h"

namespace orv::app {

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
