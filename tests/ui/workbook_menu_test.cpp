// The File menu with workbooks: Open takes either format, Save keeps the
// one the document came from, Save As offers both, and a club data file is
// not written over what only a workbook keeps without asking first.
#include "clubs/club_file.h"
#include "tests/support/extras_columns.h"
#include "tests/support/test_files.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/editor/frm_edit.h"
#include "ui/head/frm_head.h"
#include "ui/main/club_table.h"
#include "ui/main/spread_grid.h"
#include "ui/platform/document_notes_dialog.h"
#include "ui/platform/instrument_uncertainties.h"
#include "ui/platform/measuring_frame_dialog.h"
#include "workbook/document_file.h"

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <QApplication>
#include <QCloseEvent>

#include <filesystem>
#include <fstream>
#include <optional>

namespace orv::testing {
namespace {

using ui::MessageAnswer;

// The instrument's uncertainties are not among what a club data file
// drops: the settings keep them.
QString DropQuestion(const QString& file, const QString& dropped)
{
    return QStringLiteral("A club data file keeps only the heads' measurements and results. "
                          "Saving %1 as one drops %2.\n\nSave as a workbook instead to keep them.")
        .arg(file, dropped);
}

const QString kExtrasDropped = QStringLiteral("the frame \"table frame\" and the notes");
const QStringList kDropButtons = {"Save as Workbook", "Save as Club Data File", "Cancel"};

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
        extras.Uncertainties = StoredUncertainties{0.1, 0.05, 0.5, true, 1, 0.2};
        return extras;
    }

    void OpenWorkbook(const char* name, const WorkbookExtras& extras,
                      const std::vector<ClubRecord>& heads = Heads())
    {
        SaveWorkbook(folder.path() / name, heads, extras);
        dialogs.choices.push_back(Choice(name));
        // Uncertainties other than the settings' are offered once: taken.
        if (extras.Uncertainties)
            dialogs.answers.push_back(MessageAnswer::Yes);
        window->mnuOpen_Click();
        ASSERT_EQ(dialogs.messages.size(), extras.Uncertainties ? 1u : 0u)
            << dialogs.Texts().join(u'\n').toStdString();
        dialogs.messages.clear();
        dialogs.requests.clear();
    }

    [[nodiscard]] ui::InstrumentSettings& Instrument() const
    {
        return *window->findChild<ui::InstrumentSettings*>();
    }

    // Head, Measuring Frame, a fixed lie angle chosen.
    void ChooseFixedLie(double degrees)
    {
        QTimer::singleShot(0, [degrees] {
            auto* dialog = qobject_cast<ui::frmFrame*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            Control<QRadioButton>(*dialog, "optFixedLie")->setChecked(true);
            Control<QDoubleSpinBox>(*dialog, "txtFixedLie")->setValue(degrees);
            dialog->accept();
        });
        window->mnuFrame_Click();
    }

    [[nodiscard]] QString FirstNote() const
    {
        auto& grid = *Control<ui::SpreadGrid>(*window, "fpSpread1");
        const QAbstractItemModel& table = *qobject_cast<QAbstractProxyModel*>(grid.model())
                                               ->sourceModel();
        return table.data(table.index(0, 0), ui::NoteTextRole).toString();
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
    SetExtrasColumn(extras.Heads, &HeadExtras::type,
                    std::vector<HeadType>{HeadType::Unspecified, HeadType::Putter, HeadType::Wood});
    OpenWorkbook("typed.orvw", extras);
    auto& grid = *Control<ui::SpreadGrid>(*window, "fpSpread1");
    const QAbstractItemModel& table = *qobject_cast<QAbstractProxyModel*>(grid.model())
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
        return ExtrasColumn(saved.Extras.Heads, &HeadExtras::type);
    };
    grid.SelectBlock(0, 1, ui::kGridColumns, 1);
    Click("Command3");
    EXPECT_EQ(NameColumn(), (QStringList{"B"}));
    EXPECT_EQ(savedTypes(), (std::vector<HeadType>{HeadType::Unspecified, HeadType::Wood}));
    EXPECT_TRUE(tip(0).contains(QStringLiteral("frame entered-lie"))) << tip(0).toStdString();
    window->mnuUndo_Click();
    EXPECT_EQ(NameColumn(), (QStringList{"A", "B"}));
    EXPECT_EQ(savedTypes(), ExtrasColumn(extras.Heads, &HeadExtras::type));
    EXPECT_TRUE(tip(0).contains(QStringLiteral("not subject"))) << tip(0).toStdString();
}

// A head's lot, serial and time of measurement stay with it through Delete
// and its Undo, and are saved with it, not with the slot it left.
TEST_F(WorkbookMenuTest, LotsFollowTheirHeadsIntoTheWorkbook)
{
    WorkbookExtras extras;
    SetExtrasColumn(extras.Heads, &HeadExtras::lot,
                    std::vector<HeadLot>{HeadLot{}, HeadLot{"L-1", "S-A", "2024-03-10T08:00:00Z"},
                                         HeadLot{"L-2", "S-B", "2024-03-11T09:30:00Z"}});
    OpenWorkbook("lots.orvw", extras);
    const auto savedLots = [&] {
        dialogs.answers.push_back(MessageAnswer::Yes);
        window->mnuSave_Click();
        return ExtrasColumn(ReadWorkbook(folder.path() / "lots.orvw").Extras.Heads,
                            &HeadExtras::lot);
    };
    auto& grid = *Control<ui::SpreadGrid>(*window, "fpSpread1");
    grid.SelectBlock(0, 1, ui::kGridColumns, 1);
    Click("Command3");
    EXPECT_EQ(NameColumn(), (QStringList{"B"}));
    const std::vector<HeadLot> afterDelete = savedLots();
    ASSERT_GE(afterDelete.size(), 2u);
    EXPECT_EQ(afterDelete[1], extras.Heads.Edit(2).lot);
    window->mnuUndo_Click();
    EXPECT_EQ(NameColumn(), (QStringList{"A", "B"}));
    EXPECT_EQ(savedLots(), ExtrasColumn(extras.Heads, &HeadExtras::lot));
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
    const QAbstractItemModel& table = *qobject_cast<QAbstractProxyModel*>(grid.model())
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
    head.ShowSlot(2);
    auto* type = Control<QComboBox>(head, "cboHeadType");
    ASSERT_TRUE(type->isEnabled());
    EXPECT_EQ(type->currentText(), "unspecified");
    const int iron = type->findText(QStringLiteral("iron"));
    type->setCurrentIndex(iron);
    Q_EMIT type->activated(iron);
    EXPECT_EQ(head.Shown()->rules.moment.verdict, Verdict::NotSubject);
    auto& grid = *Control<ui::SpreadGrid>(*window, "fpSpread1");
    const QAbstractItemModel& table = *qobject_cast<QAbstractProxyModel*>(grid.model())
                                           ->sourceModel();
    EXPECT_TRUE(table.data(table.index(1, 0), ui::NoteTextRole)
                    .toString()
                    .endsWith(QStringLiteral("the head is of type iron.")));
    EXPECT_TRUE(window->isWindowModified());
    dialogs.answers.push_back(MessageAnswer::Yes);
    window->mnuSave_Click();
    EXPECT_EQ(
        ExtrasColumn(ReadWorkbook(folder.path() / "typed.orvw").Extras.Heads, &HeadExtras::type),
        (std::vector<HeadType>{HeadType::Unspecified, HeadType::Unspecified, HeadType::Iron}));
}

// The editor's Calculate judges the club by the document's frame and the
// row's type.
TEST_F(WorkbookMenuTest, TheEditorJudgesByTheFrameAndTheRowsType)
{
    WorkbookExtras extras;
    extras.Frame = "fixed-lie=60";
    SetExtrasColumn(extras.Heads, &HeadExtras::type,
                    std::vector<HeadType>{HeadType::Unspecified, HeadType::Putter, HeadType::Wood});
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

TEST_F(WorkbookMenuTest, SavingAsAClubDataFileAsksBeforeDroppingAndWritesItWhenTold)
{
    OpenWorkbook("heads.orvw", Extras());
    dialogs.choices.push_back(Choice("plain.orv"));
    dialogs.chosen.push_back(QStringLiteral("Save as Club Data File"));
    window->mnuSaveAs_Click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, DropQuestion("plain.orv", kExtrasDropped));
    EXPECT_EQ(dialogs.messages[0].choices, kDropButtons);
    EXPECT_EQ(Bytes("plain.orv"), EncodeClubData(Heads()));
    EXPECT_EQ(Caption(*window), "ORV Calculation - plain.orv");

    // Save now writes a club data file, and asks again: the extras are
    // still in the document.
    dialogs.messages.clear();
    dialogs.answers = {MessageAnswer::Yes};
    dialogs.chosen.push_back(QStringLiteral("Save as Club Data File"));
    window->mnuSave_Click();
    EXPECT_EQ(dialogs.Texts(), (QStringList{"Replace file with current datas?",
                                            DropQuestion("plain.orv", kExtrasDropped)}));
    EXPECT_EQ(ReadDocument(folder.path() / "plain.orv").Format, DocumentFormat::ClubData);
}

// What a club data file cannot keep is named with its counts; Save As then
// offers the workbook first, and the question's first answer saves one.
TEST_F(WorkbookMenuTest, TheQuestionNamesWhatIsDroppedAndOffersTheWorkbook)
{
    std::vector<ClubRecord> heads(5);
    WorkbookExtras extras;
    extras.Frame = "entered-lie";
    for (const std::size_t slot : {1u, 2u, 4u})
        extras.Heads.Edit(slot).readings[ReadQuantity::Mass] = {{200.0, 200.5}, {}};
    extras.Heads.Edit(2).nominal.emplace().Mass = 201;
    OpenWorkbook("heads.orvw", extras, heads);
    const QString dropped = QStringLiteral("the readings of 3 heads, 1 nominal and the "
                                           "entered-lie frame");

    // Cancel writes nothing.
    dialogs.choices.push_back(Choice("plain.orv"));
    dialogs.chosen.push_back(QStringLiteral("Cancel"));
    window->mnuSaveAs_Click();
    EXPECT_EQ(dialogs.Texts(), QStringList{DropQuestion("plain.orv", dropped)});
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "plain.orv"));
    EXPECT_EQ(window->CurrentFilePath(), Path("heads.orvw"));

    // Save as Club Data File: the document is now a club data file that
    // still holds all of it, so Save As puts the workbook first, under the
    // name the document has.
    dialogs.messages.clear();
    dialogs.choices.push_back(Choice("plain.orv"));
    dialogs.chosen.push_back(QStringLiteral("Save as Club Data File"));
    window->mnuSaveAs_Click();
    EXPECT_EQ(Bytes("plain.orv"), EncodeClubData(heads));
    dialogs.requests.clear();
    dialogs.messages.clear();
    dialogs.choices.push_back(Choice("again.orv"));
    dialogs.chosen.push_back(QStringLiteral("Save as Workbook"));
    dialogs.choices.push_back(Choice("again.orvw"));
    window->mnuSaveAs_Click();
    ASSERT_EQ(dialogs.requests.size(), 2u);
    for (const ui::FileDialogRequest& request : dialogs.requests) {
        EXPECT_EQ(request.filter, "ORV Workbook(*.orvw)|*.orvw|ORV Calculation(*.orv)|*.orv");
        EXPECT_EQ(request.defaultExtension, "orvw");
    }
    EXPECT_EQ(dialogs.requests[0].proposedName, "plain.orvw");
    // The second dialog proposes the name the user gave, as a workbook.
    EXPECT_EQ(dialogs.requests[1].proposedName, "again.orvw");
    EXPECT_EQ(dialogs.Texts(), QStringList{DropQuestion("again.orv", dropped)});
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "again.orv"));
    const Workbook saved = ReadWorkbook(folder.path() / "again.orvw");
    EXPECT_EQ(saved.Extras.Frame, "entered-lie");
    EXPECT_EQ(ExtrasColumn(saved.Extras.Heads, &HeadExtras::readings),
              ExtrasColumn(extras.Heads, &HeadExtras::readings));
    EXPECT_EQ(Caption(*window), "ORV Calculation - again.orvw");
    EXPECT_EQ(window->CurrentFilePath(), Path("again.orvw"));
}

TEST_F(WorkbookMenuTest, NoToDroppingWritesNothingAndKeepsTheDocument)
{
    OpenWorkbook("heads.orvw", Extras());
    const std::string workbook = Bytes("heads.orvw");
    std::ofstream(folder.path() / "old.orv", std::ios::binary) << "old bytes";
    dialogs.choices.push_back(Choice("old.orv"));
    dialogs.chosen.push_back(QStringLiteral("Cancel"));
    window->mnuSaveAs_Click();
    EXPECT_EQ(dialogs.Texts(), QStringList{DropQuestion("old.orv", kExtrasDropped)});
    EXPECT_EQ(Bytes("old.orv"), "old bytes");
    EXPECT_EQ(Caption(*window), "ORV Calculation - heads.orvw");
    EXPECT_EQ(window->CurrentFilePath(), Path("heads.orvw"));

    // Closing: Yes to saving, a club data file chosen, Cancel to dropping:
    // the window stays open.
    dialogs.messages.clear();
    dialogs.answers = {MessageAnswer::Yes, MessageAnswer::No};
    dialogs.chosen.push_back(QStringLiteral("Cancel"));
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
    dialogs.chosen.push_back(QStringLiteral("Cancel"));
    window->mnuSaveAs_Click();
    EXPECT_EQ(dialogs.Texts(), QStringList{DropQuestion("plain.orv", kExtrasDropped)});
}

// The frame is an edit like any other, and the document is marked exactly
// while the undo stack is away from where it was opened or saved: Save
// clears the mark, undoing past the save sets it again, and New asks only
// while it is set.
TEST_F(WorkbookMenuTest, TheModifiedMarkIsExactlyTheUndoStacksCleanPoint)
{
    OpenWorkbook("framed.orvw", {});
    ChooseFixedLie(58.5);
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_TRUE(FirstNote().contains(QStringLiteral("frame fixed-lie=58.5")));
    window->mnuUndo_Click();
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_FALSE(FirstNote().contains(QStringLiteral("fixed-lie"))) << FirstNote().toStdString();
    window->mnuRedo_Click();
    EXPECT_TRUE(window->isWindowModified());

    dialogs.answers = {MessageAnswer::Yes};
    window->mnuSave_Click();
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(ReadWorkbook(folder.path() / "framed.orvw").Extras.Frame, "fixed-lie=58.5");

    window->mnuUndo_Click();
    EXPECT_TRUE(window->isWindowModified());
    dialogs.messages.clear();
    dialogs.answers = {MessageAnswer::Cancel};
    window->mnuNew_Click();
    EXPECT_EQ(dialogs.Texts(),
              QStringList{"Save the changes to the current datas before opening another file?"});
    EXPECT_EQ(NameColumn(), (QStringList{"A", "B"}));

    // Redo comes back to the save.
    window->mnuRedo_Click();
    EXPECT_FALSE(window->isWindowModified());
    dialogs.messages.clear();
    window->mnuNew_Click();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.Texts().join(u'\n').toStdString();
    EXPECT_TRUE(NameColumn().isEmpty());
    ui::RememberFrame({});
}

// The workbook keeps the instrument uncertainties its heads were judged
// with; reopened where the settings hold others, it asks once, and Yes
// judges it with the workbook's.
TEST_F(WorkbookMenuTest, TheWorkbookKeepsTheUncertaintiesItWasJudgedWith)
{
    InputUncertainties judged;
    judged.mass = 0.1;
    judged.reading = 0.5;
    judged.readingInPercent = true;
    judged.lieAngle = 0.2;
    Instrument().Set(judged);
    OpenWorkbook("plain.orvw", {});
    dialogs.choices.push_back(Choice("judged.orvw"));
    window->mnuSaveAs_Click();
    EXPECT_EQ(ReadWorkbook(folder.path() / "judged.orvw").Extras.Uncertainties,
              (StoredUncertainties{0.1, 0, 0.5, true, 0, 0.2}));

    InputUncertainties other;
    other.mass = 0.3;
    Instrument().Set(other);
    const QString question = QStringLiteral(
        "judged.orvw was judged with other instrument uncertainties than the settings hold.\n\n"
        "In the workbook: mass 0.1 g, readings 0.5%, lie angle 0.2\u00B0\n"
        "In the settings: mass 0.3 g\n\n"
        "Judge it with the workbook's uncertainties? They become the instrument's uncertainties "
        "in the settings; No keeps those of the settings.");
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        dialogs.messages.clear();
        dialogs.choices.push_back(Choice("judged.orvw"));
        dialogs.answers.push_back(answer);
        window->mnuOpen_Click();
        EXPECT_EQ(dialogs.Texts(), QStringList{question});
        EXPECT_EQ(window->Uncertainties(), answer == MessageAnswer::Yes ? judged : other);
    }
    // They agree now: nothing to ask.
    dialogs.messages.clear();
    dialogs.choices.push_back(Choice("judged.orvw"));
    window->mnuOpen_Click();
    EXPECT_TRUE(dialogs.messages.empty());
    // Nothing known is nothing kept.
    Instrument().Set({});
    dialogs.choices.push_back(Choice("none.orvw"));
    window->mnuSaveAs_Click();
    EXPECT_FALSE(ReadWorkbook(folder.path() / "none.orvw").Extras.Uncertainties.has_value());
}

// Head, Document Notes...: the notes shown, and the text typed (none:
// accepted as shown).
QString EditNotes(ui::frmMain& window, const std::optional<QString>& typed)
{
    QString shown;
    QTimer::singleShot(0, [&shown, typed] {
        auto* dialog = qobject_cast<ui::frmNotes*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* box = Control<QPlainTextEdit>(*dialog, "txtNotes");
        shown = box->toPlainText();
        if (typed)
            box->setPlainText(*typed);
        dialog->accept();
    });
    window.mnuNotes_Click();
    return shown;
}

// The notes a workbook keeps are shown and edited as a step of Undo, and
// saved; another program's bytes that are no UTF-8 stay as they are unless
// edited.
TEST_F(WorkbookMenuTest, TheDocumentsNotesAreShownEditedAndSaved)
{
    OpenWorkbook("noted.orvw", Extras());
    EXPECT_EQ(EditNotes(*window, QStringLiteral("measured twice\non the new fixture")),
              QStringLiteral("measured twice"));
    EXPECT_EQ(window->CurrentDocument().Notes(), "measured twice\non the new fixture");
    EXPECT_TRUE(window->isWindowModified());
    window->mnuUndo_Click();
    EXPECT_EQ(window->CurrentDocument().Notes(), "measured twice");
    EXPECT_FALSE(window->isWindowModified());
    window->mnuRedo_Click();
    dialogs.answers = {MessageAnswer::Yes};
    window->mnuSave_Click();
    EXPECT_EQ(ReadWorkbook(folder.path() / "noted.orvw").Extras.Notes,
              "measured twice\non the new fixture");
    dialogs.messages.clear();

    WorkbookExtras foreign;
    foreign.Notes = "caf\xE9 \xFF";
    OpenWorkbook("foreign.orvw", foreign);
    const int edits = window->Edits().count();
    EditNotes(*window, std::nullopt);
    EXPECT_EQ(window->Edits().count(), edits);
    EXPECT_EQ(window->CurrentDocument().Notes(), foreign.Notes);
}

} // namespace
} // namespace orv::testing
