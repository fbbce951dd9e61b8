// The real dialogs, driven as a user would drive them: a timer acts on the
// modal window once it is up, so no test waits on a person.
#include "tests/support/test_files.h"
#include "ui/platform/app_info.h"
#include "ui/platform/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <functional>

#include <sys/stat.h>

namespace orv::testing {
namespace {

// Runs `act` on the modal window as soon as one of type T is up. The window
// must be closed by `act`; the test's time limit catches one that stays open.
template <typename T = QWidget> void WhenModal(std::function<void(T&)> act)
{
    // The timer is parented to the application rather than to a test window. It checks every 10 ms
    // because the modal it waits for opens only after WhenModal has returned, once the call under
    // test runs its own event loop.
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    // act is moved into the lambda so that it outlives the caller's frame. Because poll is the
    // connection's context, the connection ends when poll is deleted.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act)] {
        // qobject_cast returns null when there is no modal or the modal is not a T. In either case
        // the poll keeps running, so a modal of another type is passed over.
        auto* modal = qobject_cast<T*>(QApplication::activeModalWidget());
        if (modal == nullptr)
            return;
        // The timer stops before act runs. act may spin nested event loops (qWaitFor, a second
        // modal), and a live timer would then call act again on the same window. deleteLater waits
        // for the event loop because this lambda is running inside the timer's own signal.
        poll->stop();
        poll->deleteLater();
        act(*modal);
    });
    poll->start();
}

// Each case holds four things: the buttons asked of ShowMessage, the standard buttons the box must
// offer, the one the test clicks, and the answer ShowMessage must return for that click.
struct MessageCase {
    ui::MessageButtons buttons;
    QMessageBox::StandardButtons offered;
    QMessageBox::StandardButton clicked;
    ui::MessageAnswer answer;
};

class QtMessageBoxTest : public ::testing::TestWithParam<MessageCase> { };

TEST_P(QtMessageBoxTest, ShowsTitleTextAndButtonsWithoutIconAndAnswersTheClick)
{
    const MessageCase& c = GetParam();
    bool seen = false;
    // This is registered before ShowMessage because ShowMessage blocks until the box closes. The
    // click made here is what ends it.
    WhenModal<QMessageBox>([&](QMessageBox& modal) {
        QMessageBox* box = &modal;
        seen = true;
        EXPECT_EQ(box->windowTitle(), ui::kApplicationTitle);
        EXPECT_EQ(box->text(), "Save the changes?");
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box->standardButtons(), c.offered);
        // Wide enough for a window manager to show the whole title.
        EXPECT_GE(box->width(), 2 * box->fontMetrics().horizontalAdvance(box->windowTitle()));
        // Clicking a standard button closes the box and ends ShowMessage with that button's
        // answer.
        box->button(c.clicked)->click();
    });
    ui::QtDialogs dialogs;
    EXPECT_EQ(dialogs.ShowMessage(nullptr, QStringLiteral("Save the changes?"), c.buttons),
              c.answer);
    // seen shows that the checks inside the callback actually ran against a real box.
    EXPECT_TRUE(seen);
}

// There are five cases: Ok alone, YesNo answered each way, and YesNoCancel answered by Cancel and
// by No.
INSTANTIATE_TEST_SUITE_P(
    Buttons, QtMessageBoxTest,
    ::testing::Values(MessageCase{ui::MessageButtons::Ok, QMessageBox::Ok, QMessageBox::Ok,
                                  ui::MessageAnswer::Ok},
                      MessageCase{ui::MessageButtons::YesNo, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::Yes, ui::MessageAnswer::Yes},
                      MessageCase{ui::MessageButtons::YesNo, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No, ui::MessageAnswer::No},
                      MessageCase{ui::MessageButtons::YesNoCancel,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::Cancel, ui::MessageAnswer::Cancel},
                      MessageCase{ui::MessageButtons::YesNoCancel,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::No, ui::MessageAnswer::No}));

// The question about a file changed on disk: Overwrite, Save As... and
// Cancel, each answered as clicked; closed from the title bar, Cancel.
TEST(QtMessageBox, AFileChangedOnDiskIsAnsweredOverwriteSaveAsOrCancel)
{
    // An empty name stands for the box's standard Cancel button, and "close" stands for the title
    // bar. Any other name is the objectName of a custom button, looked up with findChild.
    for (const auto& [button, answer] : {std::pair{"cmdOverwrite", ui::MessageAnswer::Overwrite},
                                         std::pair{"cmdSaveAs", ui::MessageAnswer::SaveAs},
                                         std::pair{"", ui::MessageAnswer::Cancel},
                                         std::pair{"close", ui::MessageAnswer::Cancel}}) {
        // The name is copied into a std::string so that == compares text. Comparing two const
        // char* values would compare addresses.
        WhenModal<QMessageBox>([button = std::string(button)](QMessageBox& modal) {
            EXPECT_EQ(modal.buttons().size(), 3);
            if (button == "close")
                modal.close();
            else if (button.empty())
                modal.button(QMessageBox::Cancel)->click();
            else
                modal.findChild<QAbstractButton*>(QString::fromStdString(button))->click();
        });
        ui::QtDialogs dialogs;
        // Streaming the button name labels which of the four rounds failed.
        EXPECT_EQ(dialogs.ShowMessage(nullptr, QStringLiteral("a.orvw changed on disk."),
                                      ui::MessageButtons::OverwriteSaveAsCancel),
                  answer)
            << button;
    }
}

TEST(QtMessageBox, ClosedFromItsTitleBarAnOkBoxAnswersOk)
{
    // The box is closed without pressing any button, yet an Ok-only box must still answer Ok.
    WhenModal<QMessageBox>([](QMessageBox& modal) { modal.close(); });
    ui::QtDialogs dialogs;
    EXPECT_EQ(dialogs.ShowMessage(nullptr, QStringLiteral("Done."), ui::MessageButtons::Ok),
              ui::MessageAnswer::Ok);
}

// A question with buttons of its own: their captions left to right, the
// first the default, and the answer the index of the one pressed; Escape
// and the close box give the last.
TEST(QtMessageBox, AChoiceAnswersTheButtonPressedAndEscapeTheLast)
{
    // The answer is an index into this list: 0 for Save as Workbook, 1 for Save as Club Data File,
    // 2 for Cancel.
    const QStringList buttons = {"Save as Workbook", "Save as Club Data File", "Cancel"};
    // Each case pairs an action with the expected index. Clicking the second caption gives 1,
    // Return presses the default (the first) and gives 0, and Escape and the close box both give
    // 2.
    const std::pair<std::function<void(QMessageBox&)>, int> cases[] = {
        {[](QMessageBox& box) {
             // The button is found by its caption, not its position, because the desktop decides
             // where each one stands.
             for (QAbstractButton* button : box.buttons())
                 if (button->text() == QStringLiteral("Save as Club Data File"))
                     button->click();
         },
         1},
        {[](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, 0},
        {[](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, 2},
        {[](QMessageBox& box) { box.close(); }, 2},
    };
    for (const auto& [act, answer] : cases) {
        QStringList seen;
        // seen is captured by reference because the callback fills it during ShowChoice below. It
        // is declared inside the loop, so each round starts empty.
        WhenModal<QMessageBox>([&seen, act](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), ui::kApplicationTitle);
            EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
            for (const QAbstractButton* button : box.buttons())
                seen << button->text();
            act(box);
        });
        ui::QtDialogs dialogs;
        EXPECT_EQ(dialogs.ShowChoice(nullptr, QStringLiteral("Drop it?"), buttons), answer);
        // Where each stands is the desktop's custom for such buttons.
        QStringList ordered = seen;
        // Both lists are sorted so that the comparison checks only which captions were shown,
        // whatever their order on screen.
        ordered.sort();
        QStringList expected = buttons;
        expected.sort();
        EXPECT_EQ(ordered, expected);
    }
}

// A preview client that logs its notifications, and where its frame was
// at each.
class RecordingPreview : public ui::PreviewClient {
public:
    // While it is open, the dialog puts this frame into its own window. FramePlace tells from the
    // frame's parent whether it has been handed back to holder.
    QWidget* PreviewFrame() override { return frame; }
    void FileHighlighted(const QString& path) override
    {
        // Only the file name is logged, so the expected text does not depend on the temporary
        // folder's path.
        log << QStringLiteral("highlighted ") + QFileInfo(path).fileName();
    }
    // Each entry records where the frame was at the call. This lets the test require that the
    // frame is back home before restore and release arrive.
    void RestorePicture() override { log << QStringLiteral("restore") + FramePlace(); }
    void PreviewRelease() override { log << QStringLiteral("release") + FramePlace(); }

    [[nodiscard]] QString FramePlace() const
    {
        return frame->parentWidget() == &holder ? QStringLiteral(" (frame home)")
                                                : QStringLiteral(" (frame away)");
    }

    // holder must be declared before frame, because frame's initializer takes &holder and members
    // are initialised in declaration order. The group box is owned by holder and destroyed with
    // it.
    QWidget holder;
    QGroupBox* frame = new QGroupBox(QStringLiteral("Preview"), &holder);
    QStringList log;
};

// The parameter decides how the dialog ends: true accepts it through its accept button, false
// rejects it.
class QtPreviewDialogTest : public ::testing::TestWithParam<bool> {
protected:
    QtPreviewDialogTest()
    {
        // A 4 by 4 picture is written, so the folder holds exactly one file that matches the
        // filter.
        picture = QString::fromStdString((folder.path() / "head.bmp").string());
        QImage(4, 4, QImage::Format_RGB32).save(picture, "BMP");
        // The filter is made of description|pattern pairs, as FileDialogFilters shows. Here the
        // description is the pattern itself.
        request.filter = QStringLiteral("*.bmp|*.bmp");
        request.initialFolder = QString::fromStdString(folder.path().string());
        // fileMustExist is the setting that AcceptsOnlyAnExistingFile drives.
        request.fileMustExist = true;
    }

    TemporaryFolder folder;
    QString picture;
    ui::FileDialogRequest request;
    RecordingPreview preview;
};

// The names the dialog lists in its current folder, once it has read it.
QStringList Listed(QFileDialog& dialog, int atLeast = 1)
{
    // "listView" is the list inside Qt's widget-based file dialog. If it is missing, the failure
    // is recorded and an empty list comes back.
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    EXPECT_NE(list, nullptr);
    if (list == nullptr)
        return {};
    QStringList names;
    // read scans the model again on every try because the file system model fills in the
    // background. qWaitFor keeps processing events until at least atLeast rows appear or 5 s pass.
    const auto read = [&] {
        names.clear();
        // The folder's entries sit under the view's root index, not under the model's top level.
        const QModelIndex root = list->rootIndex();
        for (int row = 0; row < list->model()->rowCount(root); ++row)
            names << list->model()->index(row, 0, root).data().toString();
        return names.size() >= atLeast;
    };
    // If the wait times out, the names read so far go into the failure message.
    EXPECT_TRUE(QTest::qWaitFor(read, 5000)) << names.join(u',').toStdString();
    return names;
}

// Highlights the entry `name` in the dialog's list, as a click would.
void Highlight(QFileDialog& dialog, const QString& name)
{
    // Listed returns names in model row order, so the index found is the model row. indexOf gives
    // -1 for a missing name, and the ASSERT then returns from this helper only.
    const int row = static_cast<int>(Listed(dialog).indexOf(name));
    ASSERT_GE(row, 0) << name.toStdString();
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    // Setting the current index selects the entry as a click would. This is what produces the
    // "highlighted" notification the preview test expects.
    list->setCurrentIndex(list->model()->index(row, 0, list->rootIndex()));
}

QPushButton* AcceptButton(QFileDialog& dialog)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    // The first button in the box is taken as Open or Save. value(0) yields null if the box has no
    // buttons.
    return qobject_cast<QPushButton*>(buttons->buttons().value(0));
}

// Types a name into the file name box and presses Enter.
void Type(QFileDialog& dialog, const QString& text)
{
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    // As a user types: into the box that has the focus, which also lets go
    // of a file highlighted in the list.
    QApplication::setActiveWindow(&dialog);
    name->setFocus();
    // The focus arrives through events, so the helper waits for it instead of checking once.
    ASSERT_TRUE(QTest::qWaitFor([name] { return name->hasFocus(); }, 2000));
    // Clearing first removes the proposed name, so the typed text replaces it rather than adding
    // to it.
    name->clear();
    QTest::keyClicks(name, text);
    // Return accepts the dialog with the typed name.
    QTest::keyClick(name, Qt::Key_Return);
}

TEST_P(QtPreviewDialogTest, HostsTheFrameAndNotifiesInOrder)
{
    const bool accept = GetParam();
    bool frameShown = false;
    WhenModal<QFileDialog>([&](QFileDialog& modal) {
        // The preview dialog must be the widget-based one so the client's frame can be placed
        // inside it.
        EXPECT_TRUE(modal.testOption(QFileDialog::DontUseNativeDialog));
        // frameShown is true only if the frame sits in this very modal window and is visible, both
        // checked while the dialog is up.
        frameShown = preview.frame->window() == &modal && preview.frame->isVisible();
        EXPECT_EQ(modal.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText(),
                  "*.bmp");
        Highlight(modal, QStringLiteral("head.bmp"));
        if (accept)
            QTest::mouseClick(AcceptButton(modal), Qt::LeftButton);
        else
            modal.reject();
    });
    ui::QtDialogs dialogs;
    const ui::FileChoice choice = dialogs.ShowPreviewDialog(nullptr, request, preview);
    EXPECT_TRUE(frameShown);
    // The expected order is highlight first, then restore only on cancel, then release. Every call
    // after the highlight must find the frame already back in holder.
    QStringList expected = {QStringLiteral("highlighted head.bmp")};
    if (!accept)
        expected << QStringLiteral("restore (frame home)");
    expected << QStringLiteral("release (frame home)");
    EXPECT_EQ(preview.log, expected) << preview.log.join(QStringLiteral(", ")).toStdString();
    // The frame is hidden again once the dialog has handed it back.
    EXPECT_FALSE(preview.frame->isVisible());
    // A rejected dialog gives back an empty path and title.
    EXPECT_EQ(choice.path, accept ? picture : QString());
    EXPECT_EQ(choice.title, accept ? QStringLiteral("head.bmp") : QString());
}

// The Bool generator runs this test once rejecting (false) and once accepting (true).
INSTANTIATE_TEST_SUITE_P(AcceptedOrCancelled, QtPreviewDialogTest, ::testing::Bool());

// The picture dialog returns only files that exist: a missing name is said,
// and the dialog stays open for another.
TEST_F(QtPreviewDialogTest, AcceptsOnlyAnExistingFile)
{
    QString warning;
    WhenModal<QFileDialog>([&](QFileDialog& modal) {
        auto* name = modal.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name->setText(QStringLiteral("gone.bmp"));
        // With fileMustExist set, a name with no file behind it leaves the accept button disabled.
        EXPECT_FALSE(AcceptButton(modal)->isEnabled());
        // This is registered before Return because the warning box is modal and keyClick does not
        // return until it closes. This timer fires inside the warning's event loop.
        WhenModal<QMessageBox>([&](QMessageBox& box) {
            warning = box.text();
            box.close();
        });
        QTest::keyClick(name, Qt::Key_Return);
        // After the warning, the file dialog is still open for another name.
        EXPECT_TRUE(modal.isVisible());
        name->setText(QStringLiteral("head.bmp"));
        QTest::mouseClick(AcceptButton(modal), Qt::LeftButton);
    });
    ui::QtDialogs dialogs;
    // The accepted path is the existing picture's, not gone.bmp's.
    EXPECT_EQ(dialogs.ShowPreviewDialog(nullptr, request, preview).path, picture);
    EXPECT_TRUE(warning.contains(QStringLiteral("gone.bmp"))) << warning.toStdString();
}

// The files differ only in letter case, plus one that does not match and one in a subfolder. This
// lets the listing show both case matching and scope.
class QtFileDialogTest : public ::testing::Test {
protected:
    QtFileDialogTest()
    {
        ::mkdir((folder.path() / "old").c_str(), 0755);
        for (const char* name : {"a.orv", "B.ORV", "c.Orv", "notes.txt", "old/x.orv"})
            std::ofstream(folder.path() / name).put('\0');
        request.filter = QStringLiteral("ORV Calculation(*.orv)|*.orv");
        request.initialFolder = QString::fromStdString(folder.path().string());
    }

    // Shows the dialog, lets `act` drive it and returns what it gave back.
    ui::FileChoice Run(std::function<void(QFileDialog&)> act)
    {
        // The action is registered before ShowFileDialog because that call blocks until the dialog
        // closes.
        WhenModal<QFileDialog>(std::move(act));
        ui::QtDialogs dialogs;
        return dialogs.ShowFileDialog(nullptr, request);
    }

    [[nodiscard]] QString Path(const char* name) const
    {
        return QString::fromStdString((folder.path() / name).string());
    }

    TemporaryFolder folder;
    ui::FileDialogRequest request;
};

TEST_F(QtFileDialogTest, ListsClubDataFilesInAnyLetterCaseUnderTheirDescription)
{
    const ui::FileChoice choice = Run([](QFileDialog& dialog) {
        // Unlike the preview dialog, the plain file dialog leaves the native-dialog option unset.
        EXPECT_FALSE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText(),
                  "ORV Calculation(*.orv)");
        // Four entries are expected: the three case variants of .orv and the folder old. notes.txt
        // does not match, and old/x.orv lies inside the folder.
        QStringList listed = Listed(dialog, 4);
        listed.sort();
        // The sort is by character code, so the capital in B.ORV puts it before a.orv.
        EXPECT_EQ(listed, (QStringList{"B.ORV", "a.orv", "c.Orv", "old"}));
        Highlight(dialog, QStringLiteral("c.Orv"));
        QTest::mouseClick(AcceptButton(dialog), Qt::LeftButton);
    });
    EXPECT_EQ(choice.path, Path("c.Orv"));
    EXPECT_EQ(choice.title, "c.Orv");
}

TEST_F(QtFileDialogTest, SaveProposesANameAddsTheExtensionAndReplacesWithoutAsking)
{
    // Three cases: "heads" gains the default extension, "heads.txt" keeps its own, and "a.orv"
    // already exists.
    request.kind = ui::FileDialogKind::Save;
    request.defaultExtension = QStringLiteral("orv");
    request.proposedName = QStringLiteral("B.ORV");
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {{"heads", "heads.orv"}, {"heads.txt", "heads.txt"}, {"a.orv", "a.orv"}};
    for (const auto& c : cases) {
        const ui::FileChoice choice = Run([&](QFileDialog& dialog) {
            EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
            (void)Listed(dialog, 4);
            // The proposed name fills the name box before anything is typed.
            EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(),
                      "B.ORV");
            Type(dialog, QString::fromLatin1(c.typed));
            // An existing a.orv is replaced without a question.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 2000)) << c.typed;
        });
        EXPECT_EQ(choice.path, Path(c.saved)) << c.typed;
        EXPECT_EQ(choice.title, QString::fromLatin1(c.saved));
    }
}

TEST_F(QtFileDialogTest, ANameWithoutExtensionGetsTheChosenFiltersOwn)
{
    request.kind = ui::FileDialogKind::Save;
    // Two filters are offered. Down on the combo moves from the first to the second, so the typed
    // "heads" takes .orvw instead of the default orv.
    request.filter = QStringLiteral("ORV Calculation(*.orv)|*.orv|ORV Workbook(*.orvw)|*.orvw");
    request.defaultExtension = QStringLiteral("orv");
    const ui::FileChoice choice = Run([&](QFileDialog& dialog) {
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Down);
        EXPECT_EQ(types->currentText(), "ORV Workbook(*.orvw)");
        Type(dialog, QStringLiteral("heads"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 2000));
    });
    EXPECT_EQ(choice.path, Path("heads.orvw"));
}

TEST_F(QtFileDialogTest, AMissingStartFolderFallsBackToTheWorkingFolder)
{
    // Path to a folder that does not exist, so the dialog has to open elsewhere.
    request.initialFolder = Path("gone");
    QString shown;
    const ui::FileChoice choice = Run([&](QFileDialog& dialog) {
        // The folder the dialog opened in is recorded before reject ends it. The rejected choice
        // then has an empty path.
        shown = dialog.directory().absolutePath();
        dialog.reject();
    });
    EXPECT_EQ(shown, QDir::currentPath());
    EXPECT_TRUE(choice.path.isEmpty());
}

TEST(FileDialogFilters, ShowTheDescriptionAndMatchAnyLetterCase)
{
    // Each description|pattern pair becomes one entry "description (pattern)", with every letter
    // of the extension turned into a two-case class. For example, *.orv becomes *.[oO][rR][vV].
    EXPECT_EQ(ui::AnyCaseNameFilters(QStringLiteral("ORV Calculation(*.orv)|*.orv")),
              QStringList{"ORV Calculation(*.orv) (*.[oO][rR][vV])"});
    // Four fields make two pairs and so two entries, kept in the order given.
    EXPECT_EQ(ui::AnyCaseNameFilters(QStringLiteral("*.jpg|*.jpg|*.gif|*.gif")),
              (QStringList{"*.jpg (*.[jJ][pP][gG])", "*.gif (*.[gG][iI][fF])"}));
}

} // namespace
} // namespace orv::testing
