// What orv-calc's two picture programs (orv-calc-plot, orv-calc-chart) do
// alike beside what every offscreen program does: name the picture's format
// for the painter.
#pragma once

#include "app/offscreen_program.h"
#include "cli/command_options.h"
#include "ui/plot_scene/plot_files.h"

namespace orv::app {

[[nodiscard]] ui::PlotFileFormat FileFormat(cli::PictureFormat format);

} // namespace orv::app
