// The grids as a user works them all day: the highlighted row is the row
// Delete and Edit act on, whatever grid was clicked; every realistic value
// shows whole; the keyboard gets in and out; both grids scroll together.
#include "clubs/club_file.h"
#include "tests/support/test_files.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/head/frm_head.h"
#include "ui/platform/twips.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace orv::testing {
namespace {

// GridUseTest is a fixture that adds grid helpers to MainWindowTest, so each test can click cells
// by one-based row and column and check that both grids and the window agree on the active row.
class GridUseTest : public MainWindowTest {
protected:
    // The window is shown and its exposure awaited before any test step, because visualRect,
    // viewport sizes and keyboard focus only take real values once the widgets are laid out on
    // screen. Clicks aimed at cell centres found earlier could miss.
    GridUseTest()
    {
        window->show();
        (void)QTest::qWaitForWindowExposed(window.get());
    }

    // Turns the zero-based model rows of every selected cell into one-based row numbers, the same
    // numbering as ActiveRow and ActiveSlot. The set folds the many cells of one selected row into
    // one entry, so a fully selected row 2 gives {2}, not one entry per cell.
    static std::set<int> SelectedRows(const ui::SpreadGrid& grid)
    {
        std::set<int> rows;
        for (const QModelIndex& index : grid.selectionModel()->selectedIndexes())
            rows.insert(index.row() + 1);
        return rows;
    }

    // Both grids highlight exactly `row`, and it is the row commands use.
    void ExpectOneSelectedRow(int row)
    {
        EXPECT_EQ(SelectedRows(Grid("fpSpread1")), std::set<int>{row});
        EXPECT_EQ(SelectedRows(Grid("fpSpread2")), std::set<int>{row});
        EXPECT_EQ(Grid("fpSpread1").ActiveRow(), row);
        EXPECT_EQ(Grid("fpSpread2").ActiveRow(), row);
        EXPECT_EQ(window->ActiveSlot(), row);
    }

    // Takes one-based row and column like the grids' own API and converts them to a zero-based
    // model index. scrollTo comes first because visualRect of a row outside the viewport lies
    // outside it; clicking row 85 of 90 without scrolling would hit another row or nothing.
    void ClickCell(const char* gridName, int row, int column)
    {
        ui::SpreadGrid& grid = Grid(gridName);
        const QModelIndex index = grid.model()->index(row - 1, column - 1);
        grid.scrollTo(index);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
    }
};

// Trace: B is highlighted and deleted, leaving A and C, with row 2 (now C) still active. The
// second Delete removes C, and because row 2 no longer exists the active row falls back to 1. The
// clicks use different columns in each grid to show that any cell picks its row.
TEST_F(GridUseTest, DeleteRemovesTheRowHighlightedByAClickInEitherGrid)
{
    AddClubs({"A", "B", "C"});
    ClickCell("fpSpread1", 1, 3);
    ExpectOneSelectedRow(1);
    ClickCell("fpSpread2", 2, 6);
    ExpectOneSelectedRow(2);
    Click("Command3");
    EXPECT_EQ(NameColumn(), (QStringList{"A", "C"}));
    ExpectOneSelectedRow(2);
    Click("Command3");
    EXPECT_EQ(NameColumn(), (QStringList{"A"}));
    ExpectOneSelectedRow(1);
}

TEST_F(GridUseTest, EditOpensTheClubHighlightedInTheResultsGrid)
{
    AddClubs({"A", "B", "C"});
    ClickCell("fpSpread2", 3, 1);
    QString opened;
    // Edit opens a modal dialog, and Click does not return until that dialog's event loop ends.
    // The zero-delay timer fires inside that loop, reads the club name and closes the dialog. A
    // failed ASSERT there only leaves the lambda, so `opened` stays empty and the check below
    // fails.
    QTimer::singleShot(0, window.get(), [&] {
        QWidget* editor = QApplication::activeModalWidget();
        ASSERT_NE(editor, nullptr);
        opened = Control<QLineEdit>(*editor, "txtClubName")->text();
        editor->close();
    });
    Click("Command1");
    EXPECT_EQ(opened, "C");
}

TEST_F(GridUseTest, AColumnHeaderSelectsNothingAndMovesNoRow)
{
    AddClubs({"A", "B", "C"});
    // Row 3 is made active first, so a header click that cleared or moved the selection shows up
    // as a change from 3. Section 4 is the fifth column, and the 5-pixel offset keeps the click
    // inside the section rather than on its edge.
    ClickCell("fpSpread1", 3, 2);
    QHeaderView* header = Grid("fpSpread1").horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(4) + 5, header->height() / 2));
    ExpectOneSelectedRow(3);
}

TEST_F(GridUseTest, ADragSelectsOneRowOnly)
{
    AddClubs({"A", "B", "C", "D"});
    ui::SpreadGrid& grid = Grid("fpSpread1");
    // The drag runs from zero-based row 0 to row 2, so a grid that extended the selection would
    // report {1, 2, 3}. The test does not fix which row wins, only that exactly one does and that
    // the other grid and the window agree on it.
    const QPoint from = grid.visualRect(grid.model()->index(0, 3)).center();
    const QPoint to = grid.visualRect(grid.model()->index(2, 6)).center();
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, from);
    // The move event is built by hand so that it carries LeftButton in its buttons state, which
    // the grid needs in order to treat the motion as a drag.
    QMouseEvent move(QEvent::MouseMove, to, grid.viewport()->mapToGlobal(to), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &move);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(SelectedRows(grid).size(), 1u);
    const int row = *SelectedRows(grid).begin();
    EXPECT_EQ(SelectedRows(Grid("fpSpread2")), std::set<int>{row});
    EXPECT_EQ(window->ActiveSlot(), row);
}

// Keys go to different grids: two Downs in fpSpread2 take the row from 1 to 3, then Up in
// fpSpread1 brings it to 2. Arrow keys in either grid move the one shared active row.
TEST_F(GridUseTest, ArrowKeysMoveTheActiveRowOfBothGrids)
{
    AddClubs({"A", "B", "C"});
    ClickCell("fpSpread2", 1, 1);
    QTest::keyClick(&Grid("fpSpread2"), Qt::Key_Down);
    QTest::keyClick(&Grid("fpSpread2"), Qt::Key_Down);
    ExpectOneSelectedRow(3);
    QTest::keyClick(&Grid("fpSpread1"), Qt::Key_Up);
    ExpectOneSelectedRow(2);
}

TEST_F(GridUseTest, TabAndShiftTabLeaveTheGridsAlongTheTabOrder)
{
    AddClubs({"A", "B"});
    // Activating the window comes first because focusWidget is null while the window is inactive.
    // The ASSERT in the loop keeps the objectName call from dereferencing null.
    window->activateWindow();
    Grid("fpSpread1").setFocus();
    struct Step {
        Qt::KeyboardModifiers modifiers;
        const char* next;
    };
    for (const Step& step :
         {Step{Qt::NoModifier, "fpSpread2"}, Step{Qt::NoModifier, "Command4"},
          Step{Qt::ShiftModifier, "fpSpread2"}, Step{Qt::ShiftModifier, "fpSpread1"}}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, step.modifiers);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), step.next);
    }
}

// Five plausible heads, measured and computed; every text must fit its cell.
TEST_F(GridUseTest, EveryRealisticValueShowsWhole)
{
    // Each row holds the values for one head, assigned in order to kEnteredReals (12 here) and
    // kResultReals (14 here). The loops below index up to those lists' sizes, so these widths must
    // be no smaller than them.
    const float measured[][12] = {
        {203.45f, 460.2f, -35.125f, 12.5f, -20.75f, 5.8521f, 4.9217f, 3.0125f, 5.4398f, 4.1179f,
         4.6542f, 60.5f},
        {198.2f, 455.0f, 38.4f, -15.25f, 28.375f, 2.8512f, 3.2501f, 4.5f, 3.35f, 4.275f, 3.625f,
         58.0f},
        {251.6f, 62.5f, 12.3f, 9.87f, -18.45f, 2.4562f, 0.6521f, 2.7314f, 1.5214f, 1.7214f, 2.6021f,
         62.0f},
        {355.0f, 120.25f, -103.75f, 45.5f, 22.125f, 6.9999f, 5.1234f, 2.0012f, 6.0022f, 3.5031f,
         4.5024f, 70.0f},
        {219.9f, 185.0f, 25.2f, -8.125f, -14.5f, 3.1415f, 2.7182f, 1.4142f, 2.9931f, 2.1117f,
         2.3333f, 57.5f},
    };
    const float computed[][14] = {
        {5.947f, 5.012f, 2.991f, 124.512f, 103.338f, 39.754f, -110.252f, -179.999f, 2.5f, 5.852f,
         4.922f, 3.013f, 4.111f, 460.25f},
        {3.57f, 2.943f, 1.987f, 160.753f, 70.958f, 87.306f, -91.578f, -82.903f, -173.834f, 2.0f,
         3.0f, 3.5f, 2.332f, 200.0f},
        {2.901f, 2.45f, 0.651f, 180.0f, 0.0f, 90.0f, 180.0f, -180.0f, -100.0f, 2.456f, 0.652f,
         2.731f, 1.521f, 62.5f},
        {999.999f, 750.5f, 120.125f, 100.0f, 179.999f, 0.001f, -179.5f, -123.456f, 135.0f, 999.999f,
         888.888f, 777.777f, 999.999f, 999.999f},
        {3.142f, 2.718f, 1.414f, 45.0f, 135.0f, 90.0f, -45.0f, 45.0f, -135.0f, 3.142f, 2.718f,
         1.414f, 2.0f, 185.0f},
    };
    // Each Command4_Click adds a slot, and Store then fills slot i+1, so the five heads occupy
    // slots 1 to 5 in array order.
    for (std::size_t i = 0; i < std::size(measured); ++i) {
        window->Command4_Click();
        ClubRecord club;
        // Each entry's member is a pointer to a float member, and .* applies it to this club's
        // Measurements; the Results loop works the same way.
        for (std::size_t k = 0; k < kEnteredReals.size(); ++k)
            club.Measurements.*kEnteredReals[k].member = measured[i][k];
        for (std::size_t k = 0; k < kResultReals.size(); ++k)
            club.Results.*kResultReals[k].member = computed[i][k];
        data.ClubList.Store(static_cast<int>(i) + 1, club.Measurements, club.Results);
    }
    // The values were stored in the data behind the window, so the grids are flushed before their
    // cell text is read.
    window->FlushData();
    for (const char* name : {"fpSpread1", "fpSpread2"}) {
        ui::SpreadGrid& grid = Grid(name);
        const QFontMetrics metrics(grid.font());
        // In fpSpread1 only columns from 3 on are checked; in fpSpread2 every column from 1 is
        // checked.
        const int firstNumberColumn = std::string_view(name) == "fpSpread1" ? 3 : 1;
        for (int row = 1; row <= grid.RowCount(); ++row) {
            for (int column = firstNumberColumn; column <= ui::kGridColumns; ++column) {
                const QString text = grid.CellText(row, column);
                // Each text needs its pixel width plus a 6-pixel margin: a value that measures 50
                // pixels needs a column at least 56 wide.
                EXPECT_LE(metrics.horizontalAdvance(text) + 6, grid.columnWidth(column - 1))
                    << name << " row " << row << " column " << column << ": " << text.toStdString();
            }
        }
        // The grids keep the window's size; wide columns scroll sideways.
        EXPECT_EQ(grid.size(), name == std::string_view("fpSpread1")
                                   ? ui::TwipsRect(135, 270, 10680, 2535, *window).size()
                                   : ui::TwipsRect(135, 3060, 10725, 2535, *window).size());
    }
}

TEST_F(GridUseTest, RowNumbersFitUpToTheLargestDocument)
{
    for (const char* name : {"fpSpread1", "fpSpread2"}) {
        const QHeaderView* rows = Grid(name).verticalHeader();
        // The row header must fit the five-digit number 32767 plus the same 6-pixel margin used
        // for cells.
        EXPECT_GE(rows->width(), rows->fontMetrics().horizontalAdvance(QStringLiteral("32767")) + 6)
            << name;
    }
}

TEST_F(GridUseTest, BothGridsScrollTogether)
{
    // 120 rows give a scroll range above 40, which the ASSERT confirms so that setValue(40) is not
    // clamped. Moving either bar must move the other, and rowAt(0) checks that both grids show the
    // same top row.
    for (int i = 0; i < 120; ++i)
        window->Command4_Click();
    QScrollBar* measurements = Grid("fpSpread1").verticalScrollBar();
    QScrollBar* results = Grid("fpSpread2").verticalScrollBar();
    ASSERT_GT(measurements->maximum(), 40);
    measurements->setValue(40);
    EXPECT_EQ(results->value(), 40);
    results->setValue(7);
    EXPECT_EQ(measurements->value(), 7);
    EXPECT_EQ(Grid("fpSpread1").rowAt(0), Grid("fpSpread2").rowAt(0));
}

TEST_F(GridUseTest, AddScrollsTheNewClubIntoViewWithoutMovingTheActiveRow)
{
    for (int i = 0; i < 60; ++i)
        window->Command4_Click();
    // Row 2 is made active among 60 heads; the 61st head, zero-based row 60, must then be scrolled
    // fully into view in both grids while the active row stays 2.
    ClickCell("fpSpread1", 2, 3);
    window->Command4_Click();
    for (const char* name : {"fpSpread1", "fpSpread2"}) {
        ui::SpreadGrid& grid = Grid(name);
        const QRect last = grid.visualRect(grid.model()->index(60, 2));
        EXPECT_TRUE(grid.viewport()->rect().contains(last)) << name;
    }
    ExpectOneSelectedRow(2);
}

TEST_F(GridUseTest, AnOpenedDocumentStartsAtTheTop)
{
    // The file holds 80 rows while the window has 90, with row 85 active and scrolled into view.
    // After loading, both bars must return to 0 and row 1 must be active, even though row 85 no
    // longer exists.
    TemporaryFolder folder;
    ClubList list;
    for (int i = 0; i < 80; ++i)
        list.AppendEmpty();
    const std::filesystem::path path = folder.path() / "many.orv";
    SaveDataFile(path, list);
    for (int i = 0; i < 90; ++i)
        window->Command4_Click();
    ClickCell("fpSpread1", 85, 3);
    window->LoadDataFile(QString::fromStdString(path.string()), QStringLiteral("many.orv"));
    EXPECT_EQ(Grid("fpSpread1").verticalScrollBar()->value(), 0);
    EXPECT_EQ(Grid("fpSpread2").verticalScrollBar()->value(), 0);
    ExpectOneSelectedRow(1);
}

// Whatever moved the active row, in whichever grid: both grids highlight
// the same one head, the head window shows it, and Delete removes it
// without a question.
TEST_F(GridUseTest, EveryMoveInEitherGridMovesTheOtherGridAndTheHeadWindow)
{
    std::vector<std::string> names;
    for (int i = 1; i <= 60; ++i)
        names.push_back("Head " + std::to_string(i));
    // Store writes each name into the highest slot, the one the preceding Command4_Click added, so
    // slots 1 to 60 hold "Head 1" to "Head 60" in order.
    for (const std::string& name : names) {
        window->Command4_Click();
        ClubMeasurements club;
        club.ClubName = name;
        data.ClubList.Store(data.ClubList.HighestIndex(), club, {});
    }
    window->FlushData();
    window->mnuHeadWindow_Click();
    ASSERT_TRUE(window->HeadWindow()->isVisible());

    // Checks agreement through slots rather than row numbers: RowOf maps the active slot to each
    // grid's row, so the checks hold however a grid orders its rows. Returns the slot so the
    // caller can check where a key landed.
    const auto shownEverywhere = [this](const std::string& what) {
        const ui::SpreadGrid& measurements = Grid("fpSpread1");
        const ui::SpreadGrid& results = Grid("fpSpread2");
        const int slot = window->ActiveSlot();
        EXPECT_EQ(measurements.SelectedSlots(), std::vector<int>{slot}) << what;
        EXPECT_EQ(results.SelectedSlots(), std::vector<int>{slot}) << what;
        EXPECT_EQ(SelectedRows(measurements), std::set<int>{measurements.RowOf(slot)}) << what;
        EXPECT_EQ(SelectedRows(results), std::set<int>{results.RowOf(slot)}) << what;
        EXPECT_EQ(results.ActiveSlot(), slot) << what;
        EXPECT_EQ(window->HeadWindow()->Slot(), slot) << what;
        EXPECT_EQ(measurements.verticalScrollBar()->value(), results.verticalScrollBar()->value())
            << what;
        return slot;
    };
    // A row of -1 stands for the last slot. It is resolved at use through HighestIndex, because
    // every Delete in the loop shrinks the list. A row of 0 only requires a slot beyond 6.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row; // where the active row goes from row 5; 0: anywhere
    } moves[] = {
        {Qt::Key_End, Qt::ControlModifier, -1},     {Qt::Key_Home, Qt::ControlModifier, 1},
        {Qt::Key_PageDown, Qt::NoModifier, 0},      {Qt::Key_PageUp, Qt::NoModifier, 1},
        {Qt::Key_Down, Qt::ControlModifier, 6},     {Qt::Key_Up, Qt::ControlModifier, 4},
        {Qt::Key_PageDown, Qt::ControlModifier, 0},
    };
    for (const char* gridName : {"fpSpread1", "fpSpread2"}) {
        for (const auto& move : moves) {
            const std::string what =
                std::string(gridName) + " key "
                + QKeySequence(move.key | move.modifiers).toString().toStdString();
            // Every move starts from row 5, then Delete removes whatever head the key reached.
            // Each of the 14 rounds (7 moves in each of 2 grids) deletes one head, leaving 46 of
            // the 60.
            ClickCell(gridName, 5, 3);
            shownEverywhere(what + " (click)");
            QTest::keyClick(&Grid(gridName), move.key, move.modifiers);
            const int slot = shownEverywhere(what);
            const int expected = move.row == -1 ? data.ClubList.HighestIndex() : move.row;
            if (expected != 0)
                EXPECT_EQ(slot, expected) << what;
            else
                EXPECT_GT(slot, 6) << what;
            const std::string shown = data.ClubList.At(slot).Measurements.ClubName;
            // The message count is taken just before Delete, so any message Delete shows is
            // counted.
            const std::size_t messages = dialogs.messages.size();
            Click("Command3");
            EXPECT_EQ(dialogs.messages.size(), messages) << what;
            // The name must still be in the list, so removing the same head twice fails here.
            // After erasing it, the remaining names must match the slots in order.
            EXPECT_EQ(std::find(names.begin(), names.end(), shown) != names.end(), true);
            std::erase(names, shown);
            std::vector<std::string> left;
            for (int s = 1; s <= data.ClubList.HighestIndex(); ++s)
                left.push_back(data.ClubList.At(s).Measurements.ClubName);
            EXPECT_EQ(left, names) << what;
            shownEverywhere(what + " (after Delete)");
        }
    }

    // The wheel scrolls both grids alike and moves no head.
    ClickCell("fpSpread1", 3, 3);
    const int before = shownEverywhere("click before the wheel");
    const QPoint inside = Grid("fpSpread2").viewport()->rect().center();
    // A delta of -360 is three downward notches of the standard 120 units. It goes to the results
    // grid, yet fpSpread1's bar must move too, while the active head stays the one returned before
    // the wheel.
    QWheelEvent wheel(inside, Grid("fpSpread2").viewport()->mapToGlobal(inside), {}, {0, -360},
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Grid("fpSpread2").viewport(), &wheel);
    EXPECT_GT(Grid("fpSpread1").verticalScrollBar()->value(), 0);
    EXPECT_EQ(shownEverywhere("wheel"), before);
}

// A Ctrl+click that takes the active row's highlight away leaves the
// active row on a row still highlighted, in both grids and the head window;
// a click below the last row takes no highlight away.
TEST_F(GridUseTest, ClicksThatChooseNoRowKeepBothGridsAlike)
{
    AddClubs({"A", "B", "C", "D"});
    window->mnuHeadWindow_Click();
    ClickCell("fpSpread1", 1, 3);
    ui::SpreadGrid& grid = Grid("fpSpread1");
    const auto ctrlClick = [&grid](int row) {
        const QModelIndex index = grid.model()->index(row - 1, 2);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          grid.visualRect(index).center());
    };
    // The first Ctrl+click adds row 3 and makes it active; the second takes its highlight away.
    // The active row must then fall back to row 1, the only one still highlighted, in both grids
    // and the head window.
    ctrlClick(3);
    ctrlClick(3);
    EXPECT_EQ(grid.SelectedSlots(), std::vector<int>{1});
    EXPECT_EQ(Grid("fpSpread2").SelectedSlots(), std::vector<int>{1});
    EXPECT_EQ(window->ActiveSlot(), 1);
    EXPECT_EQ(window->HeadWindow()->Slot(), 1);
    // The last highlighted row stays highlighted.
    ctrlClick(1);
    ExpectOneSelectedRow(1);
    for (const char* name : {"fpSpread1", "fpSpread2"}) {
        ui::SpreadGrid& below = Grid(name);
        // The point sits 3 pixels above the bottom of the viewport, below the four rows. The
        // ASSERT confirms no cell is there before clicking.
        const QPoint empty(below.viewport()->width() / 2, below.viewport()->height() - 3);
        ASSERT_FALSE(below.indexAt(empty).isValid());
        QTest::mouseClick(below.viewport(), Qt::LeftButton, {}, empty);
        ExpectOneSelectedRow(1);
    }
}

} // namespace
} // namespace orv::testing
