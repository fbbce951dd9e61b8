// A fixture with more set-ups than six in the windows: the readings
// window's Set-ups page (refusing a set-up the fixture cannot take, its
// edit one step of Undo), its Fit page, the fit's table in the head window
// and on the report, and a fitted head's uncertainties equal to orv-calc
// check's.
#include "cli/check.h"
#include "inertia/ellipsoid_of_inertia.h"
#include "inertia/tensor_fit.h"
#include "numeric/number_text.h"
#include "tests/inertia/worked_example.h"
#include "tests/support/processes.h"
#include "tests/support/test_files.h"
#include "tests/ui/editor_fixture.h"
#include "ui/editor/frm_edit.h"
#include "ui/editor/frm_readings.h"
#include "ui/head/frm_head.h"
#include "ui/report/measurement_report.h"
#include "workbook/document_file.h"

#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <cmath>
#include <numbers>
#include <sstream>

namespace orv::testing {
namespace {

using ui::frmReadings;

// The ten well-spread lines of the dodecahedron.
std::vector<SetUp> TenAxisFixture()
{
    constexpr double phi = std::numbers::phi;
    const std::vector<Direction> lines = {{1, 1, 1},         {1, 1, -1},         {1, -1, 1},
                                          {-1, 1, 1},        {0, 1 / phi, phi},  {0, 1 / phi, -phi},
                                          {1 / phi, phi, 0}, {-1 / phi, phi, 0}, {phi, 0, 1 / phi},
                                          {phi, 0, -1 / phi}};
    std::vector<SetUp> fixture = StandardFixture();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const double length = std::hypot(lines[k][0], lines[k][1], lines[k][2]);
        fixture.push_back({"d" + std::to_string(k + 1),
                           {lines[k][0] / length, lines[k][1] / length, lines[k][2] / length}});
    }
    return fixture;
}

// The worked example read twice on each of the ten set-ups (u = 0.001
// kg-cm^2 from the readings' spread), `blunder` added to d3's readings.
HeadReadings TenSetUpReadings(const std::vector<SetUp>& fixture, double blunder)
{
    const ClubMeasurements truth = WorkedExample(200, 60);
    const TensorElements theta = TensorElementsOf(truth);
    HeadReadings readings;
    for (std::size_t k = kStandardSetUps; k < fixture.size(); ++k) {
        const TensorElements a = DesignRow(fixture[k].direction);
        double moment = fixture[k].name == "d3" ? blunder : 0;
        for (std::size_t j = 0; j < a.size(); ++j)
            moment += a[j] * theta[j];
        readings.otherSetUps[fixture[k].name] = {{moment + 0.001, moment - 0.001}, {}};
    }
    return readings;
}

class FitWindowTest : public EditorTest {
protected:
    // A workbook of two heads read on the ten set-ups, the second with a
    // blunder of 7 u on d3, opened in the window.
    void OpenTenSetUpDocument()
    {
        fixture = TenAxisFixture();
        WorkbookExtras extras;
        extras.SetUps.assign(fixture.begin() + kStandardSetUps, fixture.end());
        std::vector<ClubRecord> heads(3);
        for (std::size_t slot = 1; slot <= 2; ++slot) {
            extras.Heads.Edit(slot).readings = TenSetUpReadings(fixture, slot == 2 ? 0.007 : 0);
            ClubMeasurements club = WorkedExample(200, 60);
            club.ClubNo = std::to_string(slot + 6);
            club.ClubName = slot == 1 ? "Clean" : "Knocked";
            EXPECT_FALSE(TakeHeadValues(extras.Heads.At(slot).readings, fixture, {}, club));
            heads[slot] = {club, ComputeEllipsoidOfInertia(club).Results};
        }
        storedHeads = extras.Heads;
        const QString path = QString::fromStdString((folder.path() / "ten.orvw").string());
        SaveDocument(folder.path() / "ten.orvw", DocumentFormat::Workbook, heads, extras);
        dialogs.choices.push_back({path, QStringLiteral("ten.orvw")});
        window->mnuOpen_Click();
        ASSERT_EQ(data.ClubList.HighestIndex(), 2);
    }

    frmReadings& OpenReadings(int row)
    {
        Grid("fpSpread1").SelectBlock(0, row, ui::kGridColumns, row);
        window->mnuReadings_Click();
        frmReadings* w = window->ReadingsWindow();
        EXPECT_NE(w, nullptr);
        return *w;
    }

    static void TypeSetUp(frmReadings& w, const QString& name, const QString& nx, const QString& ny,
                          const QString& nz)
    {
        Control<QLineEdit>(w, "txtSetUpName")->setText(name);
        Control<QLineEdit>(w, "txtNx")->setText(nx);
        Control<QLineEdit>(w, "txtNy")->setText(ny);
        Control<QLineEdit>(w, "txtNz")->setText(nz);
    }

    static QStringList Tabs(const frmReadings& w)
    {
        QStringList tabs;
        auto* pages = Control<QTabWidget>(w, "tabReadings");
        for (int i = 0; i < pages->count(); ++i)
            tabs << pages->tabText(i);
        return tabs;
    }

    TemporaryFolder folder;
    std::vector<orv::SetUp> fixture;
    HeadExtrasList storedHeads;
};

// Each set-up the fixture cannot take is refused with its reason and
// changes nothing; a sound one gets its own tab, and Apply makes it the
// document's as one step that Undo takes back.
TEST_F(FitWindowTest, TheSetUpsPageRefusesABadSetUpAndUndoTakesTheEditBack)
{
    AddClubs({"A"});
    frmReadings& w = OpenReadings(1);
    struct Case {
        const char* name;
        const char* nx;
        const char* ny;
        const char* nz;
        const char* says;
    };
    const Case cases[] = {
        {"x", "1", "1", "0", "The set-up is not added: the standard set-up \"x\""},
        {"d1", "0", "0", "0", "The set-up is not added: the direction of \"d1\" is zero"},
        {"d1", "inf", "0", "1", "The set-up is not added: the direction of \"d1\" is not finite"},
        {"d1", "a", "0", "1", "the direction of \"d1\" has \"a\", which is not a number"},
        {"y2", "0", "1", "0.0001", "The set-up is not added: the set-ups \"y\" and \"y2\""},
        {"no good", "1", "2", "3", "The set-up is not added: the set-up's name \"no good\""},
        {"Mass", "1", "2", "3", "The set-up is not added: the set-up's name \"Mass\""},
    };
    for (const Case& c : cases) {
        dialogs.messages.clear();
        TypeSetUp(w, c.name, c.nx, c.ny, c.nz);
        Control<QPushButton>(w, "cmdAddSetUp")->click();
        ASSERT_EQ(dialogs.messages.size(), 1u) << c.name;
        EXPECT_TRUE(dialogs.messages[0].text.startsWith(QLatin1String(c.says))
                    || dialogs.messages[0].text.contains(QLatin1String(c.says)))
            << dialogs.messages[0].text.toStdString();
        EXPECT_EQ(w.Fixture(), StandardFixture()) << c.name;
    }

    dialogs.messages.clear();
    TypeSetUp(w, "d1", "2", "2", "2");
    Control<QPushButton>(w, "cmdAddSetUp")->click();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.Texts().join(u'\n').toStdString();
    ASSERT_EQ(w.Fixture().size(), 7u);
    EXPECT_NEAR(w.Fixture()[6].direction[0], 1 / std::sqrt(3.0), 1e-15);
    EXPECT_EQ(Tabs(w).indexOf("d1"), 6); // after zx, before the mass
    EXPECT_EQ(Control<QTableWidget>(w, "grdSetUps")->rowCount(), 7);
    // The same name twice, and a standard set-up changed, are refused too.
    TypeSetUp(w, "d1", "1", "-1", "0");
    Control<QPushButton>(w, "cmdAddSetUp")->click();
    Control<QTableWidget>(w, "grdSetUps")->setCurrentCell(0, 0);
    Control<QPushButton>(w, "cmdRemoveSetUp")->click();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("\"d1\" is named twice"))
        << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(dialogs.messages[1].text,
              "\"x\" is one of the six standard set-ups: it cannot be removed.");
    EXPECT_EQ(w.Fixture().size(), 7u);

    Control<QPushButton>(w, "cmdApply")->click();
    ASSERT_EQ(window->Fixture().size(), 7u);
    EXPECT_EQ(window->Fixture()[6].name, "d1");
    EXPECT_TRUE(window->isWindowModified());
    window->mnuUndo_Click();
    EXPECT_EQ(window->Fixture(), StandardFixture());
    window->mnuRedo_Click();
    EXPECT_EQ(window->Fixture().size(), 7u);

    // The workbook keeps it, and the next readings window shows its tab.
    const QString path = QString::fromStdString((folder.path() / "d1.orvw").string());
    dialogs.choices.push_back({path, QStringLiteral("d1.orvw")});
    window->mnuSaveAs_Click();
    const Document saved = ReadDocument(folder.path() / "d1.orvw");
    ASSERT_EQ(saved.Extras.SetUps.size(), 1u);
    EXPECT_EQ(saved.Extras.SetUps[0], window->Fixture()[6]);
    EXPECT_TRUE(Tabs(OpenReadings(1)).contains("d1"));
}

// Head 8, knocked on d3 by 7 u, shows it on the Fit page, marked, and in
// the head window; head 7, clean, agrees with one rigid body. A set-up
// another head is read on cannot be taken away.
TEST_F(FitWindowTest, APlantedBlunderIsShownOnTheFitPageAndInTheHeadWindow)
{
    OpenTenSetUpDocument();
    frmReadings& knocked = OpenReadings(2);
    EXPECT_TRUE(Tabs(knocked).contains("d3"));
    EXPECT_EQ(knocked.Readings(), storedHeads.At(2).readings);
    EXPECT_TRUE(Tabs(knocked).contains(QStringLiteral("Fit \u26A0")));
    const QString verdict = Control<QLabel>(knocked, "lblFit")->text();
    EXPECT_TRUE(verdict.contains(QRegularExpression(
        QStringLiteral("^\u03C7\u00B2/\u03BD = [0-9.]+/4 = [0-9.]+, p = [0-9.e-]+: "
                       "set-up d3 disagrees by [4-5]\\.[0-9] u\\.$"))))
        << verdict.toStdString();
    auto* table = Control<QTableWidget>(knocked, "grdFit");
    ASSERT_EQ(table->rowCount(), 10);
    for (int row = 0; row < table->rowCount(); ++row) {
        const bool d3 = table->item(row, 0)->text() == "d3";
        EXPECT_EQ(table->item(row, 9)->text(), d3 ? QStringLiteral("\u26A0 outlier") : QString())
            << row;
        EXPECT_EQ(table->item(row, 9)->background().style() != Qt::NoBrush, d3) << row;
    }
    // Another head's set-up stays.
    dialogs.messages.clear();
    Control<QTableWidget>(knocked, "grdSetUps")->setCurrentCell(8, 0);
    Control<QPushButton>(knocked, "cmdRemoveSetUp")->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "The set-up \"d3\" cannot be removed: head 7 Clean has readings on it.");
    EXPECT_EQ(knocked.Fixture(), fixture);
    dialogs.answers = {ui::MessageAnswer::Yes};
    knocked.reject();

    frmReadings& clean = OpenReadings(1);
    EXPECT_TRUE(Control<QLabel>(clean, "lblFit")
                    ->text()
                    .endsWith(": the readings agree with one rigid body."))
        << Control<QLabel>(clean, "lblFit")->text().toStdString();
    EXPECT_TRUE(Tabs(clean).contains(QStringLiteral("Fit")));
    clean.reject();

    window->mnuHeadWindow_Click();
    const auto numbers = [this] {
        return Control<QTextBrowser>(*window->HeadWindow(), "txtNumbers")->toPlainText();
    };
    Grid("fpSpread1").SelectBlock(0, 2, ui::kGridColumns, 2);
    window->HeadWindow()->ShowSlot(2);
    EXPECT_TRUE(numbers().contains("Fit of the set-ups")) << numbers().toStdString();
    EXPECT_TRUE(numbers().contains("set-up d3 disagrees by")) << numbers().toStdString();
    EXPECT_TRUE(numbers().contains(QStringLiteral("\u26A0 outlier")));
    EXPECT_TRUE(numbers().contains("set-up d3 (kg\u00B7cm\u00B2)"));        // the readings' row
    EXPECT_TRUE(numbers().contains("Readings: 2 of d1, 2 of d10, 2 of d2")) // the mark
        << numbers().toStdString();
    window->HeadWindow()->ShowSlot(1);
    EXPECT_TRUE(numbers().contains("the readings agree with one rigid body"));
    EXPECT_FALSE(numbers().contains("outlier"));
}

// The fitted moments are correlated: the head window takes the fit's
// covariance for every result's uncertainty, as orv-calc check does, to
// the digits check gives.
TEST_F(FitWindowTest, AFittedHeadsUncertaintiesInTheHeadWindowAreCheckOnes)
{
    OpenTenSetUpDocument();
    window->mnuHeadWindow_Click();
    cli::CheckRequest request;
    request.withUncertainties = true;
    request.uncertainties = window->Uncertainties();
    request.heads = storedHeads;
    request.fixture = fixture;
    const auto fields = [](const std::string& line) {
        std::vector<std::string> cells;
        std::stringstream stream(line.substr(0, line.find_last_not_of("\r\n") + 1));
        for (std::string cell; std::getline(stream, cell, ',');)
            cells.push_back(cell);
        return cells;
    };
    const std::vector<std::string> header = fields(cli::CheckHeader(request));
    for (int row = 1; row <= 2; ++row) {
        window->HeadWindow()->ShowSlot(row);
        const std::optional<ui::HeadNumbers>& shown = window->HeadWindow()->Shown();
        ASSERT_TRUE(shown && shown->resultUncertainties);
        std::string line;
        (void)cli::AppendCheckRow(line, static_cast<std::size_t>(row),
                                  data.ClubList.At(row).Measurements, request);
        const std::vector<std::string> cells = fields(line);
        ASSERT_EQ(cells.size(), header.size());
        int compared = 0;
        for (std::size_t k = 0; k < kResultReals.size(); ++k) {
            const auto column = std::ranges::find(header,
                                                  "u(" + std::string(kResultReals[k].name) + ")");
            if (column == header.end())
                continue;
            const std::string& checked = cells[static_cast<std::size_t>(column - header.begin())];
            const double u = (*shown->resultUncertainties)[k];
            // Without the fit's covariance the moments would have none; the
            // equivalent volume follows the volume alone.
            if (k + 1 < kResultReals.size()) {
                EXPECT_GT(u, 0) << kResultReals[k].name;
            }
            EXPECT_EQ(QString::number(u, 'g', 3).toDouble(), std::stod(checked))
                << kResultReals[k].name << " row " << row;
            ++compared;
        }
        EXPECT_EQ(compared, 14);
    }
}

// The report's head page carries the fit's table and verdict, and the same
// uncertainties as the head window.
TEST_F(FitWindowTest, TheReportCarriesTheFitsTable)
{
    OpenTenSetUpDocument();
    window->mnuHeadWindow_Click();
    window->HeadWindow()->ShowSlot(2);
    const double uEigenX = (*window->HeadWindow()->Shown()->resultUncertainties)[0];
    ui::ReportRequest request;
    request.headSlots = {2};
    const QTemporaryDir pdfs;
    const QString pdf = pdfs.filePath(QStringLiteral("report.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setPageLayout(ui::DefaultReportLayout());
        ASSERT_TRUE(ui::PaintReport(writer, window->CurrentDocument(), request));
    }
    const std::string text = RunProgram("/usr/bin/pdftotext", {pdf.toStdString(), "-"}).out;
    for (const std::string& expected :
         {std::string("Fit of the set-ups"), std::string("set-up d3 disagrees by"),
          std::string("\u26A0 outlier"), std::string("Redundancy"),
          ("\u00B1 " + QString::number(uEigenX, 'g', 3)).toStdString()})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// The editor's readings window shows the document's set-ups without
// changing them, and its Apply puts the fit's moments into the boxes, as
// Head, Readings stores them.
TEST_F(FitWindowTest, TheEditorsReadingsWindowGivesTheFitsMomentsToTheBoxes)
{
    OpenTenSetUpDocument();
    Grid("fpSpread1").SelectBlock(0, 2, ui::kGridColumns, 2);
    ui::frmEdit& e = Open();
    for (QLineEdit* box : NumberBoxes(e))
        box->clear();
    Control<QPushButton>(e, "cmdReadings")->click();
    frmReadings* w = e.ReadingsWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Tabs(*w).contains("d3"));
    EXPECT_FALSE(Control<QPushButton>(*w, "cmdAddSetUp")->isEnabled());
    Control<QPushButton>(*w, "cmdApply")->click();
    const ClubMeasurements& stored = data.ClubList.At(2).Measurements;
    EXPECT_EQ(Control<QLineEdit>(e, "txtIxx")->text(),
              QString::fromStdString(FormatSingleToReadBack(stored.Ixx)));
    EXPECT_EQ(Control<QLineEdit>(e, "txtIzx")->text(),
              QString::fromStdString(FormatSingleToReadBack(stored.Izx)));
    EXPECT_NE(stored.Ixx, WorkedExample().Ixx); // the blunder moved the fit
}

} // namespace
} // namespace orv::testing
