// The units a person reads the numbers in: the head window's tables, their
// copy and the comparison in each unit, named in every header, the driver
// rule's margin in g-cm^2 whatever the unit, the principal axes largest
// moment first; the choice kept in the settings and made in Head, Units;
// the grids' headers naming the stored units whatever is chosen.
#include "tests/inertia/worked_example.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/head/frm_head.h"
#include "ui/head/head_numbers.h"
#include "ui/head/head_view.h"
#include "ui/head/nominal_numbers.h"
#include "ui/main/club_table.h"
#include "ui/platform/display_units_dialog.h"
#include "ui/platform/readings_text.h"
#include "ui/plot/frm_plot.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>

namespace orv::testing {
namespace {

// Turns the unit's UTF-8 symbol into a QString, so it can be put into the expected header texts
// with arg and compared with the text that NumbersText builds.
QString Symbol(MomentUnit unit) { return QString::fromUtf8(MomentUnitSymbol(unit)); }

// The line of the copied text that begins with `start`, split at its tabs.
QStringList Line(const QString& text, const QString& start)
{
    // Returns only the first line that begins with `start`. When no line matches it returns an
    // empty list, so a caller's size assertion fails and prints the whole text rather than
    // indexing past the end.
    for (const QString& line : text.split(u'\n'))
        if (line.startsWith(start))
            return line.split(u'\t');
    return {};
}

// The number a cell begins with ("2.0000 ± 0.01" gives 2).
double Leading(const QString& cell) { return cell.section(u' ', 0, 0).toDouble(); }

// For each unit in kMomentUnits, the numbers are made once and then written in that unit. The
// headers must name the unit's symbol and every moment must be scaled by PerKgCm2, within a
// relative 1e-4. For example, if per were 1000, the z row's last cell would have to begin within
// 0.35 of 3500.
TEST(DisplayUnits, EveryMomentUnitIsNamedInItsHeadersAndScalesTheMoments)
{
    const ui::HeadNumbers numbers = ui::ComputeHeadNumbers(WorkedExample(200, 60), {});
    const QString stored = ui::NumbersText(numbers);
    for (const MomentUnit unit : kMomentUnits) {
        // The designated initializer sets only the moment unit. Length and mass keep DisplayUnits'
        // defaults, so only the moments should change.
        const QString text = ui::NumbersText(numbers, {.moment = unit});
        const QString symbol = Symbol(unit);
        const double per = PerKgCm2(unit);
        EXPECT_TRUE(text.contains(
            QStringLiteral("Inertia tensor about the centre of gravity (%1)").arg(symbol)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Principal axes (moments in %1,").arg(symbol)));
        // The worked example's tensor: I_zz about the centre of gravity 3.5.
        const QStringList z = Line(text, QStringLiteral("z\t"));
        ASSERT_EQ(z.size(), 4) << text.toStdString();
        EXPECT_NEAR(Leading(z[3]), 3.5 * per, 3.5 * per * 1e-4) << symbol.toStdString();
        // The driver rule's line has five tab-separated cells. Cell 0 is the label, which ends
        // with the unit in brackets. Cell 1 is the computed moment and cell 2 is 6.0 in the stored
        // unit, both scaled. Cell 3 is the margin.
        const QStringList rule = Line(text, QStringLiteral("Izc' at a 60"));
        ASSERT_EQ(rule.size(), 5);
        EXPECT_TRUE(rule[0].endsWith(QStringLiteral("(%1)").arg(symbol)));
        EXPECT_NEAR(Leading(rule[1]), numbers.rules.moment.value * per,
                    numbers.rules.moment.value * per * 1e-4);
        // This cell is checked only to 1%, which is looser than the 1e-4 used for the computed
        // moment.
        EXPECT_NEAR(Leading(rule[2]), 6.0 * per, 6.0 * per * 0.01);
        // The margin keeps the rule's own unit.
        EXPECT_EQ(rule[3], Line(stored, QStringLiteral("Izc' at a 60"))[3]);
        EXPECT_TRUE(rule[3].endsWith(QStringLiteral("g\u00B7cm\u00B2")));
    }
    // The stored units by default, as the numbers always were given.
    EXPECT_EQ(stored, ui::NumbersText(numbers, {}));
    EXPECT_TRUE(stored.contains(QStringLiteral("(kg\u00B7cm\u00B2)")));
}

TEST(DisplayUnits, LengthsAndMassesInInchesAndOunces)
{
    const ui::HeadNumbers numbers = ui::ComputeHeadNumbers(WorkedExample(200, 60), {});
    const ui::HeadNumbers heavier = [] {
        ClubMeasurements club = WorkedExample(200, 60);
        // This mass is 200 g plus one ounce (28.349523125 g). The comparison should therefore show
        // the base mass as 200 / 28.3495 = 7.0548 oz and a difference of +1.0000 oz.
        club.Mass = 228.349523125f;
        return ui::ComputeHeadNumbers(club, {});
    }();
    const DisplayUnits imperial{MomentUnit::OzIn2, LengthUnit::In, MassUnit::Oz};
    const QString text = ui::NumbersText(numbers, imperial);
    const EllipsoidGeometry& g = numbers.outcome.Geometry;
    const QStringList semiAxes = Line(text, QStringLiteral("Semi-axes (in)"));
    ASSERT_EQ(semiAxes.size(), 4) << text.toStdString();
    // Semi-axes are divided by 25.4, so they are held in millimetres. The report's a, b, c are
    // divided by 2.54, so they are held in centimetres.
    EXPECT_NEAR(Leading(semiAxes[1]), g.semiAxes[0] / 25.4, 1e-4);
    const QStringList reportAxes = Line(text, QStringLiteral("Report's a, b, c (in)"));
    ASSERT_EQ(reportAxes.size(), 4);
    EXPECT_NEAR(Leading(reportAxes[1]), g.reportSemiAxes[0] / 2.54, 1e-4);
    EXPECT_TRUE(text.contains(QStringLiteral("radii of gyration in in)")));
    // Metric lengths stay as the stored ones are shown: mm and cm.
    const QString metric = ui::NumbersText(numbers, {.moment = MomentUnit::OzIn2});
    EXPECT_FALSE(Line(metric, QStringLiteral("Semi-axes (mm)")).isEmpty());
    EXPECT_FALSE(Line(metric, QStringLiteral("Report's a, b, c (cm)")).isEmpty());

    // The comparison: one ounce heavier, CM_x 10 mm out in inches.
    QTextDocument comparison;
    comparison.setHtml(ui::ComparisonHtml(numbers, heavier, imperial));
    const QString compared = comparison.toPlainText();
    // 0.3937 is 10 mm / 25.4. The last string checks that the principal moment I1 is headed with
    // oz·in².
    for (const char* expected :
         {"Mass (oz)", "7.0548", "+1.0000", "CM_x (in)", "0.3937", "I1 (oz\u00B7in\u00B2)"})
        EXPECT_TRUE(compared.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                    << compared.toStdString();
}

// The comparison with the CAD nominal in the units chosen: a nominal one
// ounce lighter, its CM_x an inch short, its Txx 1 oz·in² less.
TEST(DisplayUnits, TheNominalsComparisonInTheUnitsChosen)
{
    const ui::HeadNumbers numbers = ui::ComputeHeadNumbers(WorkedExample(200, 60), {});
    const DisplayUnits imperial{MomentUnit::OzIn2, LengthUnit::In, MassUnit::Oz};
    const double ozIn2 = PerKgCm2(MomentUnit::OzIn2);
    HeadNominal nominal;
    // The nominal is one ounce lighter and its CM_x is 25.4 mm short. Measured minus nominal
    // should therefore read +1.0000 oz and +1.0000 in.
    nominal.Mass = numbers.club.Mass - 28.349523125;
    nominal.CM = {numbers.club.CMx - 25.4, numbers.club.CMy, numbers.club.CMz};
    for (std::size_t k = 0; k < 3; ++k)
        nominal.Tensor[k] = numbers.outcome.Geometry.tensor[k][k];
    // Taking 1 / ozIn2 kg·cm² off the nominal Txx makes the difference exactly 1 oz·in² once
    // scaled.
    nominal.Tensor[0] -= 1 / ozIn2;
    nominal.Tensor[1] += 1e-9; // a difference that rounds to nothing
    // A mass tolerance of 14.17 g shows as 14.17 / 28.349523125 = 0.49983, printed as "0.4998".
    nominal.TolMass = NominalTolerance{14.17, false};
    // Searches every block for the row whose first cell equals `name`. value(0) tolerates an empty
    // row, and an empty list comes back when nothing matches.
    const auto rowOf = [](const std::vector<ui::NumbersBlock>& blocks, const QString& name) {
        for (const ui::NumbersBlock& block : blocks)
            for (const QStringList& row : block.rows)
                if (row.value(0) == name)
                    return row;
        return QStringList();
    };
    const std::vector<ui::NumbersBlock> shown = ui::NominalComparisonBlocks(numbers, nominal, {},
                                                                            imperial);
    const QStringList mass = rowOf(shown, QStringLiteral("Mass (oz)"));
    // Seven cells are expected. The code reads cell 1 as the measured value, cell 3 as the
    // difference and cell 5 as the tolerance.
    ASSERT_EQ(mass.size(), 7);
    EXPECT_NEAR(mass[1].toDouble(), numbers.club.Mass / 28.349523125, 1e-4);
    EXPECT_EQ(mass[3], QStringLiteral("+1.0000"));
    EXPECT_EQ(mass[5], QStringLiteral("0.4998")); // 14.17 g
    EXPECT_EQ(rowOf(shown, QStringLiteral("CM_x (in)")).value(3), QStringLiteral("+1.0000"));
    const QStringList txx = rowOf(shown, QStringLiteral("Txx (oz\u00B7in\u00B2)"));
    ASSERT_EQ(txx.size(), 7);
    EXPECT_NEAR(txx[1].toDouble(), numbers.outcome.Geometry.tensor[0][0] * ozIn2, 1e-3);
    EXPECT_NEAR(txx[3].toDouble(), 1.0, 1e-3);
    EXPECT_EQ(rowOf(shown, QStringLiteral("Tyy (oz\u00B7in\u00B2)")).value(3),
              QStringLiteral("0.0000"));
    // The stored units by default.
    const std::vector<ui::NumbersBlock> stored = ui::NominalComparisonBlocks(numbers, nominal, {});
    // In the stored units the same one-ounce difference appears in grams: 28.349523125 rounds to
    // "+28.35".
    EXPECT_EQ(rowOf(stored, QStringLiteral("Mass (g)")).value(3), QStringLiteral("+28.35"));
    EXPECT_FALSE(rowOf(stored, QStringLiteral("Txx (kg\u00B7cm\u00B2)")).isEmpty());
}

// A head's readings in the units chosen: means, spreads, values taken and
// their Type A parts scaled, the unit named beside each quantity.
TEST(DisplayUnits, TheReadingsInTheUnitsChosen)
{
    // Mass readings of 200 and 201 give a mean of 200.5 and a sample spread of √0.5 ≈ 0.7071 g.
    // The test expects both in ounces. A single CMx reading of 25.4 mm should show as exactly 1
    // in.
    HeadReadings readings;
    readings[ReadQuantity::Mass].head = {200, 201};
    readings[ReadQuantity::CMx].head = {25.4};
    readings[ReadQuantity::Ixx].head = {3.0, 3.2};
    // The Ixx readings 3.0 and 3.2 average 3.1. Less the 0.5 tare this gives 2.6, in cell 7. Cell
    // 8's 0.1 matches the two head readings' standard deviation, 0.1414, divided by √2.
    readings[ReadQuantity::Ixx].tare = {0.5};
    const DisplayUnits imperial{MomentUnit::OzIn2, LengthUnit::In, MassUnit::Oz};
    const double ozIn2 = PerKgCm2(MomentUnit::OzIn2);
    const ui::ReadingsTable shown = ui::ReadingsRows(readings, imperial);
    // Three rows are expected, one for each quantity given readings in this test.
    ASSERT_EQ(shown.rows.size(), 3u);
    const QStringList& mass = shown.rows[0];
    EXPECT_EQ(mass[0], QStringLiteral("Mass (oz)"));
    EXPECT_NEAR(mass[2].toDouble(), 200.5 / 28.349523125, 1e-6);
    EXPECT_NEAR(mass[3].toDouble(), std::sqrt(0.5) / 28.349523125, 1e-4);
    EXPECT_EQ(shown.rows[1][0], QStringLiteral("CMx (in)"));
    EXPECT_NEAR(shown.rows[1][7].toDouble(), 1.0, 1e-9);
    const QStringList& ixx = shown.rows[2];
    EXPECT_EQ(ixx[0], QStringLiteral("Ixx (oz\u00B7in\u00B2)"));
    EXPECT_NEAR(ixx[5].toDouble(), 0.5 * ozIn2, 1e-6);
    EXPECT_NEAR(ixx[7].toDouble(), 2.6 * ozIn2, 1e-6);
    EXPECT_NEAR(ixx[8].toDouble(), 0.1 * ozIn2, 1e-3);
    // The stored units by default.
    const ui::ReadingsTable stored = ui::ReadingsRows(readings);
    EXPECT_EQ(stored.rows[2][0], QStringLiteral("Ixx (kg\u00B7cm\u00B2)"));
    EXPECT_NEAR(stored.rows[2][7].toDouble(), 2.6, 1e-9);
}

// The principal moments come largest first, each beside the stored result
// it is (its Ths and Phs), whichever order the computation gives them in
// (each of the six orders of one head's axes).
TEST(DisplayUnits, PrincipalMomentsComeLargestFirstWithTheirOwnAngles)
{
    // The computed axes are reordered in each of the six orders. Every per-axis array is moved
    // with the same index, so each moment keeps its own axis, angles and radius. The checks must
    // then hold however the computation ordered them.
    const ui::HeadNumbers computed = ui::ComputeHeadNumbers(DiagonalTensor(2.5f, 4.5f, 3.5f), {});
    std::array<std::size_t, 3> from = {0, 1, 2};
    do {
        ui::HeadNumbers numbers = computed;
        EllipsoidGeometry& g = numbers.outcome.Geometry;
        const EllipsoidGeometry& c = computed.outcome.Geometry;
        for (std::size_t i = 0; i < 3; ++i) {
            g.principalMoments[i] = c.principalMoments[from[i]];
            g.principalAxes[i] = c.principalAxes[from[i]];
            g.ths[i] = c.ths[from[i]];
            g.phs[i] = c.phs[from[i]];
            g.radiiOfGyration[i] = c.radiiOfGyration[from[i]];
        }
        for (const MomentUnit unit : {MomentUnit::KgCm2, MomentUnit::LbIn2}) {
            const QString text = ui::NumbersText(numbers, {.moment = unit});
            const QString axes = text.mid(text.indexOf(QStringLiteral("Principal axes")));
            std::vector<double> shown;
            for (const QString& line : axes.split(u'\n').mid(2, 3)) {
                const QStringList row = line.split(u'\t');
                ASSERT_EQ(row.size(), 6) << axes.toStdString();
                // Each row's label begins with X, Y or Z. Subtracting 'X' gives that row's index 0
                // to 2 into the reordered arrays. Any other letter fails the bound check.
                const auto i = static_cast<std::size_t>(row[0].at(0).unicode() - u'X');
                ASSERT_LT(i, 3u) << axes.toStdString();
                // Each row's moment and angles are its own stored result's.
                EXPECT_NEAR(Leading(row[1]), g.principalMoments[i] * PerKgCm2(unit), 1e-3);
                // The angles must equal the row's own stored Ths and Phs to two decimals, so a row
                // cannot show one axis's moment with another's angles.
                EXPECT_EQ(row[3], QString::number(g.ths[i], 'f', 2));
                EXPECT_EQ(row[4], QString::number(g.phs[i], 'f', 2));
                shown.push_back(Leading(row[1]));
            }
            ASSERT_EQ(shown.size(), 3u);
            // Strict comparisons: the three shown moments must fall in strictly decreasing order,
            // which is true of this diagonal tensor's distinct moments.
            EXPECT_GT(shown[0], shown[1]) << axes.toStdString();
            EXPECT_GT(shown[1], shown[2]) << axes.toStdString();
        }
    } while (std::ranges::next_permutation(from).found);
}

// The drawing labels I1, I2, I3 largest first, each on its own axis, in
// the unit chosen.
TEST(DisplayUnits, TheDrawingNumbersItsAxesLargestFirstInTheUnitChosen)
{
    // With moments 2, 4 and 3, ComparableAxes gives the order the drawing is expected to follow.
    // The k-th label, semi-axis and axis must all come from the same stored index.
    const ui::HeadNumbers numbers = ui::ComputeHeadNumbers(DiagonalTensor(2, 4, 3), {});
    const EllipsoidGeometry& g = numbers.outcome.Geometry;
    const ui::HeadDrawing drawing = ui::DrawingOf(numbers, false, {.moment = MomentUnit::GCm2});
    const auto order = ComparableAxes(g);
    for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t i = order[k].index;
        EXPECT_EQ(drawing.principalMoments[k], g.principalMoments[i]);
        EXPECT_EQ(drawing.ellipsoid.semiAxes[k], g.semiAxes[i]);
        EXPECT_EQ(drawing.ellipsoid.axes[k], g.principalAxes[i]);
    }
    EXPECT_GT(drawing.principalMoments[0], drawing.principalMoments[1]);
    EXPECT_GT(drawing.principalMoments[1], drawing.principalMoments[2]);
    // In g·cm² the drawing scales moments by 1000 and shows no decimals. The stored unit keeps
    // three decimals.
    EXPECT_EQ(drawing.momentPer, 1000);
    EXPECT_EQ(drawing.momentDecimals, 0);
    EXPECT_EQ(ui::DrawingOf(numbers, false).momentDecimals, 3);
}

// The settings are cleared both before and after each test, so no test sees or leaves a stored
// unit choice.
class ChosenUnitsTest : public ::testing::Test {
protected:
    ChosenUnitsTest() { ui::UserSettings().clear(); }
    ~ChosenUnitsTest() override { ui::UserSettings().clear(); }
};

TEST_F(ChosenUnitsTest, KeptInTheSettingsByNameAndToldOfOnceChanged)
{
    EXPECT_EQ(ui::ChosenUnits().Values(), DisplayUnits{});
    {
        ui::ChosenUnits units;
        // Setting the same units twice must emit Changed only once. A Set that changes nothing
        // sends no signal.
        QSignalSpy changed(&units, &ui::ChosenUnits::Changed);
        const DisplayUnits chosen{MomentUnit::LbIn2, LengthUnit::In, MassUnit::Oz};
        units.Set(chosen);
        units.Set(chosen);
        ASSERT_EQ(changed.size(), 1);
        EXPECT_EQ(units.Values(), chosen);
    }
    // Once the object has gone, the choice is in the settings by name, and a new ChosenUnits reads
    // it back.
    EXPECT_EQ(ui::UserSettings().value(QStringLiteral("units/moment")).toString(), "lb-in2");
    EXPECT_EQ(ui::UserSettings().value(QStringLiteral("units/length")).toString(), "in");
    EXPECT_EQ(ui::UserSettings().value(QStringLiteral("units/mass")).toString(), "oz");
    EXPECT_EQ(ui::ChosenUnits().Values(),
              (DisplayUnits{MomentUnit::LbIn2, LengthUnit::In, MassUnit::Oz}));
    // What names no unit counts as the stored units.
    for (const char* key : {"units/moment", "units/length", "units/mass"})
        ui::UserSettings().setValue(QLatin1String(key), QStringLiteral("furlong"));
    EXPECT_EQ(ui::ChosenUnits().Values(), DisplayUnits{});
}

TEST(UnitsDialog, ShowsAndGivesBackEveryChoice)
{
    ui::frmUnits dialog(nullptr);
    EXPECT_EQ(dialog.Entered(), DisplayUnits{});
    // Every combination of moment, length and mass unit must come back from Entered exactly as it
    // was given to Show.
    for (const MomentUnit moment : kMomentUnits)
        for (const LengthUnit length : kLengthUnits)
            for (const MassUnit mass : kMassUnits) {
                const DisplayUnits units{moment, length, mass};
                dialog.Show(units);
                EXPECT_EQ(dialog.Entered(), units);
            }
    EXPECT_EQ(Control<QComboBox>(dialog, "cboMomentUnit")->count(), 5);
}

class UnitsMenuTest : public MainWindowTest {
protected:
    // Puts the worked example into a single club named Driver before the window is shown and the
    // head window opened, so the head window has numbers to show.
    UnitsMenuTest()
    {
        AddClubs({"Driver"});
        data.ClubList.Store(1, WorkedExample(200, 60), {});
        window->FlushData();
        window->show();
        window->mnuHeadWindow_Click();
    }

    // Head, Units, choosing these in the dialog.
    void ChooseUnits(const char* moment, const char* length, const char* mass)
    {
        // A zero-delay timer queues the lambda, which runs while mnuUnits_Click waits in the modal
        // dialog. It finds that dialog, picks each box's entry by its visible text, and accepts.
        QTimer::singleShot(0, [=] {
            auto* dialog = qobject_cast<ui::frmUnits*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            for (const auto& [name, text] : {std::pair{"cboMomentUnit", moment},
                                             {"cboLengthUnit", length},
                                             {"cboMassUnit", mass}}) {
                auto* box = Control<QComboBox>(*dialog, name);
                box->setCurrentIndex(box->findText(QString::fromUtf8(text)));
            }
            dialog->accept();
        });
        window->mnuUnits_Click();
    }

    [[nodiscard]] QString HeadText() const
    {
        return Control<QTextBrowser>(*window->HeadWindow(), "txtNumbers")->toPlainText();
    }
};

TEST_F(UnitsMenuTest, TheHeadWindowAndItsCopyTakeTheUnitsTheGridsKeepTheirs)
{
    // The head window starts in the stored units. After oz·in² is chosen, no kg·cm² may be left
    // anywhere in its text.
    EXPECT_TRUE(HeadText().contains(QStringLiteral("(kg\u00B7cm\u00B2)")));
    ChooseUnits("oz\u00B7in\u00B2", "in", "oz");
    EXPECT_TRUE(HeadText().contains(QStringLiteral("(oz\u00B7in\u00B2)")))
        << HeadText().toStdString();
    EXPECT_FALSE(HeadText().contains(QStringLiteral("kg\u00B7cm\u00B2")));
    EXPECT_TRUE(HeadText().contains(QStringLiteral("Semi-axes (in)")));
    Control<QPushButton>(*window->HeadWindow(), "cmdCopy")->click();
    // The Copy button must put on the clipboard exactly the shown head's NumbersText in the chosen
    // units.
    EXPECT_EQ(QApplication::clipboard()->text(),
              ui::NumbersText(*window->HeadWindow()->Shown(),
                              {MomentUnit::OzIn2, LengthUnit::In, MassUnit::Oz}));
    // Remembered for the next run.
    EXPECT_EQ(ui::ChosenUnits().Values().moment, MomentUnit::OzIn2);

    // The grids show and name the stored units.
    const QAbstractItemModel& grid = *Grid("fpSpread1").model();
    const auto tip = [&grid](int column) {
        return grid.headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
    };
    // The grid header tooltips keep the stored units whichever units are chosen. Column 1 has no
    // tooltip, and the mass cell still reads 200 g unscaled.
    EXPECT_TRUE(tip(2).startsWith(QStringLiteral("Mass in g,"))) << tip(2).toStdString();
    EXPECT_TRUE(tip(4).startsWith(QStringLiteral("CM_x in mm,")));
    EXPECT_TRUE(tip(7).startsWith(QStringLiteral("I_xx in kg\u00B7cm\u00B2,")));
    EXPECT_TRUE(tip(1).isEmpty());
    const QAbstractItemModel& results = *Grid("fpSpread2").model();
    EXPECT_TRUE(results.headerData(0, Qt::Horizontal, Qt::ToolTipRole)
                    .toString()
                    .startsWith(QStringLiteral("Eigen-X in kg\u00B7cm\u00B2,")));
    EXPECT_TRUE(results.headerData(3, Qt::Horizontal, Qt::ToolTipRole)
                    .toString()
                    .startsWith(QStringLiteral("Ths(X) in degrees,")));
    EXPECT_EQ(Grid("fpSpread1").CellText(1, 3), QStringLiteral("200"));

    // Choosing the stored units again brings the head window back to kg·cm² and mm.
    ChooseUnits("kg\u00B7cm\u00B2", "mm", "g");
    EXPECT_TRUE(HeadText().contains(QStringLiteral("(kg\u00B7cm\u00B2)")));
    EXPECT_TRUE(HeadText().contains(QStringLiteral("Semi-axes (mm)")));
}

// The head window's findings give their numbers in the units chosen; the
// results grid's note keeps the stored units' text, byte for byte.
TEST_F(UnitsMenuTest, TheHeadWindowsFindingsTakeTheUnitsTheNotesKeepTheirs)
{
    ClubMeasurements club = WorkedExample(200, 60);
    // A mass of minus one ounce makes a finding. It reads -28.3495 g in the stored units and -1 oz
    // once ounces are chosen.
    club.Mass = -28.349523125f;
    data.ClubList.Store(1, club, {});
    window->FlushData();
    window->mnuHeadWindow_Click();
    const QString stored = QStringLiteral("The mass is -28.3495 g; a head's mass is more than 0.");
    EXPECT_TRUE(HeadText().contains(stored)) << HeadText().toStdString();
    ChooseUnits("oz\u00B7in\u00B2", "in", "oz");
    EXPECT_TRUE(HeadText().contains(QStringLiteral("The mass is -1 oz;")))
        << HeadText().toStdString();
    EXPECT_FALSE(HeadText().contains(stored));
    const QAbstractItemModel& results = *Grid("fpSpread2").model();
    // The results grid's note sits in the vertical header's tooltip for row 0. It must still carry
    // the stored-units text.
    const QString note = results.headerData(0, Qt::Vertical, Qt::ToolTipRole).toString();
    EXPECT_TRUE(note.contains(stored)) << note.toStdString();
}

// The plot's moments follow the unit chosen, whether the plot is opened
// after the choice or is open when the unit changes.
TEST_F(UnitsMenuTest, ThePlotTakesTheMomentUnit)
{
    ChooseUnits("g\u00B7cm\u00B2", "mm", "g");
    window->mnuPlot_Click();
    // Refresh is called after each choice. The Y axis title follows the moment unit, and the X
    // axis title follows the mass unit.
    window->PlotWindow()->Refresh();
    EXPECT_EQ(window->PlotWindow()->View().Scene().YAxis().title,
              QStringLiteral("IzcAt60 (g\u00B7cm\u00B2)"));
    ChooseUnits("lb\u00B7in\u00B2", "in", "oz");
    window->PlotWindow()->Refresh();
    EXPECT_EQ(window->PlotWindow()->View().Scene().YAxis().title,
              QStringLiteral("IzcAt60 (lb\u00B7in\u00B2)"));
    EXPECT_EQ(window->PlotWindow()->View().Scene().XAxis().title, QStringLiteral("Mass (oz)"));
}

} // namespace
} // namespace orv::testing
