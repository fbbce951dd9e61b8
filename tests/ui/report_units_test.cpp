// The measurement report in the units chosen: the summary and a head's page
// name them and give the masses, lengths and moments in them, read back from
// the PDF with poppler's pdftotext; the window's report takes the units of
// Head, Units.
#include "tests/inertia/worked_example.h"
#include "tests/support/processes.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/platform/display_units_dialog.h"
#include "ui/report/measurement_report.h"
#include "ui/report/report_preview.h"

#include <gtest/gtest.h>

#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace orv::testing {
namespace {

// The report of the worked example (200 g, centre of gravity 10 mm out
// along x) in these units, as text.
std::string ReportText(const DisplayUnits& units)
{
    ClubList clubs;
    clubs.AppendEmpty();
    clubs.Store(1, WorkedExample(200, 60), {});
    ui::ReportRequest request;
    request.headSlots = {1};
    request.units = units;
    const QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setPageLayout(ui::DefaultReportLayout());
        EXPECT_TRUE(ui::PaintReport(writer, ui::Document(clubs, nullptr), request));
    }
    return RunProgram("/usr/bin/pdftotext", {"-layout", pdf.toStdString(), "-"}).out;
}

TEST(ReportUnits, ThePagesGiveTheNumbersInTheUnitsChosen)
{
    const std::string imperial = ReportText({MomentUnit::LbIn2, LengthUnit::In, MassUnit::Oz});
    for (const char* expected :
         {"Moments in lb\u00B7in\u00B2, volume in cc, mass in oz.",
          // The readings: 200 g, 10 mm, I_zz 4.5 kg-cm^2.
          "7.05479 oz", "0.393701 in", "1.53773 lb\u00B7in\u00B2", "Semi-axes (in)",
          "Inertia tensor about the centre of gravity (lb\u00B7in\u00B2)",
          // I_zz about the centre of gravity, 3.5 kg-cm^2.
          "1.19601"}) {
        EXPECT_NE(imperial.find(expected), std::string::npos) << expected << "\n" << imperial;
    }
    EXPECT_EQ(imperial.find("kg\u00B7cm\u00B2"), std::string::npos);
    const std::string stored = ReportText({});
    for (const char* expected : {"Moments in kg\u00B7cm\u00B2, volume in cc, mass in g.", "200 g",
                                 "10 mm", "4.5 kg\u00B7cm\u00B2", "Semi-axes (mm)"})
        EXPECT_NE(stored.find(expected), std::string::npos) << expected << "\n" << stored;
}

class WindowReportUnitsTest : public MainWindowTest { };

TEST_F(WindowReportUnitsTest, TheWindowsReportTakesTheUnitsChosen)
{
    AddClubs({"Driver"});
    const DisplayUnits chosen{MomentUnit::GCm2, LengthUnit::In, MassUnit::Oz};
    QTimer::singleShot(0, [&chosen] {
        auto* dialog = qobject_cast<ui::frmUnits*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->Show(chosen);
        dialog->accept();
    });
    window->mnuUnits_Click();
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        ASSERT_EQ(preview->objectName(), "frmReportPreview");
        opened = true;
        EXPECT_EQ(static_cast<ui::frmReportPreview*>(preview)->Request().units, chosen);
        QTest::keyClick(preview, Qt::Key_Escape);
    });
    window->mnuReport_Click();
    EXPECT_TRUE(opened);
}

} // namespace
} // namespace orv::testing
