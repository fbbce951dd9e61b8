// The head window's numbers as tables a narrow dock cannot break: no row of
// a table wraps, whatever the width, with uncertainties set; the copied
// text stays the plain text it was. Comparing two heads puts their numbers
// side by side with the differences.
#include "tests/inertia/worked_example.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/head/frm_head.h"
#include "ui/head/head_numbers.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextTable>

namespace orv::testing {
namespace {

class HeadTablesTest : public MainWindowTest {
protected:
    HeadTablesTest()
    {
        for (const auto& [name, mass] : {std::pair{"Driver A", 200.0f}, {"Driver B", 205.5f}}) {
            window->Command4_Click();
            ClubMeasurements club = WorkedExample(460);
            club.ClubName = name;
            club.Mass = mass;
            data.ClubList.Store(data.ClubList.HighestIndex(), club, {});
        }
        window->FlushData();
        window->show();
        window->mnuHeadWindow_Click();
    }

    ui::frmHead& Head() { return *window->HeadWindow(); }
    QTextBrowser& Numbers() { return *Control<QTextBrowser>(Head(), "txtNumbers"); }
};

TEST_F(HeadTablesTest, NoRowOfATableWrapsHoweverNarrowTheWindow)
{
    Head().SetUncertainties(
        {.mass = 0.1, .centre = 0.05, .reading = 0.5, .readingInPercent = true, .volume = 1});
    for (const int width : {900, 420, 240}) {
        Numbers().resize(width, 400);
        QTextDocument& document = *Numbers().document();
        document.documentLayout()->documentSize(); // laid out
        int cells = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            if (QTextCursor(block).currentTable() == nullptr || block.text().isEmpty())
                continue;
            ++cells;
            EXPECT_EQ(block.layout()->lineCount(), 1)
                << width << " px: \"" << block.text().toStdString() << "\" wraps";
        }
        EXPECT_GT(cells, 40);
        // What does not fit is scrolled to, not squeezed.
        if (width < 400) {
            EXPECT_GT(Numbers().horizontalScrollBar()->maximum(), 0);
        }
    }
    EXPECT_TRUE(Numbers().toPlainText().contains(u'\u00B1'));
}

TEST_F(HeadTablesTest, CopyGivesTheNumbersAsText)
{
    Control<QPushButton>(Head(), "cmdCopy")->click();
    EXPECT_EQ(QApplication::clipboard()->text(), ui::NumbersText(*Head().Shown()));
}

TEST_F(HeadTablesTest, ComparingShowsBothHeadsSideBySideWithTheirDifferences)
{
    EXPECT_FALSE(Numbers().toPlainText().contains("Compared with"));
    Control<QComboBox>(Head(), "cboCompare")->setCurrentIndex(2);
    const QString text = Numbers().toPlainText();
    EXPECT_TRUE(text.contains("Compared with head Driver B")) << text.toStdString();
    // The first table of the view is the comparison: this head, the other,
    // the difference, row by row.
    QTextTable* table = nullptr;
    for (QTextBlock block = Numbers().document()->begin(); block.isValid() && table == nullptr;
         block = block.next())
        table = QTextCursor(block).currentTable();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->columns(), 4);
    const auto cell = [table](int row, int column) {
        return table->cellAt(row, column).firstCursorPosition().block().text();
    };
    EXPECT_EQ(cell(0, 3), "Difference");
    QStringList names;
    for (int row = 1; row < table->rows(); ++row)
        names << cell(row, 0).section(u' ', 0, 0);
    EXPECT_EQ(names, (QStringList{"I1", "I2", "I3", "Izc'", "Mass", "CM_x", "CM_y", "CM_z"}));
    EXPECT_EQ(cell(5, 1), "200.00");
    EXPECT_EQ(cell(5, 2), "205.50");
    EXPECT_EQ(cell(5, 3), "+5.50");
    EXPECT_EQ(cell(6, 3), "0.00");
    Control<QComboBox>(Head(), "cboCompare")->setCurrentIndex(0);
    EXPECT_FALSE(Numbers().toPlainText().contains("Compared with"));
}

} // namespace
} // namespace orv::testing
