// The File menu and the closing sequence of the main window: opening and
// saving club data files and workbooks, and offering to save before the
// program ends. Nothing reports success unless the file was really written,
// a failed save keeps the program open with the document as it was, and
// nothing only a workbook keeps is dropped unasked.
#include "ui/main/frm_main.h"

#include "clubs/club_file.h"
#include "clubs/file_hold.h"
#include "inertia/measuring_frame.h"
#include "ui/main/recent_documents.h"
#include "ui/platform/app_info.h"
#include "ui/platform/dialogs.h"
#include "ui/platform/instrument_uncertainties.h"
#include "ui/platform/measuring_frame_dialog.h"
#include "ui/platform/native_paths.h"
#include "ui/platform/remembered_folders.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <new>
#include <utility>

namespace orv::ui {
namespace {

// Each filter is a label and its pattern joined by '|'. Pairs are joined by '|' as well, so
// filters can be put end to end, as kOpenFilter and SaveDocumentAs do.
const QString kDataFileFilter = QStringLiteral("ORV Calculation(*.orv)|*.orv");
const QString kWorkbookFilter = QStringLiteral("ORV Workbook(*.orvw)|*.orvw");
// Three pairs: both document kinds together first, then each kind on its own.
const QString kOpenFilter = QStringLiteral("ORV Documents(*.orv;*.orvw)|*.orv;*.orvw|")
                            + kDataFileFilter + u'|' + kWorkbookFilter;
// The caption is this prefix and the document's display name; a new document gets the bare
// application title instead.
const QString kCaptionPrefix = QStringLiteral("ORV Calculation - ");

std::filesystem::path FileSystemPath(const QString& path)
{
    // Goes through NativePath, so the status check works on the platform's own spelling of the
    // path.
    return std::filesystem::path(NativePath(path));
}

// The fixed text of each kind of failure, and below it what the system or
// the reader said; the club data file and the workbook name their failures
// alike.
// What a path that could not be opened names, as its headline: only what
// is not there is "File not found!".
QString CannotOpenHeadline(const std::filesystem::path& path)
{
    // The error_code form keeps status from throwing. When the type cannot be found out for
    // another reason it comes back as none, and that also reads as not found.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    switch (status.type()) {
    case std::filesystem::file_type::not_found:
    case std::filesystem::file_type::none:
        return QStringLiteral("File not found!");
    case std::filesystem::file_type::directory:
        return QStringLiteral("This is a folder, not a file.");
    case std::filesystem::file_type::fifo:
        return QStringLiteral("This is a FIFO (a named pipe), not a file.");
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character:
        return QStringLiteral("This is a device, not a file.");
    case std::filesystem::file_type::socket:
        return QStringLiteral("This is a socket, not a file.");
    default:
        return QStringLiteral("The file cannot be opened.");
    }
}

// Serves both ClubFileError and WorkbookError; each needs a nested Kind with CannotOpen and
// CannotRead, and a what(). Every other kind gets the unsupported-type headline. Example: a
// missing path gives "File not found!", a blank line, then the reader's own text.
template <typename FileError>
QString OpenFailureText(const FileError& error, const std::filesystem::path& path)
{
    QString text;
    switch (error.kind()) {
    case FileError::Kind::CannotOpen:
        text = CannotOpenHeadline(path);
        break;
    case FileError::Kind::CannotRead:
        text = QStringLiteral("The file cannot be read.");
        break;
    default:
        text = QStringLiteral("File Type not Supported");
        break;
    }
    return text + QStringLiteral("\n\n") + QString::fromStdString(error.what());
}

// Judges only the name, not the contents: a path counts as a document when it is named like a club
// data file or a workbook. Opening, dropping and both saves use this same rule.
bool PassesFileNameRule(const QString& path)
{
    const std::string native = NativePath(path);
    return IsClubDataFileName(native) || IsWorkbookFileName(native);
}

// What a club data file would drop, as a person says it: "the readings of
// 3 heads, 1 nominal and the entered-lie frame"; empty for nothing.
QString DroppedText(const std::vector<KindCount>& kinds, const std::string& frame)
{
    // Uses the singular text for exactly one and otherwise fills the count into the plural text: 1
    // gives "1 nominal", 4 gives "4 nominals".
    const auto counted = [](std::size_t count, const char* one, const char* many) {
        return count == 1 ? QLatin1String(one) : QString::fromLatin1(many).arg(count);
    };
    // In the order of what is most work to measure again.
    const std::vector<std::pair<std::string, std::function<QString(std::size_t)>>> phrases = {
        {"readings",
         [&](std::size_t n) {
             return counted(n, "the readings of 1 head", "the readings of %1 heads");
         }},
        {"nominals", [&](std::size_t n) { return counted(n, "1 nominal", "%1 nominals"); }},
        {"head types",
         [&](std::size_t n) { return counted(n, "the type of 1 head", "the types of %1 heads"); }},
        {"frame",
         [&](std::size_t) {
             const QString name = QString::fromStdString(frame);
             // A name ParseFrameName accepts reads as "the X frame"; any other stored name is
             // quoted as it stands, so it is still shown.
             return ParseFrameName(frame) ? QStringLiteral("the %1 frame").arg(name)
                                          : QStringLiteral("the frame \"%1\"").arg(name);
         }},
        {"calibration check", [](std::size_t) { return QStringLiteral("the calibration check"); }},
        {"notes", [](std::size_t) { return QStringLiteral("the notes"); }},
    };
    // Parts follow the phrases' order, not the order WorkbookOnlyData gave. A phrase whose kind is
    // absent adds nothing.
    QStringList parts;
    for (const auto& [kind, phrase] : phrases) {
        // Matches on the kind's name through the KindCount::kind projection; only the first entry
        // with that name is used.
        const auto found = std::ranges::find(kinds, kind, &KindCount::kind);
        if (found != kinds.end())
            parts << phrase(found->count);
    }
    // A kind of a later version that has no phrase yet is still named.
    for (const KindCount& kind : kinds) {
        // Names without a phrase come after all the known ones, written as the count, a space,
        // then the name as stored.
        if (std::ranges::find(phrases, kind.kind, [](const auto& p) { return p.first; })
            == phrases.end())
            parts << QStringLiteral("%1 %2").arg(kind.count).arg(QString::fromStdString(kind.kind));
    }
    // No parts give an empty string, which callers take as nothing dropped; a single part stands
    // alone.
    if (parts.size() < 2)
        return parts.join(QString());
    // Three parts a, b and c give "a, b and c"; two give "a and b".
    const QString last = parts.takeLast();
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// Copies field by field from the form workbooks store to the form the settings and windows use;
// AsStored below goes the other way.
InputUncertainties AsInput(const orv::StoredUncertainties& stored)
{
    InputUncertainties u;
    u.mass = stored.Mass;
    u.centre = stored.Centre;
    u.reading = stored.Reading;
    u.readingInPercent = stored.ReadingInPercent;
    u.volume = stored.Volume;
    u.lieAngle = stored.LieAngle;
    return u;
}

// What a workbook keeps of the instrument's uncertainties: none when none
// is known.
std::optional<orv::StoredUncertainties> AsStored(const InputUncertainties& u)
{
    if (!AnyKnown(u))
        return std::nullopt;
    return orv::StoredUncertainties{u.mass,   u.centre,  u.reading, u.readingInPercent,
                                    u.volume, u.lieAngle};
}

} // namespace

// Runs only after an open succeeded, with what the file stored. Nothing is asked when the file
// stored none or its values equal the settings' values.
void frmMain::OfferStoredUncertainties(const std::optional<orv::StoredUncertainties>& stored,
                                       const QString& title)
{
    if (!stored)
        return;
    const InputUncertainties judged = AsInput(*stored);
    // Compared with the settings' values, which are also what the window judges with.
    if (judged == m_instrument->Values())
        return;
    const QString question =
        QStringLiteral("%1 was judged with other instrument uncertainties than the settings "
                       "hold.\n\nIn the workbook: %2\nIn the settings: %3\n\nJudge it with "
                       "the workbook's uncertainties? They become the instrument's uncertainties "
                       "in the settings; No keeps those of the settings.")
            .arg(title, UncertaintiesText(judged), UncertaintiesText(m_instrument->Values()));
    // Any answer but Yes leaves the settings unchanged.
    if (m_dialogs.ShowMessage(this, question, MessageButtons::YesNo) == MessageAnswer::Yes)
        m_instrument->Set(judged);
}

// True when the current document may be replaced: it has no unsaved edits, the user answers No, or
// the user answers Yes and a file was really written. Cancel, or a save that fails or is
// cancelled, returns false, so callers stop and the document stays as it is.
bool frmMain::MayLeaveDocument()
{
    // Changes since the last Open or Save are not dropped unasked.
    if (Edits().isClean())
        return true;
    const MessageAnswer answer = m_dialogs.ShowMessage(
        this, QStringLiteral("Save the changes to the current datas before opening another file?"),
        MessageButtons::YesNoCancel);
    // SaveDocument runs only on Yes, because && skips it otherwise.
    return answer == MessageAnswer::No || (answer == MessageAnswer::Yes && SaveDocument());
}

void frmMain::mnuNew_Click()
{
    // Cancel leaves the old document and its caption untouched.
    if (!MayLeaveDocument())
        return;
    // A new document is judged in the frame last chosen, as at the start.
    m_document->New(RememberedFrame());
    SetCaption(kApplicationTitle);
    HeadListChanged();
}

void frmMain::FillRecentMenu()
{
    // clear() removes the previous entries first, so rebuilding never doubles them.
    m_recentMenu->clear();
    const QStringList paths = RecentDocuments();
    for (int i = 0; i < paths.size(); ++i) {
        // "&1 name" makes the digit the entry's keyboard accelerator; entries are numbered from 1
        // in the list's order.
        QAction* action = m_recentMenu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(DisplayPath(paths[i])));
        action->setObjectName(QStringLiteral("mnuRecent%1").arg(i + 1));
        // The path is copied into the lambda, so each entry opens its own file even after the list
        // changes.
        const QString path = paths[i];
        connect(action, &QAction::triggered, this, [this, path] { OpenRecent(path); });
    }
    // An empty list still shows one disabled entry rather than an empty menu.
    if (paths.isEmpty())
        m_recentMenu->addAction(QStringLiteral("(none)"))->setEnabled(false);
}

void frmMain::OpenRecent(const QString& path)
{
    // A missing file is taken off the list at once, before any question about unsaved changes,
    // since there is nothing to open.
    if (!QFileInfo::exists(path)) {
        ForgetRecentDocument(path);
        ShowMessage(QStringLiteral("%1 no longer exists; it is taken off the recent documents.")
                        .arg(DisplayPath(path)));
        return;
    }
    if (MayLeaveDocument())
        OpenDocument(path, DisplayPath(FileNameOf(path)));
}

namespace {

// The one document file a drag carries, or nothing.
QString DraggedDocument(const QMimeData* data)
{
    // Accepts exactly one URL, and only one that is a local file. A null mime object, several
    // files or a remote URL give an empty string.
    if (data == nullptr || data->urls().size() != 1 || !data->urls().front().isLocalFile())
        return {};
    const QString path = data->urls().front().toLocalFile();
    // An empty string means the drag is refused, both when it enters and when it drops.
    return PassesFileNameRule(path) ? path : QString();
}

} // namespace

void frmMain::dragEnterEvent(QDragEnterEvent* event)
{
    // Leaving the event unaccepted makes the system show the drop as refused.
    if (!DraggedDocument(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmMain::dropEvent(QDropEvent* event)
{
    const QString path = DraggedDocument(event->mimeData());
    if (path.isEmpty())
        return;
    // Accepted before the deferred open, so the source sees the drop succeed whatever the user
    // answers later.
    event->acceptProposedAction();
    // After the drag has ended: the question must not hold the drag's source.
    QTimer::singleShot(0, this, [this, path] {
        // Runs once the event loop is back, with the path copied in. Because the window is the
        // timer's context, the call is skipped if the window is destroyed first.
        if (MayLeaveDocument())
            OpenDocument(path, DisplayPath(FileNameOf(path)));
    });
}

void frmMain::mnuOpen_Click()
{
    // The unsaved-changes question comes before the file dialog, so Cancel there never shows the
    // dialog.
    if (!MayLeaveDocument())
        return;
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.filter = kOpenFilter;
    request.initialFolder = RememberedFolder(FolderPurpose::Documents);
    const FileChoice choice = m_dialogs.ShowFileDialog(this, request);
    // An empty path means the dialog was cancelled, and the remembered folder then stays as it
    // was.
    if (choice.path.isEmpty())
        return;
    RememberFolderOf(FolderPurpose::Documents, choice.path);
    // The caption gets the dialog's title, not the path.
    OpenDocument(choice.path, choice.title);
}

void frmMain::OpenDocument(const QString& path, const QString& title)
{
    // A path named otherwise is refused before any reading, and the old document is kept.
    if (PassesFileNameRule(path))
        LoadDataFile(path, title);
    else
        ShowMessage(QStringLiteral("The file type is not correct!"));
}

void frmMain::LoadDataFile(const QString& path, const QString& title)
{
    // Whatever goes wrong, the open document stays as it was.
    std::optional<orv::StoredUncertainties> judgedWith;
    try {
        judgedWith = m_document->Open(path);
    } catch (const ClubFileError& error) {
        // Both readers' errors get the headline that fits their kind, checked against the file
        // system at the path as it is now.
        ShowMessage(OpenFailureText(error, FileSystemPath(path)));
        return;
    } catch (const WorkbookError& error) {
        ShowMessage(OpenFailureText(error, FileSystemPath(path)));
        return;
    } catch (const std::bad_alloc&) {
        ShowMessage(
            QStringLiteral("There is not enough memory to open %1.").arg(DisplayPath(path)));
        return;
    } catch (const std::exception& error) {
        // Any other standard exception shows only its own text.
        ShowMessage(QString::fromStdString(error.what()));
        return;
    }
    // The caption, the recent list and the question about uncertainties all follow only a
    // successful open.
    DocumentTaken(title);
    RememberRecentDocument(path);
    // The settings' uncertainties are what the window judges with from now
    // on; a save keeps them in the workbook.
    OfferStoredUncertainties(judgedWith, title);
}

void frmMain::DocumentTaken(const QString& title)
{
    SetCaption(kCaptionPrefix + title);
    HeadListChanged();
    // A document opens at its first club.
    for (SpreadGrid* grid : {fpSpread1, fpSpread2}) {
        // Both grids get the same selection and scroll, so they start in step.
        grid->SelectBlock(0, 1, kGridColumns, 1);
        grid->scrollToTop();
    }
}

// The menu handlers drop the result. It matters only to callers that must stop on a failed or
// cancelled save, such as MayLeaveDocument and closing.
void frmMain::mnuSave_Click() { (void)SaveDocument(); }

void frmMain::mnuSaveAs_Click() { (void)SaveDocumentAs(); }

// Returns true only when a file was written. A document with a valid name is written over in its
// own format after the user confirms replacing it and, if the file changed on disk, chooses
// Overwrite. No to replacing, or Save As on the changed-file question, leads to the Save As
// dialog; Cancel returns false.
bool frmMain::SaveDocument()
{
    const QString& path = m_document->FilePath();
    // A new document has no name that passes the rule, so it goes straight to Save As.
    if (PassesFileNameRule(path)) {
        const MessageAnswer answer = m_dialogs.ShowMessage(
            this, QStringLiteral("Replace file with current datas?"), MessageButtons::YesNo);
        if (answer != MessageAnswer::Yes)
            return SaveDocumentAs();
        const MessageAnswer onDisk = AskIfChangedOnDisk(path);
        if (onDisk == MessageAnswer::SaveAs)
            return SaveDocumentAs();
        // Keeps the document's current format, so a club data file stays one; SaveIn may still ask
        // about what that format drops.
        return onDisk == MessageAnswer::Overwrite && SaveIn(path, m_document->Format());
    }
    return SaveDocumentAs();
}

// Returns Overwrite without asking when the file is unchanged; otherwise it returns the user's
// Overwrite, SaveAs or Cancel. Callers treat any answer but Overwrite and SaveAs as a cancel.
MessageAnswer frmMain::AskIfChangedOnDisk(const QString& path)
{
    if (!m_document->ChangedOnDisk(path))
        return MessageAnswer::Overwrite;
    const MessageAnswer answer = m_dialogs.ShowMessage(
        this,
        QStringLiteral("%1 changed on disk since it was opened: another program saved it. "
                       "Overwrite it with the document as it is here, Save As another file, "
                       "or Cancel?")
            .arg(DisplayPath(path)),
        MessageButtons::OverwriteSaveAsCancel);
    // What the user let go is the file to replace now.
    if (answer == MessageAnswer::Overwrite)
        m_document->AcceptFileOnDisk();
    return answer;
}

// When nameFrom is given, the dialog proposes that name instead of the document's own; SaveIn uses
// this to offer the same name as a workbook.
bool frmMain::SaveDocumentAs(const QString& nameFrom)
{
    const QString& named = nameFrom.isEmpty() ? m_document->FilePath() : nameFrom;
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    // The workbook first where it alone keeps the whole document, and the
    // extension a bare name gets.
    const bool workbook = m_document->Format() == DocumentFormat::Workbook
                          || !ClubDataFileDrops().isEmpty();
    // Both filters are offered either way; only which comes first and the default extension
    // change.
    request.filter = workbook ? kWorkbookFilter + u'|' + kDataFileFilter
                              : kDataFileFilter + u'|' + kWorkbookFilter;
    request.defaultExtension = workbook ? QStringLiteral("orvw") : QStringLiteral("orv");
    // A document without a name starts in the remembered documents folder, with no name proposed.
    if (named.isEmpty()) {
        request.initialFolder = RememberedFolder(FolderPurpose::Documents);
    } else {
        // Otherwise the dialog opens in the named file's own folder and proposes its name.
        request.initialFolder = FolderOf(AbsolutePath(named));
        request.proposedName = DisplayPath(FileNameOf(named));
        // heads.orv is proposed as heads.orvw where the workbook comes first.
        if (workbook && !IsWorkbookFileName(NativePath(named)))
            request.proposedName = QFileInfo(request.proposedName).completeBaseName()
                                   + QStringLiteral(".orvw");
    }
    const FileChoice choice = m_dialogs.ShowFileDialog(this, request);
    // A cancelled dialog writes nothing and returns false.
    if (choice.path.isEmpty())
        return false;
    // The folder is remembered even when the check below then refuses the name.
    RememberFolderOf(FolderPurpose::Documents, choice.path);
    if (!PassesFileNameRule(choice.path)) {
        ShowMessage(QStringLiteral("The file type is not supported!"));
        return false;
    }
    // The chosen file is checked for outside changes too; this matters when it is the document's
    // own file.
    const MessageAnswer onDisk = AskIfChangedOnDisk(choice.path);
    // This Save As opens the dialog again with the document's own name, not the one just chosen.
    if (onDisk == MessageAnswer::SaveAs)
        return SaveDocumentAs();
    if (onDisk != MessageAnswer::Overwrite)
        return false;
    // The format follows the chosen name's extension, whatever filter was active in the dialog.
    return SaveIn(choice.path, FormatForName(NativePath(choice.path)));
}

// Writes in the given format. For a club data file that would lose workbook-only data, it first
// offers three choices. The caption and the recent list change only after a successful write.
bool frmMain::SaveIn(const QString& path, DocumentFormat format)
{
    if (format == DocumentFormat::ClubData) {
        const QString dropped = ClubDataFileDrops();
        if (!dropped.isEmpty()) {
            const QString question =
                QStringLiteral("A club data file keeps only the heads' measurements and "
                               "results. Saving %1 as one drops %2.\n\nSave as a workbook "
                               "instead to keep them.")
                    .arg(DisplayPath(FileNameOf(path)), dropped);
            const int answer = m_dialogs.ShowChoice(this, question,
                                                    {QStringLiteral("Save as Workbook"),
                                                     QStringLiteral("Save as Club Data File"),
                                                     QStringLiteral("Cancel")});
            // Save as Workbook opens the Save As dialog again with this name, which it proposes
            // with the workbook extension.
            if (answer == 0)
                return SaveDocumentAs(path);
            // Any answer other than the first two writes nothing.
            if (answer != 1)
                return false;
        }
    }
    if (!WriteFile(path, format))
        return false;
    // The caption takes the saved file's name, which is a new name after Save As.
    SetCaption(kCaptionPrefix + DisplayPath(FileNameOf(path)));
    RememberRecentDocument(path);
    return true;
}

// Unlike ClubDataFileDrops, this includes the uncertainties, or none when none is known.
WorkbookExtras frmMain::DocumentExtras() const
{
    // The uncertainties the document is judged with now.
    return m_document->Extras(AsStored(m_instrument->Values()));
}

QString frmMain::ClubDataFileDrops() const
{
    // The instrument's uncertainties stay in the settings, whatever file
    // the document goes to.
    const WorkbookExtras extras = m_document->Extras(std::nullopt);
    // Empty when a club data file would keep everything.
    return DroppedText(WorkbookOnlyData(extras), extras.Frame);
}

bool frmMain::WriteFile(const QString& path, DocumentFormat format)
{
    try {
        // The uncertainties go in as AsStored gives them: none when none is known.
        m_document->Save(path, format, AsStored(m_instrument->Values()));
        return true;
    } catch (const FileChangedError& error) {
        ShowMessage(QString::fromStdString(error.what()));
        return false;
    } catch (const ClubFileError& error) {
        ShowMessage(QString::fromStdString(error.what()));
        return false;
    } catch (const WorkbookError& error) {
        ShowMessage(QString::fromStdString(error.what()));
        return false;
    } catch (const std::bad_alloc&) {
        ShowMessage(
            QStringLiteral("There is not enough memory to save %1.").arg(DisplayPath(path)));
        return false;
    }
}

// Every close of the window, from any source, runs the Form_QueryUnload sequence.
void frmMain::closeEvent(QCloseEvent* event) { Form_QueryUnload(event); }

// Once m_ending is set, the close goes through without asking. Otherwise No closes without saving,
// Yes closes only if SaveDocument really wrote, and Cancel or a failed or cancelled save ignores
// the event so the window stays open.
void frmMain::Form_QueryUnload(QCloseEvent* event)
{
    if (m_ending) {
        event->accept();
        return;
    }
    const MessageAnswer answer = m_dialogs.ShowMessage(
        this, QStringLiteral("Save datas and exit program?"), MessageButtons::YesNoCancel);
    if (answer == MessageAnswer::No) {
        event->accept();
        EndProgram();
        return;
    }
    if (answer == MessageAnswer::Yes && SaveDocument()) {
        // The success message appears only after a real write.
        ShowMessage(QStringLiteral("Datas saved!"));
        event->accept();
        EndProgram();
        return;
    }
    event->ignore();
}

} // namespace orv::ui
