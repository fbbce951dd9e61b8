// The plot window as one more view of the club table: a point per head at
// the quantities chosen, a click on a point chooses that head in the grids
// (and the head window follows), the grids' selection is marked, edits are
// followed row by row, and the picture is saved and copied.
#include "inertia/driver_rules.h"
#include "inertia/ellipsoid_of_inertia.h"
#include "tests/inertia/worked_example.h"
#include "tests/support/test_files.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/head/frm_head.h"
#include "ui/main/club_table.h"
#include "ui/platform/instrument_uncertainties.h"
#include "ui/plot/frm_plot.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHelpEvent>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace orv::testing {
namespace {

// Stores three worked-example heads of 200, 210 and 220 g in slots 1 to 3, shows the window and
// opens the plot at 800 by 600.
class PlotWindowTest : public MainWindowTest {
protected:
    PlotWindowTest()
    {
        AddClubs({"Driver", "Fairway", "Hybrid"});
        for (int row = 1; row <= 3; ++row) {
            ClubMeasurements club = WorkedExample(450, 0);
            club.ClubNo = std::to_string(row);
            // The names AddClubs gave are kept so that tooltips and the head window can show them.
            club.ClubName = data.ClubList.At(row).Measurements.ClubName;
            // 190 + 10 × row gives 200, 210 and 220 g.
            club.Mass = 190.0f + 10.0f * static_cast<float>(row);
            data.ClubList.Store(row, club, ComputeResults(club));
        }
        // The clubs were stored straight into data, so FlushData comes before the plot is opened.
        window->FlushData();
        // The window is shown so that clicks and tooltips land on real geometry.
        window->show();
        window->mnuPlot_Click();
        Plot().resize(800, 600);
        // Processing events lets the resize lay out the view before tests read its plot area.
        QCoreApplication::processEvents();
    }

    ui::frmPlot& Plot() { return *window->PlotWindow(); }
    ui::PlotView& View() { return Plot().View(); }

    // Maps a head's data point to view pixels through the scene and the current plot area; if no
    // point has that slot, it records a failure and returns (0, 0).
    [[nodiscard]] QPoint PlaceOf(int slot)
    {
        const ui::PlotScene& scene = View().Scene();
        for (const ui::PlotPoint& point : scene.Points())
            if (point.slot == slot)
                return scene.ToPicture(point.x, point.y, View().PlotArea()).toPoint();
        ADD_FAILURE() << "no point of slot " << slot;
        return {};
    }

    // Clicks column 1 of a grid row; rows are counted from 1 like slots, while model rows count
    // from 0.
    void ClickRow(int row)
    {
        auto& grid = Grid("fpSpread1");
        const QModelIndex index = grid.model()->index(row - 1, 1);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
    }

    [[nodiscard]] std::vector<int> Slots()
    {
        // Refresh comes first so the list reflects edits made since; slots come back in the
        // scene's point order.
        Plot().Refresh();
        std::vector<int> shown;
        for (const ui::PlotPoint& point : View().Scene().Points())
            shown.push_back(point.slot);
        return shown;
    }
};

TEST_F(PlotWindowTest, OpensWithAPointPerHeadAgainstTheRule)
{
    ASSERT_NE(window->PlotWindow(), nullptr);
    EXPECT_TRUE(Plot().isVisible());
    EXPECT_EQ(Plot().objectName(), "frmPlot");
    EXPECT_EQ(Slots(), (std::vector<int>{1, 2, 3}));
    const ui::PlotScene& scene = View().Scene();
    // The default plot is IzcAt60 against mass, with a limit at 6.0.
    EXPECT_EQ(scene.XAxis().title, "Mass (g)");
    EXPECT_EQ(scene.YAxis().title, "IzcAt60 (kg\u00B7cm\u00B2)");
    EXPECT_EQ(scene.YAxis().limit, 6.0);
    // Points[1] is slot 2, the 210 g head.
    EXPECT_EQ(scene.Points()[1].x, 210.0);
    EXPECT_DOUBLE_EQ(scene.Points()[1].y, IzcAt60(data.ClubList.At(2).Measurements));
    // Without the instrument's uncertainties, no bars.
    EXPECT_EQ(scene.Points()[1].uy, 0);
}

TEST_F(PlotWindowTest, AClickOnAPointChoosesItsHeadAndTheHeadWindowFollows)
{
    window->mnuHeadWindow_Click();
    // Raising the plot puts it above the head window for the click.
    Plot().raise();
    // Slot 1 is active at the start.
    ASSERT_EQ(window->ActiveSlot(), 1);
    QTest::mouseClick(&View(), Qt::LeftButton, {}, PlaceOf(3));
    EXPECT_EQ(window->ActiveSlot(), 3);
    EXPECT_EQ(window->HeadWindow()->Shown()->club.ClubName, "Hybrid");
    // The clicked head becomes the only marked point.
    EXPECT_EQ(View().Scene().Marked(), std::vector<int>{3});
    // A click beside every point chooses nothing.
    QTest::mouseClick(&View(), Qt::LeftButton, {},
                      View().PlotArea().topLeft().toPoint() + QPoint(2, 2));
    EXPECT_EQ(window->ActiveSlot(), 3);
}

// The points stand at once; the bars of twice each value's uncertainty
// follow in slices, and are the assessment's.
TEST_F(PlotWindowTest, BarsFollowTheInstrumentsUncertainties)
{
    // The mass uncertainty is 0.5 g, and readings are uncertain by 1 percent.
    const InputUncertainties inputs{.mass = 0.5, .reading = 1, .readingInPercent = true};
    window->findChild<ui::InstrumentSettings*>()->Set(inputs);
    Plot().Refresh();
    // Refresh places the points at once and leaves the bars pending until WorkOutUncertainties
    // runs.
    EXPECT_TRUE(Plot().UncertaintiesPending());
    EXPECT_EQ(View().Scene().Points().size(), 3u);
    EXPECT_EQ(View().Scene().Points()[0].ux, 0);
    Plot().WorkOutUncertainties();
    EXPECT_FALSE(Plot().UncertaintiesPending());
    const ui::PlotPoint& point = View().Scene().Points()[1];
    // ux equals the mass input of 0.5.
    EXPECT_EQ(point.ux, 0.5);
    const DriverRules rules = CheckDriverRules(data.ClubList.At(2).Measurements, inputs);
    EXPECT_GT(point.uy, 0);
    // uy is the moment uncertainty CheckDriverRules works out for the same head and inputs.
    EXPECT_DOUBLE_EQ(point.uy, rules.moment.uncertainty);
    // Without them, no bars again, at once.
    window->findChild<ui::InstrumentSettings*>()->Set({});
    Plot().Refresh();
    // With the inputs cleared, nothing is pending.
    EXPECT_FALSE(Plot().UncertaintiesPending());
    EXPECT_EQ(View().Scene().Points()[1].uy, 0);
}

TEST_F(PlotWindowTest, TheGridsSelectionIsMarked)
{
    ClickRow(2);
    EXPECT_EQ(View().Scene().Marked(), std::vector<int>{2});
    ClickRow(1);
    EXPECT_EQ(View().Scene().Marked(), std::vector<int>{1});
}

TEST_F(PlotWindowTest, HoverNamesTheHead)
{
    const QPoint at = PlaceOf(2);
    // A ToolTip help event sent straight to the view at the point's place; the tip starts with the
    // slot number and the head's name.
    QHelpEvent help(QEvent::ToolTip, at, View().mapToGlobal(at));
    QApplication::sendEvent(&View(), &help);
    EXPECT_TRUE(QToolTip::text().startsWith("2  Fairway")) << QToolTip::text().toStdString();
}

TEST_F(PlotWindowTest, FollowsEditsOfTheList)
{
    ClickRow(2);
    // With row 2 selected, Delete removes the Fairway, and the Hybrid becomes slot 2 with its 220
    // g.
    Click("Command3"); // Delete
    EXPECT_EQ(Slots(), (std::vector<int>{1, 2}));
    EXPECT_EQ(View().Scene().Points()[1].x, 220.0); // the Hybrid moved up
    window->mnuUndo_Click();
    EXPECT_EQ(Slots(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(View().Scene().Points()[1].x, 210.0);
    // A head changed in the list: its point moves, the others keep theirs.
    ClubMeasurements heavier = data.ClubList.At(1).Measurements;
    heavier.Mass = 250;
    // The change goes through the window's StoreClub rather than straight into data.
    window->StoreClub(1, heavier, ComputeResults(heavier));
    Plot().Refresh();
    // Points stay in slot order: slot 1 moves to 250 while slot 3 keeps 220.
    EXPECT_EQ(View().Scene().Points()[0].x, 250.0);
    EXPECT_EQ(View().Scene().Points()[2].x, 220.0);
}

TEST_F(PlotWindowTest, AnotherQuantityRefitsTheAxis)
{
    auto* y = Control<QComboBox>(Plot(), "cboY");
    // CMy has no limit, and the axis refits around the worked example's -20 mm.
    y->setCurrentText("CMy");
    EXPECT_EQ(View().Scene().YAxis().title, "CMy (mm)");
    EXPECT_FALSE(View().Scene().YAxis().limit.has_value());
    EXPECT_LT(View().Scene().YAxis().low, -20);
    EXPECT_GT(View().Scene().YAxis().high, -20);
    EXPECT_EQ(View().Scene().Points()[0].y, -20);
}

// A head's difference from its CAD nominal is a point once the head has a
// nominal, and moves when the nominal changes.
TEST_F(PlotWindowTest, NominalDifferencesFollowTheHeadsNominal)
{
    // A difference from the nominal plots only heads that have a nominal, and none has one yet.
    Control<QComboBox>(Plot(), "cboX")->setCurrentText("d(Mass)");
    EXPECT_TRUE(Slots().empty());
    auto& table = *window->findChild<ui::ClubTable*>();
    HeadNominal nominal;
    nominal.Mass = 205;
    // Slot 2's 210 g minus the nominal's 205 g is 5; with a nominal of 212 it becomes -2, so the
    // difference is measured minus nominal.
    table.SetHeadValue(2, &HeadExtras::nominal, nominal);
    ASSERT_EQ(Slots(), std::vector<int>{2});
    EXPECT_EQ(View().Scene().Points()[0].x, 5.0);
    nominal.Mass = 212;
    table.SetHeadValue(2, &HeadExtras::nominal, nominal);
    ASSERT_EQ(Slots(), std::vector<int>{2});
    EXPECT_EQ(View().Scene().Points()[0].x, -2.0);
}

TEST_F(PlotWindowTest, MomentsInTheUnitChosen)
{
    const double kgCm2 = View().Scene().Points()[0].y;
    // g·cm² scales moments by 1000, the limit becoming 6000, while mass stays in grams.
    Plot().SetUnits({MomentUnit::GCm2});
    EXPECT_EQ(View().Scene().YAxis().title, "IzcAt60 (g\u00B7cm\u00B2)");
    EXPECT_EQ(View().Scene().YAxis().limit, 6000.0);
    EXPECT_DOUBLE_EQ(View().Scene().Points()[0].y, 1000 * kgCm2);
    EXPECT_EQ(View().Scene().Points()[0].x, 200.0); // the mass is no moment
    EXPECT_GT(View().Scene().YAxis().high, 6000);
}

// The masses and lengths follow the units chosen in Head, Units as the
// moments do.
TEST_F(PlotWindowTest, MassesAndLengthsInTheUnitsChosen)
{
    window->findChild<QComboBox*>(QStringLiteral("cboY"))->setCurrentText(QStringLiteral("CMy"));
    const double mm = View().Scene().Points()[0].y;
    // 200 g / 28.349523125 g per oz is about 7.05 oz, so the fitted axis ends below 10.
    Plot().SetUnits({MomentUnit::KgCm2, LengthUnit::In, MassUnit::Oz});
    EXPECT_EQ(View().Scene().XAxis().title, "Mass (oz)");
    EXPECT_EQ(View().Scene().YAxis().title, "CMy (in)");
    EXPECT_DOUBLE_EQ(View().Scene().Points()[0].x, 200.0 / 28.349523125);
    EXPECT_DOUBLE_EQ(View().Scene().Points()[0].y, mm / 25.4);
    EXPECT_LT(View().Scene().XAxis().high, 10);
}

// A head whose readings no rigid body gives (here a mass of 0) is hidden at
// first and says so; shown, it is hollow and Fit leaves it out.
TEST_F(PlotWindowTest, ReadingsNoRigidBodyGivesAreHiddenOrHollow)
{
    ClubMeasurements club = data.ClubList.At(3).Measurements;
    // Stored straight into data, so FlushData follows.
    club.Mass = 0;
    data.ClubList.Store(3, club, ComputeResults(club));
    window->FlushData();
    auto* hide = Plot().findChild<QCheckBox*>(QStringLiteral("chkHideNoRigidBody"));
    ASSERT_NE(hide, nullptr);
    // Hiding is on by default: slot 3 is left out, while the legend counts it as hidden and the
    // caption still counts three heads.
    EXPECT_TRUE(hide->isChecked());
    EXPECT_EQ(Slots(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(View().Scene().LegendTexts().contains(QStringLiteral("No rigid body's: 1 hidden")));
    EXPECT_EQ(View().Scene().Caption(), QStringLiteral("3 heads"));
    // Unchecking shows the head, with its standing marked NoRigidBody.
    hide->click();
    EXPECT_EQ(Slots(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(View().Scene().Points()[2].standing, ReadingsStanding::NoRigidBody);
    // Its tip says why it is hollow.
    View().Scene().ZoomAt(View().PlotArea().center(), View().PlotArea(), 1e-3);
    View().SceneChanged();
    const QPoint at = PlaceOf(3);
    QHelpEvent help(QEvent::ToolTip, at, View().mapToGlobal(at));
    QApplication::sendEvent(&View(), &help);
    EXPECT_TRUE(QToolTip::text().endsWith("No rigid body gives these readings: not judged"))
        << QToolTip::text().toStdString();
    // Fit leaves slot 3 out, so the x axis starts above 150 instead of reaching back to 0.
    Plot().cmdFit_Click();
    EXPECT_GT(View().Scene().XAxis().low, 150);
    EXPECT_TRUE(View().Scene().LegendTexts().contains(
        QStringLiteral("No rigid body's: not fitted or judged")));
}

TEST_F(PlotWindowTest, ZoomAndFit)
{
    // The axis as first fitted, for comparing zoom widths.
    const ui::PlotAxis fitted = View().Scene().XAxis();
    const QPoint centre = View().PlotArea().center().toPoint();
    // An angle delta of 240 is two wheel notches at the centre, which must narrow the x range
    // below two thirds of the fitted width.
    QWheelEvent wheel(centre, View().mapToGlobal(centre), {}, QPoint(0, 240), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&View(), &wheel);
    EXPECT_LT(View().Scene().XAxis().high - View().Scene().XAxis().low,
              (fitted.high - fitted.low) / 1.5);
    // The zoom stays while the list changes (the last head added goes);
    // Fit fits the heads there are.
    window->mnuUndo_Click();
    Plot().Refresh();
    ASSERT_EQ(View().Scene().Points().size(), 2u);
    EXPECT_LT(View().Scene().XAxis().high - View().Scene().XAxis().low,
              (fitted.high - fitted.low) / 1.5);
    Control<QPushButton>(Plot(), "cmdFit")->click();
    // After Fit the axis must match FittedRange of the current points exactly.
    const ui::AxisRange now = ui::FittedRange(View().Scene().Points(), true, std::nullopt);
    EXPECT_DOUBLE_EQ(View().Scene().XAxis().low, now.low);
    EXPECT_DOUBLE_EQ(View().Scene().XAxis().high, now.high);
    EXPECT_LT(View().Scene().XAxis().low, 200);
    EXPECT_GT(View().Scene().XAxis().high, 210);
}

TEST_F(PlotWindowTest, SavesAndCopiesThePicture)
{
    TemporaryFolder folder;
    // One save per format; each click uses the next queued dialog choice.
    for (const char* name : {"plot.png", "plot.svg", "plot.pdf"}) {
        const QString path = QString::fromStdString((folder.path() / name).string());
        dialogs.choices.push_back({path, QString::fromLatin1(name)});
        Control<QPushButton>(Plot(), "cmdSave")->click();
    }
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.Texts().join(u'|').toStdString();
    EXPECT_FALSE(QImage(QString::fromStdString((folder.path() / "plot.png").string())).isNull());
    // Each file is checked by its content signature, not merely by its existence.
    EXPECT_NE(ReadWholeFile(folder.path() / "plot.svg").find("<svg"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(folder.path() / "plot.pdf").substr(0, 4), "%PDF");
    // A folder that does not exist: said, nothing written.
    dialogs.choices.push_back({QString::fromStdString((folder.path() / "no" / "p.png").string()),
                               QStringLiteral("p.png")});
    // Saving into a missing folder gives exactly one message.
    Control<QPushButton>(Plot(), "cmdSave")->click();
    EXPECT_EQ(dialogs.messages.size(), 1u);
    // The clipboard is cleared first, so an image found afterwards must come from Copy.
    QApplication::clipboard()->clear();
    Control<QPushButton>(Plot(), "cmdCopy")->click();
    EXPECT_FALSE(QApplication::clipboard()->image().isNull());
}

TEST_F(PlotWindowTest, F1OpensTheManualAtItsSection)
{
    // F1 asks the desktop for the manual once, at the "plot" section.
    QTest::keyClick(&Plot(), Qt::Key_F1);
    ASSERT_EQ(desktop.helpSections.size(), 1);
    EXPECT_EQ(desktop.helpSections.front(), "plot");
}

} // namespace
} // namespace orv::testing
