// Kept beside the instrument's uncertainties in the settings file.
#include "ui/platform/reference_body.h"

#include "ui/platform/user_settings.h"

#include <cmath>

namespace orv::ui {
namespace {

const QString kCertificate = QStringLiteral("referenceBody/certificate");
const QString kUncertainty = QStringLiteral("referenceBody/uncertainty");

} // namespace

std::optional<ReferenceBody> LoadReferenceBody()
{
    UserSettings settings;
    bool certificateOk = false;
    bool uncertaintyOk = false;
    const ReferenceBody body{settings.value(kCertificate).toDouble(&certificateOk),
                             settings.value(kUncertainty).toDouble(&uncertaintyOk)};
    if (!certificateOk || !uncertaintyOk || !std::isfinite(body.certificate)
        || !(body.certificateUncertainty >= 0) || !std::isfinite(body.certificateUncertainty))
        return std::nullopt;
    return body;
}

void SaveReferenceBody(const ReferenceBody& body)
{
    UserSettings settings;
    settings.setValue(kCertificate, body.certificate);
    settings.setValue(kUncertainty, body.certificateUncertainty);
}

} // namespace orv::ui
