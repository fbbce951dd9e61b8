// The reference body the instrument is checked with belongs to the
// instrument, as its uncertainties do: its certificate's moment and
// standard uncertainty are kept in the user's settings, and a document's
// calibration check keeps the values it was judged with.
#pragma once

#include <QDialog>

#include <optional>

class QDoubleSpinBox;

namespace orv::ui {

struct ReferenceBody {
    double certificate = 0;            // kg-cm^2
    double certificateUncertainty = 0; // kg-cm^2, standard (k = 1)
};

// Nothing when none was entered, or what the settings hold is no moment.
[[nodiscard]] std::optional<ReferenceBody> LoadReferenceBody();
void SaveReferenceBody(const ReferenceBody& body);

// "Reference Body": the certificate's moment and its standard uncertainty.
class frmReferenceBody : public QDialog {
    Q_OBJECT

public:
    explicit frmReferenceBody(QWidget* parent);

    void Show(const ReferenceBody& body);
    [[nodiscard]] ReferenceBody Entered() const;

private:
    QDoubleSpinBox* txtCertificate;
    QDoubleSpinBox* txtCertificateU;
};

} // namespace orv::ui
