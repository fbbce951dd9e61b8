// Open, Save, Save As and the closing sequence, with scripted dialogs and
// real files in a temporary folder.
#include "clubs/club_file.h"
#include "tests/support/processes.h"
#include "tests/support/test_files.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/platform/native_paths.h"
#include "ui/platform/remembered_folders.h"

#include <QCloseEvent>
#include <QFile>

#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace orv::testing {
namespace {

using ui::MessageAnswer;

// Fixture that adds a temporary folder to MainWindowTest's window, scripted dialogs and program
// data. The helpers turn bare names into paths inside that folder, so every file a test touches
// lives there.
class FileMenuTest : public MainWindowTest {
protected:
    // The name may hold a subfolder, as "2026/heads.orv" does; it is joined under the folder and
    // converted through std::string.
    QString Path(const char* name) const
    {
        return QString::fromStdString((folder.path() / name).string());
    }

    // Pairs the full path with the bare name as the display name, which is what a dialog's answer
    // carries; an empty {} choice stands for a cancelled dialog.
    ui::FileChoice Choice(const char* name) const { return {Path(name), QLatin1String(name)}; }

    // Raw bytes, for comparing a file byte for byte before and after an action.
    std::string Bytes(const char* name) const { return ReadWholeFile(folder.path() / name); }

    // Writes a document straight to disk without the window, so a test can prepare files the
    // window has never seen or replace one behind its back. Each name becomes one club of mass
    // 200; read back, a document of n clubs gives n+1 records, as the counts below show.
    void WriteDocument(const char* name, std::initializer_list<const char*> clubNames)
    {
        ClubList list;
        for (const char* clubName : clubNames) {
            // The new entry is filled at the index just appended, which is HighestIndex right
            // after AppendEmpty.
            list.AppendEmpty();
            ClubMeasurements club;
            club.ClubName = clubName;
            // This mass is what the Open test finds as "200" in the grid.
            club.Mass = 200;
            list.Store(list.HighestIndex(), club, {});
        }
        SaveDataFile(folder.path() / name, list);
    }

    // Closing the window as the close box does; true when it closed.
    bool Close()
    {
        // A QEvent starts out accepted, so false means the window's close handler ignored the
        // event.
        QCloseEvent event;
        QApplication::sendEvent(window.get(), &event);
        return event.isAccepted();
    }

    // Google Test builds a new fixture for each test, so each test starts with an empty folder.
    TemporaryFolder folder;
};

// With no document file yet, Save has nowhere to write and goes to the save dialog.
TEST_F(FileMenuTest, SaveRightAfterStartGoesToTheSaveDialog)
{
    // Choices are queued before the click; each dialog the window shows takes the next one.
    dialogs.choices.push_back(Choice("new.orv"));
    window->mnuSave_Click();
    // Every dialog shown is recorded in requests, with its kind, filter and starting values.
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].kind, ui::FileDialogKind::Save);
    EXPECT_EQ(dialogs.requests[0].filter,
              "ORV Calculation(*.orv)|*.orv|ORV Workbook(*.orvw)|*.orvw");
    EXPECT_EQ(dialogs.requests[0].defaultExtension, "orv");
    EXPECT_TRUE(dialogs.messages.empty());
    // The file holds what an empty list saves to.
    EXPECT_EQ(Bytes("new.orv"), std::string(118, '\0'));
    // The caption is built from the display name of the choice, not from the full path.
    EXPECT_EQ(Caption(*window), "ORV Calculation - new.orv");
}

TEST_F(FileMenuTest, OpenFillsTheGridsAndTheCaption)
{
    // The extension is in upper case, yet the file opens and the caption keeps the name as
    // written.
    WriteDocument("heads.ORV", {"A", "B"});
    dialogs.choices.push_back(Choice("heads.ORV"));
    window->mnuOpen_Click();
    EXPECT_EQ(dialogs.requests[0].kind, ui::FileDialogKind::Open);
    EXPECT_EQ(dialogs.requests[0].filter, "ORV Documents(*.orv;*.orvw)|*.orv;*.orvw|"
                                          "ORV Calculation(*.orv)|*.orv|"
                                          "ORV Workbook(*.orvw)|*.orvw");
    // The dialog lets any name through, so the window itself reports a missing file (see
    // FailedOpenChangesNothing).
    EXPECT_FALSE(dialogs.requests[0].fileMustExist); // a missing file is "File not found!"

    EXPECT_EQ(NameColumn(), (QStringList{"A", "B"}));
    EXPECT_EQ(Control<ui::SpreadGrid>(*window, "fpSpread1")->CellText(2, 3), "200");
    EXPECT_EQ(Caption(*window), "ORV Calculation - heads.ORV");
    // CurrentFilePath holds the full path, while the caption shows only the display name.
    EXPECT_EQ(window->CurrentFilePath(), Path("heads.ORV"));
    EXPECT_TRUE(dialogs.messages.empty());
}

// Where the dialogs start: the folder of the last document chosen, kept in
// the settings across runs; Save As proposes the document's own name.
TEST_F(FileMenuTest, DialogsStartWhereTheLastDocumentWasAndSaveAsProposesItsName)
{
    ::mkdir((folder.path() / "2026").c_str(), 0755);
    // The document sits in a subfolder, so the remembered folder can be told apart from the
    // temporary folder itself.
    WriteDocument("2026/heads.orv", {"A"});
    dialogs.choices.push_back(Choice("2026/heads.orv"));
    window->mnuOpen_Click();
    // After Open, the remembered folder is the opened file's folder, not the full path.
    EXPECT_EQ(ui::RememberedFolder(ui::FolderPurpose::Documents), Path("2026"));

    // A cancelled Save As still records its request, so its starting folder and proposed name can
    // be checked.
    dialogs.choices.push_back({});
    window->mnuSaveAs_Click();
    EXPECT_EQ(dialogs.requests.back().initialFolder, Path("2026"));
    EXPECT_EQ(dialogs.requests.back().proposedName, "heads.orv");

    // A window of a later run, nothing opened yet: its Open and its first
    // Save As start in the same folder and propose no name.
    ProgramData laterData;
    // A second window with fresh data but the same dialogs and desktop stands for a later run;
    // only the settings carry the folder over.
    ui::frmMain later(laterData, dialogs, desktop);
    // Load has to run before any menu is used, as it does for the fixture's own window.
    later.Load();
    dialogs.choices.push_back({});
    later.mnuOpen_Click();
    EXPECT_EQ(dialogs.requests.back().initialFolder, Path("2026"));
    dialogs.choices.push_back(Choice("copy.orv"));
    later.mnuSaveAs_Click();
    EXPECT_EQ(dialogs.requests.back().initialFolder, Path("2026"));
    // Nothing has been opened in this window, so no name is proposed.
    EXPECT_TRUE(dialogs.requests.back().proposedName.isEmpty());
    // A cancelled dialog forgets nothing; a chosen file moves the memory.
    EXPECT_EQ(ui::RememberedFolder(ui::FolderPurpose::Documents),
              QString::fromStdString(folder.path().string()));
    // Once Save As has written copy.orv, that name is the document's own and is proposed next
    // time.
    dialogs.choices.push_back({});
    later.mnuSaveAs_Click();
    EXPECT_EQ(dialogs.requests.back().proposedName, "copy.orv");
}

// Started from a terminal whose output goes to a file: Save As onto
// /dev/stdout is refused by the name rule, while a .orv link to it writes the
// document into that output where it stands.
TEST_F(FileMenuTest, SaveAsOntoStandardOutputWritesIntoItWhereItStands)
{
    WriteDocument("heads.orv", {"A"});
    // Taken from disk before anything is saved; an unchanged document saved again must give
    // exactly these bytes.
    const std::string document = Bytes("heads.orv");
    const std::filesystem::path output = folder.path() / "terminal.log";
    // The log starts with a line of its own, so the check below proves the save appended rather
    // than truncated.
    std::ofstream(output) << "earlier\n";
    // The link's .orv name passes the extension rule that /dev/stdout fails.
    std::filesystem::create_symlink("/dev/stdout", folder.path() / "out.orv");
    dialogs.choices.push_back(Choice("heads.orv"));
    window->mnuOpen_Click();

    // Pending stdio output is flushed first, so it goes to the real output and not into the log.
    std::fflush(stdout);
    // The original descriptor is kept so that standard output can be restored after both saves.
    const int saved = ::dup(STDOUT_FILENO);
    // O_APPEND makes every write land after the existing "earlier" line.
    const int log = ::open(output.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(log, 0);
    ::dup2(log, STDOUT_FILENO);
    ::close(log);
    // Tried first: the bare device name has no .orv extension and is refused.
    dialogs.choices.push_back({QStringLiteral("/dev/stdout"), QStringLiteral("stdout")});
    window->mnuSaveAs_Click();
    // Through the link: the save must write into the redirected output.
    dialogs.choices.push_back(Choice("out.orv"));
    window->mnuSaveAs_Click();
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);

    // Only the refusal is shown; the save through the link shows no message.
    EXPECT_EQ(dialogs.Texts(), QStringList{"The file type is not supported!"});
    // The log holds its earlier line followed by exactly the document's bytes.
    EXPECT_EQ(ReadWholeFile(output), "earlier\n" + document);
    // The link still stands, so the save wrote through it instead of putting a new file in its
    // place.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "out.orv"));
}

// The caption marks unsaved changes from the first change of the list until
// the document is saved or another opened.
TEST_F(FileMenuTest, TheCaptionMarksUnsavedChanges)
{
    // A fresh window has nothing to save.
    EXPECT_FALSE(window->isWindowModified());
    // Command4 adds a club, the first change of the list.
    Click("Command4");
    EXPECT_TRUE(window->isWindowModified());
    // The "[*]" placeholder is where Qt shows the modified mark while isWindowModified is true.
    EXPECT_EQ(window->windowTitle(), "VOVE-ROZO ORV[*]");
    dialogs.choices.push_back(Choice("saved.orv"));
    window->mnuSave_Click();
    EXPECT_FALSE(window->isWindowModified());
    Click("Command3");
    EXPECT_TRUE(window->isWindowModified());
    // Undoing back to the saved state clears the mark, so the mark follows the clean state of the
    // edit history.
    window->mnuUndo_Click(); // back to the saved state
    EXPECT_FALSE(window->isWindowModified());
    Click("Command4");
    WriteDocument("other.orv", {"A"});
    // No answers the question about unsaved changes, so the Open goes ahead without saving.
    dialogs.answers.push_back(MessageAnswer::No);
    dialogs.choices.push_back(Choice("other.orv"));
    window->mnuOpen_Click();
    EXPECT_FALSE(window->isWindowModified());
    // Opening another document also empties the undo history.
    EXPECT_FALSE(window->Edits().canUndo());
}

// Open with unsaved changes asks first: Yes saves (with Save's own
// questions), No opens without saving, Cancel keeps everything.
TEST_F(FileMenuTest, OpenAsksBeforeDroppingUnsavedChanges)
{
    WriteDocument("other.orv", {"Other"});
    // Each case gives the answer to the question and whether the other document is then open and
    // mine.orv written.
    const struct {
        MessageAnswer answer;
        bool opened;
        bool saved;
    } cases[] = {{MessageAnswer::Cancel, false, false},
                 {MessageAnswer::No, true, false},
                 {MessageAnswer::Yes, true, true}};
    for (const auto& c : cases) {
        // Removed first, so each case's check of mine.orv sees only its own save.
        std::filesystem::remove(folder.path() / "mine.orv");
        // A new window for each case, so one case's opened or saved document does not carry over
        // to the next.
        window = std::make_unique<ui::frmMain>(data, dialogs, desktop);
        window->Load();
        // The added club is the unsaved change that makes Open ask.
        AddClubs({"mine"});
        // Clears what setting up the window showed, so front() is Open's question.
        dialogs.messages.clear();
        dialogs.answers.push_back(c.answer);
        // With no file yet, Save goes to the save dialog, which takes this choice.
        if (c.answer == MessageAnswer::Yes)
            dialogs.choices.push_back(Choice("mine.orv")); // Save goes to Save As
        // The Open dialog is shown only when the answer lets Open go on.
        if (c.opened)
            dialogs.choices.push_back(Choice("other.orv"));
        window->mnuOpen_Click();
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_EQ(dialogs.messages.front().text,
                  "Save the changes to the current datas before opening another file?");
        EXPECT_EQ(dialogs.messages.front().buttons, ui::MessageButtons::YesNoCancel);
        EXPECT_EQ(NameColumn(), QStringList{c.opened ? "Other" : "mine"});
        EXPECT_EQ(std::filesystem::exists(folder.path() / "mine.orv"), c.saved);
        // Every queued choice was taken, so no case showed a dialog more or fewer than it queued
        // for.
        EXPECT_TRUE(dialogs.choices.empty());
    }
}

// A document copied from an old disk, its name in Latin-1: it opens, its name
// shows as file managers show it, and Save writes it back under its own name.
TEST_F(FileMenuTest, ADocumentNamedInLatin1OpensAndSavesUnderItsOwnName)
{
    // Split into two literals because "\xE9ads" would read the hex digits a and d as part of the
    // escape. The byte alone is not valid UTF-8.
    const char* name = "h\xE9"
                       "ads.orv";
    WriteDocument(name, {"A"});
    // PathFromNative turns the raw bytes of the name into the QString path the window works with.
    const QString path = ui::PathFromNative((folder.path() / name).string());
    dialogs.choices.push_back({path, ui::DisplayPath(ui::FileNameOf(path))});
    window->mnuOpen_Click();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.Texts().join(u'|').toStdString();
    EXPECT_EQ(NameColumn(), QStringList{"A"});
    // The byte that is not UTF-8 shows as the replacement character U+FFFD.
    EXPECT_EQ(Caption(*window), QStringLiteral("ORV Calculation - h\uFFFDads.orv"));
    Click("Command4");
    // Yes answers Save's question about replacing the opened file.
    dialogs.answers.push_back(MessageAnswer::Yes);
    window->mnuSave_Click();
    EXPECT_EQ(ReadDataFile(folder.path() / name).size(), 3u); // the empty record and two clubs
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    // The folder holds exactly the original byte name, so no second file was made under a
    // re-encoded name.
    EXPECT_EQ(names, std::vector<std::string>{name});
}

TEST_F(FileMenuTest, FailedOpenChangesNothing)
{
    AddClubs({"kept"});
    // Marks the document clean, so each Open below goes straight to its dialog.
    window->Edits().setClean(); // as if just saved: Open asks nothing first
    WriteDocument("full.orv", {"A", "B"});
    const std::string full = Bytes("full.orv");
    // A cut copy of a valid document, only its first 200 bytes.
    std::ofstream(folder.path() / "cut.orv", std::ios::binary).write(full.data(), 200);
    std::ofstream(folder.path() / "notes.txt") << "hello";
    const struct {
        const char* name;
        const char* message;
    } cases[] = {{"cut.orv", "File Type not Supported"},
                 {"missing.orv", "File not found!"},
                 {"notes.txt", "The file type is not correct!"},
                 {"full.orv.bak", "The file type is not correct!"}};
    for (const auto& c : cases) {
        dialogs.messages.clear();
        dialogs.choices.push_back(Choice(c.name));
        window->mnuOpen_Click();
        // The fixed text first; what went wrong, in the system's words, below.
        ASSERT_EQ(dialogs.Texts().size(), 1) << c.name;
        // Only the first line, the fixed text, is compared; the lines below it hold the system's
        // detail and can vary.
        EXPECT_EQ(dialogs.Texts().front().section(QLatin1Char('\n'), 0, 0),
                  QLatin1String(c.message))
            << c.name;
        // Each failure leaves the grid, the caption and the current path as they were.
        EXPECT_EQ(NameColumn(), QStringList{"kept"}) << c.name;
        EXPECT_EQ(Caption(*window), "VOVE-ROZO ORV") << c.name;
        EXPECT_TRUE(window->CurrentFilePath().isEmpty()) << c.name;
    }
}

// A file another program saved after it was opened is not replaced
// unasked: Cancel leaves the other program's save, Save As goes to the save
// dialog, Overwrite replaces it with the document.
TEST_F(FileMenuTest, SavingOverAFileChangedOnDiskAsksFirst)
{
    WriteDocument("a.orv", {"A"});
    dialogs.choices.push_back(Choice("a.orv"));
    window->mnuOpen_Click();
    Click("Command4");
    // Rewrites the file after the window opened it.
    WriteDocument("a.orv", {"B", "C"}); // as orv-calc would replace it
    const std::string theirs = Bytes("a.orv");
    // The question names the full path; only its start is checked.
    const QString question = Path("a.orv") + " changed on disk since it was opened";

    dialogs.messages.clear();
    // Yes answers "Replace file with current datas?", then Cancel answers the changed-on-disk
    // question.
    dialogs.answers = {MessageAnswer::Yes, MessageAnswer::Cancel};
    window->mnuSave_Click();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.messages[1].text.startsWith(question))
        << dialogs.messages[1].text.toStdString();
    EXPECT_EQ(dialogs.messages[1].buttons, ui::MessageButtons::OverwriteSaveAsCancel);
    // After Cancel the other program's bytes are still on disk and the document is still unsaved.
    EXPECT_EQ(Bytes("a.orv"), theirs);
    EXPECT_TRUE(window->isWindowModified());

    dialogs.messages.clear();
    // SaveAs on the second question leads to the save dialog, which takes b.orv.
    dialogs.answers = {MessageAnswer::Yes, MessageAnswer::SaveAs};
    dialogs.choices.push_back(Choice("b.orv"));
    window->mnuSave_Click();
    EXPECT_EQ(dialogs.requests.back().kind, ui::FileDialogKind::Save);
    EXPECT_EQ(Bytes("a.orv"), theirs);
    // Three records: the empty one, club A and the club that Command4 added.
    EXPECT_EQ(ReadDataFile(folder.path() / "b.orv").size(), 3u);
    EXPECT_EQ(window->CurrentFilePath(), Path("b.orv"));

    // Saved by this window since, b.orv is replaced without the question.
    Click("Command4");
    dialogs.messages.clear();
    dialogs.answers = {MessageAnswer::Yes};
    window->mnuSave_Click();
    // Only the replace question: this window wrote b.orv last, so there is no changed-on-disk
    // question.
    EXPECT_EQ(dialogs.messages.size(), 1u);
    // One more club, and so one more record.
    EXPECT_EQ(ReadDataFile(folder.path() / "b.orv").size(), 4u);

    // Another change on disk, after the window's own save.
    WriteDocument("b.orv", {"D"});
    dialogs.messages.clear();
    dialogs.answers = {MessageAnswer::Yes, MessageAnswer::Overwrite};
    window->mnuSave_Click();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].buttons, ui::MessageButtons::OverwriteSaveAsCancel);
    // Overwrite puts the window's four records in place of the single club D written on disk.
    EXPECT_EQ(ReadDataFile(folder.path() / "b.orv").size(), 4u);
    EXPECT_FALSE(window->isWindowModified());
}

TEST_F(FileMenuTest, CancelledOpenChangesNothing)
{
    AddClubs({"kept"});
    window->Edits().setClean();
    // An empty choice cancels the Open dialog; nothing is shown after it and the list stays.
    dialogs.choices.push_back({});
    window->mnuOpen_Click();
    EXPECT_EQ(NameColumn(), QStringList{"kept"});
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FileMenuTest, SaveAfterOpenAsksAndReplacesTheOpenedFile)
{
    WriteDocument("a.orv", {"A"});
    dialogs.choices.push_back(Choice("a.orv"));
    window->mnuOpen_Click();
    Click("Command4");
    dialogs.answers.push_back(MessageAnswer::Yes);
    window->mnuSave_Click();
    EXPECT_EQ(dialogs.Texts(), QStringList{"Replace file with current datas?"});
    EXPECT_EQ(dialogs.messages[0].buttons, ui::MessageButtons::YesNo);
    // The single request is the Open dialog, so Save replaced the opened file without a save
    // dialog.
    EXPECT_EQ(dialogs.requests.size(), 1u); // no save dialog
    EXPECT_EQ(ReadDataFile(folder.path() / "a.orv").size(), 3u);
}

TEST_F(FileMenuTest, SaveAnsweredNoGoesToSaveAs)
{
    WriteDocument("a.orv", {"A"});
    // Open takes the first choice; the save dialog that the No answer leads to takes the second.
    dialogs.choices = {Choice("a.orv"), Choice("b.orv")};
    window->mnuOpen_Click();
    dialogs.answers.push_back(MessageAnswer::No);
    window->mnuSave_Click();
    // Two records: the unchanged document of one club.
    EXPECT_EQ(ReadDataFile(folder.path() / "b.orv").size(), 2u);
}

TEST_F(FileMenuTest, SaveAsMakesTheSavedFileTheDocument)
{
    WriteDocument("a.orv", {"A"});
    const std::string before = Bytes("a.orv");
    dialogs.choices = {Choice("a.orv"), Choice("b.orv")};
    window->mnuOpen_Click();
    // Save As asks nothing here; it writes b.orv and takes it as the document.
    window->mnuSaveAs_Click();
    EXPECT_EQ(Caption(*window), "ORV Calculation - b.orv");
    EXPECT_EQ(window->CurrentFilePath(), Path("b.orv"));

    Click("Command4");
    // Save now asks about replacing b.orv, and a.orv keeps its bytes.
    dialogs.answers.push_back(MessageAnswer::Yes);
    window->mnuSave_Click();
    EXPECT_EQ(ReadDataFile(folder.path() / "b.orv").size(), 3u);
    EXPECT_EQ(Bytes("a.orv"), before);
}

TEST_F(FileMenuTest, SaveAsWithARefusedNameWritesNothingAndKeepsTheCaption)
{
    dialogs.choices.push_back(Choice("heads.txt"));
    window->mnuSaveAs_Click();
    EXPECT_EQ(dialogs.Texts(), QStringList{"The file type is not supported!"});
    // A refused name writes no file at all.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "heads.txt"));
    EXPECT_EQ(Caption(*window), "VOVE-ROZO ORV");
}

TEST_F(FileMenuTest, SaveAsThatCannotWriteShowsWhyAndKeepsTheCaption)
{
    // The folder does not exist, so the write fails.
    dialogs.choices.push_back({Path("missing-folder/x.orv"), "x.orv"});
    window->mnuSaveAs_Click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The message names the file that could not be written.
    EXPECT_TRUE(dialogs.messages[0].text.contains("x.orv"));
    EXPECT_EQ(Caption(*window), "VOVE-ROZO ORV");
    EXPECT_TRUE(window->CurrentFilePath().isEmpty());
}

TEST_F(FileMenuTest, SaveOfATextTheFileCannotHoldNamesTheRow)
{
    // The second club's name is the text the file format cannot hold, so the message names row 2.
    AddClubs({"A", "\u65e5\u672c"});
    dialogs.choices.push_back(Choice("x.orv"));
    window->mnuSaveAs_Click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("row 2"))
        << dialogs.messages[0].text.toStdString();
    // Nothing is written, not even the rows before the one that failed.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "x.orv"));
}

TEST_F(FileMenuTest, ClosingCancelledKeepsTheWindowOpen)
{
    AddClubs({"A"});
    // Cancel answers "Save datas and exit program?".
    dialogs.answers.push_back(MessageAnswer::Cancel);
    EXPECT_FALSE(Close());
    EXPECT_EQ(dialogs.Texts(), QStringList{"Save datas and exit program?"});
    EXPECT_EQ(dialogs.messages[0].buttons, ui::MessageButtons::YesNoCancel);
    // programEnds counts the times the window ended the program.
    EXPECT_EQ(programEnds, 0);
    EXPECT_EQ(NameColumn(), QStringList{"A"});
}

TEST_F(FileMenuTest, ClosingWithNoEndsTheProgram)
{
    dialogs.answers.push_back(MessageAnswer::No);
    EXPECT_TRUE(Close());
    EXPECT_EQ(programEnds, 1);
    // No leads to no save dialog at all.
    EXPECT_TRUE(dialogs.requests.empty());
}

TEST_F(FileMenuTest, ClosingWithYesSavesThenSaysSoAndEnds)
{
    AddClubs({"A"});
    dialogs.answers.push_back(MessageAnswer::Yes);
    // With no file yet, Yes goes to the save dialog, and this choice is saved.
    dialogs.choices.push_back(Choice("saved.orv"));
    EXPECT_TRUE(Close());
    EXPECT_EQ(dialogs.Texts(), (QStringList{"Save datas and exit program?", "Datas saved!"}));
    // Two records: the empty one and club A.
    EXPECT_EQ(ReadDataFile(folder.path() / "saved.orv").size(), 2u);
    EXPECT_EQ(programEnds, 1);
}

TEST_F(FileMenuTest, ClosingWithYesButNoFileWrittenStaysOpen)
{
    AddClubs({"A"});
    dialogs.answers.push_back(MessageAnswer::Yes);
    dialogs.choices.push_back({}); // the save dialog is cancelled
    EXPECT_FALSE(Close());
    // With the save dialog cancelled, no "Datas saved!" follows and the program does not end.
    EXPECT_EQ(dialogs.Texts(), QStringList{"Save datas and exit program?"});
    EXPECT_EQ(programEnds, 0);

    dialogs.answers.push_back(MessageAnswer::Yes);
    // A refused name counts as no file written, so the window stays open as well.
    dialogs.choices.push_back(Choice("heads.txt")); // a refused name
    EXPECT_FALSE(Close());
    EXPECT_EQ(programEnds, 0);
    EXPECT_EQ(NameColumn(), QStringList{"A"});
}

TEST_F(FileMenuTest, ClosingWithYesAndAFailedWriteShowsWhyAndStaysOpen)
{
    AddClubs({"A"});
    dialogs.answers.push_back(MessageAnswer::Yes);
    dialogs.choices.push_back({Path("missing-folder/x.orv"), "x.orv"});
    EXPECT_FALSE(Close());
    ASSERT_EQ(dialogs.messages.size(), 2u);
    // The second message tells why the write failed and names the missing folder.
    EXPECT_TRUE(dialogs.messages[1].text.contains("missing-folder"));
    EXPECT_NE(dialogs.messages.back().text, "Datas saved!");
    EXPECT_EQ(programEnds, 0);
}

TEST_F(FileMenuTest, ExitButtonAndMenuGoThroughTheClosingSequence)
{
    // Shown first, so isVisible can prove that neither way of closing hid the window.
    window->show();
    // One Cancel for the exit button and one for the Exit menu, each answering its own question.
    dialogs.answers = {MessageAnswer::Cancel, MessageAnswer::Cancel};
    Click("Command2");
    window->mnuExit_Click();
    EXPECT_EQ(dialogs.Texts(),
              (QStringList{"Save datas and exit program?", "Save datas and exit program?"}));
    EXPECT_TRUE(window->isVisible());
}

} // namespace
} // namespace orv::testing

namespace orv::testing {
namespace {

// Open under faults: what cannot be read is said in the system's words,
// nothing waits on a FIFO, and running out of memory costs nothing of the
// open document.
class OpenFaultTest : public FileMenuTest {
protected:
    // Every fault test starts with the unsaved club "kept". The tests call LoadDataFile directly,
    // so Open's question about unsaved changes is never asked.
    OpenFaultTest()
    {
        AddClubs({"kept"});
        // Clears what adding the club showed, so each test sees only its own messages.
        dialogs.messages.clear();
    }

    // A failed open must leave the grid, the caption and the current path as they were.
    void ExpectDocumentKept()
    {
        EXPECT_EQ(NameColumn(), QStringList{"kept"});
        EXPECT_EQ(Caption(*window), "VOVE-ROZO ORV");
        EXPECT_TRUE(window->CurrentFilePath().isEmpty());
    }
};

// A FIFO, a folder or a device of a document's name is refused at once,
// headlined for what it is, not as a missing file.
TEST_F(OpenFaultTest, AFifoAFolderOrADeviceIsRefusedAtOnceForWhatItIs)
{
    // Opening a FIFO for reading blocks until a writer appears, so the test would hang if the
    // window opened it.
    ASSERT_EQ(::mkfifo((folder.path() / "x.orv").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((folder.path() / "x.orvw").c_str(), 0644), 0);
    // A folder with a document's extension.
    std::filesystem::create_directory(folder.path() / "folder.orvw");
    // The link makes a device look like a document.
    std::filesystem::create_symlink("/dev/null", folder.path() / "null.orvw");
    const struct {
        const char* name;
        const char* headline;
        const char* detail;
    } cases[] = {{"x.orv", "This is a FIFO (a named pipe), not a file.", "is a FIFO"},
                 {"x.orvw", "This is a FIFO (a named pipe), not a file.", "is a FIFO"},
                 {"folder.orvw", "This is a folder, not a file.", "is a folder"},
                 {"null.orvw", "This is a device, not a file.", "is a device"}};
    for (const auto& c : cases) {
        dialogs.messages.clear();
        // The path to open and its display name, as a dialog's choice would give them.
        window->LoadDataFile(Path(c.name), QString::fromLatin1(c.name));
        ASSERT_EQ(dialogs.Texts().size(), 1) << c.name;
        // The headline names what the entry is, followed by a blank line and the system's detail.
        EXPECT_TRUE(dialogs.Texts().front().startsWith(QLatin1String(c.headline) + "\n\n"))
            << dialogs.Texts().front().toStdString();
        EXPECT_TRUE(dialogs.Texts().front().contains(QLatin1String(c.detail)))
            << dialogs.Texts().front().toStdString();
        ExpectDocumentKept();
    }
}

TEST_F(OpenFaultTest, AReadErrorIsNoFileTypeButAFailedRead)
{
    // Reading this file from its start fails with an I/O error, because that address is not mapped
    // in the process.
    std::filesystem::create_symlink("/proc/self/mem", folder.path() / "broken.orv");
    window->LoadDataFile(Path("broken.orv"), QStringLiteral("broken.orv"));
    ASSERT_EQ(dialogs.Texts().size(), 1);
    EXPECT_TRUE(dialogs.Texts().front().startsWith("The file cannot be read.\n\n"));
    EXPECT_TRUE(dialogs.Texts().front().contains("Input/output error"));
    ExpectDocumentKept();
}

TEST_F(OpenFaultTest, ADocumentTooLargeForMemoryKeepsTheOpenOne)
{
    // Shadow memory needs more address space than the limit below leaves.
    if (kAddressSanitizer)
        GTEST_SKIP() << "a sanitizer's shadow memory cannot live under a memory limit";
    // A sparse file claims a large size while taking little room on disk.
    WriteLargestSparseDocument(folder.path() / "huge.orv");
    // Runs in a child process, so the memory limit and any harm from running out of memory stay
    // out of the test runner; the result is the child's exit status.
    const int status = InChildProcess([&] {
        // The current limits are read first, so only the soft limit changes and the hard limit
        // stays as it was.
        rlimit limit{};
        ::getrlimit(RLIMIT_AS, &limit);
        // 1536 << 20 is 1,610,612,736 bytes, which is 1.5 GiB of address space.
        limit.rlim_cur = 1536u << 20;
        // Status 2 tells a limit that could not be set apart from a failed check, which gives 1.
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            return 2;
        window->LoadDataFile(Path("huge.orv"), QStringLiteral("huge.orv"));
        const bool said = dialogs.Texts().size() == 1
                          && dialogs.Texts().front().startsWith("There is not enough memory");
        // HighestIndex of 1 means the list still holds exactly the club "kept".
        const bool kept = NameColumn() == QStringList{"kept"} && data.ClubList.HighestIndex() == 1;
        return said && kept ? 0 : 1;
    });
    // Status 0 only if the child both showed the memory message and kept the open document.
    EXPECT_EQ(status, 0);
}

} // namespace
} // namespace orv::testing
