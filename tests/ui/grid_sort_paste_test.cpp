// The grids as a view the user orders and fills from a spreadsheet: a
// header click sorts what the grids show (never the document), several rows
// are copied and deleted at once, rows pasted from a spreadsheet become
// computed heads in one undo step, or none when a cell cannot be read.
#include "clubs/club_file.h"
#include "inertia/ellipsoid_of_inertia.h"
#include "numeric/number_text.h"
#include "tests/inertia/worked_example.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/main/clipboard_text.h"
#include "ui/main/club_table.h"

#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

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

TEST_F(GridSortPasteTest, NumbersInTheNameSortAsAPersonReadsThem)
{
    AddHeads({{"Head 10", 1}, {"Head 2", 1}, {"head 1", 1}, {"Head 02b", 1}, {"Head", 1}});
    ClickHeader("fpSpread1", 2);
    EXPECT_EQ(NameColumn(), (QStringList{"Head", "head 1", "Head 2", "Head 02b", "Head 10"}));
}

TEST_F(GridSortPasteTest, DeleteEditAndAddActOnTheHighlightedHeadOfTheSortedView)
{
    AddHeads({{"C", 1}, {"A", 2}, {"B", 3}});
    ClickHeader("fpSpread1", 2);
    ClickRow(2); // B, slot 3
    EXPECT_EQ(window->ActiveRow(), 3);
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
    EXPECT_EQ(window->ActiveRow(), 3);

    // Add: the new, nameless head takes its place in the order and the
    // highlighted head stays highlighted.
    Click("Command4");
    EXPECT_EQ(NameColumn(), (QStringList{"", "A", "B", "C"}));
    EXPECT_EQ(window->ActiveRow(), 3);
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"C", "A", "B", ""}));

    // An Update moves the head to its new place; it stays highlighted.
    ClubMeasurements renamed = data.ClubList.At(3).Measurements;
    renamed.ClubName = "Z";
    window->StoreClub(3, renamed, {});
    EXPECT_EQ(NameColumn(), (QStringList{"", "A", "C", "Z"}));
    EXPECT_EQ(window->ActiveRow(), 3);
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
                     + "\"... (1000001 characters) is not a number"}));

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
    EXPECT_EQ(window->ActiveRow(), 2); // by its No.
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(window->ActiveRow(), 3);
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(window->ActiveRow(), 1); // round the end
    text->setText(QStringLiteral("putter"));
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(window->ActiveRow(), 1);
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
