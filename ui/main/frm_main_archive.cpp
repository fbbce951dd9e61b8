// The main window and the lab's archive: publishing the open document,
// opening heads found in the archive as a new document, and the
// connection in the settings. Every failure is one message line that never
// holds the password, and nothing is half done: a push is all or nothing,
// and the open document is replaced only by heads read whole.
#include "ui/main/frm_main.h"

#include "archive/archive.h"
#include "ui/archive/archive_connect.h"
#include "ui/archive/frm_archive.h"
#include "ui/archive/frm_archive_connection.h"
#include "ui/head/frm_head.h"
#include "ui/platform/app_info.h"
#include "ui/platform/dialogs.h"
#include "ui/platform/native_paths.h"

#include <QStringList>

namespace orv::ui {
namespace {

// What Publish and Open need before they reach the archive: a connection.
bool HasConnection(const ArchiveSettings& settings) { return !settings.connection.isEmpty(); }

const QString kNoConnection = QStringLiteral(
    "No archive is set: give its connection in File, Archive Connection... first.");

} // namespace

// Shows the archive settings as read now and, on OK, writes only what KeptSettings returns to
// keep. Its note, if any, is shown after that write. Cancel changes nothing in the settings.
void frmMain::mnuArchiveConnection_Click()
{
    frmArchiveConnection dialog(this);
    dialog.Show(ReadArchiveSettings());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const KeptArchiveSettings kept = KeptSettings(dialog.Entered());
    // KeptSettings may return a note with no values to keep, so the write and the message are
    // decided separately.
    if (kept.kept)
        WriteArchiveSettings(*kept.kept);
    if (!kept.note.isEmpty())
        ShowMessage(kept.note);
}

// Checks run in this order: a connection, then at least one head, and only then the password
// prompt. So an empty document or a missing connection never reaches the archive. Every message
// after that ends by saying that nothing was published, unless the push succeeded.
void frmMain::mnuPublish_Click()
{
    const ArchiveSettings settings = ReadArchiveSettings();
    if (!HasConnection(settings)) {
        ShowMessage(kNoConnection);
        return;
    }
    if (m_data.ClubList.HighestIndex() < 1) {
        ShowMessage(QStringLiteral("The document has no heads to publish."));
        return;
    }
    // This suffix is appended to each failure that follows the point where a password could be
    // asked.
    const QString nothing = QStringLiteral("; nothing was published.");
    try {
        Workbook document{m_data.ClubList.Slots(), DocumentExtras()};
        std::vector<archive::RevisionRow> rows;
        rows.reserve(document.Slots.size());
        // Slot 0 is never published. Rows hold slots 1 to size-1, one revision row each, tagged
        // with the settings' lab.
        for (std::size_t slot = 1; slot < document.Slots.size(); ++slot)
            rows.push_back(archive::RevisionRowOf(document, slot, settings.lab.toStdString()));
        const QString& path = m_document->FilePath();
        // A document never saved is named "(not saved)" in the publication instead of by a file
        // name.
        const QString name = path.isEmpty() ? QStringLiteral("(not saved)") : FileNameOf(path);
        const archive::Publication publication = archive::PublicationOf(
            document, name.toStdString(), settings.lab.toStdString(),
            settings.instrument.toStdString());
        std::optional<archive::Connection> connection = ConnectToArchive(this, m_dialogs,
                                                                         settings.connection);
        // No connection means the user gave no password, so the archive was never reached.
        if (!connection) {
            ShowMessage(QStringLiteral("No password was given") + nothing);
            return;
        }
        try {
            // The lambda scopes the WaitingForArchive object to Push alone. It is destroyed
            // whether Push returns or throws, before any message box is shown.
            const archive::PushCount count = [&] {
                const WaitingForArchive waiting;
                return archive::Push(*connection, publication, rows);
            }();
            ShowMessage(QStringLiteral("published %1, unchanged %2")
                            .arg(count.published)
                            .arg(count.unchanged));
        } catch (const archive::ServerRefusal& refusal) {
            // The refused push names the archive by the connection's Shown() text, followed by the
            // server's reason.
            ShowMessage(QStringLiteral("The archive at %1 refused the push: %2")
                            .arg(QString::fromStdString(connection->Shown()),
                                 QString::fromStdString(refusal.what()))
                        + nothing);
        } catch (const archive::LostConnection& lost) {
            ShowMessage(QString::fromStdString(lost.what()) + nothing);
        }
    } catch (const archive::LockTimeout& timeout) {
        // A LockTimeout is caught before the general handler and shown as its own text, without
        // the suffix.
        ShowMessage(QString::fromStdString(timeout.what()));
    } catch (const std::exception& error) {
        const QString line = ArchiveFailureText(error);
        // ArchiveFailureText may already end with the suffix. Appending it only when missing keeps
        // it from appearing twice.
        ShowMessage(line.endsWith(QStringLiteral("nothing was published")) ? line : line + nothing);
    }
}

// The connection is checked before MayLeaveDocument, so the user is not asked about unsaved
// changes when opening could not go ahead anyway.
void frmMain::mnuOpenArchive_Click()
{
    const ArchiveSettings settings = ReadArchiveSettings();
    if (!HasConnection(settings)) {
        ShowMessage(kNoConnection);
        return;
    }
    if (!MayLeaveDocument())
        return;
    frmArchive form(m_dialogs, settings.connection, this);
    if (form.exec() != QDialog::Accepted)
        return;
    // This is a reference into the form's result. Its slots and extras are moved into the document
    // while the form is still in scope.
    archive::Pulled& pulled = form.Taken();
    const std::optional<StoredUncertainties> judgedWith = m_document->TakeUnsaved(
        {std::move(pulled.workbook.Slots), std::move(pulled.workbook.Extras),
         DocumentFormat::Workbook});
    // The new document is unsaved and in workbook format, named "(from the archive)", and shown at
    // its first club.
    DocumentTaken(QStringLiteral("(from the archive)"));
    // The differing list holds the kinds in which the source publications disagree. They are
    // joined with commas into one message.
    if (!pulled.differing.empty()) {
        QStringList what;
        for (const std::string& kind : pulled.differing)
            what << QString::fromStdString(kind);
        ShowMessage(QStringLiteral("The heads come from %1 published workbooks that differ in "
                                   "%2; the document states none of them.")
                        .arg(pulled.publications)
                        .arg(what.join(QStringLiteral(", "))));
    }
    // This is offered after the message about differing publications, with the uncertainties
    // TakeUnsaved returned, if any.
    OfferStoredUncertainties(judgedWith, QStringLiteral("The document from the archive"));
}

} // namespace orv::ui
