// File, Archive Connection...: the lab's archive as the window reaches it
// (a libpq connection string or URI, kept without password), the lab the
// published heads belong to and the instrument they were measured on.
#pragma once

#include "ui/archive/archive_connect.h"

#include <QDialog>

class QLineEdit;

namespace orv::ui {

class frmArchiveConnection : public QDialog {
    Q_OBJECT

public:
    explicit frmArchiveConnection(QWidget* parent);

    void Show(const ArchiveSettings& settings);
    // As typed: the connection may still hold a password, which
    // KeptSettings leaves out.
    [[nodiscard]] ArchiveSettings Entered() const;

private:
    QLineEdit* txtConnection;
    QLineEdit* txtLab;
    QLineEdit* txtInstrument;
};

// What the settings keep of `entered`, and what the user must be told
// about it: a password left out, or a connection libpq cannot read (then
// nothing is kept); empty when all of it is kept.
struct KeptArchiveSettings {
    std::optional<ArchiveSettings> kept;
    QString note;
};
[[nodiscard]] KeptArchiveSettings KeptSettings(const ArchiveSettings& entered);

} // namespace orv::ui
