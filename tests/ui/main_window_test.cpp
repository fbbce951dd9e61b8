/*
 * Checks the main window's club grids and commands through the MainWindowTest fixture. Each test
 * adds clubs through Command4 or the club list, refreshes the grids with FlushData, then drives
 * buttons, menu handlers or cell events. It checks grid texts, the active slot, and what reaches
 * the scripted dialogs and the recording desktop. fpSpread1 shows measurements and fpSpread2
 * results, both addressed 1-based by row and column, and a cell event in one grid selects the same
 * row in the other.
 */
#include "tests/ui/main_window_fixture.h"

#include "ui/platform/app_info.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

namespace orv::testing {
namespace {

// Builds its own unloaded window over a list holding one empty club, since the fixture's window is
// already loaded; Load must empty that list to HighestIndex 0 and upper-case the caption.
TEST_F(MainWindowTest, LoadSetsTheCaptionTheFlagAndAnEmptyList)
{
    ProgramData fresh;
    fresh.ClubList.AppendEmpty();
    ui::frmMain unloaded(fresh, dialogs, desktop);
    EXPECT_FALSE(unloaded.blFormLoaded());
    EXPECT_EQ(Caption(unloaded), QStringLiteral("Vove-Rozo ORV"));
    unloaded.Load();
    EXPECT_TRUE(unloaded.blFormLoaded());
    EXPECT_EQ(Caption(unloaded), QStringLiteral("VOVE-ROZO ORV"));
    EXPECT_EQ(fresh.ClubList.HighestIndex(), 0);
    EXPECT_EQ(Control<ui::SpreadGrid>(unloaded, "fpSpread1")->RowCount(), 0);
    EXPECT_EQ(Control<ui::SpreadGrid>(unloaded, "fpSpread2")->RowCount(), 0);
}

TEST_F(MainWindowTest, ControlsCarryTheirNamesAndCaptions)
{
    // "Edit " keeps its trailing space, since captions are compared exactly.
    const std::pair<const char*, const char*> buttons[] = {
        {"Command4", "Add"}, {"Command3", "Delete"}, {"Command1", "Edit "}, {"Command2", "Exit"}};
    for (const auto& [name, caption] : buttons)
        EXPECT_EQ(window->findChild<QPushButton*>(QLatin1String(name))->text(),
                  QLatin1String(caption));
    const std::pair<const char*, const char*> items[] = {
        {"mnuOpen", "&Open"}, {"mnuSave", "&Save"},       {"mnuSaveAs", "&Save As"},
        {"mnuExit", "E&xit"}, {"mnuContent", "&Content"}, {"mnuAbout", "&About"}};
    for (const auto& [name, caption] : items)
        EXPECT_EQ(window->findChild<QAction*>(QLatin1String(name))->text(), QLatin1String(caption));
    // Header sections are 0-based: section 3 is the fourth column, Volume, which stands before the
    // centre of mass.
    EXPECT_EQ(Control<ui::SpreadGrid>(*window, "fpSpread1")
                  ->model()
                  ->headerData(3, Qt::Horizontal)
                  .toString(),
              "Volume");
    EXPECT_EQ(Control<ui::SpreadGrid>(*window, "fpSpread2")
                  ->model()
                  ->headerData(12, Qt::Horizontal)
                  .toString(),
              "Izc'");
}

TEST_F(MainWindowTest, FlushDataShowsMeasurementsAndRoundedResults)
{
    window->Command4_Click();
    ClubMeasurements club;
    club.ClubNo = "7";
    club.ClubName = "Driver";
    club.Mass = 200.5f;
    club.Volume = 460;
    club.CMx = 35.15f;
    // This small value must show as "1E-05" in column 14.
    club.LieAngle = 0.00001f;
    ClubResults results;
    // Results show at most three decimals without trailing zeros: 12.3456 gives 12.346, 0.0625
    // gives 0.062, 2.0004 gives 2.
    results.EigenX = 12.3456f;
    results.EigenY = 0.0625f;
    results.EigenZ = 2.0004f;
    results.ThsX = 1.5f;
    results.EllipsoidVolume = 200;
    data.ClubList.Store(1, club, results);
    window->FlushData();

    const ui::SpreadGrid& measurements = *Control<ui::SpreadGrid>(*window, "fpSpread1");
    EXPECT_EQ(measurements.CellText(1, 1), "7");
    EXPECT_EQ(measurements.CellText(1, 2), "Driver");
    EXPECT_EQ(measurements.CellText(1, 3), "200.5");
    EXPECT_EQ(measurements.CellText(1, 4), "460"); // Volume stands before the centre of mass
    EXPECT_EQ(measurements.CellText(1, 5), "35.15");
    EXPECT_EQ(measurements.CellText(1, 14), "1E-05");
    const ui::SpreadGrid& results2 = *Control<ui::SpreadGrid>(*window, "fpSpread2");
    EXPECT_EQ(results2.CellText(1, 1), "12.346");
    EXPECT_EQ(results2.CellText(1, 2), "0.062");
    EXPECT_EQ(results2.CellText(1, 3), "2");
    EXPECT_EQ(results2.CellText(1, 4), "1.5");
    EXPECT_EQ(results2.CellText(1, 14), "200");
}

TEST_F(MainWindowTest, AddTwiceGivesTwoRowsOfEmptyTextsAndZeros)
{
    Click("Command4");
    Click("Command4");
    EXPECT_EQ(data.ClubList.HighestIndex(), 2);
    for (const ui::SpreadGrid* grid : {Control<ui::SpreadGrid>(*window, "fpSpread1"),
                                       Control<ui::SpreadGrid>(*window, "fpSpread2")}) {
        EXPECT_EQ(grid->RowCount(), 2);
        // In fpSpread1 the first two columns are texts and stay empty; every other cell of both
        // grids reads "0".
        for (int row = 1; row <= 2; ++row)
            for (int column = 1; column <= 14; ++column) {
                const bool text = grid == Control<ui::SpreadGrid>(*window, "fpSpread1")
                                  && column <= 2;
                EXPECT_EQ(grid->CellText(row, column), text ? "" : "0") << row << "," << column;
            }
    }
    EXPECT_EQ(window->ActiveSlot(), 1); // the active cell does not move to the new club
}

TEST_F(MainWindowTest, DeleteRemovesTheActiveRowsClub)
{
    AddClubs({"A", "B", "C"});
    // Model index (1, 3) is 0-based, so it is the second row; ActiveSlot follows the current row
    // whatever its column.
    Control<ui::SpreadGrid>(*window, "fpSpread1")
        ->setCurrentIndex(Control<ui::SpreadGrid>(*window, "fpSpread1")->model()->index(1, 3));
    ASSERT_EQ(window->ActiveSlot(), 2);
    Click("Command3");
    EXPECT_EQ(NameColumn(), (QStringList{"A", "C"}));
    EXPECT_EQ(Control<ui::SpreadGrid>(*window, "fpSpread2")->RowCount(), 2);
    EXPECT_EQ(data.ClubList.HighestIndex(), 2);
}

TEST_F(MainWindowTest, DeleteOfTheLastRowMovesTheActiveRowUp)
{
    AddClubs({"A", "B", "C"});
    // Index row 2 is the third and last row; after it is deleted the active slot moves up to 2.
    Control<ui::SpreadGrid>(*window, "fpSpread1")
        ->setCurrentIndex(Control<ui::SpreadGrid>(*window, "fpSpread1")->model()->index(2, 0));
    Click("Command3");
    EXPECT_EQ(NameColumn(), (QStringList{"A", "B"}));
    EXPECT_EQ(window->ActiveSlot(), 2);
}

TEST_F(MainWindowTest, DeleteOfTheOnlyClubResetsTheListWhateverItHeld)
{
    AddClubs({"A"});
    ClubMeasurements spare;
    spare.ClubName = "spare";
    // Slot 0 is filled by hand so the test shows that deleting the only club resets the whole
    // list, slot 0 included, to an empty ClubRecord.
    data.ClubList.Store(0, spare, {});
    Click("Command3");
    EXPECT_EQ(data.ClubList.HighestIndex(), 0);
    EXPECT_EQ(data.ClubList.At(0), ClubRecord{});
    EXPECT_EQ(Control<ui::SpreadGrid>(*window, "fpSpread1")->RowCount(), 0);
    EXPECT_EQ(Control<ui::SpreadGrid>(*window, "fpSpread2")->RowCount(), 0);
    EXPECT_EQ(window->ActiveSlot(), 0);

    // With no clubs the delete leaves HighestIndex at 0.
    Click("Command3"); // no clubs: nothing happens
    EXPECT_EQ(data.ClubList.HighestIndex(), 0);
}

TEST_F(MainWindowTest, AddBeyondTheMostClubsIsRefusedWithAMessage)
{
    // Fills the list to kMaxClubs directly; the one more Add must be refused, leaving count and
    // rows at kMaxClubs, with one message naming 32767.
    for (int i = 0; i < kMaxClubs; ++i)
        data.ClubList.AppendEmpty();
    window->FlushData();
    window->Command4_Click();
    EXPECT_EQ(data.ClubList.HighestIndex(), kMaxClubs);
    EXPECT_EQ(Control<ui::SpreadGrid>(*window, "fpSpread1")->RowCount(), kMaxClubs);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("32767"));
}

TEST_F(MainWindowTest, CellEventSelectsTheSameRowInTheOtherGrid)
{
    AddClubs({"A", "B", "C"});
    // Collects the 1-based columns of the selection, checking along the way that each selected
    // index lies in the given row.
    const auto selectedColumns = [](const ui::SpreadGrid& grid, int row) {
        QList<int> columns;
        for (const QModelIndex& index : grid.selectionModel()->selectedIndexes()) {
            EXPECT_EQ(index.row(), row - 1);
            columns << index.column() + 1;
        }
        std::sort(columns.begin(), columns.end());
        return columns;
    };
    const QList<int> firstEleven{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

    // CellEvent takes (column, row): column 5 of row 3 in fpSpread1 selects columns 1 to 11 of row
    // 3 in fpSpread2, and the reverse works alike; only eleven columns are selected, not all
    // fourteen.
    Q_EMIT Control<ui::SpreadGrid>(*window, "fpSpread1")->CellEvent(5, 3);
    EXPECT_EQ(selectedColumns(*Control<ui::SpreadGrid>(*window, "fpSpread2"), 3), firstEleven);
    Q_EMIT Control<ui::SpreadGrid>(*window, "fpSpread2")->CellEvent(14, 2);
    EXPECT_EQ(selectedColumns(*Control<ui::SpreadGrid>(*window, "fpSpread1"), 2), firstEleven);

    Control<ui::SpreadGrid>(*window, "fpSpread2")->clearSelection();
    // Row 0 names no row, so the other grid's cleared selection stays empty.
    Q_EMIT Control<ui::SpreadGrid>(*window, "fpSpread1")->CellEvent(3, 0);
    EXPECT_TRUE(Control<ui::SpreadGrid>(*window, "fpSpread2")
                    ->selectionModel()
                    ->selectedIndexes()
                    .isEmpty());
}

TEST_F(MainWindowTest, ClickOnACellRaisesTheCellEventAndMakesItsRowActive)
{
    AddClubs({"A", "B", "C"});
    window->show();
    ui::SpreadGrid& grid = *Control<ui::SpreadGrid>(*window, "fpSpread2");
    // Model index (2, 4) is 0-based, so the click must be reported as column 5, row 3: 1-based,
    // column first.
    const QRect cell = grid.visualRect(grid.model()->index(2, 4));
    QList<std::pair<int, int>> events;
    QObject::connect(&grid, &ui::SpreadGrid::CellEvent, [&](int column, int row) {
        events.append({column, row});
    });
    // A real mouse click on the shown grid must raise exactly one CellEvent and select eleven
    // cells of the same row in fpSpread1.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.front(), (std::pair<int, int>{5, 3}));
    EXPECT_EQ(grid.ActiveRow(), 3);
    EXPECT_EQ(
        Control<ui::SpreadGrid>(*window, "fpSpread1")->selectionModel()->selectedIndexes().size(),
        11);
}

TEST_F(MainWindowTest, HelpContentOpensTheHelpFileBesideTheProgram)
{
    window->mnuContent_Click();
    ASSERT_EQ(desktop.helpFiles.size(), 1);
    // The help file goes to the recording desktop, which keeps its path, and no message may
    // appear.
    EXPECT_EQ(desktop.helpFiles.front(), ui::ProgramFolder() + "/Q418266.chm");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(HelpFilePath, RootFolderGivesTwoSeparators)
{
    // Folder and file name are joined by a slash without trimming, so the root folder gives a
    // doubled separator.
    EXPECT_EQ(ui::HelpFilePath("/"), "//Q418266.chm");
    EXPECT_EQ(ui::HelpFilePath("/opt/orv"), "/opt/orv/Q418266.chm");
}

TEST_F(MainWindowTest, EditOpensTheEditorModallyAlsoWithoutClubs)
{
    bool seen = false;
    // The editor is modal, so Click blocks until it closes; this zero timer runs inside the
    // editor's event loop, checks that the modal is frmEdit and closes it, letting Click return.
    // The fixture holds no clubs, so Edit is covered without clubs too.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        EXPECT_EQ(modal->objectName(), "frmEdit");
        seen = true;
        modal->close();
    });
    Click("Command1");
    EXPECT_TRUE(seen);
}

} // namespace
} // namespace orv::testing
