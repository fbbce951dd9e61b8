// The grids are views of one table over the club list: each edit is
// announced to them as what it changes (rows inserted or removed, one row's
// data changed), FlushData as a full reset, and each grid hears only of its
// own columns. The cells' texts are those the grids have always shown.
#include "tests/inertia/worked_example.h"
#include "tests/ui/main_window_fixture.h"

#include "ui/main/club_table.h"
#include "ui/main/head_edits.h"
#include "ui/platform/instrument_uncertainties.h"

#include <QAbstractProxyModel>
#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QTimer>
#include <QUndoStack>

#include <functional>
#include <string>
#include <vector>

namespace orv::testing {
namespace {

struct Range {
    int firstRow, firstColumn, lastRow, lastColumn;
    friend bool operator==(const Range&, const Range&) = default;
};

Range ChangedRange(const QList<QVariant>& arguments)
{
    const auto topLeft = arguments.at(0).value<QModelIndex>();
    const auto bottomRight = arguments.at(1).value<QModelIndex>();
    return {topLeft.row(), topLeft.column(), bottomRight.row(), bottomRight.column()};
}

// Every signal a model gives of a change of its rows or cells.
struct Announcements {
    explicit Announcements(const QAbstractItemModel* model)
        : inserted(model, &QAbstractItemModel::rowsInserted)
        , removed(model, &QAbstractItemModel::rowsRemoved)
        , changed(model, &QAbstractItemModel::dataChanged)
        , reset(model, &QAbstractItemModel::modelReset)
    {
    }
    QSignalSpy inserted, removed, changed, reset;
};

class ClubTableTest : public MainWindowTest {
protected:
    const QAbstractItemModel& Table()
    {
        return *qobject_cast<QAbstractProxyModel*>(Grid("fpSpread1").model())->sourceModel();
    }
    void Activate(int row) { Grid("fpSpread1").SelectBlock(0, row, ui::kGridColumns, row); }
};

TEST_F(ClubTableTest, AddDeleteAndUndoAreAnnouncedAsRows)
{
    AddClubs({"A", "B", "C"});
    Announcements table(&Table());
    Announcements results(Grid("fpSpread2").model());
    Click("Command4");
    ASSERT_EQ(table.inserted.count(), 1);
    EXPECT_EQ(table.inserted.first().at(1).toInt(), 3);
    EXPECT_EQ(table.inserted.first().at(2).toInt(), 3);
    EXPECT_EQ(results.inserted.count(), 1);

    Activate(2);
    Click("Command3");
    ASSERT_EQ(table.removed.count(), 1);
    EXPECT_EQ(table.removed.first().at(1).toInt(), 1);
    EXPECT_EQ(table.removed.first().at(2).toInt(), 1);
    EXPECT_EQ(results.removed.count(), 1);
    EXPECT_EQ(NameColumn(), (QStringList{"A", "C", ""}));

    window->mnuUndo_Click();
    ASSERT_EQ(table.inserted.count(), 2);
    EXPECT_EQ(table.inserted.last().at(1).toInt(), 1);
    EXPECT_EQ(NameColumn(), (QStringList{"A", "B", "C", ""}));
    EXPECT_EQ(Grid("fpSpread1").ActiveRow(), 2);
    EXPECT_EQ(Grid("fpSpread2").ActiveRow(), 2);

    // None of them rewrote the table.
    EXPECT_EQ(table.reset.count(), 0);
    EXPECT_EQ(table.changed.count(), 0);
}

// A delete of heads far apart is announced as a reset, which names no row;
// the window still makes the head after the first deleted one the active
// row, and Undo the first deleted one again. An Add in between only
// scrolls: the active head stays.
TEST_F(ClubTableTest, ADeleteOfManyRunsActivatesTheHeadAfterTheFirst)
{
    for (int slot = 1; slot <= 80; ++slot) {
        data.ClubList.AppendEmpty();
        ClubMeasurements club;
        club.ClubName = "H" + std::to_string(slot);
        data.ClubList.Store(slot, club, {});
    }
    window->FlushData();
    std::vector<int> apart;
    for (int slot = 10; slot <= 78; slot += 2)
        apart.push_back(slot);
    Grid("fpSpread1").SelectSlots(apart, 40, 0, ui::kGridColumns);
    Announcements table(&Table());
    dialogs.answers = {ui::MessageAnswer::Yes};
    Click("Command3");
    ASSERT_EQ(table.reset.count(), 1);
    ASSERT_EQ(data.ClubList.HighestIndex(), 80 - static_cast<int>(apart.size()));
    EXPECT_EQ(Grid("fpSpread1").ActiveSlot(), 10);
    EXPECT_EQ(data.ClubList.At(10).Measurements.ClubName, "H11");
    EXPECT_EQ(Grid("fpSpread2").ActiveSlot(), 10);

    Click("Command4");
    EXPECT_EQ(Grid("fpSpread1").ActiveSlot(), 10);

    window->mnuUndo_Click();
    window->mnuUndo_Click();
    ASSERT_EQ(data.ClubList.HighestIndex(), 80);
    EXPECT_EQ(Grid("fpSpread1").ActiveSlot(), 10);
    EXPECT_EQ(data.ClubList.At(10).Measurements.ClubName, "H10");
}

TEST_F(ClubTableTest, AnUpdateIsAnnouncedForItsRowInEachGridsColumns)
{
    AddClubs({"A", "B", "C"});
    Announcements table(&Table());
    Announcements measurements(Grid("fpSpread1").model());
    Announcements results(Grid("fpSpread2").model());
    ClubMeasurements changed = data.ClubList.At(2).Measurements;
    changed.ClubName = "B, reshafted";
    window->StoreClub(2, changed, {});
    ASSERT_EQ(table.changed.count(), 1);
    EXPECT_EQ(ChangedRange(table.changed.first()), (Range{1, 0, 1, 27}));
    ASSERT_EQ(measurements.changed.count(), 1);
    EXPECT_EQ(ChangedRange(measurements.changed.first()), (Range{1, 0, 1, 13}));
    ASSERT_EQ(results.changed.count(), 1);
    EXPECT_EQ(ChangedRange(results.changed.first()), (Range{1, 0, 1, 13}));
    EXPECT_EQ(table.inserted.count() + table.removed.count() + table.reset.count(), 0);
    EXPECT_EQ(NameColumn(), (QStringList{"A", "B, reshafted", "C"}));
}

// Undo and Redo of an Update give back exactly the row it changed; the rows
// around it are not touched.
TEST_F(ClubTableTest, UndoOfAnUpdateRestoresThatRowAlone)
{
    AddClubs({"A", "B", "C"});
    for (int row = 1; row <= 3; ++row) {
        ClubMeasurements club = WorkedExample();
        club.ClubName = std::string(1, static_cast<char>('A' + row - 1));
        club.Mass = 190.0f + static_cast<float>(row);
        club.Reserved1 = "kept " + std::to_string(row);
        data.ClubList.Store(row, club, {.EigenX = static_cast<float>(row)});
    }
    window->FlushData();
    const std::vector<ClubRecord> before = data.ClubList.Slots();
    ClubMeasurements changed = before[2].Measurements;
    changed.Mass = 251;
    changed.ClubName = "B, reshafted";
    window->StoreClub(2, changed, {.EigenX = 9});
    EXPECT_EQ(Grid("fpSpread1").CellText(2, 3), "251");
    window->mnuUndo_Click();
    EXPECT_EQ(data.ClubList.Slots(), before);
    EXPECT_EQ(NameColumn(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(Grid("fpSpread1").CellText(2, 3), "192");
    EXPECT_EQ(Grid("fpSpread2").CellText(2, 1), "2");
    window->mnuRedo_Click();
    EXPECT_EQ(data.ClubList.At(2).Measurements, changed);
    EXPECT_EQ(data.ClubList.At(1), before[1]);
    EXPECT_EQ(data.ClubList.At(3), before[3]);
    EXPECT_EQ(Grid("fpSpread2").CellText(2, 1), "9");
}

// FlushData shows a list changed by other ways: one reset, and the grids
// keep their active row.
// Each value of one head is set by the one command, which swaps the value
// back and forth on Undo and Redo; the table announces the head's row, and
// the grids follow it there, the command telling them nothing.
TEST_F(ClubTableTest, SettingAHeadsValueSwapsItOnUndoAndRedoAndTheGridsFollow)
{
    AddClubs({"A", "B", "C"});
    auto& table = *window->findChild<ui::ClubTable*>();
    QUndoStack stack;
    ClubRecord record = data.ClubList.At(2);
    record.Measurements.ClubName = "B2";
    HeadNominal nominal;
    nominal.Mass = 201;
    HeadReadings readings;
    readings[ReadQuantity::Izz] = {{4.75, 4.8}, {0.1}};
    const HeadLot lot{"L-1", "S-1", "2024-03-05"};
    const struct {
        const char* what;
        std::function<QUndoCommand*()> command;
        std::function<bool()> isAfter;
        std::function<bool()> isBefore;
    } cases[] = {
        {"record",
         [&] {
             return new ui::SetHeadProperty<ClubRecord>("Update", table, 2, ui::kRecordProperty,
                                                        record);
         },
         [&] { return data.ClubList.At(2) == record; },
         [&] { return data.ClubList.At(2).Measurements.ClubName == "B"; }},
        {"type",
         [&] {
             return new ui::SetHeadProperty<HeadType>("Head Type", table, 2, ui::kTypeProperty,
                                                      HeadType::Iron);
         },
         [&] { return table.HeadAt(2).type == HeadType::Iron; },
         [&] { return table.HeadAt(2).type == HeadType::Unspecified; }},
        {"nominal",
         [&] {
             return new ui::SetHeadProperty<std::optional<HeadNominal>>(
                 "Nominal", table, 2, ui::kNominalProperty, nominal);
         },
         [&] { return table.HeadAt(2).nominal == nominal; },
         [&] { return !table.HeadAt(2).nominal; }},
        {"readings",
         [&] {
             return new ui::SetHeadProperty<HeadReadings>("Readings", table, 2,
                                                          ui::kReadingsProperty, readings);
         },
         [&] { return table.HeadAt(2).readings == readings; },
         [&] { return table.HeadAt(2).readings.Empty(); }},
        {"lot",
         [&] { return new ui::SetHeadProperty<HeadLot>("Lot", table, 2, ui::kLotProperty, lot); },
         [&] { return table.HeadAt(2).lot == lot; }, [&] { return table.HeadAt(2).lot.Empty(); }},
    };
    for (const auto& c : cases) {
        Activate(3);
        Announcements announced(&table);
        stack.push(c.command());
        EXPECT_TRUE(c.isAfter()) << c.what;
        EXPECT_EQ(window->ActiveSlot(), 2) << c.what;
        ASSERT_GE(announced.changed.count(), 1) << c.what;
        EXPECT_EQ(ChangedRange(announced.changed.first()), (Range{1, 0, 1, ui::kTableColumns - 1}))
            << c.what;
        for (int round = 0; round < 2; ++round) {
            Activate(1);
            stack.undo();
            EXPECT_TRUE(c.isBefore()) << c.what << ", round " << round;
            EXPECT_EQ(window->ActiveSlot(), 2) << c.what << ", round " << round;
            Activate(3);
            stack.redo();
            EXPECT_TRUE(c.isAfter()) << c.what << ", round " << round;
            EXPECT_EQ(window->ActiveSlot(), 2) << c.what << ", round " << round;
        }
        stack.undo();
        EXPECT_TRUE(c.isBefore()) << c.what;
        EXPECT_EQ(data.ClubList.At(1).Measurements.ClubName, "A") << c.what;
        EXPECT_TRUE(table.HeadAt(1).Empty() && table.HeadAt(3).Empty()) << c.what;
    }
}

TEST_F(ClubTableTest, FlushDataIsAFullResetThatKeepsTheActiveRow)
{
    AddClubs({"A", "B", "C"});
    Activate(3);
    Announcements table(&Table());
    Announcements measurements(Grid("fpSpread1").model());
    data.ClubList.AppendEmpty();
    window->FlushData();
    EXPECT_EQ(table.reset.count(), 1);
    EXPECT_EQ(measurements.reset.count(), 1);
    EXPECT_EQ(table.changed.count() + table.inserted.count(), 0);
    EXPECT_EQ(Grid("fpSpread1").RowCount(), 4);
    EXPECT_EQ(Grid("fpSpread1").ActiveRow(), 3);
    EXPECT_TRUE(Grid("fpSpread1").selectionModel()->isRowSelected(2, {}));
}

TEST_F(ClubTableTest, CellsShowWhatTheGridsHaveAlwaysShown)
{
    AddClubs({""});
    for (int column = 3; column <= ui::kGridColumns; ++column) {
        EXPECT_EQ(Grid("fpSpread1").CellText(1, column), "0") << column;
        EXPECT_EQ(Grid("fpSpread2").CellText(1, column - 2), "0") << column;
    }
    EXPECT_EQ(Grid("fpSpread1").CellText(1, 1), "");
    EXPECT_EQ(Grid("fpSpread1").CellText(1, 2), "");

    ClubMeasurements club;
    club.ClubNo = "7";
    club.ClubName = "Driver";
    club.Mass = 200.5f;
    club.Volume = 460;
    club.CMz = 5;
    ClubResults results;
    results.EigenX = 12.3456f;
    results.EigenY = 0.0625f;
    results.EllipsoidVolume = 2.0004f;
    data.ClubList.Store(1, club, results);
    window->FlushData();
    const QStringList measurements = {"7", "Driver", "200.5", "460", "0", "0", "5"};
    for (int column = 1; column <= measurements.size(); ++column)
        EXPECT_EQ(Grid("fpSpread1").CellText(1, column), measurements[column - 1]) << column;
    EXPECT_EQ(Grid("fpSpread2").CellText(1, 1), "12.346");
    EXPECT_EQ(Grid("fpSpread2").CellText(1, 2), "0.062");
    EXPECT_EQ(Grid("fpSpread2").CellText(1, 14), "2");
    const QAbstractItemModel& grid = *Grid("fpSpread1").model();
    EXPECT_EQ(grid.headerData(3, Qt::Horizontal).toString(), "Volume");
    EXPECT_EQ(Grid("fpSpread2").model()->headerData(13, Qt::Horizontal).toString(), "Volume");
    EXPECT_EQ(grid.headerData(0, Qt::Vertical).toString(), "1");
}

// Rows whose readings have findings are marked in the results grid, and the
// mark follows its row through every edit.
TEST_F(ClubTableTest, RowsWithFindingsAreTintedAndSayWhy)
{
    AddClubs({"good", "weightless"});
    ClubMeasurements good = WorkedExample();
    ClubMeasurements weightless = WorkedExample();
    weightless.Mass = 0;
    data.ClubList.Store(1, good, {});
    data.ClubList.Store(2, weightless, {});
    window->FlushData();
    const QAbstractItemModel* results = Grid("fpSpread2").model();
    const auto tinted = [results](int row) {
        return results->data(results->index(row, 3), Qt::BackgroundRole).isValid();
    };
    EXPECT_FALSE(tinted(0));
    EXPECT_TRUE(tinted(1));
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
    EXPECT_FALSE(measurements->headerData(1, Qt::Vertical, Qt::ToolTipRole).isValid());

    // Deleting the good head moves the mark up with its row; Undo moves it
    // back.
    Activate(1);
    Click("Command3");
    EXPECT_TRUE(tinted(0));
    window->mnuUndo_Click();
    EXPECT_FALSE(tinted(0));
    EXPECT_TRUE(tinted(1));

    // An Update that mends the readings takes the mark away, and the row
    // header is told to repaint.
    QSignalSpy headers(results, &QAbstractItemModel::headerDataChanged);
    window->StoreClub(2, good, {});
    EXPECT_FALSE(tinted(1));
    EXPECT_TRUE(results->headerData(1, Qt::Vertical, Qt::ToolTipRole).toString().isEmpty());
    window->StoreClub(2, weightless, {});
    EXPECT_TRUE(tinted(1));

    // New instrument uncertainties: every note again, the row headers too.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<ui::frmUncertainties*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        Control<QDoubleSpinBox>(*dialog, "txtUMass")->setValue(0.1);
        dialog->accept();
    });
    window->mnuUncertainties_Click();
    ASSERT_GE(headers.count(), 1);
    EXPECT_EQ(headers.last().at(0).value<Qt::Orientation>(), Qt::Vertical);
    EXPECT_EQ(headers.last().at(1).toInt(), 0);
    EXPECT_EQ(headers.last().at(2).toInt(), 1);
    EXPECT_TRUE(tinted(1));
}

} // namespace
} // namespace orv::testing
