/*
 * Keeps the instrument's standard uncertainties in the user's settings and edits them in a dialog.
 * A table pairs each settings key with a member of InputUncertainties, so loading and saving walk
 * the same five entries; the percent flag is stored separately. InstrumentSettings loads them once
 * when built. On Set it saves them and raises Changed only when they differ. The dialog has one
 * spin box per value, where 0 shows as "not known".
 */
#include "ui/platform/instrument_uncertainties.h"

#include "ui/platform/app_info.h"
#include "ui/platform/settings_dialog.h"
#include "ui/platform/user_settings.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>

namespace orv::ui {
namespace {

// Pairs a settings key with the InputUncertainties member it fills, reached through a member
// pointer.
struct Setting {
    const char* key;
    double InputUncertainties::*member;
};

// Load and save both walk this one table, so every key is read back into the member it was written
// from.
constexpr Setting kSettings[] = {
    {"uncertainties/mass", &InputUncertainties::mass},
    {"uncertainties/centre", &InputUncertainties::centre},
    {"uncertainties/reading", &InputUncertainties::reading},
    {"uncertainties/volume", &InputUncertainties::volume},
    {"uncertainties/lieAngle", &InputUncertainties::lieAngle},
};

// The range starts at 0, and the special value text is shown at the minimum, so 0 reads "not
// known". Values above 1e6 are clipped to 1e6.
QDoubleSpinBox* Box(QWidget* parent, const char* name, const QString& unit, int decimals)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setDecimals(decimals);
    box->setRange(0, 1e6);
    box->setSuffix(QLatin1Char(' ') + unit);
    box->setSpecialValueText(QStringLiteral("not known"));
    return box;
}

InputUncertainties LoadInstrumentUncertainties()
{
    UserSettings settings;
    InputUncertainties u;
    for (const Setting& s : kSettings) {
        bool ok = false;
        const double value = settings.value(QString::fromLatin1(s.key)).toDouble(&ok);
        // A value that is not a number, not positive, or 1e30 or more becomes 0, meaning not
        // known. A NaN fails both comparisons, so it becomes 0 too.
        u.*s.member = ok && value > 0 && value < 1e30 ? value : 0;
    }
    // A missing entry reads as false, so readings are taken in kg-cm².
    u.readingInPercent = settings.value(QStringLiteral("uncertainties/readingInPercent")).toBool();
    return u;
}

void SaveInstrumentUncertainties(const InputUncertainties& uncertainties)
{
    UserSettings settings;
    for (const Setting& s : kSettings)
        settings.setValue(QString::fromLatin1(s.key), uncertainties.*s.member);
    settings.setValue(QStringLiteral("uncertainties/readingInPercent"),
                      uncertainties.readingInPercent);
}

} // namespace

QString UncertaintiesText(const InputUncertainties& u)
{
    if (!AnyKnown(u))
        return QStringLiteral("none given");
    QStringList parts;
    const auto add = [&](double value, const QString& text) {
        // Only values above 0 are listed. With only the mass known as 0.1, the text is "mass 0.1
        // g".
        if (value > 0)
            parts << text.arg(value);
    };
    add(u.mass, QStringLiteral("mass %1 g"));
    add(u.centre, QStringLiteral("centre of gravity %1 mm"));
    // The readings' unit follows readingInPercent: a percent sign, or kg-cm².
    add(u.reading, u.readingInPercent ? QStringLiteral("readings %1%")
                                      : QStringLiteral("readings %1 kg-cm\u00B2"));
    add(u.volume, QStringLiteral("volume %1 cc"));
    add(u.lieAngle, QStringLiteral("lie angle %1\u00B0"));
    return parts.join(QStringLiteral(", "));
}

InstrumentSettings::InstrumentSettings(QObject* parent)
    : QObject(parent)
    , m_values(LoadInstrumentUncertainties())
{
}

void InstrumentSettings::Set(const InputUncertainties& values)
{
    // The values are saved before the comparison, so the settings are written even when nothing
    // changed; Changed is raised only for a difference.
    SaveInstrumentUncertainties(values);
    if (values == m_values)
        return;
    m_values = values;
    Q_EMIT Changed(m_values);
}

frmUncertainties::frmUncertainties(QWidget* parent)
    : QDialog(parent)
    , txtUMass(Box(this, "txtUMass", QStringLiteral("g"), 3))
    , txtUCentre(Box(this, "txtUCentre", QStringLiteral("mm"), 3))
    , txtUReading(Box(this, "txtUReading", QStringLiteral("kg-cm\u00B2"), 4))
    , chkPercent(new QCheckBox(QStringLiteral("in % of each reading"), this))
    , txtUVolume(Box(this, "txtUVolume", QStringLiteral("cc"), 2))
    , txtULie(Box(this, "txtULie", QStringLiteral("\u00B0"), 3))
{
    setObjectName(QStringLiteral("frmUncertainties"));
    setWindowTitle(QStringLiteral("Instrument Uncertainties"));
    chkPercent->setObjectName(QStringLiteral("chkPercent"));
    // Keeps the readings box's suffix in step with the check box, whether the user clicks it or
    // Show sets it.
    connect(chkPercent, &QCheckBox::toggled, this, [this](bool percent) {
        txtUReading->setSuffix(percent ? QStringLiteral(" %") : QStringLiteral(" kg-cm\u00B2"));
    });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Mass:"), txtUMass);
    form->addRow(QStringLiteral("Each &centre-of-gravity coordinate:"), txtUCentre);
    form->addRow(QStringLiteral("Each &reading:"), txtUReading);
    form->addRow(QString(), chkPercent);
    form->addRow(QStringLiteral("&Volume:"), txtUVolume);
    form->addRow(QStringLiteral("&Lie angle:"), txtULie);
    LayOutSettingsDialog(*this,
                         QStringLiteral("Standard uncertainties of your instrument, one "
                                        "standard deviation each; 0 means not known."),
                         form);
}

void frmUncertainties::Show(const InputUncertainties& u)
{
    txtUMass->setValue(u.mass);
    txtUCentre->setValue(u.centre);
    txtUReading->setValue(u.reading);
    // Changing the check state here raises toggled, which switches the readings' suffix.
    chkPercent->setChecked(u.readingInPercent);
    txtUVolume->setValue(u.volume);
    txtULie->setValue(u.lieAngle);
}

InputUncertainties frmUncertainties::Entered() const
{
    InputUncertainties u;
    // Spin box values already lie between 0 and 1e6, and 0 still means not known.
    u.mass = txtUMass->value();
    u.centre = txtUCentre->value();
    u.reading = txtUReading->value();
    u.readingInPercent = chkPercent->isChecked();
    u.volume = txtUVolume->value();
    u.lieAngle = txtULie->value();
    return u;
}

} // namespace orv::ui
