// File, Open from Archive...: a search form over the lab's archive. The
// filters (lab, lot, ClubNo, Serial, published since/until, instrument,
// published by, signed off, at most so many heads) find the latest
// revision of each matching head; the heads found are listed, and Open
// takes the chosen ones, as they are in the archive, for a new document.
#pragma once

#include "archive/archive.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace orv::ui {

class Dialogs;

class frmArchive : public QDialog {
    Q_OBJECT

public:
    // Searches the archive at `conninfo`, connecting at the first search
    // (and asking for a password through `dialogs` when the server wants
    // one) and keeping the connection while the form is open.
    frmArchive(Dialogs& dialogs, QString conninfo, QWidget* parent);

    void cmdSearch_Click();
    // The chosen heads from the archive; the form closes with them once
    // they are all read, and stays open with the failure in its status
    // line otherwise.
    void cmdOpen_Click();

    // The heads Open took, once the form was accepted.
    [[nodiscard]] archive::Pulled& Taken() { return *m_taken; }

private:
    // The filters as typed, or the line that says what is wrong with them.
    [[nodiscard]] std::optional<archive::Filters> EnteredFilters();
    // The connection, made the first time; false when the user cancelled
    // the password prompt.
    [[nodiscard]] bool Connected();
    // Runs `work` on the connection; a failure is the status line, and a
    // lost connection is made again at the next search.
    template <typename Work> bool Run(Work work);
    void Say(const QString& line);

    Dialogs& m_dialogs;
    QString m_conninfo;
    std::optional<archive::Connection> m_connection;
    std::optional<archive::Pulled> m_taken;
    QLineEdit* txtLab;
    QLineEdit* txtLot;
    QLineEdit* txtClubNo;
    QLineEdit* txtSerial;
    QLineEdit* txtSince;
    QLineEdit* txtUntil;
    QLineEdit* txtInstrument;
    QLineEdit* txtPublishedBy;
    QCheckBox* chkSignedOff;
    QSpinBox* spnLimit;
    QPushButton* cmdSearch;
    QTreeWidget* lstHeads;
    QLabel* lblStatus;
    QPushButton* cmdOpen;
};

} // namespace orv::ui
