// The grids as a view the user orders and fills from a spreadsheet: a
// header click sorts what the grids show (never the document), several rows
// are copied and deleted at once, rows pasted from a spreadsheet become
// computed heads in one undo step, or none when a cell cannot be read.
#include "clubs/club_file.h"
#include "inertia/ellipsoid_of_inertia.h"
#include "numeric/number_text.h"
#include "tests/inertia/worked_example.h"
#include "tests/ui/main_window_fixture.h"
#include "tests/ui/preview_probe.h"
#include "ui/head/frm_head.h"
#include "ui/main/clipboard_heads.h"
#include "ui/main/clipboard_text.h"
#include "ui/main/club_table.h"
#include "ui/plot/frm_plot.h"
#include "ui/plot/plot_view.h"

#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace orv::testing {
namespace {

class GridSortPasteTest : public MainWindowTest {
protected:
    GridSortPasteTest()
    {
        window->show();
        (void)QTest::qWaitForWindowExposed(window.get());
    }

    // Heads named and weighed as given, with their results computed.
    void AddHeads(std::initializer_list<std::pair<const char*, float>> heads)
    {
        for (const auto& [name, mass] : heads) {
            window->Command4_Click();
            ClubMeasurements club = WorkedExample();
            club.ClubName = name;
            club.Mass = mass;
            data.ClubList.Store(data.ClubList.HighestIndex(), club, ComputeResults(club));
        }
        window->FlushData();
    }

    void ClickHeader(const char* gridName, int column)
    {
        QHeaderView* header = Grid(gridName).horizontalHeader();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column - 1) + 5, header->height() / 2));
    }

    void ClickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        ui::SpreadGrid& grid = Grid("fpSpread1");
        const QModelIndex index = grid.model()->index(row - 1, 2);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers,
                          grid.visualRect(index).center());
    }

    [[nodiscard]] QStringList RowNumbers(const char* gridName)
    {
        QStringList numbers;
        const ui::SpreadGrid& grid = Grid(gridName);
        for (int row = 0; row < grid.RowCount(); ++row)
            numbers << grid.model()->headerData(row, Qt::Vertical).toString();
        return numbers;
    }

    [[nodiscard]] std::vector<std::string> ListNames() const
    {
        std::vector<std::string> names;
        for (int slot = 1; slot <= data.ClubList.HighestIndex(); ++slot)
            names.push_back(data.ClubList.At(slot).Measurements.ClubName);
        return names;
    }

    [[nodiscard]] QStringList ResultColumn(int column)
    {
        QStringList texts;
        for (int row = 1; row <= Grid("fpSpread2").RowCount(); ++row)
            texts << Grid("fpSpread2").CellText(row, column);
        return texts;
    }
};

TEST_F(GridSortPasteTest, HeaderClicksSortBothGridsThenReverseThenRestoreTheListsOrder)
{
    AddHeads({{"C", 200}, {"A", 210}, {"B", 190}});
    const std::vector<ClubRecord> before = data.ClubList.Slots();
    const int edits = window->Edits().count();
    ClickHeader("fpSpread1", 2); // Name
    EXPECT_EQ(NameColumn(), (QStringList{"A", "B", "C"}));
    // Each row keeps its head's row number, and the results follow it.
    EXPECT_EQ(RowNumbers("fpSpread1"), (QStringList{"2", "3", "1"}));
    EXPECT_EQ(RowNumbers("fpSpread2"), (QStringList{"2", "3", "1"}));
    EXPECT_EQ(Grid("fpSpread2").CellText(1, 1),
              QString::fromStdString(FormatGeneral(
                  RoundHalfEven(data.ClubList.At(2).Results.EigenX, 3), kDoubleDigits)));
    ClickHeader("fpSpread1", 2);
    EXPECT_EQ(NameColumn(), (QStringList{"C", "B", "A"}));
    ClickHeader("fpSpread1", 2);
    EXPECT_EQ(NameColumn(), (QStringList{"C", "A", "B"}));
    EXPECT_EQ(RowNumbers("fpSpread1"), (QStringList{"1", "2", "3"}));
    // The document never changed.
    EXPECT_EQ(data.ClubList.Slots(), before);
    EXPECT_EQ(window->Edits().count(), edits);
}

TEST_F(GridSortPasteTest, AColumnOfTheOtherGridAndNumbersByValueOrderBothGrids)
{
    AddHeads({{"A", 200}, {"B", 95.5f}, {"C", 1000}, {"D", 190}});
    ClickHeader("fpSpread1", 3); // Mass: 95.5 before 190, by value
    EXPECT_EQ(NameColumn(), (QStringList{"B", "D", "A", "C"}));
    ClickHeader("fpSpread2", 1); // Eigen-X: the measurements grid follows
    QStringList eigen = ResultColumn(1);
    QStringList sorted = eigen;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.toDouble() < b.toDouble(); });
    EXPECT_EQ(eigen, sorted);
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(Grid("fpSpread1").model()->headerData(row - 1, Qt::Vertical),
                  Grid("fpSpread2").model()->headerData(row - 1, Qt::Vertical));
    EXPECT_FALSE(Grid("fpSpread1").horizontalHeader()->isSortIndicatorShown());
    EXPECT_TRUE(Grid("fpSpread2").horizontalHeader()->isSortIndicatorShown());
}

// One order for both grids, by a column of either: a number that is none
// (NaN) after every number, and so before them the other way.
TEST_F(GridSortPasteTest, ANaNSortsAfterEveryNumberInBothGridsByAColumnOfEither)
{
    AddHeads({{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}});
    const float none = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {2, none, 1, 3}; // A B C D
    struct SortedColumn {
        const char* grid;
        int column;
        float* (*value)(ClubRecord&);
    };
    const SortedColumn columns[] = {
        {"fpSpread1", 3, [](ClubRecord& club) { return &club.Measurements.Mass; }},
        {"fpSpread2", 1, [](ClubRecord& club) { return &club.Results.EigenX; }},
    };
    for (const SortedColumn& sorted : columns) {
        for (int slot = 1; slot <= 4; ++slot) {
            ClubRecord club = data.ClubList.At(slot);
            *sorted.value(club) = values[slot - 1];
            data.ClubList.Store(slot, club.Measurements, club.Results);
        }
        window->FlushData();
        ClickHeader(sorted.grid, sorted.column);
        EXPECT_EQ(NameColumn(), (QStringList{"C", "A", "D", "B"})) << sorted.grid;
        EXPECT_EQ(RowNumbers("fpSpread1"), (QStringList{"3", "1", "4", "2"})) << sorted.grid;
        EXPECT_EQ(RowNumbers("fpSpread2"), RowNumbers("fpSpread1")) << sorted.grid;
        ClickHeader(sorted.grid, sorted.column);
        EXPECT_EQ(NameColumn(), (QStringList{"B", "D", "A", "C"})) << sorted.grid;
        EXPECT_EQ(RowNumbers("fpSpread2"), (QStringList{"2", "4", "1", "3"})) << sorted.grid;
        ClickHeader(sorted.grid, sorted.column);
        EXPECT_EQ(NameColumn(), (QStringList{"A", "B", "C", "D"})) << sorted.grid;
        // The other column is a number again for the next case.
        for (int slot = 1; slot <= 4; ++slot) {
            ClubRecord club = data.ClubList.At(slot);
            *sorted.value(club) = 1;
            data.ClubList.Store(slot, club.Measurements, club.Results);
        }
    }
}

// A grid with a row filter shows the rows of the order it accepts; once the
// filter is taken away again, both grids follow the order row for row: the
// highlight through a sort, a Delete and its Undo.
TEST_F(GridSortPasteTest, OnceARowFilterIsTakenAwayBothGridsFollowTheOrderAgain)
{
    AddHeads({{"C", 3}, {"A", 1}, {"D", 4}, {"B", 2}});
    ClickHeader("fpSpread1", 3); // Mass: A B C D
    const auto showOnly = [this](const QString& pattern) {
        auto* order = window->findChild<ui::ClubOrder*>();
        ASSERT_NE(order, nullptr);
        order->setFilterKeyColumn(1); // the table's Name
        order->setFilterRegularExpression(QRegularExpression(pattern));
    };
    showOnly(QStringLiteral("[BD]"));
    EXPECT_EQ(NameColumn(), (QStringList{"B", "D"}));
    EXPECT_EQ(RowNumbers("fpSpread2"), (QStringList{"4", "3"}));
    showOnly(QString());
    EXPECT_EQ(NameColumn(), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(RowNumbers("fpSpread2"), (QStringList{"2", "4", "1", "3"}));

    ClickRow(2);                 // B, slot 4
    ClickHeader("fpSpread1", 3); // heaviest first
    EXPECT_EQ(NameColumn(), (QStringList{"D", "C", "B", "A"}));
    EXPECT_EQ(Grid("fpSpread1").ActiveRow(), 3);
    EXPECT_EQ(Grid("fpSpread2").ActiveSlot(), 4);
    Click("Command3");
    EXPECT_EQ(NameColumn(), (QStringList{"D", "C", "A"}));
    EXPECT_EQ(RowNumbers("fpSpread2"), (QStringList{"3", "1", "2"}));
    window->mnuUndo_Click();
    EXPECT_EQ(NameColumn(), (QStringList{"D", "C", "B", "A"}));
    EXPECT_EQ(RowNumbers("fpSpread1"), (QStringList{"3", "1", "4", "2"}));
    EXPECT_EQ(RowNumbers("fpSpread2"), RowNumbers("fpSpread1"));
    EXPECT_EQ(Grid("fpSpread1").ActiveSlot(), 4);
    EXPECT_EQ(Grid("fpSpread2").ActiveSlot(), 4);
}

TEST_F(GridSortPasteTest, NumbersInTheNameSortAsAPersonReadsThem)
{
    AddHeads({{"Head 10", 1}, {"Head 2", 1}, {"head 1", 1}, {"Head 02b", 1}, {"Head", 1}});
    ClickHeader("fpSpread1", 2);
    EXPECT_EQ(NameColumn(), (QStringList{"Head", "head 1", "Head 2", "Head 02b", "Head 10"}));
}

// Names beyond ASCII compare by their letters, not by the bytes the list
// keeps them in: "é" with "É", after every unaccented letter, and a name
// of ASCII letters only compared with one that is not.
TEST_F(GridSortPasteTest, NamesBeyondAsciiSortByTheirLetters)
{
    AddHeads({{"\u00C9lan 10", 1}, {"Zeta", 1}, {"\u00E9lan 2", 1}, {"eagle", 1}, {"Elan", 1}});
    ClickHeader("fpSpread1", 2);
    EXPECT_EQ(NameColumn(), (QStringList{"eagle", "Elan", "Zeta", QStringLiteral("\u00E9lan 2"),
                                         QStringLiteral("\u00C9lan 10")}));
}

TEST_F(GridSortPasteTest, DeleteEditAndAddActOnTheHighlightedHeadOfTheSortedView)
{
    AddHeads({{"C", 1}, {"A", 2}, {"B", 3}});
    ClickHeader("fpSpread1", 2);
    ClickRow(2); // B, slot 3
    EXPECT_EQ(window->ActiveSlot(), 3);
    QString opened;
    QTimer::singleShot(0, window.get(), [&] {
        QWidget* editor = QApplication::activeModalWidget();
        ASSERT_NE(editor, nullptr);
        opened = Control<QLineEdit>(*editor, "txtClubName")->text();
        editor->close();
    });
    Click("Command1");
    EXPECT_EQ(opened, "B");

    Click("Command3");
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"C", "A"}));
    EXPECT_EQ(NameColumn(), (QStringList{"A", "C"}));
    window->mnuUndo_Click();
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(NameColumn(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(window->ActiveSlot(), 3);

    // Add: the new, nameless head takes its place in the order and the
    // highlighted head stays highlighted.
    Click("Command4");
    EXPECT_EQ(NameColumn(), (QStringList{"", "A", "B", "C"}));
    EXPECT_EQ(window->ActiveSlot(), 3);
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"C", "A", "B", ""}));

    // An Update moves the head to its new place; it stays highlighted.
    ClubMeasurements renamed = data.ClubList.At(3).Measurements;
    renamed.ClubName = "Z";
    window->StoreClub(3, renamed, {});
    EXPECT_EQ(NameColumn(), (QStringList{"", "A", "C", "Z"}));
    EXPECT_EQ(window->ActiveSlot(), 3);
    EXPECT_EQ(Grid("fpSpread1").ActiveRow(), 4);
}

TEST_F(GridSortPasteTest, SeveralRowsAreCopiedTogetherUnderOneHeader)
{
    AddHeads({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}});
    ClickRow(1);
    ClickRow(3, Qt::ControlModifier);
    window->mnuCopy_Click();
    EXPECT_EQ(QApplication::clipboard()->text(),
              ui::ClubsAsTabText(data.ClubList, std::vector<int>{1, 3}, ui::ClubTable::Headers()));
    EXPECT_EQ(QApplication::clipboard()->text().count(QStringLiteral("No.\tName")), 1);
    // Shift selects the run from the last click; the results grid
    // highlights the same rows.
    ClickRow(1, Qt::ShiftModifier);
    EXPECT_EQ(Grid("fpSpread1").SelectedRows(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Grid("fpSpread2").SelectedRows(), (std::vector<int>{1, 2, 3}));
    // A plain click selects one row again.
    ClickRow(2);
    EXPECT_EQ(Grid("fpSpread2").SelectedRows(), (std::vector<int>{2}));
}

TEST_F(GridSortPasteTest, DeletingSeveralRowsAsksOnceNamingHowManyAndOneUndoRestoresThem)
{
    AddHeads({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5}});
    ClubMeasurements kept = data.ClubList.At(2).Measurements;
    kept.Reserved1 = "kept";
    data.ClubList.Store(2, kept, data.ClubList.At(2).Results);
    const std::vector<ClubRecord> before = data.ClubList.Slots();
    ClickRow(2);
    ClickRow(4, Qt::ControlModifier);
    ClickRow(5, Qt::ControlModifier);
    EXPECT_EQ(Grid("fpSpread2").SelectedRows(), (std::vector<int>{2, 4, 5}));

    dialogs.answers = {ui::MessageAnswer::No};
    Click("Command3");
    EXPECT_EQ(data.ClubList.Slots(), before);

    dialogs.answers = {ui::MessageAnswer::Yes};
    Click("Command3");
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, "Delete the 3 selected heads?");
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(NameColumn(), (QStringList{"A", "C"}));
    window->mnuUndo_Click();
    EXPECT_EQ(data.ClubList.Slots(), before);
    EXPECT_EQ(NameColumn(), (QStringList{"A", "B", "C", "D", "E"}));
    window->mnuRedo_Click();
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"A", "C"}));
}

TEST_F(GridSortPasteTest, DeletingEveryRowLeavesAnEmptyListThatUndoFillsAgain)
{
    AddHeads({{"A", 1}, {"B", 2}, {"C", 3}});
    const std::vector<ClubRecord> before = data.ClubList.Slots();
    ClickRow(1);
    ClickRow(3, Qt::ShiftModifier);
    dialogs.answers = {ui::MessageAnswer::Yes};
    Click("Command3");
    EXPECT_EQ(data.ClubList.HighestIndex(), 0);
    EXPECT_EQ(Grid("fpSpread1").RowCount(), 0);
    window->mnuUndo_Click();
    EXPECT_EQ(data.ClubList.Slots(), before);
}

// Between documents a head keeps what only ORV knows of it: its type, its
// CAD nominal and its readings come with it in ORV's own form, beside the
// text a spreadsheet takes; the paste is one step of Undo.
TEST_F(GridSortPasteTest, CopyAndPasteBetweenDocumentsCarriesTypesNominalsAndReadings)
{
    AddHeads({{"A", 190}, {"B", 200}, {"C", 210}});
    auto& table = *window->findChild<ui::ClubTable*>();
    HeadNominal nominal;
    nominal.Mass = 201;
    nominal.TolMass = NominalTolerance{1.5, false};
    HeadReadings readings;
    readings[ReadQuantity::Ixx] = {{3.0, 3.2}, {0.25, 0.35}};
    ClubRecord b = data.ClubList.At(2);
    b.Measurements.Reserved1 = "kept bit for bit";
    b.Results.EigenX = 999; // as stored, not computed again
    table.Store(2, b);
    table.SetHeadValue(2, &HeadExtras::type, HeadType::Putter);
    table.SetHeadValue(2, &HeadExtras::readings, readings);
    table.SetHeadValue(3, &HeadExtras::nominal, nominal);
    const ClubRecord c = data.ClubList.At(3);

    ClickRow(2);
    ClickRow(3, Qt::ControlModifier);
    window->mnuCopy_Click();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text(),
              ui::ClubsAsTabText(data.ClubList, std::vector<int>{2, 3}, ui::ClubTable::Headers()));
    EXPECT_TRUE(copied->hasFormat(QLatin1String(ui::kHeadsMimeType)));

    // Another document: a new one, after the question for this one.
    dialogs.answers = {ui::MessageAnswer::No};
    window->mnuNew_Click();
    ASSERT_EQ(data.ClubList.HighestIndex(), 0);
    AddHeads({{"Z", 180}});
    window->mnuPaste_Click();
    ASSERT_EQ(data.ClubList.HighestIndex(), 3);
    EXPECT_EQ(data.ClubList.At(2), b);
    EXPECT_EQ(data.ClubList.At(3), c);
    EXPECT_EQ(table.HeadAt(2).type, HeadType::Putter);
    EXPECT_EQ(table.HeadAt(3).type, HeadType::Unspecified);
    EXPECT_EQ(table.HeadAt(2).readings, readings);
    EXPECT_TRUE(table.HeadAt(3).readings.Empty());
    EXPECT_FALSE(table.HeadAt(2).nominal.has_value());
    EXPECT_EQ(table.HeadAt(3).nominal, nominal);

    window->mnuUndo_Click();
    EXPECT_EQ(data.ClubList.HighestIndex(), 1);
    EXPECT_EQ(table.HeadAt(2).type, HeadType::Unspecified);
    window->mnuRedo_Click();
    EXPECT_EQ(table.HeadAt(2).type, HeadType::Putter);
    EXPECT_EQ(table.HeadAt(3).nominal, nominal);
}

// Deleting two neighbouring heads in one Delete takes their extras with
// them: the head after them keeps its own type, nominal, readings and lot,
// and Undo gives the two theirs back, each in its row.
TEST_F(GridSortPasteTest, DeletingTwoHeadsTogetherLeavesTheNextHeadItsOwnExtras)
{
    AddHeads({{"A", 190}, {"B", 200}, {"C", 210}, {"D", 220}});
    auto& table = *window->findChild<ui::ClubTable*>();
    const std::array<HeadType, 4> types = {HeadType::Wood, HeadType::Iron, HeadType::Putter,
                                           HeadType::Wedge};
    std::vector<HeadExtras> before(5);
    for (int slot = 1; slot <= 4; ++slot) {
        HeadExtras& head = before[static_cast<std::size_t>(slot)];
        head.type = types[static_cast<std::size_t>(slot - 1)];
        head.nominal.emplace().Mass = 200.0 + slot;
        head.readings[ReadQuantity::Mass] = {{200.0 + slot, 200.5 + slot}, {}};
        head.lot = {"L-" + std::to_string(slot), "S-" + std::to_string(slot), ""};
        table.SetHead(slot, head);
    }
    const auto expectHeads = [&](const std::vector<int>& fromSlots, const std::string& when) {
        ASSERT_EQ(data.ClubList.HighestIndex(), static_cast<int>(fromSlots.size())) << when;
        for (std::size_t k = 0; k < fromSlots.size(); ++k) {
            const auto slot = static_cast<int>(k) + 1;
            EXPECT_EQ(table.HeadAt(slot), before[static_cast<std::size_t>(fromSlots[k])])
                << when << ", slot " << slot;
        }
        EXPECT_TRUE(table.HeadAt(static_cast<int>(fromSlots.size()) + 1).Empty()) << when;
    };

    ClickRow(2);
    ClickRow(3, Qt::ControlModifier);
    dialogs.answers = {ui::MessageAnswer::Yes};
    window->Command3_Click();
    expectHeads({1, 4}, "after Delete");
    window->mnuUndo_Click();
    expectHeads({1, 2, 3, 4}, "after Undo");
    window->mnuRedo_Click();
    expectHeads({1, 4}, "after Redo");
}

// A Paste of many heads and its Undo with the grids sorted: the heads take
// their places in the order, and each grid hears of them as one run, not
// one row at a time (each a pass over every row of the grid).
TEST_F(GridSortPasteTest, ManyPastedHeadsComeAndGoAsOneRunWhileSorted)
{
    // Heads of 10, 20, ... 3000 g, and pasted between each two of them
    // heads of 15, 25, ... 3005 g.
    constexpr int kHeads = 300;
    for (int i = 1; i <= kHeads; ++i) {
        ClubMeasurements club = WorkedExample();
        club.ClubName = "H" + std::to_string(i);
        club.Mass = static_cast<float>(10 * i);
        data.ClubList.AppendEmpty();
        data.ClubList.Store(i, club, ComputeResults(club));
    }
    window->FlushData();
    ClickHeader("fpSpread1", 3); // Mass
    ClickRow(2);
    const QStringList before = NameColumn();
    QString text;
    for (int i = 1; i <= kHeads; ++i)
        text += QStringLiteral("P%1\tP%1\t%2\t10\t-20\t5\t200\t2.85\t3.25\t4.5\t3.35\t"
                               "4.275\t3.625\t0\n")
                    .arg(i)
                    .arg(10 * i + 5);
    QApplication::clipboard()->setText(text);
    std::map<const QAbstractItemModel*, int> announcements;
    for (const char* name : {"fpSpread1", "fpSpread2"}) {
        const QAbstractItemModel* view = Grid(name).model();
        for (const auto signal :
             {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            QObject::connect(view, signal, window.get(),
                             [&announcements, view] { ++announcements[view]; });
    }
    const auto massColumn = [this] {
        std::vector<double> masses;
        for (int row = 1; row <= Grid("fpSpread1").RowCount(); ++row)
            masses.push_back(Grid("fpSpread1").CellText(row, 3).toDouble());
        return masses;
    };
    window->mnuPaste_Click();
    ASSERT_EQ(data.ClubList.HighestIndex(), 2 * kHeads);
    EXPECT_TRUE(std::ranges::is_sorted(massColumn()));
    EXPECT_EQ(NameColumn().mid(0, 4), (QStringList{"H1", "P1", "H2", "P2"}));
    EXPECT_EQ(Grid("fpSpread2").RowCount(), 2 * kHeads);
    window->mnuUndo_Click();
    EXPECT_EQ(NameColumn(), before);
    EXPECT_EQ(Grid("fpSpread2").RowCount(), kHeads);
    ASSERT_EQ(announcements.size(), 2u);
    for (const auto& [view, count] : announcements)
        EXPECT_EQ(count, 2) << "rows inserted and removed";
    // Still sorted by mass: a head changed now takes its place.
    ClubMeasurements light = data.ClubList.At(kHeads).Measurements;
    light.ClubName = "L";
    light.Mass = 1;
    window->StoreClub(kHeads, light, {});
    EXPECT_EQ(NameColumn().mid(0, 2), (QStringList{"L", "H1"}));
}

// What a spreadsheet gives: Copy's own text, or rows of the entered fields.
TEST_F(GridSortPasteTest, PastedRowsBecomeComputedHeadsInOneUndoStep)
{
    ClubMeasurements a = WorkedExample();
    a.ClubNo = "7";
    a.ClubName = "Driver 7";
    ClubMeasurements b = WorkedExample(460);
    b.ClubName = "Driver 8";
    ClubList copied;
    copied.AppendEmpty();
    copied.AppendEmpty();
    // Results in the text are never taken: these are wrong on purpose.
    copied.Store(1, a, {.EigenX = 999});
    copied.Store(2, b, {.EigenX = 999});
    const QString withHeader = ui::ClubsAsTabText(copied, 1, 2, ui::ClubTable::Headers())
                                   .replace(u'\n', "\r\n");

    const auto recordOrder = [](const ClubMeasurements& m) {
        QStringList cells = {QString::fromStdString(m.ClubNo), QString::fromStdString(m.ClubName)};
        for (const MeasuredReal& real : kMeasuredRealsInFileOrder)
            cells << QString::number(m.*real.member, 'g', 9);
        return cells.join(u'\t');
    };
    const QString withoutHeader = recordOrder(a) + u'\n' + recordOrder(b) + u'\n';

    for (const QString& text : {withHeader, withoutHeader}) {
        AddHeads({{"kept", 1}});
        const std::vector<ClubRecord> before = data.ClubList.Slots();
        QApplication::clipboard()->setText(text);
        window->mnuPaste_Click();
        EXPECT_EQ(dialogs.messages.size(), 0u) << dialogs.Texts().join(u'|').toStdString();
        ASSERT_EQ(data.ClubList.HighestIndex(), 3);
        for (int slot = 2; slot <= 3; ++slot) {
            ClubMeasurements expected = slot == 2 ? a : b;
            expected.Azimuth = 180;
            EXPECT_EQ(data.ClubList.At(slot).Measurements, expected) << slot;
            EXPECT_EQ(data.ClubList.At(slot).Results, ComputeResults(AsCalculated(expected)));
        }
        EXPECT_EQ(NameColumn(), (QStringList{"kept", "Driver 7", "Driver 8"}));
        window->mnuUndo_Click();
        EXPECT_EQ(data.ClubList.Slots(), before);
        window->mnuUndo_Click(); // the Add of "kept"
        dialogs.messages.clear();
    }
}

struct BadPaste {
    std::string text;
    std::string named; // what the message must name
};

class BadPasteTest : public GridSortPasteTest, public ::testing::WithParamInterface<BadPaste> { };

TEST_P(BadPasteTest, ARowThatCannotBeReadIsNamedAndNothingIsAdded)
{
    AddHeads({{"kept", 1}});
    const std::vector<ClubRecord> before = data.ClubList.Slots();
    QApplication::clipboard()->setText(QString::fromStdString(GetParam().text));
    window->mnuPaste_Click();
    EXPECT_EQ(data.ClubList.Slots(), before);
    EXPECT_FALSE(window->Edits().canUndo() && window->Edits().undoText() == "Paste");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QString::fromStdString(GetParam().named)))
        << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(dialogs.messages[0].text.contains("No head was added"));
    // A message a box can show whole, whatever was pasted.
    EXPECT_LT(dialogs.messages[0].text.size(), 400);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BadPasteTest,
    ::testing::Values(
        BadPaste{"1\tA\t200\t0\t0\t0\t460\t1\t1\t1\t1\t1\t1\t60\n"
                 "2\tB\t200\t0\tabc\t0\t460\t1\t1\t1\t1\t1\t1\t60\n",
                 "Row 2 of the pasted heads, column CM_y: \"abc\" is not a number"},
        BadPaste{
            "No.\tName\tMass\tVolume\tCM_x\tCM_y\tCM_z\tI_xx\tI_yy\tI_zz\tI_xy\tI_yz\tI_zx\tLie "
            "Angle\n1\tA\t1e40\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t60\n",
            "Row 1 of the pasted heads, column Mass: \"1e40\" is beyond"},
        BadPaste{"No.\tName\tMass\tVolume\n1\tA\t200\t460\n", "has no column CM_x"},
        BadPaste{"1\tA\t200\n", "Row 1 of the pasted heads has 3 cells"},
        BadPaste{"", "no heads to paste"},
        BadPaste{"1\tA\t200\t0\t0\t0\t\t1\t1\t1\t1\t1\t1\t60\n", "column Volume: \"\" is not"},
        // A cell of a megabyte is quoted by its start and its length.
        BadPaste{"1\tA\t" + std::string(1'000'000, '9') + "x\t0\t0\t0\t460\t1\t1\t1\t1\t1\t1\t60\n",
                 "column Mass: \"" + std::string(40, '9')
                     + "\"... (1000001 characters) is not a number"},
        // A number's cell longer than any number is not parsed at all.
        BadPaste{"1\tA\t" + std::string(1'000'000, '9') + "\t0\t0\t0\t460\t1\t1\t1\t1\t1\t1\t60\n",
                 "(1000000 characters) is not a number (a number has at most 100 characters)"},
        // A number of a hundred characters is read: the cell after it is
        // the one named.
        BadPaste{"1\tA\t200." + std::string(96, '0') + "\tabc\t0\t0\t460\t1\t1\t1\t1\t1\t1\t60\n",
                 "Row 1 of the pasted heads, column CM_x: \"abc\" is not a number"}));

// More heads pasted than the list has room for: the message says how many
// were pasted and how many fit.
TEST_F(GridSortPasteTest, PastingMoreHeadsThanFitSaysHowManyFit)
{
    AddHeads({{"kept", 1}, {"also kept", 2}});
    const std::vector<ClubRecord> before = data.ClubList.Slots();
    QString rows;
    for (int row = 0; row < 40000; ++row)
        rows += QStringLiteral("1\tA\t200\t0\t0\t0\t460\t1\t1\t1\t1\t1\t1\t60\n");
    QApplication::clipboard()->setText(rows);
    window->mnuPaste_Click();
    EXPECT_EQ(data.ClubList.Slots(), before);
    EXPECT_EQ(dialogs.Texts(), QStringList{"40000 heads were pasted, but only 32765 fit: the list "
                                           "holds 2 clubs, and at most 32767. No head was added."});
}

// A view of the heads in another order than the list's, or of some of
// them: each command that takes the highlighted heads acts on the heads the
// user sees highlighted, never on the list's heads at those row numbers.
class SelectionTest;

struct ViewOfHeads {
    const char* name;
    // Makes the view of the five heads E B D A C (slots 1..5).
    std::function<void(SelectionTest&)> make;
    std::vector<int> firstThree;   // the slots of the view's rows 1..3
    std::vector<int> found;        // Find's next two heads from row 3
    std::vector<std::string> left; // the list once the first three are deleted
};

class SelectionTest : public GridSortPasteTest, public ::testing::WithParamInterface<ViewOfHeads> {
public:
    using GridSortPasteTest::ClickHeader;
    using GridSortPasteTest::Grid;
    // The grids' one order of the rows.
    [[nodiscard]] ui::ClubOrder& Order() const { return *window->findChild<ui::ClubOrder*>(); }
};

TEST_P(SelectionTest, EveryCommandActsOnTheHeadsHighlightedInTheView)
{
    const ViewOfHeads& view = GetParam();
    AddHeads({{"Head E", 5}, {"Head B", 2}, {"Head D", 4}, {"Head A", 1}, {"Head C", 3}});
    view.make(*this);
    const auto name = [this](int slot) {
        return QString::fromStdString(data.ClubList.At(slot).Measurements.ClubName);
    };
    ClickRow(1);
    ClickRow(3, Qt::ShiftModifier);
    const std::vector<int>& chosen = view.firstThree;
    const int active = chosen.back();
    EXPECT_EQ(Grid("fpSpread1").SelectedSlots(), chosen);
    EXPECT_EQ(Grid("fpSpread2").SelectedSlots(), chosen);
    EXPECT_EQ(window->ActiveSlot(), active);

    // Head, Report of the Selected Heads.
    std::vector<int> reported;
    EXPECT_TRUE(WithPreview(
        *window, &ui::frmMain::mnuReportSelection_Click,
        [&](ui::frmReportPreview& preview) { reported = preview.Request().headSlots; }));
    EXPECT_EQ(reported, chosen);

    // Copy.
    window->mnuCopy_Click();
    EXPECT_EQ(QApplication::clipboard()->text(),
              ui::ClubsAsTabText(data.ClubList, chosen, ui::ClubTable::Headers()));

    // The plot marks them.
    window->mnuPlot_Click();
    std::vector<int> marked = chosen;
    std::ranges::sort(marked);
    EXPECT_EQ(window->PlotWindow()->View().Scene().Marked(), marked);
    window->PlotWindow()->close();

    // The head window shows the active one, compared with the head chosen.
    window->mnuHeadWindow_Click();
    ui::frmHead& head = *window->HeadWindow();
    EXPECT_EQ(head.Slot(), active);
    Control<QComboBox>(head, "cboCompare")->setCurrentIndex(chosen.front());
    EXPECT_TRUE(Control<QTextBrowser>(head, "txtNumbers")
                    ->toPlainText()
                    .contains(QStringLiteral("Compared with head ") + name(chosen.front())));

    // Edit opens the active one.
    QString opened;
    QTimer::singleShot(0, window.get(), [&] {
        QWidget* editor = QApplication::activeModalWidget();
        ASSERT_NE(editor, nullptr);
        opened = Control<QLineEdit>(*editor, "txtClubName")->text();
        editor->close();
    });
    Click("Command1");
    EXPECT_EQ(opened, name(active));

    // Delete takes the three away, after one question.
    dialogs.answers = {ui::MessageAnswer::Yes};
    Click("Command3");
    EXPECT_EQ(ListNames(), view.left);
    window->mnuUndo_Click();

    // Find goes on from the active head in the view's order, among the
    // heads the view shows.
    ClickRow(3);
    window->mnuFind_Click();
    auto* text = Control<QLineEdit>(*window, "txtFind");
    text->setText(QStringLiteral("head"));
    std::vector<int> found;
    for (std::size_t k = 0; k < view.found.size(); ++k) {
        QTest::keyClick(text, Qt::Key_Return);
        found.push_back(window->ActiveSlot());
        EXPECT_EQ(Grid("fpSpread2").ActiveSlot(), found.back());
        EXPECT_EQ(head.Slot(), found.back());
    }
    EXPECT_EQ(found, view.found);
}

// Shows only the heads whose name matches, in both grids, as a filter of
// the grids' one order does.
void ShowOnly(SelectionTest& test, const QString& pattern)
{
    test.Order().setFilterKeyColumn(1); // the table's Name
    test.Order().setFilterRegularExpression(QRegularExpression(pattern));
}

INSTANTIATE_TEST_SUITE_P(
    SortedAndFiltered, SelectionTest,
    ::testing::Values(
        // By Mass: A B C D E.
        ViewOfHeads{"sorted",
                    [](SelectionTest& test) { test.ClickHeader("fpSpread1", 3); },
                    {4, 2, 5},
                    {3, 1},
                    {"Head E", "Head D"}},
        // Without E: B D A C, Find going round past the hidden head.
        ViewOfHeads{"filtered",
                    [](SelectionTest& test) { ShowOnly(test, QStringLiteral("[ABCD]$")); },
                    {2, 3, 4},
                    {5, 2},
                    {"Head E", "Head C"}}),
    [](const ::testing::TestParamInfo<ViewOfHeads>& view) { return std::string(view.param.name); });

TEST_F(GridSortPasteTest, FindMovesToTheNextHeadWhoseNumberOrNameHoldsTheText)
{
    AddHeads({{"Driver", 1}, {"Iron 7", 2}, {"driver mini", 3}});
    ClubMeasurements numbered = data.ClubList.At(2).Measurements;
    numbered.ClubNo = "DR-9";
    data.ClubList.Store(2, numbered, {});
    window->FlushData();
    window->mnuFind_Click();
    auto* text = Control<QLineEdit>(*window, "txtFind");
    EXPECT_TRUE(text->isVisible());
    text->setText(QStringLiteral("dr"));
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(window->ActiveSlot(), 2); // by its No.
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(window->ActiveSlot(), 3);
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(window->ActiveSlot(), 1); // round the end
    text->setText(QStringLiteral("putter"));
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(window->ActiveSlot(), 1);
    EXPECT_TRUE(window->statusBar()->currentMessage().contains("putter"));
    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_FALSE(text->isVisible());
}

TEST_F(GridSortPasteTest, TheStatusBarCountsHeadsAndHeadsWithFindings)
{
    AddHeads({{"A", 200}, {"B", 200}, {"C", 200}});
    ClubMeasurements wrong = data.ClubList.At(2).Measurements;
    wrong.Mass = -5;
    window->StoreClub(2, wrong, {});
    auto* heads = Control<QLabel>(*window, "lblHeadCount");
    auto* findings = Control<QLabel>(*window, "lblFindingCount");
    EXPECT_EQ(heads->text(), "3 heads");
    QTRY_COMPARE(findings->text(), QStringLiteral("1 head with findings"));
    EXPECT_EQ(Control<QLabel>(*window, "lblDocumentPath")->text(), "Not saved yet");
}

} // namespace
} // namespace orv::testing
