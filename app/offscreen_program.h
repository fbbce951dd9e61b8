// What orv-calc's offscreen programs (orv-calc-report, orv-calc-plot,
// orv-calc-chart) do alike: keep Qt's own lines quiet and say a wrong usage
// or a failure on standard error as orv-calc says them.
#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <string>

namespace orv::app {

// Where the program's own messages go: standard error, or once
// KeepMessagesApart has run, a copy of it.
[[nodiscard]] std::FILE* Messages();

// Qt's own lines (a missing XDG_RUNTIME_DIR) say nothing a picture's reader
// can act on; only a fatal one is passed on.
void QuietQt(QtMsgType type, const QMessageLogContext& context, const QString& message);

// Picture decoders (libpng writes its errors straight to standard error)
// say nothing a report's reader can act on either, and the report names a
// picture it cannot read itself: from here on standard error goes nowhere,
// the program's messages go to a copy of it, and Qt's lines are kept quiet.
void KeepMessagesApart();

// The problem, if any, and the command's usage; the wrong usage's status.
[[nodiscard]] int Usage(const std::string& problem, const char* usage);

// The failure in one line; the bad data's status.
[[nodiscard]] int Fail(const std::string& message);

} // namespace orv::app
