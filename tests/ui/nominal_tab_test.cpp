// The head window's Nominal tab: a pasted CAD text (its L's products of
// inertia, or tensor elements at the switch) or typed values become the
// head's nominal at Apply, as an edit Undo takes back, the nominal follows
// its head through Delete and its Undo and into the saved workbook, and
// what cannot be a nominal is said on the page and changes nothing.
#include "tests/inertia/worked_example.h"
#include "tests/support/test_files.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/head/frm_head.h"
#include "ui/head/nominal_page.h"
#include "ui/main/club_table.h"
#include "workbook/document_file.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>

#include <array>

namespace orv::testing {
namespace {

using ui::MessageAnswer;

// The worked example's tensor [[2, -0.1, 0.05], [-0.1, 3, 0.2], [0.05, 0.2,
// 3.5]] kg-cm^2 as a CAD program reports it, in g-mm^2: the off-diagonal
// L's are the products of inertia, minus the tensor's elements.
const char* const kCadText = "Mass = 200.00 grams\n"
                             "Center of mass: ( millimeters )\n"
                             "\tX = 10.00\n\tY = -20.00\n\tZ = 5.00\n"
                             "Moments of inertia: ( grams *  square millimeters )\n"
                             "Taken at the center of mass and aligned with the output coordinate "
                             "system.\n"
                             "\tLxx = 200000.00\tLxy = 10000.00\tLxz = -5000.00\n"
                             "\tLyx = 10000.00\tLyy = 300000.00\tLyz = -20000.00\n"
                             "\tLzx = -5000.00\tLzy = -20000.00\tLzz = 350000.00\n";

// Opens a workbook of three worked-example heads in slots 1 to 3 through the window's Open
// command, then shows slot 2 in the head window, so every test starts on a stored head whose
// nominal it sets itself.
class NominalTabTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // Four records so that indices 1 to 3 carry heads; index 0 stays a default record, which
        // the last test shows as holding no stored head.
        std::vector<ClubRecord> heads(4);
        for (int i = 1; i <= 3; ++i) {
            heads[static_cast<std::size_t>(i)].Measurements = WorkedExample();
            // Each head's ClubNo is its slot number, so the heads can be told apart in the grid
            // and the saved file.
            heads[static_cast<std::size_t>(i)].Measurements.ClubNo = std::to_string(i);
        }
        // The file is written first so that Open reads it from disk as it would a user's workbook.
        SaveWorkbook(Path(), heads, {});
        // The scripted file dialog answers Open with this path; the empty message list afterwards
        // shows that the load raised no message box.
        dialogs.choices.push_back(
            {QString::fromStdString(Path().string()), QStringLiteral("heads.orvw")});
        window->mnuOpen_Click();
        ASSERT_TRUE(dialogs.messages.empty());
        window->mnuHeadWindow_Click();
        head = window->HeadWindow();
        // Slot 2 has a head on each side, which lets the Delete test move this head's nominal down
        // to slot 1 and back.
        head->ShowSlot(2);
    }

    // The workbook lives in the fixture's temporary folder, so each test has its own file.
    [[nodiscard]] std::filesystem::path Path() const { return folder.path() / "heads.orvw"; }
    [[nodiscard]] ui::NominalPage& Page() const { return head->Nominal(); }
    // Each helper finds a control on the Nominal page by its object name.
    [[nodiscard]] QLineEdit* Field(const char* name) const
    {
        return Control<QLineEdit>(Page(), name);
    }
    void Press(const char* name) const { Control<QPushButton>(Page(), name)->click(); }
    // Paste, then Apply as it was read.
    void PasteAndApply(const QString& text) const
    {
        // Paste reads the system clipboard, so the tests set the clipboard directly.
        QApplication::clipboard()->setText(text);
        Press("cmdPasteNominal");
        Press("cmdApplyNominal");
    }
    [[nodiscard]] QLabel* Convention() const
    {
        return Control<QLabel>(Page(), "lblNominalConvention");
    }
    [[nodiscard]] QString Comparison() const
    {
        return Control<QTextBrowser>(Page(), "txtComparison")->toPlainText();
    }
    [[nodiscard]] QString Problem() const
    {
        return Control<QLabel>(Page(), "lblNominalProblem")->text();
    }
    // Nominals are checked in the main window's ClubTable rather than in the page's fields, so the
    // test sees what Apply actually stored.
    [[nodiscard]] const ui::ClubTable& Table() const
    {
        return *window->findChild<ui::ClubTable*>();
    }

    TemporaryFolder folder;
    // Set in SetUp from the main window; null before that.
    ui::frmHead* head = nullptr;
};

TEST_F(NominalTabTest, APastedCadTextIsTheHeadsNominalAndUndoTakesItBack)
{
    // fromLatin1 is enough because kCadText is plain ASCII.
    QApplication::clipboard()->setText(QString::fromLatin1(kCadText));
    Press("cmdPasteNominal");
    // An empty problem label means the pasted text was read.
    EXPECT_EQ(Problem(), QString());
    // Only proposed: the convention it was read in is said until Apply.
    EXPECT_FALSE(Table().HeadAt(2).nominal);
    // Paste alone neither stores anything nor marks the document modified.
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_FALSE(Convention()->isHidden());
    EXPECT_EQ(Convention()->text(), QStringLiteral("read as products of inertia, P = \u222Bxy dm"));
    Press("cmdApplyNominal");
    // Once applied, the values are no longer a proposal, so the convention label goes.
    EXPECT_TRUE(Convention()->isHidden());
    ASSERT_TRUE(Table().HeadAt(2).nominal);
    // Only the shown head gets the nominal.
    EXPECT_FALSE(Table().HeadAt(1).nominal);
    const HeadNominal& pasted = *Table().HeadAt(2).nominal;
    EXPECT_EQ(pasted.Mass, 200);
    // Tensor[3] is Txy: the CAD's Lxy of 10000 g·mm² is 0.1 kg·cm² (1 kg·cm² = 100000 g·mm²), and
    // negating the product of inertia gives -0.1.
    EXPECT_DOUBLE_EQ(pasted.Tensor[3], -0.1);
    EXPECT_EQ(Field("txtNominalTxy")->text(), "-0.1");
    EXPECT_TRUE(window->isWindowModified());
    // With no tolerances entered there is nothing to judge the head against.
    EXPECT_TRUE(Comparison().contains(QStringLiteral("no tolerance is given")));

    Field("txtTolMass")->setText(QStringLiteral("0.5"));
    Field("txtTolCM")->setText(QStringLiteral("0.25"));
    // A trailing % makes the tolerance a percentage, stored as the true flag of
    // NominalTolerance{1, true}.
    Field("txtTolT")->setText(QStringLiteral("1%"));
    // Each Apply is its own undoable edit; this is the second.
    Press("cmdApplyNominal");
    EXPECT_EQ(Table().HeadAt(2).nominal->TolT, (NominalTolerance{1, true}));
    // The heads' readings are the worked example the pasted text describes, so they fall within
    // these tolerances.
    EXPECT_TRUE(Comparison().contains(QStringLiteral("Against the nominal: within.")))
        << Comparison().toStdString();
    // A nominal CMz of 6 puts the head 1 mm off, beyond the 0.25 mm tolerance.
    Field("txtNominalCMz")->setText(QStringLiteral("6"));
    Press("cmdApplyNominal");
    EXPECT_TRUE(Comparison().contains(QStringLiteral("Against the nominal: outside CMz.")));

    // The three Undos take back the three Applies in reverse: first the CMz edit, then the
    // tolerances, then the nominal itself, and the fields follow the stored value each time.
    window->mnuUndo_Click();
    EXPECT_EQ(Table().HeadAt(2).nominal->CM[2], 5);
    EXPECT_EQ(Field("txtNominalCMz")->text(), "5");
    window->mnuUndo_Click();
    EXPECT_FALSE(Table().HeadAt(2).nominal->TolT);
    window->mnuUndo_Click();
    EXPECT_FALSE(Table().HeadAt(2).nominal);
    EXPECT_EQ(Field("txtNominalMass")->text(), QString());
    // After the last Undo the document is back in its state at Open, so it is no longer modified.
    EXPECT_FALSE(window->isWindowModified());
}

// A report whose L's are tensor elements after all: the switch negates the
// off-diagonal fields before Apply, and back again.
TEST_F(NominalTabTest, TheSwitchReadsThePastedNumbersInTheOtherConvention)
{
    QApplication::clipboard()->setText(QString::fromLatin1(kCadText));
    Press("cmdPasteNominal");
    // The pasted products of inertia are shown already negated as tensor elements: Lxy 10000
    // becomes -0.1, Lyz -20000 becomes 0.2 and Lzx -5000 becomes 0.05.
    EXPECT_EQ(Field("txtNominalTxy")->text(), "-0.1");
    EXPECT_EQ(Field("txtNominalTyz")->text(), "0.2");
    EXPECT_EQ(Field("txtNominalTzx")->text(), "0.05");
    auto* other = Control<QPushButton>(Page(), "cmdNominalConvention");
    EXPECT_FALSE(other->isHidden());
    // The switch flips the sign of only the three off-diagonal fields; Txx keeps its 2.
    Press("cmdNominalConvention");
    EXPECT_EQ(Convention()->text(),
              QStringLiteral("read as tensor elements, T = \u2212\u222Bxy dm"));
    EXPECT_EQ(Field("txtNominalTxy")->text(), "0.1");
    EXPECT_EQ(Field("txtNominalTyz")->text(), "-0.2");
    EXPECT_EQ(Field("txtNominalTzx")->text(), "-0.05");
    EXPECT_EQ(Field("txtNominalTxx")->text(), "2");
    // Switching changes the fields only; nothing is stored until Apply.
    EXPECT_FALSE(Table().HeadAt(2).nominal);
    Press("cmdApplyNominal");
    ASSERT_TRUE(Table().HeadAt(2).nominal);
    // The tensor is stored as Txx, Tyy, Tzz, Txy, Tyz, Tzx, with the switched signs.
    EXPECT_EQ(Table().HeadAt(2).nominal->Tensor,
              (std::array<double, 6>{2, 3, 3.5, 0.1, -0.2, -0.05}));
    // After Apply the switch is hidden along with its label.
    EXPECT_TRUE(other->isHidden());

    // A row of numbers is read as tensor elements; the switch goes to
    // products and back.
    QApplication::clipboard()->setText(QStringLiteral("200 10 -20 5 2 3 3.5 -0.1 0.2 0"));
    Press("cmdPasteNominal");
    EXPECT_EQ(Convention()->text(),
              QStringLiteral("read as tensor elements, T = \u2212\u222Bxy dm"));
    // Switching to products negates Txy to 0.1; Tzx stays 0.
    Press("cmdNominalConvention");
    EXPECT_EQ(Field("txtNominalTxy")->text(), "0.1");
    EXPECT_EQ(Field("txtNominalTzx")->text(), "0");
    // A second press restores the first reading, and the label says tensor elements again.
    Press("cmdNominalConvention");
    EXPECT_EQ(Field("txtNominalTxy")->text(), "-0.1");
    EXPECT_EQ(Convention()->text(),
              QStringLiteral("read as tensor elements, T = \u2212\u222Bxy dm"));
    // Another head shown: the paste was not applied and is gone.
    head->ShowSlot(1);
    EXPECT_TRUE(Convention()->isHidden());
    EXPECT_FALSE(Table().HeadAt(1).nominal);
}

// In the units chosen the nominal is shown in them, each named beside its
// boxes, and what is typed is read in the unit named; a nominal left as it
// was applies unchanged to the bit.
TEST_F(NominalTabTest, ShownAndTypedInTheUnitsChosen)
{
    QApplication::clipboard()->setText(QString::fromLatin1(kCadText));
    Press("cmdPasteNominal");
    Field("txtTolMass")->setText(QStringLiteral("0.5"));
    // 0.254 mm is 0.01 in, which is how the field shows it once inches are chosen.
    Field("txtTolCM")->setText(QStringLiteral("0.254"));
    Press("cmdApplyNominal");
    const HeadNominal before = *Table().HeadAt(2).nominal;
    // Moments in g·cm², lengths in inches, masses in ounces.
    head->SetUnits({MomentUnit::GCm2, LengthUnit::In, MassUnit::Oz});
    // A field's caption is the label whose buddy is that field; the & in a caption marks its
    // shortcut letter.
    const auto caption = [this](QLineEdit* field) {
        for (QLabel* label : Page().findChildren<QLabel*>())
            if (label->buddy() == field)
                return label->text();
        return QString();
    };
    EXPECT_EQ(caption(Field("txtNominalMass")), QStringLiteral("Mass (&oz):"));
    EXPECT_EQ(caption(Field("txtNominalCMx")), QStringLiteral("CG x, y, z (in):"));
    EXPECT_EQ(caption(Field("txtNominalTxx")), QStringLiteral("Txx, Tyy, Tzz (g\u00B7cm\u00B2):"));
    EXPECT_EQ(caption(Field("txtTolCM")), QStringLiteral("\u00B1 in:"));
    // Tab goes as the rows read: a row's values, then its tolerance.
    EXPECT_EQ(Field("txtNominalMass")->nextInFocusChain(), Field("txtTolMass"));
    EXPECT_EQ(Field("txtTolMass")->nextInFocusChain(), Field("txtNominalCMx"));
    EXPECT_EQ(Field("txtTolCM")->nextInFocusChain(), Field("txtNominalTxx"));
    EXPECT_EQ(Field("txtTolT")->nextInFocusChain(), Field("txtNominalTxy"));
    // 2 kg·cm² is shown as 2000 g·cm², and Txy's -0.1 as -100.
    EXPECT_EQ(Field("txtNominalTxx")->text(), QStringLiteral("2000"));
    EXPECT_EQ(Field("txtNominalTxy")->text(), QStringLiteral("-100"));
    // 0.254 mm / 25.4 mm per inch = 0.01 in.
    EXPECT_EQ(Field("txtTolCM")->text(), QStringLiteral("0.01"));
    EXPECT_TRUE(Comparison().contains(QStringLiteral("oz"))) << Comparison().toStdString();
    Press("cmdApplyNominal");
    EXPECT_EQ(*Table().HeadAt(2).nominal, before);
    // Typed values are converted back to stored units: 0.25 in × 25.4 = 6.35 mm, 3600 g·cm² = 3.6
    // kg·cm² (Tensor[2] is Tzz), and 7 oz × 28.349523125 g/oz.
    Field("txtNominalCMz")->setText(QStringLiteral("0.25"));
    Field("txtNominalTzz")->setText(QStringLiteral("3600"));
    Field("txtNominalMass")->setText(QStringLiteral("7"));
    Press("cmdApplyNominal");
    EXPECT_DOUBLE_EQ(Table().HeadAt(2).nominal->CM[2], 6.35);
    EXPECT_DOUBLE_EQ(Table().HeadAt(2).nominal->Tensor[2], 3.6);
    EXPECT_DOUBLE_EQ(Table().HeadAt(2).nominal->Mass, 7 * 28.349523125);
}

TEST_F(NominalTabTest, TheNominalFollowsItsHeadThroughDeleteAndIntoTheWorkbook)
{
    // A mass of 199 marks this nominal so it can be followed from slot to slot.
    PasteAndApply(QStringLiteral("199 10 -20 5 2 3 3.5 -0.1 0.2 0.05"));
    ASSERT_TRUE(Table().HeadAt(2).nominal);
    // Selects a whole grid row; the Yes is queued for Delete's confirmation. What follows shows
    // that slot 1 is deleted, so the shown head moves down to slot 1.
    Grid("fpSpread1").SelectBlock(0, 1, ui::kGridColumns, 1);
    dialogs.answers.push_back(MessageAnswer::Yes);
    window->Command3_Click();
    // Three heads have become two.
    ASSERT_EQ(data.ClubList.HighestIndex(), 2);
    EXPECT_EQ(Table().HeadAt(1).nominal->Mass, 199);
    EXPECT_FALSE(Table().HeadAt(2).nominal);
    // Undo puts the deleted head back, and the nominal returns to slot 2 with its head.
    window->mnuUndo_Click();
    EXPECT_FALSE(Table().HeadAt(1).nominal);
    EXPECT_EQ(Table().HeadAt(2).nominal->Mass, 199);

    // The queued Yes answers the question Save raises.
    dialogs.answers.push_back(MessageAnswer::Yes);
    window->mnuSave_Click();
    const Workbook saved = ReadWorkbook(Path());
    // The saved workbook keeps the nominal in its extras, at the same slot as in the table.
    EXPECT_EQ(saved.Extras.Heads.At(2).nominal, Table().HeadAt(2).nominal);
    EXPECT_FALSE(saved.Extras.Heads.At(1).nominal);

    // The head is shown again so that Clear acts on it; clearing is an edit that marks the saved
    // window modified again.
    head->ShowSlot(2);
    Press("cmdClearNominal");
    EXPECT_FALSE(Table().HeadAt(2).nominal);
    EXPECT_TRUE(window->isWindowModified());
}

// A pasted word of 500 digits is said by its start: the problem's label
// stays short and never widens the window.
TEST_F(NominalTabTest, AHugePastedWordIsCutBeforeItIsShown)
{
    // The width is taken before the paste so the check can show the long problem text did not
    // widen the window.
    const int width = window->width();
    // The digits and the x form one word of several hundred characters that cannot be read as a
    // mass.
    QApplication::clipboard()->setText(QStringLiteral("Mass = ") + QString(500, u'9')
                                       + QStringLiteral("x grams"));
    Press("cmdPasteNominal");
    EXPECT_TRUE(Problem().startsWith(QStringLiteral("The clipboard holds no nominal: ")));
    // The label quotes only the word's first 39 characters, then an ellipsis and the word's full
    // length.
    EXPECT_TRUE(
        Problem().contains(u'"' + QString(39, u'9') + QStringLiteral("... (503 characters)")))
        << Problem().toStdString();
    EXPECT_LT(Problem().size(), 200);
    // Processing events lets any layout change from the new label happen before the width is
    // compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->width(), width);
    EXPECT_FALSE(Table().HeadAt(2).nominal);
}

TEST_F(NominalTabTest, WhatCannotBeANominalIsSaidAndChangesNothing)
{
    // Prose that merely holds a number is not read as a nominal.
    QApplication::clipboard()->setText(QStringLiteral("Mass of the head: about 200 g"));
    Press("cmdPasteNominal");
    EXPECT_TRUE(Problem().startsWith(QStringLiteral("The clipboard holds no nominal: ")));
    EXPECT_FALSE(Table().HeadAt(2).nominal);

    // Each case changes one field of a freshly applied nominal; Apply must say the case's message
    // and leave the stored nominal as it was.
    const struct {
        const char* field;
        const char* text;
        const char* says;
    } cases[] = {{"txtNominalTyz", "0,2", "The nominal Tyz \"0,2\" is not a number."},
                 {"txtNominalMass", "0", "The nominal mass is not above 0."},
                 {"txtTolCM", "5%", "The tolerance \"5%\" is not an amount of 0 or more in mm."},
                 {"txtTolT", "-1",
                  "The tolerance \"-1\" is not an amount of 0 or more or a "
                  "percentage."},
                 {"txtTolMass", "150%",
                  "The tolerance \"150%\" is over 100 % of the value, which would allow any "
                  "sign."}};
    for (const auto& c : cases) {
        PasteAndApply(QStringLiteral("200 10 -20 5 2 3 3.5 -0.1 0.2 0.05"));
        const std::optional<HeadNominal> before = Table().HeadAt(2).nominal;
        ASSERT_TRUE(before);
        Field(c.field)->setText(QString::fromLatin1(c.text));
        Press("cmdApplyNominal");
        EXPECT_EQ(Problem(), QString::fromLatin1(c.says)) << c.field;
        EXPECT_EQ(Table().HeadAt(2).nominal, before) << c.field;
        // Clearing lets the next case start from a fresh paste and Apply.
        Press("cmdClearNominal");
    }
}

TEST_F(NominalTabTest, SavingAsAClubDataFileAsksBeforeDroppingTheNominals)
{
    // One nominal is stored, which the warning counts.
    PasteAndApply(QStringLiteral("200 10 -20 5 2 3 3.5 -0.1 0.2 0.05"));
    const std::filesystem::path plain = folder.path() / "plain.orv";
    // The save dialog picks plain.orv; the warning that follows is answered Cancel.
    dialogs.choices.push_back(
        {QString::fromStdString(plain.string()), QStringLiteral("plain.orv")});
    dialogs.chosen.push_back(QStringLiteral("Cancel"));
    window->mnuSaveAs_Click();
    // The warning names the file and the number of nominals that would be dropped.
    EXPECT_EQ(dialogs.Texts(),
              QStringList{QStringLiteral("A club data file keeps only the heads' measurements and "
                                         "results. Saving plain.orv as one drops 1 nominal.\n\n"
                                         "Save as a workbook instead to keep them.")});
    // Cancel writes nothing.
    EXPECT_FALSE(std::filesystem::exists(plain));
}

// The editor's values, not yet stored, are compared but cannot be given a
// nominal; no row, no nominal.
TEST_F(NominalTabTest, OnlyAStoredHeadTakesANominal)
{
    PasteAndApply(QStringLiteral("200 10 -20 5 2 3 3.5 -0.1 0.2 0.05"));
    // The pending values differ from the stored nominal only by 1 g of mass.
    ClubMeasurements pending = WorkedExample();
    pending.Mass = 201;
    // Pending values are the editor's, not a stored head, so the nominal fields are disabled while
    // the comparison still shows the 1 g as +1.00.
    head->ShowPending(pending);
    EXPECT_FALSE(Field("txtNominalMass")->isEnabled());
    EXPECT_TRUE(Comparison().contains(QStringLiteral("+1.00"))) << Comparison().toStdString();
    // Slot 0 holds no stored head: Paste is disabled and the comparison says there is nothing to
    // compare.
    head->ShowSlot(0);
    EXPECT_FALSE(Control<QPushButton>(Page(), "cmdPasteNominal")->isEnabled());
    EXPECT_EQ(Comparison(), QStringLiteral("No stored head is shown."));
}

} // namespace
} // namespace orv::testing
