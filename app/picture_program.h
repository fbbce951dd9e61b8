// What orv-calc's two picture programs (orv-calc-plot, orv-calc-chart) do
// alike beside what every offscreen program does: name the picture's format
// for the painter, and write the picture whole or not at all.
#pragma once

#include "app/offscreen_program.h"
#include "cli/command_options.h"
#include "ui/plot_scene/plot_files.h"

#include <QByteArray>

#include <functional>
#include <string>

namespace orv::app {

[[nodiscard]] ui::PlotFileFormat FileFormat(cli::PictureFormat format);

// Replaces `output` with the bytes `picture` gives, made in an offscreen
// Qt, whole or not at all; the program's exit status. The output is opened
// before Qt starts, so that a descriptor it names is the one handed over,
// not one of Qt's, and a signal meanwhile removes the new file.
[[nodiscard]] int WritePicture(int argc, char** argv, const std::string& output,
                               const std::function<QByteArray()>& picture);

} // namespace orv::app
