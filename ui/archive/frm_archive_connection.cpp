// The connection dialog is laid out as the other settings dialogs are.
#include "ui/archive/frm_archive_connection.h"

#include "ui/platform/app_info.h"
#include "ui/platform/settings_dialog.h"

#include <QFormLayout>
#include <QLineEdit>

namespace orv::ui {

frmArchiveConnection::frmArchiveConnection(QWidget* parent)
    : QDialog(parent)
    , txtConnection(new QLineEdit(this))
    , txtLab(new QLineEdit(this))
    , txtInstrument(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmArchiveConnection"));
    setWindowTitle(QStringLiteral("Archive Connection - ") + kApplicationTitle);
    txtConnection->setObjectName(QStringLiteral("txtConnection"));
    txtConnection->setPlaceholderText(QStringLiteral("host=lab-db dbname=heads user=ana"));
    // The box is at least fifty average characters wide.
    txtConnection->setMinimumWidth(txtConnection->fontMetrics().averageCharWidth() * 50);
    txtLab->setObjectName(QStringLiteral("txtLab"));
    txtInstrument->setObjectName(QStringLiteral("txtInstrument"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Connection:"), txtConnection);
    form->addRow(QStringLiteral("&Lab:"), txtLab);
    form->addRow(QStringLiteral("&Instrument:"), txtInstrument);
    LayOutSettingsDialog(
        *this,
        QStringLiteral("The lab's archive, a PostgreSQL database, as libpq reaches it: a "
                       "connection string or URI. No password is kept here: it comes from "
                       "~/.pgpass or PGPASSWORD, or ORV asks for it when the server wants one. "
                       "Published heads belong to the lab and name the instrument."),
        form);
}

void frmArchiveConnection::Show(const ArchiveSettings& settings)
{
    // Fills the boxes as given; Entered reads them back trimmed.
    txtConnection->setText(settings.connection);
    txtLab->setText(settings.lab);
    txtInstrument->setText(settings.instrument);
}

ArchiveSettings frmArchiveConnection::Entered() const
{
    // All three are trimmed, in the field order of ArchiveSettings (connection, lab, instrument)
    // that the brace initialisation follows.
    return {txtConnection->text().trimmed(), txtLab->text().trimmed(),
            txtInstrument->text().trimmed()};
}

KeptArchiveSettings KeptSettings(const ArchiveSettings& entered)
{
    const std::string typed = entered.connection.toStdString();
    const std::optional<std::string> without = archive::ConnectionWithoutPassword(typed);
    // Without a password-free form of the string there is nothing to keep: kept is empty and the
    // note gives the reason.
    if (!without)
        return {std::nullopt, QStringLiteral("libpq cannot read the connection typed (a quote "
                                             "left open?); the settings stay as they were.")};
    // A lab holding "/" is refused as a whole: for "north/east", kept is empty and the note names
    // it.
    if (entered.lab.contains(u'/'))
        return {std::nullopt, QStringLiteral("The lab \"%1\" holds a \"/\", which separates the "
                                             "parts of a head's id; the settings stay as they "
                                             "were.")
                                  .arg(entered.lab)};
    // From here the entered settings are kept with only the connection changed, to its form
    // without a password.
    ArchiveSettings kept = entered;
    kept.connection = QString::fromStdString(*without);
    // The note is empty when the typed string states no password; otherwise the settings are still
    // kept, and the note says the password was left out.
    if (!archive::StatesPassword(typed))
        return {kept, {}};
    return {kept, QStringLiteral("The password was left out: ORV never keeps one. It comes from "
                                 "~/.pgpass or PGPASSWORD, or ORV asks for it when the server "
                                 "wants one.")};
}

} // namespace orv::ui
