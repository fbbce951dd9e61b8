// "Units": the units the windows (the head window, its Nominal tab, the
// plot, the readings window), the report and the clipboard give moments,
// lengths and masses in. A person's choice, like the instrument's
// uncertainties, so it is kept in the user's settings, not in a document;
// the grids and the files keep the stored units whatever is chosen.
#pragma once

#include "numeric/moment_units.h"

#include <QDialog>
#include <QObject>

class QComboBox;

namespace orv::ui {

// The chosen units, read from the settings once; Changed tells every window
// showing numbers of a new choice.
class ChosenUnits : public QObject {
    Q_OBJECT

public:
    explicit ChosenUnits(QObject* parent = nullptr);

    [[nodiscard]] const DisplayUnits& Values() const { return m_values; }
    // Keeps them in the settings; Changed tells of them when they differ.
    void Set(const DisplayUnits& values);

Q_SIGNALS:
    void Changed(const DisplayUnits& values);

private:
    DisplayUnits m_values;
};

class frmUnits : public QDialog {
    Q_OBJECT

public:
    explicit frmUnits(QWidget* parent);

    void Show(const DisplayUnits& units);
    [[nodiscard]] DisplayUnits Entered() const;

private:
    QComboBox* cboMomentUnit;
    QComboBox* cboLengthUnit;
    QComboBox* cboMassUnit;
};

} // namespace orv::ui
