// The File menu with workbooks: Open takes either format, Save keeps the
// one the document came from, Save As offers both, and a club data file is
// not written over what only a workbook keeps without asking first.
#include "clubs/club_file.h"
#include "tests/support/test_files.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/editor/frm_edit.h"
#include "ui/head/frm_head.h"
#include "ui/main/club_table.h"
#include "ui/main/spread_grid.h"
#include "ui/platform/measuring_frame_dialog.h"
#include "workbook/document_file.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QTimer>

#include <QApplication>
#include <QCloseEvent>

#include <fstream>

namespace orv::testing {
namespace {

using ui::MessageAnswer;

const QString kDropQuestion = QStringLiteral(
    "The club data file keeps the heads' readings and results only; the frame, the instrument"
    " uncertainties and the notes are not saved in it. Save as a club data file anyway?");

class WorkbookMenuTest : public MainWindowTest {
protected:
    [[nodiscard]] QString Path(const char* name) const
    {
        return QString::fromStdString((folder.path() / name).string());
    }

    [[nodiscard]] ui::FileChoice Choice(const char* name) const
    {
        return {Path(name), QLatin1String(name)};
    }

    [[nodiscard]] std::string Bytes(const char* name) const
    {
        return ReadWholeFile(folder.path() / name);
    }

    static std::vector<ClubRecord> Heads()
    {
        std::vector<ClubRecord> heads(3);
        heads[0].Measurements.Reserved2 = "spare";
        heads[1].Measurements.ClubName = "A";
        heads[1].Measurements.Mass = 200;
        heads[2].Measurements.ClubName = "B";
        return heads;
    }

    static WorkbookExtras Extras()
    {
        WorkbookExtras extras;
        extras.Frame = "table frame";
        extras.Notes = "measured twice";
        extras.Uncertainties = InstrumentUncertainties{0.1, 0.05, 0.5, true, 1, 0.2};
        return extras;
    }

    void OpenWorkbook(const char* name, const WorkbookExtras& extras)
    {
        SaveWorkbook(folder.path() / name, Heads(), extras);
        dialogs.choices.push_back(Choice(name));
        window->mnuOpen_Click();
        ASSERT_TRUE(dialogs.messages.empty()) << dialogs.Texts().join(u'\n').toStdString();
        dialogs.requests.clear();
    }

    TemporaryFolder folder;
};

TEST_F(WorkbookMenuTest, OpenListsBothFormatsAndReadsAWorkbook)
{
    OpenWorkbook("heads.orvw", Extras());
    EXPECT_EQ(NameColumn(), (QStringList{"A", "B"}));
    EXPECT_EQ(Caption(*window), "ORV Calculation - heads.orvw");
    EXPECT_EQ(window->CurrentFilePath(), Path("heads.orvw"));
}

TEST_F(WorkbookMenuTest, SaveWritesTheFormatTheDocumentCameFrom)
{
    OpenWorkbook("heads.orvw", Extras());
    Click("Command4");
    dialogs.answers.push_back(MessageAnswer::Yes);
    window->mnuSave_Click();
    EXPECT_EQ(dialogs.Texts(), QStringList{"Replace file with current datas?"});
    const Workbook saved = ReadWorkbook(folder.path() / "heads.orvw");
    EXPECT_EQ(saved.Slots.size(), 4u);
    EXPECT_EQ(saved.Slots[0], Heads()[0]);
    EXPECT_EQ(saved.Extras, Extras());
}

// The tips judge each head in the document's frame by its type, and the
// types follow their heads through Delete and its Undo into the saved file.
TEST_F(WorkbookMenuTest, HeadTypesFollowTheirHeadsAndTheTipsSayThem)
{
    WorkbookExtras extras;
    extras.Frame = "entered-lie";
    extras.HeadTypes = {HeadType::Unspecified, HeadType::Putter, HeadType::Wood};
    OpenWorkbook("typed.orvw", extras);
    auto& grid = *Control<ui::SpreadGrid>(*window, "fpSpread1");
    const QAbstractItemModel& table = *qobject_cast<QSortFilterProxyModel*>(grid.model())
                                           ->sourceModel();
    const auto tip = [&](int row) {
        return table.data(table.index(row, 0), ui::NoteTextRole).toString();
    };
    EXPECT_TRUE(tip(0).endsWith(
        QStringLiteral("Driver rule (woods only): not subject, the head is of type putter.")))
        << tip(0).toStdString();
    // No mass: a head no rigid body gives, judged in the document's frame.
    EXPECT_TRUE(
        tip(1).contains(QStringLiteral("frame entered-lie"))
        && tip(1).contains(QStringLiteral("the readings are not a rigid body's: undecided.")))
        << tip(1).toStdString();

    const auto savedTypes = [&] {
        dialogs.answers.push_back(MessageAnswer::Yes);
        window->mnuSave_Click();
        const Workbook saved = ReadWorkbook(folder.path() / "typed.orvw");
        EXPECT_EQ(saved.Extras.Frame, "entered-lie");
        return saved.Extras.HeadTypes;
    };
    grid.SelectBlock(0, 1, ui::kGridColumns, 1);
    Click("Command3");
    EXPECT_EQ(NameColumn(), (QStringList{"B"}));
    EXPECT_EQ(savedTypes(), (std::vector<HeadType>{HeadType::Unspecified, HeadType::Wood}));
    EXPECT_TRUE(tip(0).contains(QStringLiteral("frame entered-lie"))) << tip(0).toStdString();
    window->mnuUndo_Click();
    EXPECT_EQ(NameColumn(), (QStringList{"A", "B"}));
    EXPECT_EQ(savedTypes(), extras.HeadTypes);
    EXPECT_TRUE(tip(0).contains(QStringLiteral("not subject"))) << tip(0).toStdString();
}

// Head, Measuring Frame sets the document's frame, which the tips judge in
// and the workbook keeps, and is remembered for new documents.
TEST_F(WorkbookMenuTest, TheFrameDialogSetsTheDocumentsFrame)
{
    OpenWorkbook("framed.orvw", {});
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<ui::frmFrame*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(Control<QRadioButton>(*dialog, "optLieZero")->isChecked());
        Control<QRadioButton>(*dialog, "optFixedLie")->setChecked(true);
        Control<QDoubleSpinBox>(*dialog, "txtFixedLie")->setValue(58.5);
        dialog->accept();
    });
    window->mnuFrame_Click();
    auto& grid = *Control<ui::SpreadGrid>(*window, "fpSpread1");
    const QAbstractItemModel& table = *qobject_cast<QSortFilterProxyModel*>(grid.model())
                                           ->sourceModel();
    EXPECT_TRUE(table.data(table.index(0, 0), ui::NoteTextRole)
                    .toString()
                    .contains(QStringLiteral("frame fixed-lie=58.5")));
    EXPECT_TRUE(window->isWindowModified());
    dialogs.answers.push_back(MessageAnswer::Yes);
    window->mnuSave_Click();
    EXPECT_EQ(ReadWorkbook(folder.path() / "framed.orvw").Extras.Frame, "fixed-lie=58.5");
    EXPECT_EQ(ui::RememberedFrame(), (MeasuringFrame{FramePreset::FixedLie, 58.5}));
    ui::RememberFrame({});
}

// The head window sets the type of the head it shows: its verdicts, the
// row's tip and the saved workbook follow.
TEST_F(WorkbookMenuTest, TheHeadWindowSetsAHeadsType)
{
    OpenWorkbook("typed.orvw", {});
    window->mnuHeadWindow_Click();
    ui::frmHead& head = *window->HeadWindow();
    head.ShowRow(2);
    auto* type = Control<QComboBox>(head, "cboHeadType");
    ASSERT_TRUE(type->isEnabled());
    EXPECT_EQ(type->currentText(), "unspecified");
    const int iron = type->findText(QStringLiteral("iron"));
    type->setCurrentIndex(iron);
    Q_EMIT type->activated(iron);
    EXPECT_EQ(head.Shown()->rules.moment.verdict, Verdict::NotSubject);
    auto& grid = *Control<ui::SpreadGrid>(*window, "fpSpread1");
    const QAbstractItemModel& table = *qobject_cast<QSortFilterProxyModel*>(grid.model())
                                           ->sourceModel();
    EXPECT_TRUE(table.data(table.index(1, 0), ui::NoteTextRole)
                    .toString()
                    .endsWith(QStringLiteral("the head is of type iron.")));
    EXPECT_TRUE(window->isWindowModified());
    dialogs.answers.push_back(MessageAnswer::Yes);
    window->mnuSave_Click();
    EXPECT_EQ(
        ReadWorkbook(folder.path() / "typed.orvw").Extras.HeadTypes,
        (std::vector<HeadType>{HeadType::Unspecified, HeadType::Unspecified, HeadType::Iron}));
}

// The editor's Calculate judges the club by the document's frame and the
// row's type.
TEST_F(WorkbookMenuTest, TheEditorJudgesByTheFrameAndTheRowsType)
{
    WorkbookExtras extras;
    extras.Frame = "fixed-lie=60";
    extras.HeadTypes = {HeadType::Unspecified, HeadType::Putter, HeadType::Wood};
    OpenWorkbook("typed.orvw", extras);
    auto& grid = *Control<ui::SpreadGrid>(*window, "fpSpread1");
    const auto calculate = [&](int row) {
        grid.SelectBlock(0, row, ui::kGridColumns, row);
        ui::frmEdit editor(data, *window, dialogs, window.get());
        editor.show();
        for (const auto& [name, text] :
             std::initializer_list<std::pair<const char*, const char*>>{{"txtMass", "200"},
                                                                        {"txtVolume", "200"},
                                                                        {"txtCMx", "10"},
                                                                        {"txtCMy", "-20"},
                                                                        {"txtCMz", "5"},
                                                                        {"txtTheta", "0"},
                                                                        {"txtIxx", "5.7"},
                                                                        {"txtIyy", "6.5"},
                                                                        {"txtIzz", "9"},
                                                                        {"txtIxy", "6.7"},
                                                                        {"txtIyz", "8.55"},
                                                                        {"txtIzx", "7.25"}})
            Control<QLineEdit>(editor, name)->setText(QString::fromLatin1(text));
        Control<QPushButton>(editor, "Command1")->click();
        const auto* findings = Control<QLabel>(editor, "lblFindings");
        return findings->text() + u'\n' + findings->toolTip();
    };
    // The worked example's readings twice over: Izz about the centre of
    // gravity 2 x 3.5 + 0.2 x (1 + 4) = 8 kg-cm^2, beyond the limit in
    // fixed-lie=60, for a wood; a putter is not subject to it.
    const QString putter = calculate(1);
    EXPECT_TRUE(putter.contains(QStringLiteral("Driver rule: not subject.")))
        << putter.toStdString();
    EXPECT_TRUE(putter.contains(QStringLiteral("the head is of type putter")));
    const QString wood = calculate(2);
    EXPECT_TRUE(wood.contains(QStringLiteral("Driver rule: nonconforming."))) << wood.toStdString();
    EXPECT_TRUE(wood.contains(QStringLiteral("frame fixed-lie=60")));
}

TEST_F(WorkbookMenuTest, SaveAsOffersBothFormatsTheDocumentsOwnFirst)
{
    OpenWorkbook("heads.orvw", {});
    dialogs.choices.push_back(Choice("copy"));
    window->mnuSaveAs_Click();
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].filter,
              "ORV Workbook(*.orvw)|*.orvw|ORV Calculation(*.orv)|*.orv");
    EXPECT_EQ(dialogs.requests[0].defaultExtension, "orvw");
    // A name with neither ending is refused as ever.
    EXPECT_EQ(dialogs.Texts(), QStringList{"The file type is not supported!"});

    dialogs.messages.clear();
    dialogs.choices.push_back(Choice("copy.orvw"));
    window->mnuSaveAs_Click();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(ReadDocument(folder.path() / "copy.orvw").Format, DocumentFormat::Workbook);
    EXPECT_EQ(Caption(*window), "ORV Calculation - copy.orvw");
}

TEST_F(WorkbookMenuTest, SavingAsAClubDataFileAsksBeforeDroppingAndYesWritesIt)
{
    OpenWorkbook("heads.orvw", Extras());
    dialogs.choices.push_back(Choice("plain.orv"));
    dialogs.answers.push_back(MessageAnswer::Yes);
    window->mnuSaveAs_Click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, kDropQuestion);
    EXPECT_EQ(dialogs.messages[0].buttons, ui::MessageButtons::YesNo);
    EXPECT_EQ(Bytes("plain.orv"), EncodeClubData(Heads()));
    EXPECT_EQ(Caption(*window), "ORV Calculation - plain.orv");

    // Save now writes a club data file, and asks again: the extras are
    // still in the document.
    dialogs.messages.clear();
    dialogs.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
    window->mnuSave_Click();
    EXPECT_EQ(dialogs.Texts(), (QStringList{"Replace file with current datas?", kDropQuestion}));
    EXPECT_EQ(ReadDocument(folder.path() / "plain.orv").Format, DocumentFormat::ClubData);
}

TEST_F(WorkbookMenuTest, NoToDroppingWritesNothingAndKeepsTheDocument)
{
    OpenWorkbook("heads.orvw", Extras());
    const std::string workbook = Bytes("heads.orvw");
    std::ofstream(folder.path() / "old.orv", std::ios::binary) << "old bytes";
    dialogs.choices.push_back(Choice("old.orv"));
    dialogs.answers.push_back(MessageAnswer::No);
    window->mnuSaveAs_Click();
    EXPECT_EQ(dialogs.Texts(), QStringList{kDropQuestion});
    EXPECT_EQ(Bytes("old.orv"), "old bytes");
    EXPECT_EQ(Caption(*window), "ORV Calculation - heads.orvw");
    EXPECT_EQ(window->CurrentFilePath(), Path("heads.orvw"));

    // Closing: Yes to saving, a club data file chosen, No to dropping: the
    // window stays open.
    dialogs.messages.clear();
    dialogs.answers = {MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::No};
    dialogs.choices.push_back(Choice("old.orv"));
    QCloseEvent event;
    QApplication::sendEvent(window.get(), &event);
    EXPECT_FALSE(event.isAccepted());
    EXPECT_EQ(programEnds, 0);
    EXPECT_EQ(Bytes("old.orv"), "old bytes");
    EXPECT_EQ(Bytes("heads.orvw"), workbook);
}

TEST_F(WorkbookMenuTest, NothingToDropNothingAsked)
{
    OpenWorkbook("heads.orvw", {});
    dialogs.choices.push_back(Choice("plain.orv"));
    window->mnuSaveAs_Click();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(Bytes("plain.orv"), EncodeClubData(Heads()));
}

TEST_F(WorkbookMenuTest, ABadWorkbookIsNamedAndTheOpenDocumentStays)
{
    OpenWorkbook("good.orvw", Extras());
    std::ofstream(folder.path() / "bad.orvw", std::ios::binary) << std::string(200, 'x');
    SaveWorkbook(folder.path() / "newer.orvw", Heads(), {});
    {
        std::string bytes = Bytes("newer.orvw");
        bytes[63] = static_cast<char>(kWorkbookSchemaVersion + 1); // a version after ours
        std::ofstream(folder.path() / "newer.orvw", std::ios::binary) << bytes;
    }
    const std::string newer = Bytes("newer.orvw");
    const std::string newerSays = "written by a newer ORV (workbook version "
                                  + std::to_string(kWorkbookSchemaVersion + 1);
    const struct {
        const char* name;
        std::string says;
    } cases[] = {{"bad.orvw", "not an ORV workbook: the file is not an SQLite database"},
                 {"newer.orvw", newerSays.c_str()}};
    for (const auto& c : cases) {
        dialogs.messages.clear();
        dialogs.choices.push_back(Choice(c.name));
        window->mnuOpen_Click();
        ASSERT_EQ(dialogs.Texts().size(), 1) << c.name;
        const QString text = dialogs.Texts().front();
        EXPECT_TRUE(text.startsWith(QStringLiteral("File Type not Supported\n\n"))) << c.name;
        EXPECT_TRUE(text.contains(Path(c.name))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromStdString(c.says))) << text.toStdString();
        EXPECT_EQ(NameColumn(), (QStringList{"A", "B"}));
        EXPECT_EQ(window->CurrentFilePath(), Path("good.orvw"));
    }
    EXPECT_EQ(Bytes("newer.orvw"), newer);
    // The open document keeps its extras: saving as a club data file still asks.
    dialogs.messages.clear();
    dialogs.choices.push_back(Choice("plain.orv"));
    dialogs.answers.push_back(MessageAnswer::No);
    window->mnuSaveAs_Click();
    EXPECT_EQ(dialogs.Texts(), QStringList{kDropQuestion});
}

} // namespace
} // namespace orv::testing
