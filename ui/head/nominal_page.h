// The head window's Nominal tab: the CAD nominal of the head shown and its
// tolerances, entered by hand or pasted (a CAD program's mass properties
// text or a row of numbers), and the head compared with it. A paste fills
// the fields and says beside them which convention its off-diagonal numbers
// were read in, with a switch to the other, until Apply. The page only
// proposes a nominal; the main window stores it, as an edit Undo takes
// back, and shows the page the head again. The nominal is shown and typed
// in the units chosen in Head, Units, each named beside its boxes, and kept
// in the stored ones (g, mm, kg-cm^2).
#pragma once

#include "clubs/head_nominal.h"
#include "inertia/nominal_text.h"
#include "inertia/uncertainty.h"
#include "ui/head/head_numbers.h"

#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

namespace orv::ui {

class NominalPage : public QWidget {
    Q_OBJECT

public:
    explicit NominalPage(QWidget* parent);

    // The head shown and its nominal in `units`; `editable` for a stored
    // head, not for the editor's values or no head at all (`numbers` null).
    void Show(const HeadNumbers* numbers, const std::optional<HeadNominal>& nominal,
              const InputUncertainties& inputs, bool editable, const DisplayUnits& units = {});

    void cmdApplyNominal_Click();
    void cmdPasteNominal_Click();
    void cmdClearNominal_Click();
    // The pasted off-diagonal numbers read in the other convention.
    void cmdNominalConvention_Click();

Q_SIGNALS:
    // The user set the nominal (none: cleared) of the head shown.
    void NominalChosen(const std::optional<HeadNominal>& nominal);

private:
    // The nominal the fields hold, or nothing with the problem shown.
    [[nodiscard]] std::optional<HeadNominal> FromFields();
    void Fill(const HeadNominal& nominal);
    // The values, stored units, into the boxes in the units shown.
    void ShowValues(const std::array<double, kNominalQuantities>& values);
    // How many of the shown unit one stored unit of the quantity at `k` is.
    [[nodiscard]] double PerStored(std::size_t k) const;
    void NameUnits();
    void SayProblem(const QString& problem);
    // The convention the fields' pasted numbers were read in; none hides it.
    void SayConvention(std::optional<OffDiagonalConvention> convention);

    std::array<QLineEdit*, kNominalQuantities> m_values{};
    QLineEdit* txtTolMass;
    QLineEdit* txtTolCM;
    QLineEdit* txtTolT;
    QLabel* lblNominalConvention;
    QPushButton* cmdNominalConvention;
    QLabel* lblNominalProblem;
    QTextBrowser* txtComparison;
    // The captions that name a unit, in the order of NameUnits.
    std::array<QLabel*, 6> m_unitLabels{};
    DisplayUnits m_units;
    bool m_editable = false;
    std::optional<OffDiagonalConvention> m_pastedAs;
};

} // namespace orv::ui
