/*
 * Keeps the chosen display units of moments, lengths and masses in the user's settings by name,
 * and lets the user pick them in a dialog of three drop-down lists. ChosenUnits reads the settings
 * once when it is built. On Set it writes them back and raises Changed only for a different
 * choice. Each list holds the units of kMomentUnits, kLengthUnits or kMassUnits in array order, so
 * an item's index is the unit's position in its array. Show selects by that position and Entered
 * reads it back.
 */
#include "ui/platform/display_units_dialog.h"

#include "ui/platform/user_settings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace orv::ui {
namespace {

// Settings keys. Their values are the unit names that SaveUnits writes and LoadUnits parses back.
const QString kMomentKey = QStringLiteral("units/moment");
const QString kLengthKey = QStringLiteral("units/length");
const QString kMassKey = QStringLiteral("units/mass");

QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A unit kept under `key` by its name ("oz-in2"); the default for a name
// that names none.
template <typename Unit, typename Parse>
Unit Remembered(const UserSettings& settings, const QString& key, Unit fallback, Parse parse)
{
    // If the parser does not accept whatever was stored, the optional is empty and the fallback
    // unit is returned.
    return parse(settings.value(key).toString().toStdString()).value_or(fallback);
}

// Each unit is read on its own, so one unreadable entry falls back to its default without touching
// the other two.
DisplayUnits LoadUnits()
{
    const UserSettings settings;
    const DisplayUnits defaults;
    return {Remembered(settings, kMomentKey, defaults.moment, ParseMomentUnit),
            Remembered(settings, kLengthKey, defaults.length, ParseLengthUnit),
            Remembered(settings, kMassKey, defaults.mass, ParseMassUnit)};
}

// Names are stored rather than list positions, so the meaning of a saved choice does not depend on
// the order of the unit arrays.
void SaveUnits(const DisplayUnits& units)
{
    UserSettings settings;
    settings.setValue(kMomentKey, Text(MomentUnitName(units.moment)));
    settings.setValue(kLengthKey, Text(LengthUnitName(units.length)));
    settings.setValue(kMassKey, Text(MassUnitName(units.mass)));
}

// Adds one item per unit in array order, so item i is units[i]. The caption is the symbol for
// moments and the name for lengths and masses.
template <typename Unit, std::size_t N, typename Caption>
QComboBox* Chooser(QWidget* parent, const char* name, const std::array<Unit, N>& units,
                   Caption caption)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (const Unit unit : units)
        box->addItem(Text(caption(unit)));
    return box;
}

template <typename Unit, std::size_t N>
void Choose(QComboBox& box, const std::array<Unit, N>& units, Unit unit)
{
    // Selects the item at the unit's position in the array, which is the position Chooser gave it.
    box.setCurrentIndex(static_cast<int>(std::ranges::find(units, unit) - units.begin()));
}

template <typename Unit, std::size_t N>
Unit Chosen(const QComboBox& box, const std::array<Unit, N>& units)
{
    // Clamping maps a list with nothing selected (index -1) to the first unit, so Entered always
    // returns a member of the array.
    return units[static_cast<std::size_t>(std::clamp(box.currentIndex(), 0, int{N} - 1))];
}

} // namespace

ChosenUnits::ChosenUnits(QObject* parent)
    : QObject(parent)
    , m_values(LoadUnits())
{
}

void ChosenUnits::Set(const DisplayUnits& values)
{
    // The choice is saved before the comparison, so the settings are written even when nothing
    // changed. Changed is raised only when some unit differs from the one held.
    SaveUnits(values);
    if (values == m_values)
        return;
    m_values = values;
    Q_EMIT Changed(m_values);
}

frmUnits::frmUnits(QWidget* parent)
    : QDialog(parent)
    , cboMomentUnit(Chooser(this, "cboMomentUnit", kMomentUnits, MomentUnitSymbol))
    , cboLengthUnit(Chooser(this, "cboLengthUnit", kLengthUnits, LengthUnitName))
    , cboMassUnit(Chooser(this, "cboMassUnit", kMassUnits, MassUnitName))
{
    setObjectName(QStringLiteral("frmUnits"));
    setWindowTitle(QStringLiteral("Units"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Moments of inertia:"), cboMomentUnit);
    form->addRow(QStringLiteral("&Lengths:"), cboLengthUnit);
    form->addRow(QStringLiteral("M&ass:"), cboMassUnit);
    auto* note = new QLabel(
        QStringLiteral("The units of the head window and its Nominal tab, the plot, the readings "
                       "window, the report and its copy. The grids and the files keep the stored "
                       "units (kg\u00B7cm\u00B2, mm, g); the driver rule's margin stays in "
                       "g\u00B7cm\u00B2, the rule's unit."),
        this);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The lists start on the default units until Show is given others.
    Show({});
}

void frmUnits::Show(const DisplayUnits& units)
{
    Choose(*cboMomentUnit, kMomentUnits, units.moment);
    Choose(*cboLengthUnit, kLengthUnits, units.length);
    Choose(*cboMassUnit, kMassUnits, units.mass);
}

DisplayUnits frmUnits::Entered() const
{
    return {Chosen(*cboMomentUnit, kMomentUnits), Chosen(*cboLengthUnit, kLengthUnits),
            Chosen(*cboMassUnit, kMassUnits)};
}

} // namespace orv::ui
