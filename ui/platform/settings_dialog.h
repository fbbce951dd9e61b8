// The dialogs that set what the program keeps in the user's settings (the
// instrument's uncertainties, the reference body) are laid out alike: a
// note saying what the values are, the form, then OK and Cancel.
#pragma once

#include <QString>

class QDialog;
class QFormLayout;

namespace orv::ui {

// Lays `dialog` out with `note` above `form`, OK accepting and Cancel
// rejecting it.
void LayOutSettingsDialog(QDialog& dialog, const QString& note, QFormLayout* form);

} // namespace orv::ui
