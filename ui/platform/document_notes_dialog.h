// "Document Notes": the free text a workbook keeps with the document (what
// was measured, on which fixture, by whom), shown and edited as a document
// setting. Text another program stored that is not UTF-8 is shown as well
// as it can be and kept byte for byte unless it is edited.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPlainTextEdit;

namespace orv::ui {

class frmNotes : public QDialog {
    Q_OBJECT

public:
    explicit frmNotes(QWidget* parent);

    void Show(const std::string& notes);
    // The notes as entered: those shown, byte for byte, unless the text was
    // changed.
    [[nodiscard]] std::string Entered() const;

private:
    QPlainTextEdit* txtNotes;
    QLabel* lblNotes;
    std::string m_shown;
    QString m_shownText;
};

} // namespace orv::ui
