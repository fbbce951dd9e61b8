// The report preview a command opens, looked at as a test needs and then
// closed as a user closes it.
#pragma once

#include "ui/main/frm_main.h"
#include "ui/report/report_preview.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

namespace orv::testing {

// The report preview that a command opens, for `look` to examine before
// it is closed with Escape as a user closes it; false when none opened.
inline bool WithPreview(ui::frmMain& window, void (ui::frmMain::*command)(),
                        const std::function<void(ui::frmReportPreview&)>& look)
{
    bool opened = false;
    auto* poll = new QTimer(&window);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [&opened, &look, poll] {
        auto* preview = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (preview == nullptr || preview->objectName() != QStringLiteral("frmReportPreview"))
            return;
        poll->stop();
        opened = true;
        look(*static_cast<ui::frmReportPreview*>(preview));
        QTest::keyClick(preview, Qt::Key_Escape);
    });
    poll->start();
    (window.*command)();
    poll->deleteLater();
    return opened;
}

} // namespace orv::testing
