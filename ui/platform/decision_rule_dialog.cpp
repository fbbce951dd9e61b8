/*
 * A dialog for choosing the document's decision rule from four kinds, shown as radio buttons, with
 * a spin box for the probability that only the probability kind uses. Show loads a rule into the
 * controls, and Entered reads them back as a DecisionRule. ShowWords passes Entered's result to
 * DecisionRuleWords and puts the text in lblWords. It is connected to every option's toggle and to
 * the spin box, so the text follows each change the user makes. The constructor ends with
 * Show({}), so a new dialog shows a default-constructed rule until a caller shows another.
 */
#include "ui/platform/decision_rule_dialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orv::ui {
namespace {

// The probability asked for lies strictly between one half and one.
constexpr double kLeastProbability = 0.501;
// These are the spin box's bounds. Both fit its four decimals, so neither is rounded.
constexpr double kMostProbability = 0.9999;

// The object name set here is the one each button can be found by.
QRadioButton* Option(QWidget* parent, const char* name, const QString& caption)
{
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(QString::fromLatin1(name));
    return option;
}

} // namespace

frmDecision::frmDecision(QWidget* parent)
    : QDialog(parent)
    , optZones(Option(this, "optZones",
                      QStringLiteral("&zones: conforming within the limit by 2u, nonconforming "
                                     "beyond it by 2u, undecided between")))
    , optSimple(Option(this, "optSimple",
                       QStringLiteral("&simple: conforming when the value is within the limit")))
    , optGuardBand(Option(this, "optGuardBand",
                          QStringLiteral("&guard-band: conforming when the value is within the "
                                         "limit less 2u")))
    , optProbability(Option(this, "optProbability",
                            QStringLiteral("&probability: conforming when the probability of "
                                           "conformity is at least")))
    , txtProbability(new QDoubleSpinBox(this))
    , lblWords(new QLabel(this))
{
    setObjectName(QStringLiteral("frmDecision"));
    setWindowTitle(QStringLiteral("Decision Rule"));
    txtProbability->setObjectName(QStringLiteral("txtProbability"));
    txtProbability->setRange(kLeastProbability, kMostProbability);
    txtProbability->setDecimals(4);
    txtProbability->setSingleStep(0.01);
    // This value is kept until a probability rule is shown, so picking the probability option
    // without one offers the default rule's probability.
    txtProbability->setValue(DecisionRule{}.probability);
    lblWords->setObjectName(QStringLiteral("lblWords"));
    lblWords->setWordWrap(true);
    // The spin box is enabled only while the probability option is checked.
    connect(optProbability, &QRadioButton::toggled, txtProbability, &QWidget::setEnabled);
    for (QRadioButton* option : {optZones, optSimple, optGuardBand, optProbability})
        connect(option, &QRadioButton::toggled, this, &frmDecision::ShowWords);
    connect(txtProbability, &QDoubleSpinBox::valueChanged, this, &frmDecision::ShowWords);
    auto* note = new QLabel(
        QStringLiteral("How a driver rule's verdict is taken from a head's value and its standard "
                       "uncertainty u. The rule is the document's, saved with it."),
        this);
    note->setWordWrap(true);
    auto* probability = new QHBoxLayout;
    probability->addWidget(optProbability);
    probability->addWidget(txtProbability);
    probability->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(optZones);
    layout->addWidget(optSimple);
    layout->addWidget(optGuardBand);
    layout->addLayout(probability);
    layout->addWidget(lblWords);
    layout->addWidget(buttons);
    Show({});
}

void frmDecision::Show(const DecisionRule& rule)
{
    optZones->setChecked(rule.kind == DecisionKind::Zones);
    optSimple->setChecked(rule.kind == DecisionKind::Simple);
    optGuardBand->setChecked(rule.kind == DecisionKind::GuardBand);
    optProbability->setChecked(rule.kind == DecisionKind::Probability);
    // This is set directly as well, because setChecked on a button that is already checked emits
    // no toggled signal, and the connection above would not run.
    txtProbability->setEnabled(rule.kind == DecisionKind::Probability);
    // For the other kinds, the spin box keeps whatever value it held before.
    if (rule.kind == DecisionKind::Probability)
        txtProbability->setValue(rule.probability);
    ShowWords();
}

DecisionRule frmDecision::Entered() const
{
    // If the zones option is checked, or no option is, the chain falls through to a
    // default-constructed DecisionRule.
    if (optSimple->isChecked())
        return {.kind = DecisionKind::Simple};
    if (optGuardBand->isChecked())
        return {.kind = DecisionKind::GuardBand};
    if (optProbability->isChecked())
        return {.kind = DecisionKind::Probability, .probability = txtProbability->value()};
    return {};
}

void frmDecision::ShowWords()
{
    // The description comes from the rule the controls hold now, not from the one last passed to
    // Show.
    lblWords->setText(QString::fromStdString(DecisionRuleWords(Entered())));
}

} // namespace orv::ui
