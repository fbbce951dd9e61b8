// The measurement editor: one club's values in text boxes, the computation
// of its ellipsoid of inertia with a report, and storing the club back into
// the list. Data flows one way: the club list into LoadedClub into the boxes
// when the window opens, and the boxes into CurrentClub whenever RawData
// reads them.
#pragma once

#include "clubs/club_list.h"
#include "inertia/assessment.h"
#include "ui/editor/editor_host.h"
#include "ui/editor/frm_preview.h"
#include "ui/editor/frm_readings.h"
#include "ui/editor/stretched_image.h"
#include "ui/platform/dialogs.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>
#include <optional>
#include <vector>

namespace orv::ui {

class frmEdit : public QDialog, private PreviewClient {
    Q_OBJECT

public:
    frmEdit(ProgramData& data, EditorHost& host, Dialogs& dialogs, QWidget* parent);
    ~frmEdit() override;

    void Command1_Click(); // Calculate
    void Command4_Click(); // Update
    void Command2_Click(); // Discard
    void Command5_Click(); // Browse
    void Command6_Click(); // Club Head
    void cmdReadings_Click();

    void ReEdit(int I);
    void DataInput();
    // Reads the boxes into CurrentClub; false, with a message and nothing
    // changed, when a number box holds a value beyond the single range.
    bool RawData();
    void Reset();
    void UpdateORV();

    [[nodiscard]] const ClubMeasurements& LoadedClub() const { return m_loadedClub; }
    // The type chosen for the head, which Calculate judges by.
    [[nodiscard]] HeadType ChosenHeadType() const;
    // Null until Browse or RawData needs the preview window.
    [[nodiscard]] frmPreview* Preview() const { return m_preview.get(); }
    // The head's readings as the readings window last applied them.
    [[nodiscard]] const HeadReadings& Readings() const { return m_readings; }
    // Null until the readings button opens it.
    [[nodiscard]] frmReadings* ReadingsWindow() const { return m_readingsWindow.get(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct NumberBox {
        QLineEdit* box;
        QString label;
        float ClubMeasurements::*field;
    };

    void BuildControls();
    void Form_Load();
    void ShowPicture(const QString& path);
    // A picture file chosen by Browse or dropped on the picture: checked,
    // then shown and kept in the picture box.
    void UsePicture(const QString& path);
    // Browse starts beside the current picture, else where the last one was
    // chosen, else in the pictures folder below the working folder.
    [[nodiscard]] QString PictureStartFolder() const;
    // Loads the picture into the image; a file that cannot be decoded shows
    // the loader's description and the image keeps what it had.
    void ShowPicture(StretchedImage& image, const QString& path);
    void ShowMessage(const QString& text);
    void ShowFindings(const Assessment& assessment);
    // The report boxes' tips: each result's uncertainty, when the
    // instrument's are known.
    void ShowUncertainties(const std::optional<ResultUncertainties>& uncertainties);
    [[nodiscard]] QStringList BoxTexts() const;
    // The lot, serial and time of measurement typed; nothing, with a
    // message naming the box, when the lot's name is too long or the time
    // is no date.
    [[nodiscard]] std::optional<HeadLot> EnteredLot();
    frmPreview& LoadPreview();
    // The readings window's Apply: each value taken into its box.
    void ApplyReadings();
    void RefreshPreview();

    QWidget* PreviewFrame() override;
    void FileHighlighted(const QString& path) override;
    void RestorePicture() override;
    void PreviewRelease() override;

    QLineEdit *txtClubNo, *txtClubName, *txtPictureName;
    // Where the head comes from and when it was measured, kept beside the
    // club record by Update.
    QLineEdit *txtLot, *txtSerial, *txtMeasuredAt;
    QPlainTextEdit *Text1, *Text2, *Text3, *Text4;
    QLabel *Label12, *Label16, *Label18, *lblFindings;
    QGroupBox* Frame1;
    StretchedImage* Image1;
    QPushButton *Command1, *Command4, *Command2, *Command5, *Command6, *cmdReadings;
    QComboBox* cboHeadType; // the head's type, stored by Update
    ProgramData& m_data;
    EditorHost& m_host;
    Dialogs& m_dialogs;
    ClubMeasurements m_loadedClub;
    HeadLot m_loadedLot;
    std::vector<NumberBox> m_numberBoxes;
    std::unique_ptr<frmPreview> m_preview;
    // The club's readings, which Update keeps with it and Calculate's
    // uncertainties come from.
    HeadReadings m_readings;
    std::unique_ptr<frmReadings> m_readingsWindow;
    // Where the last picture was chosen, in this run or an earlier one.
    QString m_pictureFolder;
    // The boxes as the editor opened, and what the last reading of them read
    // only in part.
    QStringList m_opened;
    QStringList m_readAs;
};

} // namespace orv::ui
