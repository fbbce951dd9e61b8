// How uncertain the instrument is: the standard uncertainties of its
// readings belong to the instrument, not to a document, so they are kept in
// the user's settings and set in a dialog of their own. 0 means not known.
// The program holds them in one object, read from the settings once, that
// tells every window showing them when they change.
#pragma once

#include "inertia/uncertainty.h"

#include <QDialog>
#include <QObject>

class QCheckBox;
class QDoubleSpinBox;

namespace orv::ui {

class InstrumentSettings : public QObject {
    Q_OBJECT

public:
    // Reads them from the user's settings.
    explicit InstrumentSettings(QObject* parent = nullptr);

    [[nodiscard]] const InputUncertainties& Values() const { return m_values; }
    // Keeps them in the settings; Changed tells of them when they differ.
    void Set(const InputUncertainties& values);

Q_SIGNALS:
    void Changed(const InputUncertainties& values);

private:
    InputUncertainties m_values;
};

// "mass 0.1 g, centre of gravity 0.05 mm, readings 0.5%": the known ones;
// "none given" when none is known.
[[nodiscard]] QString UncertaintiesText(const InputUncertainties& u);

// "Instrument Uncertainties": one box per input, the readings' in kg-cm^2
// or in percent of each reading.
class frmUncertainties : public QDialog {
    Q_OBJECT

public:
    explicit frmUncertainties(QWidget* parent);

    void Show(const InputUncertainties& uncertainties);
    [[nodiscard]] InputUncertainties Entered() const;

private:
    QDoubleSpinBox* txtUMass;
    QDoubleSpinBox* txtUCentre;
    QDoubleSpinBox* txtUReading;
    QCheckBox* chkPercent;
    QDoubleSpinBox* txtUVolume;
    QDoubleSpinBox* txtULie;
};

} // namespace orv::ui
