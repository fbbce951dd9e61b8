// Where the program keeps what it remembers between runs: the folders its
// dialogs last showed, window places. An INI file in the user's
// configuration folder, $XDG_CONFIG_HOME/orv/orv.ini (~/.config/orv/orv.ini);
// tests point XDG_CONFIG_HOME at a folder of their own.
//
// The file is read only when it is a regular file the user may read: a FIFO
// there would keep the program waiting for ever before its window shows, so
// anything else leaves the settings at their defaults, in memory only.
#pragma once

#include <QSettings>
#include <QString>

namespace orv::ui {

// The settings file's path, whether or not it exists.
[[nodiscard]] QString UserSettingsPath();

// Why the settings file cannot be read or written (it is a FIFO or a
// folder, it may not be read, its folder may not be written, the file
// system is read-only), naming the file; empty when it can.
[[nodiscard]] QString UserSettingsProblem();

// The settings file if it can be read, or else settings in memory alone.
[[nodiscard]] QString ReadableUserSettingsPath();

class UserSettings : public QSettings {
public:
    UserSettings()
        : QSettings(ReadableUserSettingsPath(), QSettings::IniFormat)
    {
    }
};

} // namespace orv::ui
