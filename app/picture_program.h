// What orv-calc's two picture programs (orv-calc-plot, orv-calc-chart) do
// alike: keep Qt's own lines quiet, say a wrong usage or a failure on
// standard error as orv-calc says them, and name the picture's format for
// the painter.
#pragma once

#include "cli/command_options.h"
#include "ui/plot_scene/plot_files.h"

#include <QtGlobal>

#include <string>

namespace orv::app {

// Qt's own lines (a missing XDG_RUNTIME_DIR) say nothing a picture's reader
// can act on; only a fatal one is passed on.
void QuietQt(QtMsgType type, const QMessageLogContext& context, const QString& message);

// The problem, if any, and the command's usage; the wrong usage's status.
[[nodiscard]] int Usage(const std::string& problem, const char* usage);

// The failure in one line; the bad data's status.
[[nodiscard]] int Fail(const std::string& message);

[[nodiscard]] ui::PlotFileFormat FileFormat(cli::PictureFormat format);

} // namespace orv::app
