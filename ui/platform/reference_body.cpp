// Kept beside the instrument's uncertainties in the settings file, and set
// in a dialog beside theirs.
#include "ui/platform/reference_body.h"

#include "ui/platform/settings_dialog.h"
#include "ui/platform/user_settings.h"

#include <QDoubleSpinBox>
#include <QFormLayout>

#include <cmath>

namespace orv::ui {
namespace {

// Both values are stored in kg-cm^2 under these keys.
const QString kCertificate = QStringLiteral("referenceBody/certificate");
const QString kUncertainty = QStringLiteral("referenceBody/uncertainty");

// The spin box limits a value to 0 to 1e6 and five decimals.
QDoubleSpinBox* MomentBox(QWidget* parent, const char* name)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setDecimals(5);
    box->setRange(0, 1e6);
    box->setSuffix(QStringLiteral(" kg\u00B7cm\u00B2"));
    return box;
}

} // namespace

std::optional<ReferenceBody> LoadReferenceBody()
{
    UserSettings settings;
    bool certificateOk = false;
    bool uncertaintyOk = false;
    const ReferenceBody body{settings.value(kCertificate).toDouble(&certificateOk),
                             settings.value(kUncertainty).toDouble(&uncertaintyOk)};
    // A non-finite certificate is rejected, and so is an uncertainty that is negative, NaN or
    // infinite; the !(x >= 0) form catches NaN. A zero or negative certificate is accepted.
    if (!certificateOk || !uncertaintyOk || !std::isfinite(body.certificate)
        || !(body.certificateUncertainty >= 0) || !std::isfinite(body.certificateUncertainty))
        return std::nullopt;
    return body;
}

void SaveReferenceBody(const ReferenceBody& body)
{
    UserSettings settings;
    // Writes both values as given, without the checks made on loading.
    settings.setValue(kCertificate, body.certificate);
    settings.setValue(kUncertainty, body.certificateUncertainty);
}

// Both boxes are parented to the dialog, which owns and deletes them.
frmReferenceBody::frmReferenceBody(QWidget* parent)
    : QDialog(parent)
    , txtCertificate(MomentBox(this, "txtCertificate"))
    , txtCertificateU(MomentBox(this, "txtCertificateU"))
{
    setObjectName(QStringLiteral("frmReferenceBody"));
    setWindowTitle(QStringLiteral("Reference Body"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Moment:"), txtCertificate);
    form->addRow(QStringLiteral("Its standard &uncertainty:"), txtCertificateU);
    LayOutSettingsDialog(*this,
                         QStringLiteral("The body the instrument is checked with, as its "
                                        "certificate states it; measure it on the readings "
                                        "window's Calibration page."),
                         form);
}

void frmReferenceBody::Show(const ReferenceBody& body)
{
    // setValue clamps to the box's range and rounds to five decimals, so Entered can return a
    // value that differs from the one shown here.
    txtCertificate->setValue(body.certificate);
    txtCertificateU->setValue(body.certificateUncertainty);
}

ReferenceBody frmReferenceBody::Entered() const
{
    return {txtCertificate->value(), txtCertificateU->value()};
}

} // namespace orv::ui
