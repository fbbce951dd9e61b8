/*
 * Remembers, by name in the user's settings, the measuring frame used for new documents, and
 * offers a dialog to pick one of three presets, the fixed one with its lie angle. The radio
 * buttons mirror FramePreset. Show checks the button for the given frame, and Entered builds a
 * frame from whichever button is checked.
 */
#include "ui/platform/measuring_frame_dialog.h"

#include "ui/platform/user_settings.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orv::ui {
namespace {

const QString kSettingKey = QStringLiteral("frame/newDocuments");

QRadioButton* Option(QWidget* parent, const char* name, const QString& caption)
{
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(QString::fromLatin1(name));
    return option;
}

} // namespace

MeasuringFrame RememberedFrame()
{
    // A stored name that ParseFrameName rejects gives the default frame.
    const std::string name = UserSettings().value(kSettingKey).toString().toStdString();
    return ParseFrameName(name).value_or(MeasuringFrame{});
}

void RememberFrame(const MeasuringFrame& frame)
{
    // Stored as FrameName's text so that RememberedFrame can parse it back.
    UserSettings().setValue(kSettingKey, QString::fromStdString(FrameName(frame)));
}

frmFrame::frmFrame(QWidget* parent)
    : QDialog(parent)
    , optLieZero(Option(this, "optLieZero",
                        QStringLiteral("&lie-0: z is vertical with the head at 0\u00B0 lie")))
    , optEnteredLie(Option(this, "optEnteredLie",
                           QStringLiteral("&entered-lie: z is vertical with the head at address, "
                                          "at its own lie angle")))
    , optFixedLie(Option(this, "optFixedLie",
                         QStringLiteral("&fixed-lie: a fixture holds every head at the lie")))
    , txtFixedLie(new QDoubleSpinBox(this))
{
    setObjectName(QStringLiteral("frmFrame"));
    setWindowTitle(QStringLiteral("Measuring Frame"));
    txtFixedLie->setObjectName(QStringLiteral("txtFixedLie"));
    // The lie box accepts up to kLargestFixedLie either way with two decimals, and starts at 60°.
    // That value stays until a fixed-lie frame is shown.
    txtFixedLie->setRange(-kLargestFixedLie, kLargestFixedLie);
    txtFixedLie->setDecimals(2);
    txtFixedLie->setSuffix(QStringLiteral("\u00B0"));
    txtFixedLie->setValue(60);
    // The lie box is enabled only while fixed-lie is checked.
    connect(optFixedLie, &QRadioButton::toggled, txtFixedLie, &QWidget::setEnabled);
    auto* note = new QLabel(
        QStringLiteral("x from heel to toe, y from face to back, z up. The driver rule's moment "
                       "is taken about the vertical at a 60\u00B0 lie: z turned towards \u2212x "
                       "by 60\u00B0 less the lie at which z is vertical. The stored results do "
                       "not depend on the frame."),
        this);
    note->setWordWrap(true);
    auto* fixed = new QHBoxLayout;
    fixed->addWidget(optFixedLie);
    fixed->addWidget(txtFixedLie);
    fixed->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(optLieZero);
    layout->addWidget(optEnteredLie);
    layout->addLayout(fixed);
    layout->addWidget(buttons);
    // The dialog starts on the default frame until Show is given another.
    Show({});
}

void frmFrame::Show(const MeasuringFrame& frame)
{
    optLieZero->setChecked(frame.preset == FramePreset::LieZero);
    optEnteredLie->setChecked(frame.preset == FramePreset::EnteredLie);
    optFixedLie->setChecked(frame.preset == FramePreset::FixedLie);
    // The enabled state is also set directly here, because toggled is raised only when the check
    // state actually changes.
    txtFixedLie->setEnabled(frame.preset == FramePreset::FixedLie);
    // Other presets leave the last lie in the box, so choosing fixed-lie again offers it.
    if (frame.preset == FramePreset::FixedLie)
        txtFixedLie->setValue(frame.fixedLie);
}

MeasuringFrame frmFrame::Entered() const
{
    // If neither of the other two buttons is checked, the default frame is returned. The lie is
    // read only for fixed-lie.
    if (optEnteredLie->isChecked())
        return {FramePreset::EnteredLie};
    if (optFixedLie->isChecked())
        return {FramePreset::FixedLie, txtFixedLie->value()};
    return {};
}

} // namespace orv::ui
