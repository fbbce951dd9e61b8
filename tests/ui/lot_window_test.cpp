// A head's lot in the window: the editor's Lot, Serial and Measured at
// boxes stored by Update as one edit Undo takes back, a bad date or a long
// lot refused by name, the boxes placed where no designed control stands;
// the document's decision rule chosen, shown in the notes and the head
// window, undone and saved; the plot window's Lot view charting the chosen
// lot's heads at the chosen quantity and saving each picture format.
#include "inertia/decision_rule.h"
#include "inertia/driver_rules.h"
#include "inertia/ellipsoid_of_inertia.h"
#include "tests/inertia/worked_example.h"
#include "tests/support/processes.h"
#include "tests/support/test_files.h"
#include "tests/ui/editor_fixture.h"
#include "ui/head/frm_head.h"
#include "ui/head/head_numbers.h"
#include "ui/main/club_table.h"
#include "ui/platform/decision_rule_dialog.h"
#include "ui/platform/instrument_uncertainties.h"
#include "ui/plot/frm_plot.h"
#include "ui/report/measurement_report.h"
#include "workbook/workbook.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTimer>

namespace orv::testing {
namespace {

constexpr const char* kLotBoxes[] = {"txtLot", "txtSerial", "txtMeasuredAt"};
constexpr const char* kLotLabels[] = {"lblLot", "lblSerial", "lblMeasuredAt"};

class LotWindowTest : public EditorTest {
protected:
    LotWindowTest()
    {
        AddClubs({"A", "B"});
        window->Edits().setClean();
        window->show();
    }

    void Activate(int row) { Grid("fpSpread1").SelectBlock(0, row, ui::kGridColumns, row); }

    static void TypeLot(ui::frmEdit& e, const HeadLot& lot)
    {
        Control<QLineEdit>(e, "txtLot")->setText(QString::fromStdString(lot.lot));
        Control<QLineEdit>(e, "txtSerial")->setText(QString::fromStdString(lot.serial));
        Control<QLineEdit>(e, "txtMeasuredAt")->setText(QString::fromStdString(lot.measuredAt));
    }

    [[nodiscard]] QString Path(const char* name) const
    {
        return QString::fromStdString((folder.path() / name).string());
    }

    // The club table the grids show.
    [[nodiscard]] ui::ClubTable& Table() const { return *window->findChild<ui::ClubTable*>(); }

    [[nodiscard]] QString NoteOfRow(int row) const
    {
        return Table().data(Table().index(row - 1, 0), ui::NoteTextRole).toString();
    }

    // Head, Decision Rule..., the option chosen (and the probability).
    void ChooseDecision(const char* option, double probability = 0)
    {
        QTimer::singleShot(0, [option, probability] {
            auto* dialog = qobject_cast<ui::frmDecision*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            Control<QRadioButton>(*dialog, option)->setChecked(true);
            if (probability > 0)
                Control<QDoubleSpinBox>(*dialog, "txtProbability")->setValue(probability);
            dialog->accept();
        });
        window->mnuDecision_Click();
    }

    TemporaryFolder folder;
};

TEST_F(LotWindowTest, UpdateStoresTheLotWithTheValuesAndUndoTakesItBack)
{
    window->mnuHeadWindow_Click();
    Activate(2);
    ui::frmEdit& e = Open();
    for (const char* box : kLotBoxes)
        EXPECT_TRUE(Control<QLineEdit>(e, box)->text().isEmpty()) << box;
    TypeWorkedExample(e);
    const HeadLot lot{"L-17", "S-0042", "2026-03-14T09:30:00Z"};
    TypeLot(e, lot);
    const int edits = window->Edits().count();
    Control<QPushButton>(e, "Command4")->click();
    EXPECT_EQ(window->LotAt(2), lot);
    EXPECT_TRUE(window->LotAt(1).Empty());
    EXPECT_EQ(data.ClubList.At(2).Measurements.Mass, 200.0f);
    EXPECT_EQ(window->Edits().count(), edits + 1);
    // The head window states it under the head's name.
    const ui::frmHead& head = *window->HeadWindow();
    ASSERT_TRUE(head.Shown().has_value());
    EXPECT_EQ(head.Shown()->lot, lot);
    EXPECT_TRUE(Control<QTextBrowser>(head, "txtNumbers")
                    ->toPlainText()
                    .contains(QStringLiteral(
                        "Lot L-17, serial S-0042, measured at 2026-03-14T09:30:00Z.")));

    window->mnuUndo_Click();
    EXPECT_TRUE(window->LotAt(2).Empty());
    EXPECT_EQ(data.ClubList.At(2).Measurements.Mass, 0.0f);
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_TRUE(head.Shown()->lot.Empty());
    window->mnuRedo_Click();
    EXPECT_EQ(window->LotAt(2), lot);

    // Opened again, the editor shows what is stored.
    ui::frmEdit& again = Open();
    EXPECT_EQ(Control<QLineEdit>(again, "txtLot")->text(), "L-17");
    EXPECT_EQ(Control<QLineEdit>(again, "txtSerial")->text(), "S-0042");
    EXPECT_EQ(Control<QLineEdit>(again, "txtMeasuredAt")->text(), "2026-03-14T09:30:00Z");
}

TEST_F(LotWindowTest, ALotTypedAndDiscardedIsAChangeThatGoes)
{
    Activate(1);
    ui::frmEdit& e = Open();
    Control<QLineEdit>(e, "txtSerial")->setText(QStringLiteral("S-1"));
    dialogs.answers.push_back(ui::MessageAnswer::Yes);
    e.close();
    EXPECT_EQ(dialogs.Texts(), QStringList{"Discard all the changes?"});
    EXPECT_TRUE(window->LotAt(1).Empty());
}

struct RefusedLot {
    HeadLot lot;
    QString message;
    const char* focused;
};

void PrintTo(const RefusedLot& refused, std::ostream* out)
{
    *out << refused.lot.lot.size() << " bytes of lot, measured at \"" << refused.lot.measuredAt
         << '"';
}

class RefusedLotTest : public LotWindowTest, public ::testing::WithParamInterface<RefusedLot> { };

// Nothing is stored, the editor stays open, and the message names the box.
TEST_P(RefusedLotTest, UpdateRefusesItAndStoresNothing)
{
    Activate(1);
    ui::frmEdit& e = Open();
    TypeWorkedExample(e);
    TypeLot(e, GetParam().lot);
    const int edits = window->Edits().count();
    Control<QPushButton>(e, "Command4")->click();
    EXPECT_EQ(dialogs.Texts(), QStringList{GetParam().message});
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.focusWidget(), Control<QLineEdit>(e, GetParam().focused));
    EXPECT_TRUE(window->LotAt(1).Empty());
    EXPECT_EQ(data.ClubList.At(1).Measurements.Mass, 0.0f);
    EXPECT_EQ(window->Edits().count(), edits);
}

QString BadDate(const char* text)
{
    return QStringLiteral("Measured at holds \"%1\", which is no date and time. Write it as "
                          "2026-03-14, 2026-03-14 09:30 or 2026-03-14T09:30:00+01:00, then "
                          "Update again.")
        .arg(QLatin1String(text));
}

INSTANTIATE_TEST_SUITE_P(
    BadBoxes, RefusedLotTest,
    ::testing::Values(
        RefusedLot{{std::string(65, 'x'), "", ""},
                   "Lot holds 65 characters, but a lot's name is at most 64. Shorten it, then "
                   "Update again.",
                   "txtLot"},
        // 65 letters of two bytes each: characters are counted, not bytes.
        RefusedLot{{[] {
                        std::string name;
                        for (int k = 0; k < 65; ++k)
                            name += "\xC3\xA9";
                        return name;
                    }(),
                    "", ""},
                   "Lot holds 65 characters, but a lot's name is at most 64. Shorten it, then "
                   "Update again.",
                   "txtLot"},
        RefusedLot{{"L-1", "", "2026-02-30"}, BadDate("2026-02-30"), "txtMeasuredAt"},
        RefusedLot{{"L-1", "", "14/03/2026"}, BadDate("14/03/2026"), "txtMeasuredAt"},
        RefusedLot{{"L-1", "", "2026-03-14T25:00"}, BadDate("2026-03-14T25:00"), "txtMeasuredAt"}));

// At the edges: 64 characters of two bytes each, a date alone, a time with
// its zone's offset; spaces around a text are not kept.
TEST_F(LotWindowTest, UpdateTakesTheLongestLotAndEveryFormOfTheDate)
{
    std::string longest;
    for (int k = 0; k < 64; ++k)
        longest += "\xC3\xA9";
    const std::string dates[] = {"2026-03-14", "2026-03-14 09:30", "2026-03-14T09:30:00+01:00"};
    for (const std::string& date : dates) {
        Activate(1);
        ui::frmEdit& e = Open();
        TypeLot(e, {longest, "  S-9 ", date});
        Control<QPushButton>(e, "Command4")->click();
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.Texts().join(u'\n').toStdString();
        EXPECT_EQ(window->LotAt(1), (HeadLot{longest, "S-9", date}));
    }
}

// The boxes and their captions stand in room the design left free: they
// cover no other control, nor each other, and the editor keeps its size.
TEST_F(LotWindowTest, TheLotBoxesCoverNoOtherControl)
{
    ui::frmEdit& e = Open();
    std::vector<const QWidget*> added;
    for (const char* name : kLotBoxes)
        added.push_back(Control<QLineEdit>(e, name));
    for (const char* name : kLotLabels) {
        const QLabel* caption = Control<QLabel>(e, name);
        added.push_back(caption);
        EXPECT_NE(caption->buddy(), nullptr) << name;
    }
    const auto place = [&e](const QWidget* widget) {
        return QRect(widget->mapTo(&e, QPoint(0, 0)), widget->size());
    };
    int others = 0;
    for (const QWidget* other : e.findChildren<QWidget*>()) {
        const QWidget* parent = other->parentWidget();
        const bool control = parent == &e || qobject_cast<const QGroupBox*>(parent) != nullptr;
        if (!control || !other->isVisible())
            continue;
        ++others;
        for (const QWidget* mine : added) {
            if (other == mine)
                continue;
            EXPECT_TRUE(e.rect().contains(place(mine))) << mine->objectName().toStdString();
            EXPECT_FALSE(place(other).intersects(place(mine)))
                << mine->objectName().toStdString() << " covers "
                << other->objectName().toStdString();
        }
    }
    EXPECT_GT(others, 30);
}

// 6.6 +- 1.1 kg-cm^2 against the rule's 6.0 (an instrument of 10 %): zones
// cannot decide; simple acceptance calls it nonconforming; so does asking
// for a probability of conformity of 0.6, since p_c = 0.29 is below 0.4.
TEST_F(LotWindowTest, TheDecisionRuleChangesTheVerdictShownAndIsSaved)
{
    ClubMeasurements heavy = DiagonalTensor(6, 7, 8.4f);
    const double moment = IzcAt60(heavy);
    ASSERT_GT(moment, 6.0);
    ASSERT_LT(moment, 6.0 * 1.2);
    data.ClubList.Store(1, heavy, ComputeResults(heavy));
    window->FlushData();
    window->findChild<ui::InstrumentSettings*>()->Set({.reading = 10, .readingInPercent = true});
    window->mnuHeadWindow_Click();
    Activate(1);
    const ui::frmHead& head = *window->HeadWindow();
    EXPECT_TRUE(NoteOfRow(1).endsWith(": undecided.")) << NoteOfRow(1).toStdString();
    EXPECT_EQ(head.Shown()->rules.moment.verdict, Verdict::Undecided);
    window->Edits().setClean();

    ChooseDecision("optSimple");
    EXPECT_EQ(window->CurrentDocument().Decision(), DecisionRule{.kind = DecisionKind::Simple});
    EXPECT_TRUE(NoteOfRow(1).endsWith(": nonconforming.")) << NoteOfRow(1).toStdString();
    EXPECT_EQ(head.Shown()->rules.moment.verdict, Verdict::Nonconforming);
    EXPECT_TRUE(Control<QTextBrowser>(head, "txtNumbers")
                    ->toPlainText()
                    .contains(QStringLiteral("Decision rule simple:")));
    EXPECT_TRUE(window->isWindowModified());

    window->mnuUndo_Click();
    EXPECT_EQ(window->CurrentDocument().Decision(), DecisionRule{});
    EXPECT_TRUE(NoteOfRow(1).endsWith(": undecided.")) << NoteOfRow(1).toStdString();
    EXPECT_EQ(head.Shown()->rules.moment.verdict, Verdict::Undecided);
    EXPECT_FALSE(window->isWindowModified());

    ChooseDecision("optProbability", 0.6);
    EXPECT_EQ(window->CurrentDocument().Decision(),
              (DecisionRule{.kind = DecisionKind::Probability, .probability = 0.6}));
    EXPECT_TRUE(NoteOfRow(1).endsWith(": nonconforming.")) << NoteOfRow(1).toStdString();

    // Saved with the document, and judged by again when it is opened.
    dialogs.choices.push_back({Path("decided.orvw"), QStringLiteral("decided.orvw")});
    window->mnuSaveAs_Click();
    EXPECT_EQ(ReadWorkbook(folder.path() / "decided.orvw").Extras.Decision, "probability=0.6");
    window->mnuNew_Click();
    EXPECT_EQ(window->CurrentDocument().Decision(), DecisionRule{});
    dialogs.choices.push_back({Path("decided.orvw"), QStringLiteral("decided.orvw")});
    window->mnuOpen_Click();
    EXPECT_EQ(window->CurrentDocument().Decision(),
              (DecisionRule{.kind = DecisionKind::Probability, .probability = 0.6}));
    EXPECT_TRUE(NoteOfRow(1).endsWith(": nonconforming.")) << NoteOfRow(1).toStdString();
}

// The report's head pages and the head window share the numbers' blocks:
// the lot under the head's name, the verdict by the rule and the rule in
// words after the driver rules' table.
TEST(HeadNumbersBlocks, StateTheLotAndTheDecisionRule)
{
    const ClubMeasurements heavy = DiagonalTensor(6, 7, 8.4f);
    ui::HeadNumbers numbers = ui::ComputeHeadNumbers(heavy,
                                                     {.reading = 10, .readingInPercent = true});
    ASSERT_EQ(numbers.rules.moment.verdict, Verdict::Undecided);
    const auto text = [&numbers] {
        QStringList texts;
        for (const ui::NumbersBlock& block : ui::NumbersBlocks(numbers)) {
            texts << block.text;
            for (const QStringList& row : block.rows)
                texts << row.join(u'\t');
        }
        return texts.join(u'\n');
    };
    EXPECT_FALSE(text().contains(QStringLiteral("Lot ")));
    EXPECT_TRUE(text().contains(QStringLiteral("Decision rule zones:")));
    numbers.lot = {"", "S-1", ""};
    EXPECT_TRUE(text().contains(QStringLiteral("No lot, serial S-1.")));
    ui::DecideBy(numbers, {.kind = DecisionKind::GuardBand});
    EXPECT_EQ(numbers.rules.moment.verdict, Verdict::Nonconforming);
    EXPECT_TRUE(text().contains(QStringLiteral("\tnonconforming")));
    EXPECT_TRUE(text().contains(QStringLiteral("Decision rule guard-band:")));
}

// A head's page of the report, read back from the PDF: its lot under its
// name, its verdict by the rule and the rule in words.
TEST(ReportLots, AHeadsPageStatesItsLotAndTheRule)
{
    ClubList clubs;
    clubs.AppendEmpty();
    clubs.AppendEmpty();
    clubs.Store(1, DiagonalTensor(6, 7, 8.4f), {});
    clubs.Store(2, WorkedExample(), {});
    ui::ReportRequest request;
    request.headSlots = {1, 2};
    request.uncertainties = {.reading = 10, .readingInPercent = true};
    ui::Document document(clubs, nullptr);
    document.SetDecisionName(DecisionRuleName({.kind = DecisionKind::Simple}));
    document.Heads().Edit(2).lot = {"L-17", "S-0042", "2026-03-14T09:30:00Z"};
    // The first head is undecided by zones (see above), nonconforming by
    // simple acceptance.
    const TemporaryFolder folder;
    const std::string pdf = (folder.path() / "report.pdf").string();
    {
        QPdfWriter writer(QString::fromStdString(pdf));
        writer.setPageLayout(ui::DefaultReportLayout());
        ASSERT_TRUE(ui::PaintReport(writer, document, request));
    }
    const std::string text = RunProgram("/usr/bin/pdftotext", {pdf, "-"}).out;
    EXPECT_NE(text.find("Lot L-17, serial S-0042, measured at 2026-03-14T09:30:00Z."),
              std::string::npos)
        << text;
    // The second head has no lot: nothing is said of one.
    EXPECT_EQ(text.find("No lot"), std::string::npos);
    EXPECT_NE(text.find("Decision rule simple:"), std::string::npos);
    EXPECT_EQ(text.find("undecided"), std::string::npos) << text;
}

class LotViewTest : public LotWindowTest {
protected:
    // Five heads: L2's two measured in the reverse of their rows' order,
    // L1's three (one of them a putter, which the rules leave out), one
    // head without a lot.
    LotViewTest()
    {
        for (int k = 0; k < 4; ++k)
            window->Command4_Click();
        for (int slot = 1; slot <= 6; ++slot) {
            ClubMeasurements club = DiagonalTensor(3.5f + 0.1f * slot, 5.5f, 6.5f);
            club.Mass = 190.0f + static_cast<float>(slot);
            data.ClubList.Store(slot, club, ComputeResults(club));
        }
        window->FlushData();
        ui::ClubTable& table = Table();
        table.SetHeadValue(1, &HeadExtras::lot, HeadLot{"L2", "", "2026-03-14T10:00:00Z"});
        table.SetHeadValue(2, &HeadExtras::lot, HeadLot{"L1", "", ""});
        table.SetHeadValue(3, &HeadExtras::lot, HeadLot{"L2", "", "2026-03-14T09:00:00Z"});
        table.SetHeadValue(4, &HeadExtras::lot, HeadLot{"L1", "", ""});
        table.SetHeadValue(5, &HeadExtras::lot, HeadLot{"L1", "", ""});
        table.SetHeadValue(4, &HeadExtras::type, HeadType::Putter);
        window->mnuPlot_Click();
        plot = window->PlotWindow();
    }

    [[nodiscard]] double MomentOf(int slot) const
    {
        return IzcAt60(data.ClubList.At(slot).Measurements);
    }

    void Choose(const char* chooser, const QString& item) const
    {
        auto* box = Control<QComboBox>(*plot, chooser);
        const int index = box->findText(item);
        ASSERT_GE(index, 0) << item.toStdString();
        box->setCurrentIndex(index);
    }

    ui::frmPlot* plot = nullptr;
};

TEST_F(LotViewTest, DrawsTheChosenLotsHeadsInTheOrderMeasured)
{
    Choose("cboView", QStringLiteral("Lot: I-MR chart"));
    EXPECT_FALSE(plot->View().isVisible());
    EXPECT_TRUE(plot->LotChart().isVisible());
    EXPECT_FALSE(Control<QComboBox>(*plot, "cboX")->isEnabled());
    QStringList lots;
    for (int k = 0; k < Control<QComboBox>(*plot, "cboLot")->count(); ++k)
        lots << Control<QComboBox>(*plot, "cboLot")->itemText(k);
    EXPECT_EQ(lots, (QStringList{"no lot", "L1", "L2"}));

    Choose("cboLot", QStringLiteral("L2"));
    const ui::LotChartData& chart = plot->LotChart().Data();
    EXPECT_EQ(plot->LotChart().Kind(), ui::LotChartKind::Imr);
    EXPECT_EQ(chart.title, "Lot L2: IzcAt60");
    EXPECT_EQ(chart.values, (std::vector<double>{MomentOf(3), MomentOf(1)}));
    EXPECT_EQ(chart.limit, std::optional<double>(6.0));

    // The putter is left out, as orv-calc lot leaves it out.
    Choose("cboLot", QStringLiteral("L1"));
    EXPECT_EQ(plot->LotChart().Data().values, (std::vector<double>{MomentOf(2), MomentOf(5)}));
    Choose("cboQuantity", QStringLiteral("Mass"));
    EXPECT_EQ(plot->LotChart().Data().values, (std::vector<double>{192.0, 195.0}));
    EXPECT_FALSE(plot->LotChart().Data().limit.has_value());
    Choose("cboView", QStringLiteral("Lot: histogram"));
    EXPECT_EQ(plot->LotChart().Kind(), ui::LotChartKind::Histogram);
    EXPECT_EQ(plot->LotChart().Data().title, "Lot L1: Mass");

    // A head's lot edited: the chosen lot stays chosen and gains it.
    window->StoreEditedClub(6, data.ClubList.At(6).Measurements, data.ClubList.At(6).Results,
                            HeadType::Unspecified, {}, {"L1", "", ""});
    plot->Refresh();
    EXPECT_EQ(Control<QComboBox>(*plot, "cboLot")->currentText(), "L1");
    EXPECT_EQ(plot->LotChart().Data().values, (std::vector<double>{192.0, 195.0, 196.0}));

    Choose("cboView", QStringLiteral("Heads at two quantities"));
    EXPECT_TRUE(plot->View().isVisible());
    EXPECT_FALSE(plot->LotChart().isVisible());
    EXPECT_TRUE(Control<QComboBox>(*plot, "cboX")->isEnabled());
}

TEST_F(LotViewTest, SavesTheChartInEachFormat)
{
    Choose("cboView", QStringLiteral("Lot: normal Q-Q plot"));
    Choose("cboLot", QStringLiteral("L2"));
    const struct {
        const char* name;
        std::string start;
    } files[] = {{"qq.png", "\x89PNG"}, {"qq.svg", "<?xml"}, {"qq.pdf", "%PDF"}};
    for (const auto& file : files) {
        dialogs.choices.push_back({Path(file.name), QLatin1String(file.name)});
        plot->cmdSave_Click();
        const std::string bytes = ReadWholeFile(folder.path() / file.name);
        EXPECT_TRUE(bytes.starts_with(file.start)) << file.name;
    }
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.Texts().join(u'\n').toStdString();
    // The lot's chart, not the heads' plot: its title and the Q-Q plot's
    // axis are in the drawing.
    const std::string svg = ReadWholeFile(folder.path() / "qq.svg");
    EXPECT_NE(svg.find("Lot L2: IzcAt60"), std::string::npos);
    EXPECT_NE(svg.find("normal score"), std::string::npos);
}

} // namespace
} // namespace orv::testing
