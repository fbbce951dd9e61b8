// "Measuring Frame": the frame a document's readings were taken in, as the
// driver rule needs it (inertia/measuring_frame.h). The frame belongs to a
// document; the last one chosen is remembered in the user's settings for
// new documents.
#pragma once

#include "inertia/measuring_frame.h"

#include <QDialog>

class QDoubleSpinBox;
class QRadioButton;

namespace orv::ui {

// The frame chosen last, for a new document: lie-0 until one was chosen.
[[nodiscard]] MeasuringFrame RememberedFrame();
void RememberFrame(const MeasuringFrame& frame);

class frmFrame : public QDialog {
    Q_OBJECT

public:
    explicit frmFrame(QWidget* parent);

    void Show(const MeasuringFrame& frame);
    [[nodiscard]] MeasuringFrame Entered() const;

private:
    QRadioButton* optLieZero;
    QRadioButton* optEnteredLie;
    QRadioButton* optFixedLie;
    QDoubleSpinBox* txtFixedLie;
};

} // namespace orv::ui
