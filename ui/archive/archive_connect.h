// How the window reaches the lab's archive: the connection, lab and
// instrument kept in the user's settings (never a password), and a
// connection that asks the user for the password when the server wants
// one that neither ~/.pgpass nor PGPASSWORD gives.
#pragma once

#include "archive/connection.h"

#include <QString>

#include <optional>

class QWidget;

namespace orv::ui {

class Dialogs;

struct ArchiveSettings {
    QString connection; // a libpq connection string or URI, without password
    QString lab;        // the first part of each published head's id
    QString instrument; // what published workbooks name as theirs
};

// The settings as kept; a password written into the file by hand is left out.
[[nodiscard]] ArchiveSettings ReadArchiveSettings();
// Keeps `settings`, the connection without any password it states.
void WriteArchiveSettings(const ArchiveSettings& settings);

// The wait cursor while the window waits for the archive.
class WaitingForArchive {
public:
    WaitingForArchive();
    ~WaitingForArchive();
    WaitingForArchive(const WaitingForArchive&) = delete;
    WaitingForArchive& operator=(const WaitingForArchive&) = delete;
};

// The longest the window lets one statement of the archive run before the
// server cancels it.
inline constexpr int kArchiveStatementTimeoutSeconds = 60;

// Connects to `conninfo` and checks that it holds an archive of this ORV's
// version; when the server asks for a password none of libpq's own places
// give, asks the user for it through `dialogs`, once. Nothing when the user
// cancels the prompt. Throws archive::ArchiveError (one line, without the
// password) for every other failure.
[[nodiscard]] std::optional<archive::Connection> ConnectToArchive(QWidget* parent, Dialogs& dialogs,
                                                                  const QString& conninfo);

// An archive failure as one line for a message: the archive layer's
// own words, or what libpq never expected.
[[nodiscard]] QString ArchiveFailureText(const std::exception& error);

} // namespace orv::ui
