/*
 * Puts the Dialogs interface on Qt's message box, input dialog and file dialog. A file request
 * goes through Configure, which turns the bar-separated filter into any-case name filters and sets
 * the mode, suffix, start folder, proposed name and size. ChoiceOf then reads back the first
 * selected path. The preview variant forces Qt's widget dialog and moves the client's preview
 * frame into the dialog's grid. It hands the frame back to its former parent before the dialog is
 * destroyed, calls RestorePicture on cancel, and calls PreviewRelease in both cases. Message boxes
 * get a spacer so that the title has room.
 */
#include "ui/platform/qt_dialogs.h"

#include "ui/platform/app_info.h"
#include "ui/platform/native_paths.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeView>

#include <algorithm>
#include <vector>

namespace orv::ui {
namespace {

// Each character with distinct lower and upper forms becomes a bracket class of both; any other
// character (such as '*', '.' or a digit) stays as it is. For example, "*.orv" gives
// "*.[oO][rR][vV]".
QString AnyCase(const QString& pattern)
{
    QString glob;
    for (const QChar c : pattern) {
        if (c.toLower() != c.toUpper())
            glob += u'[' + c.toLower() + c.toUpper() + u']';
        else
            glob += c;
    }
    return glob;
}

// Qt's own dialog opens wide enough for whole names, and its detail columns
// show whole sizes and dates; a desktop's dialog keeps its own looks.
void FitQtDialog(QFileDialog& dialog)
{
    // The minimum size is 110 average characters wide and 26 lines tall; expandedTo keeps the size
    // hint wherever it is already larger.
    const QFontMetrics metrics = dialog.fontMetrics();
    dialog.resize(dialog.sizeHint().expandedTo(
        QSize(metrics.averageCharWidth() * 110, metrics.height() * 26)));
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        // Column 0, the name, keeps its own mode; the later columns fit their contents.
        for (int column = 1; column < details->header()->count(); ++column)
            details->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

// A name typed without an extension gets the chosen filter's own, so that
// choosing another format's filter saves in that format.
void FollowFilterWithExtension(QFileDialog& dialog, const QString& barSeparatedFilter)
{
    // The filter reads "description|patterns|description|patterns..."; a trailing description
    // without patterns is dropped by the i + 1 bound.
    QList<std::pair<QString, QString>> extensions; // description, extension
    const QStringList parts = barSeparatedFilter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Only the first pattern of each filter counts: "Club files|*.orv;*.hds" gives {"Club
        // files", "orv"}. Patterns such as "*" or "*.*" give no extension and are skipped.
        const QString first = parts[i + 1].section(u';', 0, 0).trimmed();
        const QString extension = first.mid(2);
        if (first.startsWith(QStringLiteral("*.")) && !extension.contains(u'*'))
            extensions.append({parts[i], extension});
    }
    // The signal names the filter as shown: its description, with or
    // without its patterns.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, extensions](const QString& filter) {
                         // When no description matches, the suffix set earlier stays in force.
                         for (const auto& [description, extension] : extensions) {
                             if (filter == description
                                 || filter.startsWith(description + QStringLiteral(" ("))) {
                                 dialog.setDefaultSuffix(extension);
                                 return;
                             }
                         }
                     });
}

void Configure(QFileDialog& dialog, const FileDialogRequest& request)
{
    const bool save = request.kind == FileDialogKind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Only an Open that requires an existing file gets ExistingFile; Save always takes any name.
    dialog.setFileMode(!save && request.fileMustExist ? QFileDialog::ExistingFile
                                                      : QFileDialog::AnyFile);
    // The filter's own description is what the user reads.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // Save As replaces a file without asking, as it always has.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(AnyCaseNameFilters(request.filter));
    dialog.setDefaultSuffix(request.defaultExtension);
    // A request without a default extension gets no suffix from any filter either.
    if (!request.defaultExtension.isEmpty())
        FollowFilterWithExtension(dialog, request.filter);
    dialog.setDirectory(StartFolder(request.initialFolder));
    if (!request.proposedName.isEmpty())
        dialog.selectFile(request.proposedName);
    // Runs last, so that the size hint already reflects the filters and name set above.
    FitQtDialog(dialog);
}

FileChoice ChoiceOf(const QFileDialog& dialog)
{
    // value(0) gives an empty string when nothing was selected, which becomes the empty
    // FileChoice.
    const QString path = dialog.selectedFiles().value(0);
    if (path.isEmpty())
        return {};
    return {path, DisplayPath(FileNameOf(path))};
}

// Puts the client's preview frame in the dialog's layout, beside the file
// list, and forwards the highlighted file to it.
void HostPreview(QFileDialog& dialog, PreviewClient& preview)
{
    QWidget* frame = preview.PreviewFrame();
    const QSize before = dialog.size();
    // In Qt's grid the frame takes a new column to the right, spanning every row; in a layout that
    // is not a grid it is not added.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(frame, 0, grid->columnCount(), grid->rowCount(), 1);
    frame->show();
    // The frame widens the dialog instead of narrowing the file list.
    dialog.resize(before.width() + frame->width(), std::max(before.height(), frame->height()));
    QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog,
                     [&preview](const QString& path) { preview.FileHighlighted(path); });
}

} // namespace

// "Club files|*.orv;*.hds" gives "Club files (*.[oO][rR][vV] *.[hH][dD][sS])". Empty patterns
// between semicolons are skipped, and a trailing description without patterns is dropped.
QStringList AnyCaseNameFilters(const QString& barSeparatedFilter)
{
    const QStringList parts = barSeparatedFilter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(u';', Qt::SkipEmptyParts))
            patterns << AnyCase(pattern.trimmed());
        filters << parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters;
}

QString StartFolder(const QString& requested)
{
    const QFileInfo folder(requested);
    // An empty or missing folder falls back to the process's working folder.
    if (!requested.isEmpty() && folder.isDir())
        return folder.absoluteFilePath();
    return QDir::currentPath();
}

namespace {

// Wide enough that a window manager can show the whole title.
void LeaveRoomForTitle(QMessageBox& box)
{
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        // Twice the title's advance plus 160 pixels. The spacer sits in a new bottom row across
        // every column, with zero fixed height, so it adds only width.
        const int titleRoom = box.fontMetrics().horizontalAdvance(kApplicationTitle) * 2 + 160;
        grid->addItem(new QSpacerItem(titleRoom, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

} // namespace

int QtDialogs::ShowChoice(QWidget* parent, const QString& text, const QStringList& buttons)
{
    QMessageBox box(QMessageBox::NoIcon, kApplicationTitle, text, QMessageBox::NoButton, parent);
    std::vector<QPushButton*> pushed;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        // The last is the answer that changes nothing; the others act.
        const QMessageBox::ButtonRole role = i + 1 == buttons.size() && buttons.size() > 1
                                                 ? QMessageBox::RejectRole
                                                 : QMessageBox::AcceptRole;
        pushed.push_back(box.addButton(buttons[i], role));
    }
    if (pushed.empty())
        return -1;
    box.setDefaultButton(pushed.front());
    // Escape picks the last button, which rejects whenever there are two or more.
    box.setEscapeButton(pushed.back());
    LeaveRoomForTitle(box);
    box.exec();
    // When the clicked button is none of them, the last index is returned. With three buttons,
    // that is 2.
    const auto chosen = std::ranges::find(pushed, box.clickedButton());
    return chosen == pushed.end() ? static_cast<int>(pushed.size()) - 1
                                  : static_cast<int>(chosen - pushed.begin());
}

std::optional<QString> QtDialogs::AskPassword(QWidget* parent, const QString& prompt)
{
    bool given = false;
    const QString password = QInputDialog::getText(parent, kApplicationTitle, prompt,
                                                   QLineEdit::Password, QString(), &given);
    // An accepted empty entry gives an empty string, which callers can tell apart from a cancel.
    return given ? std::optional(password) : std::nullopt;
}

MessageAnswer QtDialogs::ShowMessage(QWidget* parent, const QString& text, MessageButtons buttons)
{
    QMessageBox box(QMessageBox::NoIcon, kApplicationTitle, text, QMessageBox::NoButton, parent);
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MessageButtons::OverwriteSaveAsCancel:
        // Custom buttons are identified by object name, because exec's result does not tell them
        // apart.
        box.addButton(QStringLiteral("Overwrite"), QMessageBox::DestructiveRole)
            ->setObjectName(QStringLiteral("cmdOverwrite"));
        box.addButton(QStringLiteral("Save As..."), QMessageBox::AcceptRole)
            ->setObjectName(QStringLiteral("cmdSaveAs"));
        box.setDefaultButton(box.addButton(QMessageBox::Cancel));
        break;
    }
    LeaveRoomForTitle(box);
    const int result = box.exec();
    if (const QAbstractButton* clicked = box.clickedButton();
        clicked != nullptr && buttons == MessageButtons::OverwriteSaveAsCancel) {
        if (clicked->objectName() == QStringLiteral("cmdOverwrite"))
            return MessageAnswer::Overwrite;
        if (clicked->objectName() == QStringLiteral("cmdSaveAs"))
            return MessageAnswer::SaveAs;
        return MessageAnswer::Cancel;
    }
    switch (result) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    default:
        // An Ok box answers Ok however it was closed; any other unmatched result answers Cancel.
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }
}

FileChoice QtDialogs::ShowFileDialog(QWidget* parent, const FileDialogRequest& request)
{
    QFileDialog dialog(parent);
    Configure(dialog, request);
    // A rejected dialog gives the empty FileChoice without reading the selection.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return ChoiceOf(dialog);
}

FileChoice QtDialogs::ShowPreviewDialog(QWidget* parent, const FileDialogRequest& request,
                                        PreviewClient& preview)
{
    QFileDialog dialog(parent);
    // Only Qt's own dialog can show the frame.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    Configure(dialog, request);
    // A QPointer becomes null if the frame is deleted during exec, so the hand-back below does not
    // touch a dead widget.
    QPointer<QWidget> frame = preview.PreviewFrame();
    // The holder must be recorded before HostPreview reparents the frame into the dialog.
    QWidget* holder = frame->parentWidget();
    HostPreview(dialog, preview);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Hand the frame back before the dialog goes, so its holder owns it again.
    if (frame) {
        frame->hide();
        // Without this, destroying the dialog would delete the frame as its child.
        frame->setParent(holder);
    }
    if (!accepted)
        preview.RestorePicture();
    // Called on both accept and cancel, after the frame is back with its holder.
    preview.PreviewRelease();
    return accepted ? ChoiceOf(dialog) : FileChoice{};
}

} // namespace orv::ui
