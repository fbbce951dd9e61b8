// The head window: its drawing's geometry checked against the ellipsoid
// itself (not pixels), the window following the list, and the instrument's
// uncertainties kept in the settings.
#include "tests/inertia/rotated_box.h"
#include "tests/inertia/worked_example.h"
#include "tests/support/test_files.h"
#include "tests/ui/editor_fixture.h"
#include "tests/ui/preview_probe.h"
#include "ui/head/frm_head.h"
#include "ui/head/head_numbers.h"
#include "ui/head/head_view.h"
#include "ui/head/nominal_page.h"
#include "ui/main/clipboard_text.h"
#include "ui/main/club_table.h"
#include "ui/platform/instrument_uncertainties.h"
#include "ui/report/report_preview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv::testing {
namespace {

// An ellipsoid turned by arbitrary angles, semi-axes 30, 20 and 10 mm.
ui::Ellipsoid Turned(double yaw, double pitch, double roll)
{
    const Matrix r = Rotation(yaw, pitch, roll);
    ui::Ellipsoid e;
    e.semiAxes = {30, 20, 10};
    for (int i = 0; i < 3; ++i)
        e.axes[i] = {r[0][i], r[1][i], r[2][i]};
    return e;
}

struct ViewCase {
    const char* name;
    ui::ViewTurn (*view)();
};

class HeadOutlineTest : public ::testing::TestWithParam<ViewCase> { };

// Points all over the ellipsoid's surface, projected as the view projects
// them: the farthest along each screen direction is where the drawn outline
// stands, within a pixel.
TEST_P(HeadOutlineTest, MatchesTheProjectedEllipsoidWithinAPixel)
{
    const ui::ViewTurn view = GetParam().view();
    ui::HeadView drawing;
    drawing.resize(400, 400);
    for (const ui::Ellipsoid& ellipsoid :
         {Turned(0, 0, 0), Turned(30, 20, 10), Turned(-70, 45, 120)}) {
        drawing.SetHead(ui::HeadDrawing{ellipsoid, {3, 2, 1}, {0, 0, 1}, QStringLiteral("test")});
        const QPointF centre = drawing.ToScreen({0, 0, 0});
        const ui::Ellipse2 outline = ui::Outline(ellipsoid, view);
        drawing.SetView(view);
        const double scale = drawing.PixelsPerMillimetre();
        for (int k = 0; k < 36; ++k) {
            const double angle = 2 * std::numbers::pi * k / 36;
            const double wx = std::cos(angle), wy = std::sin(angle);
            // The surface, every 2 degrees: far closer than a pixel.
            double farthest = 0;
            for (int i = 0; i <= 90; ++i) {
                for (int j = 0; j < 180; ++j) {
                    const double theta = std::numbers::pi * i / 90;
                    const double phi = 2 * std::numbers::pi * j / 180;
                    const double u[3] = {std::sin(theta) * std::cos(phi),
                                         std::sin(theta) * std::sin(phi), std::cos(theta)};
                    Vector3 point{};
                    for (int a = 0; a < 3; ++a)
                        for (int c = 0; c < 3; ++c)
                            point[c] += ellipsoid.axes[a][c] * ellipsoid.semiAxes[a] * u[a];
                    const QPointF p = drawing.ToScreen(point) - centre;
                    farthest = std::max(farthest, p.x() * wx - p.y() * wy);
                }
            }
            // The drawn outline's farthest point along the same direction.
            double drawn = 0;
            for (int t = 0; t < 3600; ++t) {
                const auto q = outline.At(2 * std::numbers::pi * t / 3600);
                drawn = std::max(drawn, (q[0] * wx + q[1] * wy) * scale);
            }
            EXPECT_NEAR(drawn, farthest, 1.0) << GetParam().name << " direction " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Views, HeadOutlineTest,
                         ::testing::Values(ViewCase{"AlongX", &ui::ViewTurn::AlongX},
                                           ViewCase{"AlongY", &ui::ViewTurn::AlongY},
                                           ViewCase{"AlongZ", &ui::ViewTurn::AlongZ}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(HeadOutline, TheThreeViewsLookAlongTheirAxes)
{
    // An axis-aligned ellipsoid: along x the view shows y and z, and so on.
    const ui::Ellipsoid e = Turned(0, 0, 0);
    const struct {
        ui::ViewTurn view;
        double major, minor;
    } cases[] = {{ui::ViewTurn::AlongX(), 20, 10},
                 {ui::ViewTurn::AlongY(), 30, 10},
                 {ui::ViewTurn::AlongZ(), 30, 20}};
    for (const auto& c : cases) {
        const ui::Ellipse2 outline = ui::Outline(e, c.view);
        EXPECT_NEAR(outline.semiMajor, c.major, 1e-9);
        EXPECT_NEAR(outline.semiMinor, c.minor, 1e-9);
    }
}

// Each principal section as drawn (an ellipse of the view's plane with its
// front half about `nearest`) holds the section's points as the view shows
// them, with the points nearer the viewer than the centre in its front half.
TEST_P(HeadOutlineTest, SectionsHoldTheirPointsWithTheNearerHalfInFront)
{
    const ui::ViewTurn view = GetParam().view();
    for (const ui::Ellipsoid& ellipsoid :
         {Turned(0, 0, 0), Turned(30, 20, 10), Turned(-70, 45, 120), Turned(90, 0, 0)}) {
        for (const auto& [a, b] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{2, 0}}) {
            const ui::SectionEllipse section = ui::Section(ellipsoid, a, b, view);
            const Vector3 centre = view.Apply(ellipsoid.centre);
            for (int k = 0; k < 72; ++k) {
                const double t = 2 * std::numbers::pi * (k + 0.5) / 72;
                Vector3 point{};
                for (int c = 0; c < 3; ++c)
                    point[c] = ellipsoid.centre[c]
                               + ellipsoid.semiAxes[a] * std::cos(t) * ellipsoid.axes[a][c]
                               + ellipsoid.semiAxes[b] * std::sin(t) * ellipsoid.axes[b][c];
                const Vector3 seen = view.Apply(point);
                for (int c = 0; c < 2; ++c)
                    EXPECT_NEAR(seen[c],
                                section.centre[c] + section.p[c] * std::cos(t)
                                    + section.q[c] * std::sin(t),
                                1e-9);
                const double depth = seen[2] - centre[2];
                if (std::abs(depth) > 1e-6) {
                    EXPECT_EQ(depth > 0, section.facing || std::cos(t - section.nearest) > 0)
                        << GetParam().name << " section " << a << b << " t " << t;
                }
            }
        }
    }
}

// The numbers' unit axes point along their nearest frame axis's positive
// side whichever way the computation found them, so heads compare; the
// stored angles are shown as they are.
TEST(HeadNumbers, UnitAxesAreSignedAlongTheirNearestFrameAxis)
{
    int turned = 0;
    for (const double yaw : {0.0, 35.0, 120.0, 200.0, 300.0}) {
        const Box box{0.2, {11, 9, 5}, {yaw, 17, -8}, {1, -2, 0.5}};
        const ui::HeadNumbers numbers = ui::ComputeHeadNumbers(Measure(box, Describe(box)), {});
        const QString text = ui::NumbersText(numbers);
        const QString axes = text.mid(text.indexOf(QStringLiteral("Principal axes")));
        const QRegularExpression tuple(
            QStringLiteral(R"(\((-?[0-9.]+), (-?[0-9.]+), (-?[0-9.]+)\))"));
        auto match = tuple.globalMatch(axes);
        for (std::size_t i = 0; i < 3; ++i) {
            ASSERT_TRUE(match.hasNext()) << text.toStdString();
            const QRegularExpressionMatch m = match.next();
            double nearest = 0;
            for (int k = 1; k <= 3; ++k)
                if (std::fabs(m.captured(k).toDouble()) > std::fabs(nearest))
                    nearest = m.captured(k).toDouble();
            EXPECT_GT(nearest, 0) << m.captured(0).toStdString();
            const Vector3& raw = numbers.outcome.Geometry.principalAxes[i];
            const auto largest = std::ranges::max_element(raw, {},
                                                          [](double v) { return std::fabs(v); });
            turned += *largest < 0 ? 1 : 0;
        }
    }
    // Some axis came out of the computation the other way.
    EXPECT_GT(turned, 0);
}

TEST(HeadView, AComparedHeadIsDrawnAtTheSameScale)
{
    ui::HeadView drawing;
    drawing.resize(400, 300);
    drawing.SetView(ui::ViewTurn::AlongZ()); // x lies in the screen
    const ui::Ellipsoid small = Turned(10, 20, 30);
    drawing.SetHead(ui::HeadDrawing{small, {3, 2, 1}, {0, 0, 1}, QStringLiteral("a")});
    const double alone = drawing.PixelsPerMillimetre();
    ui::Ellipsoid large = small;
    large.semiAxes = {60, 40, 20};
    drawing.SetCompared(ui::HeadDrawing{large, {6, 4, 2}, {0, 0, 1}, QStringLiteral("b")});
    // One scale for both: the larger one now sets it, and a millimetre of
    // either is the same number of pixels.
    EXPECT_NEAR(drawing.PixelsPerMillimetre(), alone / 2, 1e-9);
    const QPointF origin = drawing.ToScreen({0, 0, 0});
    const QPointF tenAlongX = drawing.ToScreen({10, 0, 0});
    EXPECT_NEAR(std::hypot(tenAlongX.x() - origin.x(), tenAlongX.y() - origin.y()),
                10 * drawing.PixelsPerMillimetre(), 1e-9);
}

class HeadWindowTest : public EditorTest {
protected:
    HeadWindowTest()
    {
        AddClubs({"Driver", "Iron", "Putter"});
        for (int row = 1; row <= 3; ++row) {
            ClubMeasurements club = WorkedExample(200, 60);
            club.ClubName = std::string(row == 1 ? "Driver" : row == 2 ? "Iron" : "Putter");
            club.Mass = 190.0f + 50.0f * static_cast<float>(row);
            data.ClubList.Store(row, club, {});
        }
        window->FlushData();
        window->show();
        window->mnuHeadWindow_Click();
    }

    ui::frmHead& Head() { return *window->HeadWindow(); }

    [[nodiscard]] std::string ShownName() { return Head().Shown()->club.ClubName; }

    void ClickRow(int row)
    {
        auto& grid = *Control<ui::SpreadGrid>(*window, "fpSpread1");
        const QModelIndex index = grid.model()->index(row - 1, 1);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
    }
};

TEST_F(HeadWindowTest, FollowsTheActiveRowUpdateAndDelete)
{
    ASSERT_NE(window->HeadWindow(), nullptr);
    EXPECT_TRUE(Head().isVisible());
    EXPECT_EQ(ShownName(), "Driver");
    ClickRow(2);
    EXPECT_EQ(ShownName(), "Iron");

    // Calculate in the editor shows its values, not yet stored; Update
    // stores them and the window shows the stored head.
    ui::frmEdit& e = Open();
    Type(Control<QLineEdit>(e, "txtClubName"), "Iron, reshafted");
    Type(Control<QLineEdit>(e, "txtMass"), "251");
    Control<QPushButton>(e, "Command1")->click();
    EXPECT_EQ(Head().Shown()->club.Mass, 251.0f);
    EXPECT_TRUE(
        Control<QTextBrowser>(Head(), "txtNumbers")->toPlainText().contains("NOT YET STORED"));
    Control<QPushButton>(e, "Command4")->click();
    EXPECT_EQ(ShownName(), "Iron, reshafted");
    EXPECT_FALSE(
        Control<QTextBrowser>(Head(), "txtNumbers")->toPlainText().contains("NOT YET STORED"));

    // Deleting the shown head shows the one that takes its row.
    Click("Command3");
    EXPECT_EQ(ShownName(), "Putter");
    // The compare chooser lists the heads left.
    EXPECT_EQ(Control<QComboBox>(Head(), "cboCompare")->count(), 3); // (none) and two heads
}

// Values calculated in the editor are shown, and copied, as not yet stored
// while the editor is open; once it is gone without Update (Discard, or the
// close box), the window shows the stored head again.
TEST_F(HeadWindowTest, ShowsTheStoredHeadOnceTheEditorDropsItsCalculation)
{
    const auto numbers = [this] {
        return Control<QTextBrowser>(Head(), "txtNumbers")->toPlainText();
    };
    for (const bool discard : {true, false}) {
        ui::frmEdit& e = Open();
        Type(Control<QLineEdit>(e, "txtMass"), "251");
        Control<QPushButton>(e, "Command1")->click();
        ASSERT_EQ(Head().Shown()->club.Mass, 251.0f);
        Control<QPushButton>(Head(), "cmdCopy")->click();
        EXPECT_TRUE(QApplication::clipboard()->text().startsWith(
            "CALCULATED IN THE EDITOR, NOT YET STORED."))
            << QApplication::clipboard()->text().toStdString();
        // A change of the instrument's uncertainties keeps the mark.
        Head().SetUncertainties({.mass = 0.1});
        EXPECT_TRUE(numbers().startsWith("CALCULATED IN THE EDITOR, NOT YET STORED."));

        dialogs.answers.push_back(ui::MessageAnswer::Yes);
        if (discard)
            Control<QPushButton>(e, "Command2")->click();
        else
            e.close();
        EXPECT_FALSE(e.isVisible());
        EXPECT_EQ(Head().Shown()->club.Mass, data.ClubList.At(1).Measurements.Mass);
        EXPECT_FALSE(numbers().contains("NOT YET STORED"));
        Control<QPushButton>(Head(), "cmdCopy")->click();
        EXPECT_FALSE(QApplication::clipboard()->text().contains("NOT YET STORED"));
    }
}

TEST_F(HeadWindowTest, CopiesItsNumbersAndSavesItsPicture)
{
    Control<QPushButton>(Head(), "cmdCopy")->click();
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains("Pxy")) << copied.toStdString();
    EXPECT_TRUE(copied.contains("Driver rules")) << copied.toStdString();

    TemporaryFolder folder;
    const QString png = QString::fromStdString((folder.path() / "head.png").string());
    const QString svg = QString::fromStdString((folder.path() / "head.svg").string());
    dialogs.choices.push_back({png, QStringLiteral("head.png")});
    dialogs.choices.push_back({svg, QStringLiteral("head.svg")});
    Control<QPushButton>(Head(), "cmdSavePicture")->click();
    Control<QPushButton>(Head(), "cmdSavePicture")->click();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.Texts().join(u'|').toStdString();
    const QImage picture(png);
    EXPECT_EQ(picture.size(), Control<ui::HeadView>(Head(), "HeadView")->size() * 2);
    EXPECT_TRUE(ReadWholeFile(folder.path() / "head.svg").find("<svg") != std::string::npos);
}

// Copy, by its button or Ctrl+C, copies what is selected where the user
// is: some of the head window's numbers, all of them, or the grid's heads.
TEST_F(HeadWindowTest, CtrlCCopiesWhatIsSelectedInTheHeadWindow)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* numbers = Control<QTextBrowser>(Head(), "txtNumbers");
    const auto select = [numbers](const QString& text) {
        QTextCursor found = numbers->document()->find(text);
        ASSERT_FALSE(found.isNull()) << text.toStdString();
        numbers->setTextCursor(found);
    };
    const auto copy = [](QWidget* where) {
        QApplication::clipboard()->clear();
        where->setFocus();
        QTest::keyClick(where, Qt::Key_C, Qt::ControlModifier);
        return QApplication::clipboard()->text();
    };
    select(QStringLiteral("Driver rules"));
    EXPECT_EQ(copy(numbers), "Driver rules");
    numbers->moveCursor(QTextCursor::Start);
    const QString all = copy(numbers);
    EXPECT_TRUE(all.contains("Pxy") && all.contains("Driver rules")) << all.toStdString();
    EXPECT_FALSE(all.contains("No.\tName")) << all.toStdString();
    select(QStringLiteral("Pxy"));
    QApplication::clipboard()->clear();
    Control<QPushButton>(Head(), "cmdCopy")->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "Pxy");
    // In the grid, Ctrl+C copies the highlighted head.
    auto* grid = Control<ui::SpreadGrid>(*window, "fpSpread1");
    EXPECT_EQ(copy(grid), ui::ClubsAsTabText(data.ClubList, std::vector<int>{window->ActiveSlot()},
                                             ui::ClubTable::Headers()));
}

// The Nominal tab's boxes scroll in a narrow dock: the head window is no
// wider than its numbers need, so that it fits beside the grids on a
// laptop's screen.
TEST_F(HeadWindowTest, TheNominalTabDoesNotWidenTheHeadWindow)
{
    const int nominal = Head().Nominal().minimumSizeHint().width();
    EXPECT_LT(Head().minimumSizeHint().width(), nominal);
    EXPECT_LE(window->minimumSizeHint().width(), window->centralWidget()->minimumWidth() + nominal);
}

TEST_F(HeadWindowTest, F1OpensTheManualAtItsSection)
{
    QTest::keyClick(&Head(), Qt::Key_F1);
    ASSERT_EQ(desktop.helpSections.size(), 1);
    EXPECT_EQ(desktop.helpSections.front(), "head-window");
    // And in a dialog: the instrument's uncertainties.
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        QTest::keyClick(Control<QDoubleSpinBox>(*dialog, "txtUMass"), Qt::Key_F1);
        qobject_cast<QDialog*>(dialog)->reject();
    });
    window->mnuUncertainties_Click();
    ASSERT_EQ(desktop.helpSections.size(), 2);
    EXPECT_EQ(desktop.helpSections.back(), "head-window");
}

// The instrument's uncertainties live in the settings, not in a document:
// the dialog writes them, a later run reads them, and the window shows
// "±" beside its numbers.
TEST_F(HeadWindowTest, InstrumentUncertaintiesAreKeptInTheSettings)
{
    EXPECT_FALSE(AnyKnown(ui::InstrumentSettings().Values()));
    EXPECT_FALSE(Control<QTextBrowser>(Head(), "txtNumbers")->toPlainText().contains(u'\u00B1'));
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<ui::frmUncertainties*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        Control<QDoubleSpinBox>(*dialog, "txtUMass")->setValue(0.1);
        Control<QDoubleSpinBox>(*dialog, "txtUReading")->setValue(0.5);
        Control<QCheckBox>(*dialog, "chkPercent")->setChecked(true);
        Control<QDoubleSpinBox>(*dialog, "txtULie")->setValue(0.2);
        dialog->accept();
    });
    window->mnuUncertainties_Click();
    const InputUncertainties kept = ui::InstrumentSettings().Values();
    EXPECT_EQ(kept.mass, 0.1);
    EXPECT_EQ(kept.reading, 0.5);
    EXPECT_TRUE(kept.readingInPercent);
    EXPECT_EQ(kept.lieAngle, 0.2);
    EXPECT_EQ(kept.volume, 0.0);
    EXPECT_TRUE(Control<QTextBrowser>(Head(), "txtNumbers")->toPlainText().contains(u'\u00B1'));

    // The editor's report boxes tell them in their tips after Calculate.
    ui::frmEdit& e = Open();
    EXPECT_TRUE(Control<QPlainTextEdit>(e, "Text1")->toolTip().isEmpty());
    Control<QPushButton>(e, "Command1")->click();
    const InputUncertainties u = ui::InstrumentSettings().Values();
    const ResultUncertainties expected = UncertaintiesOf(data.CurrentClub, u);
    EXPECT_TRUE(Control<QPlainTextEdit>(e, "Text1")
                    ->toolTip()
                    .contains(QStringLiteral("X \u00B1 ") + QString::number(expected[0], 'g', 3)))
        << Control<QPlainTextEdit>(e, "Text1")->toolTip().toStdString();
    EXPECT_TRUE(
        Control<QPlainTextEdit>(e, "Text4")
            ->toolTip()
            .contains(QStringLiteral("Izc' \u00B1 ") + QString::number(expected[12], 'g', 3)));
}

// Head, Report opens the preview on the report of every head, Report of
// This Head on the active one: the summary page and a page per head.
TEST_F(HeadWindowTest, ReportPreviewsEveryHeadOrTheActiveOne)
{
    const struct {
        void (ui::frmMain::*command)();
        int pages;
    } cases[] = {{&ui::frmMain::mnuReport_Click, 4}, {&ui::frmMain::mnuReportHead_Click, 2}};
    for (const auto& c : cases) {
        int pages = -1;
        EXPECT_TRUE(WithPreview(*window, c.command, [&pages](ui::frmReportPreview& preview) {
            pages = preview.PageCount();
        }));
        EXPECT_EQ(pages, c.pages);
    }
}

// The grid's selected rows, in order: the summary and a page for each.
TEST_F(HeadWindowTest, ReportOfTheSelectedHeads)
{
    auto& grid = *Control<ui::SpreadGrid>(*window, "fpSpread1");
    grid.selectionModel()->select(grid.model()->index(2, 1), QItemSelectionModel::ClearAndSelect);
    grid.selectionModel()->select(grid.model()->index(0, 3), QItemSelectionModel::Select);
    int pages = -1;
    EXPECT_TRUE(
        WithPreview(*window, &ui::frmMain::mnuReportSelection_Click,
                    [&pages](ui::frmReportPreview& preview) { pages = preview.PageCount(); }));
    EXPECT_EQ(pages, 3);
}

// The largest document's report opens painting only the pages in view,
// keeps a few however far it is scrolled, and closes with Escape.
TEST_F(HeadWindowTest, TheLargestReportPaintsOnlyThePagesShown)
{
    constexpr int kHeads = 32767;
    ClubMeasurements club = WorkedExample(200, 60);
    club.ClubName = "Head";
    for (int row = data.ClubList.HighestIndex() + 1; row <= kHeads; ++row) {
        data.ClubList.AppendEmpty();
        data.ClubList.Store(row, club, {});
    }
    window->FlushData();
    int pages = -1;
    int paintedAtOnce = -1;
    int paintedAtTheEnd = -1;
    std::size_t kept = 0;
    EXPECT_TRUE(
        WithPreview(*window, &ui::frmMain::mnuReport_Click, [&](ui::frmReportPreview& preview) {
            pages = preview.PageCount();
            // A busy machine may give the modal dialog its turn before its
            // window is shown: a repaint before then paints nothing.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&preview));
            preview.View()->viewport()->repaint();
            paintedAtOnce = preview.View()->PagesPainted();
            for (int i = 0; i < 20; ++i) {
                QScrollBar& bar = *preview.View()->verticalScrollBar();
                bar.setValue(bar.maximum() / 20 * (i + 1));
                preview.View()->viewport()->repaint();
            }
            paintedAtTheEnd = preview.View()->PagesPainted();
            kept = preview.View()->PagesKept();
        }));
    EXPECT_GT(pages, kHeads);
    EXPECT_GE(paintedAtOnce, 1);
    EXPECT_LE(paintedAtOnce, 3);
    EXPECT_LE(paintedAtTheEnd, paintedAtOnce + 20 * 3);
    EXPECT_LE(kept, 8u);
}

} // namespace
} // namespace orv::testing
