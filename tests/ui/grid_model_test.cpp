// The grids tell their views about every change as it happens: one
// dataChanged per single write, one per grid for a whole FlushData, and row
// insertions and removals for a changed row count.
#include "tests/inertia/worked_example.h"
#include "tests/ui/main_window_fixture.h"

#include <QSignalSpy>

namespace orv::testing {
namespace {

// One span of a dataChanged signal in the model's 0-based rows and columns; the defaulted == lets
// a whole span be compared in one expectation.
struct Range {
    int firstRow, firstColumn, lastRow, lastColumn;
    friend bool operator==(const Range&, const Range&) = default;
};

// Reads the first two arguments of a dataChanged signal, its top-left and bottom-right indexes,
// into a Range; the roles argument after them is not read.
Range ChangedRange(const QList<QVariant>& arguments)
{
    const auto topLeft = arguments.at(0).value<QModelIndex>();
    const auto bottomRight = arguments.at(1).value<QModelIndex>();
    return {topLeft.row(), topLeft.column(), bottomRight.row(), bottomRight.column()};
}

class GridModelTest : public MainWindowTest {
protected:
    // Finds the grid by its object name and dereferences it, so the name must be one the window
    // has.
    ui::SpreadGrid& Grid(const char* name) { return *Control<ui::SpreadGrid>(*window, name); }
};

// With three clubs, one FlushData must raise a single dataChanged per grid covering rows 0 to 2
// and all 14 columns (0 to 13), not one signal per row or cell.
TEST_F(GridModelTest, FlushDataAnnouncesEveryRowOnceAndAtOnce)
{
    AddClubs({"A", "B", "C"});
    for (const char* name : {"fpSpread1", "fpSpread2"}) {
        QSignalSpy changed(Grid(name).model(), &QAbstractItemModel::dataChanged);
        window->FlushData();
        ASSERT_EQ(changed.count(), 1) << name;
        EXPECT_EQ(ChangedRange(changed.first()), (Range{0, 0, 2, 13})) << name;
    }
}

// An empty list gives FlushData no rows, so no signal is expected at all.
TEST_F(GridModelTest, FlushDataOfNoClubsAnnouncesNothing)
{
    QSignalSpy changed(Grid("fpSpread1").model(), &QAbstractItemModel::dataChanged);
    window->FlushData();
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(GridModelTest, ASingleWriteIsAnnouncedForItsCell)
{
    AddClubs({"A", "B"});
    ui::SpreadGrid& grid = Grid("fpSpread1");
    QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
    // SetRow and SetCol count from 1: row 2 and column 5 become model index (1, 4), the cell the
    // signal and the read-back use.
    grid.SetRow(2);
    grid.SetCol(5);
    grid.SetNumber(1.5f);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(ChangedRange(changed.first()), (Range{1, 4, 1, 4}));
    EXPECT_EQ(grid.model()->data(grid.model()->index(1, 4)).toString(), "1.5");
}

TEST_F(GridModelTest, HeldWritesAreAnnouncedTogetherForTheRowsWritten)
{
    AddClubs({"A", "B", "C", "D"});
    ui::SpreadGrid& grid = Grid("fpSpread2");
    QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
    // While redraw is off, writes are held and announced only when it is turned back on.
    grid.SetReDraw(false);
    for (int row : {3, 2}) {
        grid.SetRow(row);
        grid.SetCol(7);
        grid.SetNumber(2.0f);
    }
    EXPECT_EQ(changed.count(), 0);
    grid.SetReDraw(true);
    ASSERT_EQ(changed.count(), 1);
    // The held writes were to rows 3 and 2, which are model rows 2 and 1. The single range spans
    // rows 1 to 2 across every column, not just the written column 7.
    EXPECT_EQ(ChangedRange(changed.first()), (Range{1, 0, 2, 13}));
    // A second SetReDraw(true) with nothing held must not announce again.
    grid.SetReDraw(true);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(GridModelTest, RowCountChangesAreAnnouncedAsRows)
{
    AddClubs({"A", "B", "C"});
    QAbstractItemModel* model = Grid("fpSpread1").model();
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    Click("Command4");
    ASSERT_EQ(inserted.count(), 1);
    // rowsInserted carries (parent, first, last): Add after three clubs inserts exactly model row
    // 3, the fourth row.
    EXPECT_EQ(inserted.first().at(1).toInt(), 3);
    EXPECT_EQ(inserted.first().at(2).toInt(), 3);
    Click("Command3");
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.first().at(1).toInt(), 3);
}

} // namespace
} // namespace orv::testing

namespace orv::testing {
namespace {

// Rows whose readings have findings are marked in the results grid, and the
// mark follows every FlushData.
TEST_F(GridModelTest, RowsWithFindingsAreTintedAndSayWhy)
{
    AddClubs({"good", "weightless"});
    ClubMeasurements good = WorkedExample();
    ClubMeasurements weightless = WorkedExample();
    // A mass of 0 gives this head a finding, which the results grid marks on its row.
    weightless.Mass = 0;
    data.ClubList.Store(1, good, {});
    data.ClubList.Store(2, weightless, {});
    window->FlushData();
    const QAbstractItemModel* results = Grid("fpSpread2").model();
    // Column 3 of model row 0 is the good head, so it has no background; model row 1 is the
    // weightless one.
    EXPECT_FALSE(results->data(results->index(0, 3), Qt::BackgroundRole).isValid());
    EXPECT_TRUE(results->data(results->index(1, 3), Qt::BackgroundRole).isValid());
    EXPECT_TRUE(results->headerData(1, Qt::Vertical, Qt::BackgroundRole).isValid());
    EXPECT_TRUE(results->headerData(1, Qt::Vertical, Qt::ToolTipRole)
                    .toString()
                    .contains("The mass is 0 g"));
    EXPECT_TRUE(results->data(results->index(1, 3), Qt::ToolTipRole)
                    .toString()
                    .contains("The mass is 0 g"));
    // The measurements grid stays as it is.
    const QAbstractItemModel* measurements = Grid("fpSpread1").model();
    EXPECT_FALSE(measurements->data(measurements->index(1, 3), Qt::BackgroundRole).isValid());

    // The row header is told to repaint the changed note.
    QSignalSpy headers(results, &QAbstractItemModel::headerDataChanged);
    // Storing the good values over slot 2 clears its finding. The header must be told so the note
    // and tint disappear.
    data.ClubList.Store(2, good, {});
    window->FlushData();
    ASSERT_EQ(headers.count(), 1);
    EXPECT_EQ(headers.first().at(0).value<Qt::Orientation>(), Qt::Vertical);
    // Only the bounds are checked: any vertical header range that includes row 1 passes.
    EXPECT_LE(headers.first().at(1).toInt(), 1);
    EXPECT_GE(headers.first().at(2).toInt(), 1);
    EXPECT_FALSE(results->data(results->index(1, 3), Qt::BackgroundRole).isValid());
    EXPECT_TRUE(results->headerData(1, Qt::Vertical, Qt::ToolTipRole).toString().isEmpty());
}

} // namespace
} // namespace orv::testing
