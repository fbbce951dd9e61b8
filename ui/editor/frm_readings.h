// The readings window (frmReadings): the repeated readings of one head, a
// table per set-up (x, y, z, xy, yz, zx) with the head's readings beside
// the empty fixture's, and one each for the mass and the centre of
// gravity's coordinates; under each, n, the mean, s and the value taken,
// and the readings that stand out marked, never dropped. A last page
// measures the reference body against its certificate. A tab per set-up of
// the fixture beyond the six holds the head's readings on it; the Set-ups
// page defines those set-ups (names and directions) and the Fit page shows
// the tensor fitted over every set-up read, with each set-up's residual and
// the verdict in words. The numbers are
// shown and typed in the units chosen in Head, Units, named in every
// header, and kept in the stored ones (g, mm, kg-cm^2); Enter goes down a
// column as in a spreadsheet.
//
// It works on a copy: Apply hands the readings and the set-ups over
// (Applied) and closes; Cancel closes and changes nothing, asking first when
// anything was typed.
#pragma once

#include "clubs/fixture_setups.h"
#include "clubs/head_readings.h"
#include "inertia/uncertainty.h"
#include "numeric/moment_units.h"
#include "ui/platform/dialogs.h"

#include <QDialog>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace orv::ui {

class frmReadings : public QDialog {
    Q_OBJECT

public:
    // `head` names the head in the title ("7 Driver"); none: "Readings".
    // `fixture`: the standard set-ups, then the document's own.
    frmReadings(const HeadReadings& readings, const std::optional<CalibrationCheck>& calibration,
                const InputUncertainties& instrument, Dialogs& dialogs, QWidget* parent,
                const QString& head = {}, const DisplayUnits& units = {},
                std::vector<SetUp> fixture = StandardFixture());

    // The set-ups other heads have readings on, each with the head named
    // ("7 Driver"): none of them may be removed, renamed or turned here.
    void SetSetUpsInUse(std::map<std::string, QString, std::less<>> inUse);
    // Where the set-ups cannot be kept (the editor's window): the Set-ups
    // page shows them and changes none.
    void KeepSetUpsFixed();

    // The readings as the tables hold them now.
    [[nodiscard]] HeadReadings Readings() const;
    // The fixture as the Set-ups page holds it now.
    [[nodiscard]] const std::vector<SetUp>& Fixture() const { return m_fixture; }
    // The reference body and its readings; nothing while no certificate is
    // entered.
    [[nodiscard]] std::optional<CalibrationCheck> Calibration() const;

    // Puts the clipboard's lines (a spreadsheet's column) into the current
    // table's current column, from the current cell down.
    void cmdPaste_Click();
    // Hands the readings over and closes, unless a cell holds no number.
    void cmdApply_Click();
    void cmdCancel_Click();
    // The Set-ups page: the set-up in the boxes added, the highlighted one
    // changed to it, or the highlighted one removed; a set-up the fixture
    // cannot take is refused with the reason.
    void cmdAddSetUp_Click();
    void cmdChangeSetUp_Click();
    void cmdRemoveSetUp_Click();
    // Escape, the close box and Cancel: what was typed goes only when the
    // user says so, as in the editor.
    void reject() override;

Q_SIGNALS:
    void Applied();

private:
    // The tables: the six set-ups, the mass, the three coordinates, the
    // reference body, then the fixture's own set-ups.
    static constexpr std::size_t kFixedSheets = kReadQuantities + 1;
    static constexpr std::size_t kCalibrationSheet = kReadQuantities;
    static constexpr std::size_t kMassSheet = kStandardSetUps;

    struct Sheet {
        QWidget* page = nullptr;
        QTableWidget* table = nullptr;
        QLabel* summary = nullptr;
        double per = 1; // shown units per stored unit
        QString caption;
        std::string setUp; // a set-up of the fixture's own; empty for the others
    };

    void BuildControls();
    [[nodiscard]] Sheet BuildSheet(const QString& name, const QString& accessible, bool withTare,
                                   double per, const QString& unit);
    // A tab for a set-up of the fixture's own, before the mass's.
    void AddSetUpSheet(const std::string& name);
    [[nodiscard]] std::size_t SheetOf(const QTableWidget* table) const;
    [[nodiscard]] int TabOf(std::size_t index) const;
    [[nodiscard]] bool IsMomentSheet(std::size_t index) const;
    QWidget* BuildSetUpsPage();
    QWidget* BuildFitPage();
    void FillSetUps();
    // The set-up the boxes hold, or a message and none.
    [[nodiscard]] std::optional<SetUp> SetUpTyped(const QString& verb);
    // Whether the set-up may change: no other head has readings on it.
    [[nodiscard]] bool MayChange(const std::string& name, const QString& verb);
    // The Fit page for the readings as they are now.
    void ShowFit();
    // Enter leaves a cell for the one below it, a row added where needed.
    void MoveDown(std::size_t index);
    void Fill(std::size_t index, const QuantityReadings& readings);
    // The numbers of a table's column; the first cell that holds no number,
    // as (row, column), goes to `bad`.
    [[nodiscard]] QuantityReadings Read(std::size_t index,
                                        std::optional<std::pair<int, int>>* bad = nullptr) const;
    // n, mean, s, the value taken and the outliers of a table, after any
    // change of its cells.
    void Summarize(std::size_t index);
    void MarkOutliers(std::size_t index, int column, const std::vector<double>& values);
    void KeepAnEmptyRow(std::size_t index);
    [[nodiscard]] std::optional<double> Entered(const QLineEdit* box) const;
    // Every cell's and box's text, to tell whether anything was typed.
    [[nodiscard]] QStringList Typed() const;

    QTabWidget* tabReadings;
    QLineEdit* txtCertificate;
    QLineEdit* txtCertificateU;
    QPushButton *cmdPaste, *cmdApply, *cmdCancel;
    QTableWidget* grdSetUps;
    QLineEdit *txtSetUpName, *txtNx, *txtNy, *txtNz;
    QPushButton *cmdAddSetUp, *cmdChangeSetUp, *cmdRemoveSetUp;
    QTableWidget* grdFit;
    QLabel* lblFit;
    QWidget* m_setUpsPage = nullptr;
    QWidget* m_fitPage = nullptr;
    std::vector<Sheet> m_sheets;
    std::vector<SetUp> m_fixture;
    std::map<std::string, QString, std::less<>> m_inUse;
    InputUncertainties m_instrument;
    DisplayUnits m_units;
    Dialogs& m_dialogs;
    bool m_filling = false;
    bool m_building = true; // no fit shown until every table is filled
    QStringList m_opened;   // Typed() as the window opened
};

} // namespace orv::ui
