// The readings window: what it shows of a head's readings, outliers marked
// and kept, Paste from a spreadsheet column, Apply into the editor's boxes
// and Cancel changing nothing; the readings following their heads in the
// main window, into the workbook and back, marked where the head is shown.
#include "inertia/ellipsoid_of_inertia.h"
#include "inertia/readings.h"
#include "tests/inertia/worked_example.h"
#include "tests/support/test_files.h"
#include "tests/ui/editor_fixture.h"
#include "ui/editor/frm_readings.h"
#include "ui/head/frm_head.h"
#include "ui/main/club_table.h"
#include "ui/platform/reference_body.h"
#include "workbook/document_file.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <functional>

namespace orv::testing {
namespace {

using ui::frmReadings;

// Ixx gets two head readings (mean 3.1) and two tares (mean 0.3). Mass gets three head readings
// and no tare. Every other quantity is left empty.
HeadReadings SomeReadings()
{
    HeadReadings readings;
    readings[ReadQuantity::Ixx] = {{3.0, 3.2}, {0.25, 0.35}};
    readings[ReadQuantity::Mass] = {{199.5, 200.5, 200}, {}};
    return readings;
}

class ReadingsWindowTest : public EditorTest {
protected:
    // This opens a readings window that is not tied to any editor. The fixture's dialogs receives
    // its messages and Applied is counted in applied.
    frmReadings& OpenAlone(const HeadReadings& readings,
                           const std::optional<CalibrationCheck>& calibration = {})
    {
        // Resetting alone destroys any window opened earlier in the test, so one standalone window
        // exists at a time.
        alone = std::make_unique<frmReadings>(readings, calibration, InputUncertainties{}, dialogs,
                                              nullptr);
        QObject::connect(alone.get(), &frmReadings::Applied, [this] { ++applied; });
        alone->show();
        return *alone;
    }

    // Row count grows when needed so a cell can be set past the current last row, as typing into
    // the trailing empty row would.
    static void Put(frmReadings& w, const char* table, int row, int column, const QString& text)
    {
        auto* grid = Control<QTableWidget>(w, table);
        if (row >= grid->rowCount())
            grid->setRowCount(row + 1);
        grid->setItem(row, column, new QTableWidgetItem(text));
    }

    static QString Summary(const frmReadings& w, const char* label)
    {
        return Control<QLabel>(w, label)->text();
    }

    [[nodiscard]] const QAbstractItemModel& Table() const
    {
        // The main grid's view holds a proxy. Header tooltips are read from the model behind it.
        return *qobject_cast<QAbstractProxyModel*>(Grid("fpSpread2").model())->sourceModel();
    }

    std::unique_ptr<frmReadings> alone;
    int applied = 0;
};

TEST_F(ReadingsWindowTest, ShowsEachSetUpsReadingsTareAndValueTaken)
{
    frmReadings& w = OpenAlone(SomeReadings());
    EXPECT_EQ(w.windowTitle(), "Readings");
    auto* ixx = Control<QTableWidget>(w, "grdIxx");
    // Ixx has two columns, head and tare. Mass has only a head column, since mass takes no tare.
    EXPECT_EQ(ixx->columnCount(), 2);
    EXPECT_EQ(ixx->item(1, 0)->text(), "3.2");
    EXPECT_EQ(ixx->item(0, 1)->text(), "0.25");
    // A row left to type the next reading into.
    EXPECT_EQ(ixx->rowCount(), 3);
    EXPECT_EQ(Control<QTableWidget>(w, "grdMass")->columnCount(), 1);
    // 3.1 - 0.3 = 2.8; s 0.141 and 0.0707; uA = sqrt(0.02 / 2 + 0.005 / 2) = 0.112.
    EXPECT_EQ(Summary(w, "lblIxx").toStdString(),
              "Head: n 2, mean 3.1, s 0.141\nTare: n 2, mean 0.3, s 0.0707\n"
              "Value taken 2.8, its Type A uncertainty 0.112");
    // With no readings there is no value taken, and the editor box keeps whatever it had.
    EXPECT_EQ(Summary(w, "lblIyy").toStdString(),
              "Head: n 0\nTare: n 0\nNo value taken: the box keeps its value");
    // Readings read back exactly what was given.
    EXPECT_EQ(w.Readings(), SomeReadings());
    QStringList tabs;
    auto* pages = Control<QTabWidget>(w, "tabReadings");
    for (int i = 0; i < pages->count(); ++i)
        tabs << pages->tabText(i);
    // There are thirteen pages: ten quantities, then Calibration, Set-ups and Fit. Index 2 is z, 6
    // is Mass and 8 is CMy.
    EXPECT_EQ(tabs, (QStringList{"x", "y", "z", "xy", "yz", "zx", "Mass", "CMx", "CMy", "CMz",
                                 "Calibration", "Set-ups", "Fit"}));
}

// Each column names its unit; shown in other units the readings are
// converted, typed ones are read in the unit shown, and those left as they
// were read back to the bit.
TEST_F(ReadingsWindowTest, TheReadingsInTheUnitsChosenNamedInEveryHeader)
{
    frmReadings& stored = OpenAlone(SomeReadings());
    const auto header = [](const frmReadings& w, const char* table, int column) {
        return Control<QTableWidget>(w, table)->horizontalHeaderItem(column)->text();
    };
    EXPECT_EQ(header(stored, "grdIxx", 0), QStringLiteral("Head (kg\u00B7cm\u00B2)"));
    EXPECT_EQ(header(stored, "grdIxx", 1), QStringLiteral("Tare (kg\u00B7cm\u00B2)"));
    EXPECT_EQ(header(stored, "grdMass", 0), QStringLiteral("Head (g)"));
    EXPECT_EQ(header(stored, "grdCMy", 0), QStringLiteral("Head (mm)"));

    const DisplayUnits units{MomentUnit::GCm2, LengthUnit::In, MassUnit::Oz};
    // The calibration check holds certificate 1000 ± 1.5 kg·cm², reference readings 1012 and 1014,
    // and tares of 10. That gives a value of 1003 and a deviation of +3 in stored units.
    frmReadings w(SomeReadings(), CalibrationCheck{1000, 1.5, {{1012, 1014}, {10, 10}}},
                  InputUncertainties{}, dialogs, nullptr, QStringLiteral("7 Driver"), units);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Readings - 7 Driver"));
    EXPECT_EQ(header(w, "grdIxx", 1), QStringLiteral("Tare (g\u00B7cm\u00B2)"));
    EXPECT_EQ(header(w, "grdMass", 0), QStringLiteral("Head (oz)"));
    EXPECT_EQ(header(w, "grdCMz", 0), QStringLiteral("Head (in)"));
    EXPECT_EQ(header(w, "grdCalibration", 0), QStringLiteral("Head (g\u00B7cm\u00B2)"));
    auto* ixx = Control<QTableWidget>(w, "grdIxx");
    // 3.2 kg·cm² is shown as 3200 g·cm². The value taken, 2.8, becomes 2800.
    EXPECT_EQ(ixx->item(1, 0)->text(), QStringLiteral("3200"));
    EXPECT_TRUE(Summary(w, "lblIxx").contains(QStringLiteral("Value taken 2800")))
        << Summary(w, "lblIxx").toStdString();
    EXPECT_EQ(w.Readings(), SomeReadings());
    // The calibration line and the certificate in the unit chosen.
    EXPECT_EQ(Control<QLineEdit>(w, "txtCertificate")->text(), QStringLiteral("1000000"));
    EXPECT_TRUE(Summary(w, "lblCalibration")
                    .contains(QStringLiteral("reference 1000000 \u00B1 1500 g\u00B7cm\u00B2")))
        << Summary(w, "lblCalibration").toStdString();
    // The deviation of +3 kg·cm² reads +3000 in g·cm².
    EXPECT_TRUE(Summary(w, "lblCalibration").contains(QStringLiteral("deviation +3000")));
    // The certificate stays stored in kg·cm² whatever unit is shown.
    EXPECT_EQ(w.Calibration()->certificate, 1000);
    // Typed in the unit shown.
    Put(w, "grdMass", 3, 0, QStringLiteral("7"));
    Put(w, "grdCMz", 0, 0, QStringLiteral("0.5"));
    // 7 typed in ounces is stored as 7 × 28.349523125 g. The 0.5 in typed for CMz is stored as
    // 12.7 mm.
    EXPECT_DOUBLE_EQ(w.Readings()[ReadQuantity::Mass].head.back(), 7 * 28.349523125);
    EXPECT_DOUBLE_EQ(w.Readings()[ReadQuantity::CMz].head.front(), 12.7);
    Control<QLineEdit>(w, "txtCertificateU")->setText(QStringLiteral("500"));
    // 500 typed in g·cm² is stored as 0.5 kg·cm².
    EXPECT_DOUBLE_EQ(w.Calibration()->certificateUncertainty, 0.5);
}

// Enter goes down the column, whether a cell is being typed into or not.
TEST_F(ReadingsWindowTest, EnterMovesDown)
{
    frmReadings& w = OpenAlone(SomeReadings());
    auto* mass = Control<QTableWidget>(w, "grdMass");
    // Page 6 is Mass. The grid needs its page shown to take key presses.
    Control<QTabWidget>(w, "tabReadings")->setCurrentIndex(6);
    mass->setCurrentCell(0, 0);
    // Without an editor open, Return moves from row 0 to row 1.
    QTest::keyClick(mass, Qt::Key_Return);
    EXPECT_EQ(mass->currentRow(), 1);
    mass->setCurrentCell(3, 0);
    // editItem needs an item to edit, so an empty one is created if row 3, the trailing empty row,
    // has none.
    mass->editItem(mass->item(3, 0) != nullptr ? mass->item(3, 0) : [&] {
        mass->setItem(3, 0, new QTableWidgetItem);
        return mass->item(3, 0);
    }());
    // The open cell editor is a line edit on the grid's viewport.
    auto* box = mass->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(box, nullptr);
    box->setText(QStringLiteral("201"));
    QTest::keyClick(box, Qt::Key_Return);
    // Processing events lets the commit and the move down happen before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(mass->item(3, 0)->text(), QStringLiteral("201"));
    EXPECT_EQ(mass->currentRow(), 4);
    EXPECT_EQ(mass->currentColumn(), 0);
    // The 201 committed in row 3 becomes the fourth Mass reading.
    EXPECT_EQ(w.Readings()[ReadQuantity::Mass].head.size(), 4U);
}

// A page with an outlier is marked on its tab; the reference body outside
// its certificate stands out in colour and in a word.
TEST_F(ReadingsWindowTest, OutliersMarkTheirTabAndOutsideStandsOut)
{
    frmReadings& w = OpenAlone({}, CalibrationCheck{1000, 1.5, {{1012, 1014}, {10, 10}}});
    auto* pages = Control<QTabWidget>(w, "tabReadings");
    // Five Izz readings where 15 lies far from the others. Page 2 is z.
    for (const auto& [row, value] :
         {std::pair{0, "10"}, {1, "10.1"}, {2, "9.9"}, {3, "10"}, {4, "15"}})
        Put(w, "grdIzz", row, 0, QString::fromLatin1(value));
    EXPECT_EQ(pages->tabText(2), QStringLiteral("z \u26A0"));
    EXPECT_EQ(pages->tabBar()->tabTextColor(2), QColor(0xB0, 0x00, 0x00));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("y"));
    // Once 15 is replaced with 10.05 nothing stands out, and the tab loses its mark.
    Put(w, "grdIzz", 4, 0, QStringLiteral("10.05"));
    EXPECT_EQ(pages->tabText(2), QStringLiteral("z"));

    auto* summary = Control<QLabel>(w, "lblCalibration");
    EXPECT_FALSE(summary->styleSheet().contains(QStringLiteral("color")));
    // With the certificate's u at 0.5, 2u falls to 2.24, below the deviation of 3, so the summary
    // turns red and bold.
    Control<QLineEdit>(w, "txtCertificateU")->setText(QStringLiteral("0.5"));
    EXPECT_TRUE(summary->text().contains(QStringLiteral("OUTSIDE")));
    EXPECT_TRUE(summary->styleSheet().contains(QStringLiteral("color: #b00000")));
    EXPECT_TRUE(summary->styleSheet().contains(QStringLiteral("bold")));
}

TEST_F(ReadingsWindowTest, AnOutlierIsMarkedAndKept)
{
    frmReadings& w = OpenAlone({});
    const QStringList values = {"10", "10.1", "9.9", "10", "15"};
    for (int row = 0; row < values.size(); ++row)
        Put(w, "grdIzz", row, 0, values[row]);
    auto* grid = Control<QTableWidget>(w, "grdIzz");
    // Only the outlier's cell is shaded and given a tooltip. Row 3 keeps no brush.
    EXPECT_EQ(grid->item(4, 0)->background().color(), QColor(0xF4, 0xC0, 0xC0));
    EXPECT_FALSE(grid->item(4, 0)->toolTip().isEmpty());
    EXPECT_EQ(grid->item(3, 0)->background().style(), Qt::NoBrush);
    EXPECT_TRUE(
        Summary(w, "lblIzz")
            .contains("1 reading(s) standing out by Grubbs' two-sided test at \u03B1 = 0.05"))
        << Summary(w, "lblIzz").toStdString();
    // Kept: the mean is of all five.
    EXPECT_EQ(w.Readings()[ReadQuantity::Izz].head.size(), 5u);
    // The mean is (10 + 10.1 + 9.9 + 10 + 15) / 5 = 11, with the outlier included.
    EXPECT_TRUE(Summary(w, "lblIzz").contains("mean 11"));
    // The row left empty grew as the table filled.
    EXPECT_EQ(grid->rowCount(), 6);
}

TEST_F(ReadingsWindowTest, PasteTakesASpreadsheetColumnFromTheCurrentCell)
{
    frmReadings& w = OpenAlone(SomeReadings());
    Control<QTabWidget>(w, "tabReadings")->setCurrentIndex(0);
    auto* grid = Control<QTableWidget>(w, "grdIxx");
    // The paste starts at row 1 of the tare column.
    grid->setCurrentCell(1, 1);
    // Only the first field of each line is taken, and blank lines are skipped. This gives 0.4, 0.5
    // and 0.6 written from row 1 down, replacing the tare 0.35.
    QApplication::clipboard()->setText("0.4\r\n0.5\tignored\n\n0.6\n");
    Control<QPushButton>(w, "cmdPaste")->click();
    EXPECT_EQ(w.Readings()[ReadQuantity::Ixx].tare, (std::vector<double>{0.25, 0.4, 0.5, 0.6}));
    EXPECT_EQ(w.Readings()[ReadQuantity::Ixx].head, (std::vector<double>{3.0, 3.2}));
    EXPECT_TRUE(Summary(w, "lblIxx").contains("Tare: n 4")) << Summary(w, "lblIxx").toStdString();
}

TEST_F(ReadingsWindowTest, ApplyRefusesACellThatIsNoNumber)
{
    frmReadings& w = OpenAlone(SomeReadings());
    // The cell at row index 1 is named row 2 in the message. The window also turns to page 8, CMy,
    // to show it.
    Put(w, "grdCMy", 1, 0, "12..5");
    Control<QPushButton>(w, "cmdApply")->click();
    EXPECT_EQ(applied, 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(dialogs.Texts(), QStringList{"\"12..5\" on the CMy page, row 2, is not a number. "
                                           "Correct it or clear it, then Apply again."});
    EXPECT_EQ(Control<QTabWidget>(w, "tabReadings")->currentIndex(), 8);
}

TEST_F(ReadingsWindowTest, ApplyRefusesAValueTakenNoSingleHolds)
{
    frmReadings& w = OpenAlone({});
    // The value taken is 3e38 − (−3e38) = 6e38, past the largest float, about 3.4e38. Apply is
    // refused.
    Put(w, "grdIyz", 0, 0, "3e38");
    Put(w, "grdIyz", 0, 1, "-3e38");
    Control<QPushButton>(w, "cmdApply")->click();
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(dialogs.Texts(), QStringList{"The value taken on the yz page is out of range."});
}

TEST_F(ReadingsWindowTest, TheReferenceBodyIsJudgedAgainstItsCertificate)
{
    frmReadings& w = OpenAlone({}, CalibrationCheck{1000, 1.5, {{1012, 1014}, {10, 10}}});
    EXPECT_EQ(Control<QLineEdit>(w, "txtCertificate")->text(), "1000");
    // 2u = 2·sqrt(1.5² + 1²) = 3.61. The Type A part, 1, is the spread 1.414 of 1012 and 1014
    // divided by sqrt 2, since the tares do not vary. With u 0.5 it becomes 2·sqrt(0.25 + 1) =
    // 2.24.
    EXPECT_TRUE(Summary(w, "lblCalibration").contains("deviation +3, within 2u = 3.61"))
        << Summary(w, "lblCalibration").toStdString();
    Control<QLineEdit>(w, "txtCertificateU")->setText("0.5");
    EXPECT_TRUE(Summary(w, "lblCalibration").contains("deviation +3, OUTSIDE 2u = 2.24"))
        << Summary(w, "lblCalibration").toStdString();
    // Apply is accepted even with the reference body outside its certificate.
    Control<QPushButton>(w, "cmdApply")->click();
    EXPECT_EQ(applied, 1);
    ASSERT_TRUE(w.Calibration());
    EXPECT_EQ(w.Calibration()->certificateUncertainty, 0.5);
    // A later window without a document's check starts from this reference body.
    frmReadings& next = OpenAlone({});
    // Replacing alone opens a fresh window. It starts from the reference body the last Apply
    // saved.
    EXPECT_EQ(Control<QLineEdit>(next, "txtCertificate")->text(), "1000");
    EXPECT_EQ(Control<QLineEdit>(next, "txtCertificateU")->text(), "0.5");
}

// Head, Reference Body keeps the certificate in the settings, where a
// readings window of a document without a check of its own starts from.
TEST_F(ReadingsWindowTest, TheReferenceBodyIsEnteredInTheSettings)
{
    // The timer fires after mnuReferenceBody_Click has opened its modal dialog. An ASSERT failing
    // inside the lambda returns only from the lambda.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<ui::frmReferenceBody*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        Control<QDoubleSpinBox>(*dialog, "txtCertificate")->setValue(5012.5);
        Control<QDoubleSpinBox>(*dialog, "txtCertificateU")->setValue(1.25);
        dialog->accept();
    });
    window->mnuReferenceBody_Click();
    frmReadings& w = OpenAlone({});
    EXPECT_EQ(Control<QLineEdit>(w, "txtCertificate")->text(), "5012.5");
    EXPECT_EQ(Control<QLineEdit>(w, "txtCertificateU")->text(), "1.25");
    // Cancel keeps it.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<ui::frmReferenceBody*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Control<QDoubleSpinBox>(*dialog, "txtCertificate")->value(), 5012.5);
        Control<QDoubleSpinBox>(*dialog, "txtCertificate")->setValue(1);
        dialog->reject();
    });
    window->mnuReferenceBody_Click();
    // The cancelled dialog left the saved reference body at 5012.5, not 1.
    ASSERT_TRUE(ui::LoadReferenceBody());
    EXPECT_EQ(ui::LoadReferenceBody()->certificate, 5012.5);
}

TEST_F(ReadingsWindowTest, ApplyWritesTheValuesTakenIntoTheEditorsBoxes)
{
    AddClubs({"A"});
    ui::frmEdit& e = Open();
    TypeWorkedExample(e);
    Control<QPushButton>(e, "cmdReadings")->click();
    frmReadings* w = e.ReadingsWindow();
    ASSERT_NE(w, nullptr);
    // Ixx is (3.1 + 3.0) / 2 − 0.2 = 2.85. CMz has one reading, 5.5.
    Put(*w, "grdIxx", 0, 0, "3.1");
    Put(*w, "grdIxx", 1, 0, "3.0");
    Put(*w, "grdIxx", 0, 1, "0.2");
    Put(*w, "grdCMz", 0, 0, "5.5");
    Control<QPushButton>(*w, "cmdApply")->click();
    EXPECT_EQ(Control<QLineEdit>(e, "txtIxx")->text(), "2.85");
    EXPECT_EQ(Control<QLineEdit>(e, "txtCMz")->text(), "5.5");
    // Those without readings keep what was typed.
    EXPECT_EQ(Control<QLineEdit>(e, "txtIyy")->text(), "3.25");
    // The editor keeps the raw readings, not only the value taken.
    EXPECT_EQ(e.Readings()[ReadQuantity::Ixx].head, (std::vector<double>{3.1, 3.0}));

    // Calculate gives the results the readings' own uncertainty.
    e.Command1_Click();
    EXPECT_TRUE(Control<QPlainTextEdit>(e, "Text4")->toolTip().contains(QStringLiteral("\u00B1")))
        << Control<QPlainTextEdit>(e, "Text4")->toolTip().toStdString();

    // Update keeps them with the head, as one edit Undo takes back.
    e.Command4_Click();
    // Update stores the readings at head 1 along with Ixx. A single Undo takes both back to empty
    // and 0.
    EXPECT_EQ(window->ReadingsAt(1), e.Readings());
    EXPECT_EQ(data.ClubList.At(1).Measurements.Ixx, 2.85f);
    window->mnuUndo_Click();
    EXPECT_TRUE(window->ReadingsAt(1).Empty());
    EXPECT_EQ(data.ClubList.At(1).Measurements.Ixx, 0.0f);
}

TEST_F(ReadingsWindowTest, CancelChangesNothing)
{
    AddClubs({"A"});
    ui::frmEdit& e = Open();
    TypeWorkedExample(e);
    Control<QPushButton>(e, "cmdReadings")->click();
    frmReadings* w = e.ReadingsWindow();
    Put(*w, "grdIxx", 0, 0, "99");
    // The queued Yes answers the discard question that Cancel puts.
    dialogs.answers = {ui::MessageAnswer::Yes};
    Control<QPushButton>(*w, "cmdCancel")->click();
    EXPECT_EQ(dialogs.Texts(), QStringList{"Discard all the changes?"});
    EXPECT_FALSE(w->isVisible());
    // Ixx keeps the value typed before, not one built from 99, and the editor holds no readings.
    EXPECT_EQ(Control<QLineEdit>(e, "txtIxx")->text(), "2.85");
    EXPECT_TRUE(e.Readings().Empty());
}

// Escape, the close box and Cancel let what was typed go only when the user
// says so, as the editor's close box does; with nothing typed they close at
// once.
TEST_F(ReadingsWindowTest, ClosingAsksWhenAnythingWasTyped)
{
    // Each of three ways of closing is tried against each of three kinds of change.
    const std::pair<const char*, std::function<void(frmReadings&)>> ways[] = {
        {"Escape", [](frmReadings& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"close box", [](frmReadings& w) { w.close(); }},
        {"Cancel", [](frmReadings& w) { Control<QPushButton>(w, "cmdCancel")->click(); }},
    };
    const std::pair<const char*, std::function<void(frmReadings&)>> typings[] = {
        {"a reading", [](frmReadings& w) { Put(w, "grdIyy", 0, 0, "4.1"); }},
        {"a reading cleared", [](frmReadings& w) { Put(w, "grdMass", 2, 0, ""); }},
        {"the certificate",
         [](frmReadings& w) { Control<QLineEdit>(w, "txtCertificate")->setText("1000"); }},
    };
    for (const auto& [way, close] : ways) {
        // An untouched window closes at once without a message.
        frmReadings& untouched = OpenAlone(SomeReadings());
        dialogs.messages.clear();
        close(untouched);
        EXPECT_FALSE(untouched.isVisible()) << way;
        EXPECT_TRUE(dialogs.messages.empty()) << way;
        for (const auto& [typing, type] : typings) {
            frmReadings& w = OpenAlone(SomeReadings());
            // Clearing a cell counts as a change just as typing does.
            type(w);
            const HeadReadings typed = w.Readings();
            dialogs.messages.clear();
            // Answering No keeps the window open with what was typed. Answering Yes then closes
            // it.
            dialogs.answers = {ui::MessageAnswer::No};
            close(w);
            EXPECT_TRUE(w.isVisible()) << way << ", " << typing;
            ASSERT_EQ(dialogs.messages.size(), 1u) << way << ", " << typing;
            EXPECT_EQ(dialogs.messages[0].text, "Discard all the changes?");
            EXPECT_EQ(dialogs.messages[0].buttons, ui::MessageButtons::YesNo);
            EXPECT_EQ(w.Readings(), typed);
            dialogs.answers = {ui::MessageAnswer::Yes};
            close(w);
            EXPECT_FALSE(w.isVisible()) << way << ", " << typing;
        }
    }
    // No close path ever applies anything.
    EXPECT_EQ(applied, 0);
}

// Apply of a head's readings and of the check against the reference body
// is one step of Undo; a certificate changed in Head, Reference Body is a
// change of the document's check, another step. Each marks the document
// until it is saved or undone.
TEST_F(ReadingsWindowTest, TheCalibrationCheckChangesAsEditsOnTheUndoStack)
{
    AddClubs({"A"});
    TemporaryFolder folder;
    const QString path = QString::fromStdString((folder.path() / "checked.orvw").string());
    dialogs.choices.push_back({path, QStringLiteral("checked.orvw")});
    // Saving first gives an unmodified document, so modified states below are measured from this
    // save.
    window->mnuSaveAs_Click();
    ASSERT_FALSE(window->isWindowModified());

    // Selects the first head's whole row, so the Readings menu opens that head's window.
    Grid("fpSpread1").SelectBlock(0, 1, ui::kGridColumns, 1);
    window->mnuReadings_Click();
    frmReadings* w = window->ReadingsWindow();
    ASSERT_NE(w, nullptr);
    Put(*w, "grdIzz", 0, 0, "4.8");
    Control<QLineEdit>(*w, "txtCertificate")->setText("1000");
    Control<QLineEdit>(*w, "txtCertificateU")->setText("1");
    Put(*w, "grdCalibration", 0, 0, "1003");
    // One Apply stores both the Izz reading and the calibration check.
    Control<QPushButton>(*w, "cmdApply")->click();
    ASSERT_TRUE(window->Calibration());
    EXPECT_EQ(window->Calibration()->readings.head, std::vector<double>{1003});
    EXPECT_TRUE(window->isWindowModified());

    // One Undo removes both the check and the readings. Back at the saved state, the document is
    // no longer marked.
    window->mnuUndo_Click();
    EXPECT_FALSE(window->Calibration());
    EXPECT_TRUE(window->ReadingsAt(1).Empty());
    EXPECT_FALSE(window->isWindowModified());
    window->mnuRedo_Click();
    EXPECT_TRUE(window->isWindowModified());
    dialogs.answers = {ui::MessageAnswer::Yes};
    window->mnuSave_Click();
    EXPECT_FALSE(window->isWindowModified());

    // The dialog shows the certificate the document's check was judged with.
    ui::SaveReferenceBody({2000, 3});
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<ui::frmReferenceBody*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The dialog shows 1000, the document's certificate, not the 2000 just saved to the
        // settings.
        EXPECT_EQ(Control<QDoubleSpinBox>(*dialog, "txtCertificate")->value(), 1000);
        Control<QDoubleSpinBox>(*dialog, "txtCertificate")->setValue(1001.5);
        dialog->accept();
    });
    window->mnuReferenceBody_Click();
    ASSERT_TRUE(window->Calibration());
    // Accepting changes the document's certificate and the settings, but keeps the check's
    // readings.
    EXPECT_EQ(window->Calibration()->certificate, 1001.5);
    EXPECT_EQ(window->Calibration()->readings.head, std::vector<double>{1003});
    EXPECT_EQ(ui::LoadReferenceBody()->certificate, 1001.5);
    EXPECT_TRUE(window->isWindowModified());
    // Undo of the certificate change returns to the saved state, so the mark clears.
    window->mnuUndo_Click();
    EXPECT_EQ(window->Calibration()->certificate, 1000);
    EXPECT_FALSE(window->isWindowModified());
    // At the save: New asks nothing.
    dialogs.messages.clear();
    window->mnuNew_Click();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(window->Calibration());
}

// Head, Readings: Apply stores the readings and the values taken with the
// results computed, as one edit Undo takes back; the head's row header and
// the head window mark it; the readings follow the head through Delete and
// Undo, into the workbook and back.
TEST_F(ReadingsWindowTest, TheHeadMenusReadingsFollowTheHeadIntoTheWorkbook)
{
    AddClubs({"A", "B"});
    // Head B is stored with its computed results in row 2 and flushed to the window before its
    // readings are opened.
    ClubMeasurements b = WorkedExample(200, 60);
    b.ClubName = "B";
    data.ClubList.Store(2, b, ComputeEllipsoidOfInertia(b).Results);
    window->FlushData();
    Grid("fpSpread1").SelectBlock(0, 2, ui::kGridColumns, 2);
    window->mnuReadings_Click();
    frmReadings* w = window->ReadingsWindow();
    ASSERT_NE(w, nullptr);
    // The title joins the head's number and name, trimmed so an empty number leaves no leading
    // space.
    EXPECT_EQ(w->windowTitle(),
              QStringLiteral("Readings - ")
                  + QString::fromStdString(b.ClubNo + " " + b.ClubName).trimmed());
    // Izz is (4.8 + 5.0) / 2 − 0.1 = 4.8.
    Put(*w, "grdIzz", 0, 0, "4.8");
    Put(*w, "grdIzz", 1, 0, "5.0");
    Put(*w, "grdIzz", 0, 1, "0.1");
    Control<QPushButton>(*w, "cmdApply")->click();
    EXPECT_EQ(data.ClubList.At(2).Measurements.Izz, 4.8f);
    // Apply also recomputes the stored results from the new Izz.
    EXPECT_EQ(data.ClubList.At(2).Results,
              ComputeEllipsoidOfInertia(data.ClubList.At(2).Measurements).Results);
    const auto headerTip = [&](int row) {
        return Table().headerData(row, Qt::Vertical, Qt::ToolTipRole).toString();
    };
    // Grid row 1 is head 2, so it is header row 1 that carries the readings note and row 0 that
    // does not.
    EXPECT_TRUE(headerTip(1).endsWith("Readings: 2 of Izz")) << headerTip(1).toStdString();
    EXPECT_FALSE(headerTip(0).contains("Readings"));

    window->mnuHeadWindow_Click();
    const QString numbers = Control<QTextBrowser>(*window->HeadWindow(), "txtNumbers")
                                ->toPlainText();
    EXPECT_TRUE(numbers.contains("Readings: 2 of Izz")) << numbers.toStdString();
    EXPECT_TRUE(numbers.contains("Value taken"));

    // Delete head A: B's readings move up with it; Undo puts them back.
    Grid("fpSpread1").SelectBlock(0, 1, ui::kGridColumns, 1);
    // Deleting head A moves B's readings from head 2 to head 1, and Undo moves them back.
    Click("Command3");
    EXPECT_EQ(window->ReadingsAt(1)[ReadQuantity::Izz].head, (std::vector<double>{4.8, 5.0}));
    window->mnuUndo_Click();
    EXPECT_TRUE(window->ReadingsAt(1).Empty());
    EXPECT_EQ(window->ReadingsAt(2)[ReadQuantity::Izz].tare, (std::vector<double>{0.1}));

    TemporaryFolder folder;
    const QString path = QString::fromStdString((folder.path() / "read.orvw").string());
    dialogs.choices.push_back({path, QStringLiteral("read.orvw")});
    window->mnuSaveAs_Click();
    // The saved workbook keeps the readings under head 2 and none under head 1.
    const Document saved = ReadDocument(folder.path() / "read.orvw");
    EXPECT_EQ(saved.Extras.Heads.At(2).readings, window->ReadingsAt(2));
    EXPECT_TRUE(saved.Extras.Heads.At(1).readings.Empty());

    // Undo of the readings' Apply: the readings and the value go together.
    window->mnuUndo_Click();
    // After the Delete has been undone, this Undo takes back the Apply. It removes the readings
    // and B's Izz together.
    EXPECT_TRUE(window->ReadingsAt(2).Empty());
    EXPECT_EQ(data.ClubList.At(2).Measurements.Izz, b.Izz);
    EXPECT_FALSE(headerTip(1).contains("Readings"));

    dialogs.answers.push_back(ui::MessageAnswer::No); // the unsaved Undo is not saved
    dialogs.choices.push_back({path, QStringLiteral("read.orvw")});
    // Opening the saved workbook again brings back head 2's readings.
    window->mnuOpen_Click();
    EXPECT_EQ(window->ReadingsAt(2)[ReadQuantity::Izz].head, (std::vector<double>{4.8, 5.0}));
}

} // namespace
} // namespace orv::testing
