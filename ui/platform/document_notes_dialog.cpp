/*
 * Shows a document's notes, held as a byte string, as text for editing, and hands them back. Show
 * keeps both the bytes and the text they decode to. Entered compares the edited text with that
 * decoded text to choose between returning the original bytes and returning the new text encoded
 * as UTF-8.
 */
#include "ui/platform/document_notes_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace orv::ui {

frmNotes::frmNotes(QWidget* parent)
    : QDialog(parent)
    , txtNotes(new QPlainTextEdit(this))
    , lblNotes(new QLabel(this))
{
    setObjectName(QStringLiteral("frmNotes"));
    setWindowTitle(QStringLiteral("Document Notes"));
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    lblNotes->setObjectName(QStringLiteral("lblNotes"));
    lblNotes->setWordWrap(true);
    lblNotes->setText(QStringLiteral("What the document's heads are and how they were measured. "
                                     "The notes are the document's, saved with it in a "
                                     "workbook; a club data file has no place for them."));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblNotes);
    layout->addWidget(txtNotes, 1);
    layout->addWidget(buttons);
    resize(520, 360);
}

void frmNotes::Show(const std::string& notes)
{
    m_shown = notes;
    m_shownText = QString::fromUtf8(notes.data(), static_cast<qsizetype>(notes.size()));
    txtNotes->setPlainText(m_shownText);
}

std::string frmNotes::Entered() const
{
    const QString text = txtNotes->toPlainText();
    // QString::fromUtf8 replaces invalid byte sequences, so re-encoding unedited text could alter
    // bytes. Returning m_shown when the text is unchanged keeps them. Any edit returns the whole
    // text as UTF-8.
    return text == m_shownText ? m_shown : text.toStdString();
}

} // namespace orv::ui
