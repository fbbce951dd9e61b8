// The readings window (frmReadings): the repeated readings of one head, a
// table per set-up (x, y, z, xy, yz, zx) with the head's readings beside
// the empty fixture's, and one each for the mass and the centre of
// gravity's coordinates; under each, n, the mean, s and the value taken,
// and the readings that stand out marked, never dropped. A last page
// measures the reference body against its certificate. The numbers are
// shown and typed in the units chosen in Head, Units, named in every
// header, and kept in the stored ones (g, mm, kg-cm^2); Enter goes down a
// column as in a spreadsheet.
//
// It works on a copy: Apply hands the readings over (Applied) and closes;
// Cancel closes and changes nothing.
#pragma once

#include "clubs/head_readings.h"
#include "inertia/uncertainty.h"
#include "numeric/moment_units.h"
#include "ui/platform/dialogs.h"

#include <QDialog>

#include <array>
#include <optional>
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
    frmReadings(const HeadReadings& readings, const std::optional<CalibrationCheck>& calibration,
                const InputUncertainties& instrument, Dialogs& dialogs, QWidget* parent,
                const QString& head = {}, const DisplayUnits& units = {});

    // The readings as the tables hold them now.
    [[nodiscard]] HeadReadings Readings() const;
    // The reference body and its readings; nothing while no certificate is
    // entered.
    [[nodiscard]] std::optional<CalibrationCheck> Calibration() const;

    // Puts the clipboard's lines (a spreadsheet's column) into the current
    // table's current column, from the current cell down.
    void cmdPaste_Click();
    // Hands the readings over and closes, unless a cell holds no number.
    void cmdApply_Click();
    void cmdCancel_Click();

Q_SIGNALS:
    void Applied();

private:
    // The tables: the six set-ups, the mass, the three coordinates, then the
    // reference body.
    static constexpr std::size_t kSheets = kReadQuantities + 1;
    static constexpr std::size_t kCalibrationSheet = kReadQuantities;

    struct Sheet {
        QTableWidget* table = nullptr;
        QLabel* summary = nullptr;
        double per = 1; // shown units per stored unit
    };

    void BuildControls();
    [[nodiscard]] QWidget* BuildSheet(std::size_t index, const QString& name, bool withTare,
                                      double per, const QString& unit);
    [[nodiscard]] QString PageCaption(std::size_t index) const;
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

    QTabWidget* tabReadings;
    QLineEdit* txtCertificate;
    QLineEdit* txtCertificateU;
    QPushButton *cmdPaste, *cmdApply, *cmdCancel;
    std::array<Sheet, kSheets> m_sheets{};
    InputUncertainties m_instrument;
    DisplayUnits m_units;
    Dialogs& m_dialogs;
    bool m_filling = false;
};

} // namespace orv::ui
