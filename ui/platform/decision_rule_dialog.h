// "Decision Rule": how a verdict on a driver rule is taken from a measured
// value and its uncertainty (inertia/decision_rule.h), a document's setting
// that the verdicts in the notes, the head window and the report follow.
#pragma once

#include "inertia/decision_rule.h"

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QRadioButton;

namespace orv::ui {

class frmDecision : public QDialog {
    Q_OBJECT

public:
    explicit frmDecision(QWidget* parent);

    void Show(const DecisionRule& rule);
    [[nodiscard]] DecisionRule Entered() const;

private:
    // The rule chosen in words, with its risk at the limit.
    void ShowWords();

    QRadioButton* optZones;
    QRadioButton* optSimple;
    QRadioButton* optGuardBand;
    QRadioButton* optProbability;
    QDoubleSpinBox* txtProbability;
    QLabel* lblWords;
};

} // namespace orv::ui
