// What a desktop program is expected to do: File, New; the documents last
// opened offered again; the window where the user left it; Escape as the
// editor's close box; documents and pictures dropped on the windows; and
// every control reachable by Tab and named for screen readers.
#include "clubs/club_file.h"
#include "tests/support/test_files.h"
#include "tests/ui/editor_fixture.h"
#include "tests/ui/preview_probe.h"
#include "ui/editor/frm_readings.h"
#include "ui/head/frm_head.h"
#include "ui/main/recent_documents.h"
#include "ui/plot/frm_plot.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QDockWidget>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <QWindow>

namespace orv::testing {
namespace {

class DesktopHabitsTest : public EditorTest {
protected:
    // A club data file of heads with these names.
    QString Document(const char* fileName, std::initializer_list<const char*> names)
    {
        ClubList list;
        for (const char* name : names) {
            list.AppendEmpty();
            ClubMeasurements club;
            club.ClubName = name;
            list.Store(list.HighestIndex(), club, {});
        }
        const std::filesystem::path path = folder.path() / fileName;
        SaveDataFile(path, list);
        return QString::fromStdString(path.string());
    }

    QStringList RecentMenu()
    {
        auto* menu = window->findChild<QMenu*>(QStringLiteral("mnuRecent"));
        EXPECT_NE(menu, nullptr);
        Q_EMIT menu->aboutToShow();
        QStringList captions;
        for (const QAction* action : menu->actions())
            captions << action->text();
        return captions;
    }

    // Drops the files' URLs on the widget, as a file manager does.
    static bool Drop(QWidget& target, const QStringList& paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        const QPoint centre = target.rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &drop);
        QCoreApplication::processEvents();
        return drop.isAccepted();
    }

    // Ends the program with the window at `geometry`, on the screen or not;
    // the geometry the window took.
    QRect EndWithTheWindowAt(const QRect& geometry)
    {
        window->setGeometry(geometry);
        const QRect took = window->geometry();
        dialogs.answers = {ui::MessageAnswer::No};
        window->close();
        editor.reset();
        window.reset();
        return took;
    }

    TemporaryFolder folder;
};

TEST_F(DesktopHabitsTest, NewGivesAnEmptyDocumentAfterAskingToSaveChanges)
{
    window->LoadDataFile(Document("a.orv", {"A", "B"}), QStringLiteral("a.orv"));
    window->Command4_Click();
    dialogs.answers = {ui::MessageAnswer::Cancel};
    window->mnuNew_Click();
    EXPECT_EQ(NameColumn(), (QStringList{"A", "B", ""}));
    dialogs.answers = {ui::MessageAnswer::No};
    window->mnuNew_Click();
    EXPECT_EQ(
        dialogs.Texts(),
        (QStringList{2, "Save the changes to the current datas before opening another file?"}));
    EXPECT_EQ(data.ClubList.HighestIndex(), 0);
    EXPECT_EQ(NameColumn(), QStringList{});
    EXPECT_EQ(Caption(*window), "VOVE-ROZO ORV");
    EXPECT_TRUE(window->CurrentFilePath().isEmpty());
    EXPECT_FALSE(window->Edits().canUndo());
    // Nothing unsaved: no question.
    window->mnuNew_Click();
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

TEST_F(DesktopHabitsTest, RecentDocumentsAreTheLastEightOpenedAndAMissingOneIsTakenOff)
{
    QStringList opened;
    for (int i = 0; i < 10; ++i) {
        const QString path = Document(("d" + std::to_string(i) + ".orv").c_str(), {"A"});
        window->LoadDataFile(path, QStringLiteral("d.orv"));
        opened.prepend(path);
    }
    const QStringList menu = RecentMenu();
    ASSERT_EQ(menu.size(), ui::kMostRecentDocuments);
    EXPECT_TRUE(menu[0].startsWith("&1 ") && menu[0].endsWith("d9.orv")) << menu[0].toStdString();
    EXPECT_TRUE(menu[7].endsWith("d2.orv"));
    EXPECT_EQ(ui::RecentDocuments(), opened.mid(0, 8));

    // Kept for the next start, as the settings keep them.
    std::filesystem::remove(opened[1].toStdString());
    window->OpenRecent(opened[1]);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("no longer exists"));
    EXPECT_EQ(ui::RecentDocuments().size(), 7);
    EXPECT_FALSE(ui::RecentDocuments().contains(opened[1]));
    window->OpenRecent(opened[3]);
    EXPECT_EQ(window->CurrentFilePath(), opened[3]);
    EXPECT_EQ(ui::RecentDocuments().front(), opened[3]);
}

TEST_F(DesktopHabitsTest, TheWindowOpensWhereAndAsLargeAsItWasLeft)
{
    window->show();
    (void)QTest::qWaitForWindowExposed(window.get());
    // Larger than designed, and still on the screen.
    const QRect screen = window->screen()->availableGeometry();
    const QSize room = screen.size() - window->frameGeometry().size();
    const QRect left = EndWithTheWindowAt(QRect(
        screen.topLeft() + QPoint(room.width() / 4, room.height() / 4), window->size() + room / 2));
    ASSERT_EQ(programEnds, 1);

    ProgramData other;
    ui::frmMain next(other, dialogs, desktop);
    next.SetProgramEnd([] {});
    next.show();
    (void)QTest::qWaitForWindowExposed(&next);
    EXPECT_EQ(next.geometry(), left);
    next.showMaximized();
    dialogs.answers = {ui::MessageAnswer::No};
    next.close();
    ui::frmMain third(other, dialogs, desktop);
    third.SetProgramEnd([] {});
    third.show();
    EXPECT_TRUE(third.isMaximized());
}

// A window a long text widened beyond the screen is not remembered so: the
// next start opens it on the screen.
TEST_F(DesktopHabitsTest, AWindowLargerThanTheScreenIsNotRememberedSo)
{
    window->show();
    (void)QTest::qWaitForWindowExposed(window.get());
    const QSize designed = window->size();
    (void)EndWithTheWindowAt(QRect(0, 0, 32767, window->height()));
    ASSERT_EQ(programEnds, 1);

    ProgramData other;
    ui::frmMain next(other, dialogs, desktop);
    next.SetProgramEnd([] {});
    next.show();
    (void)QTest::qWaitForWindowExposed(&next);
    EXPECT_LE(next.frameGeometry().width(), next.screen()->availableGeometry().width());
    EXPECT_EQ(next.size(), designed);
}

TEST_F(DesktopHabitsTest, TheHeadWindowIsDockedOnTheRightAndReopensWhereItWas)
{
    window->show();
    window->mnuHeadWindow_Click();
    auto* dock = window->findChild<QDockWidget*>(QStringLiteral("dckHead"));
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->widget(), window->HeadWindow());
    EXPECT_EQ(window->dockWidgetArea(dock), Qt::RightDockWidgetArea);
    EXPECT_TRUE(dock->features() & QDockWidget::DockWidgetFloatable);
    EXPECT_FALSE(dock->isFloating());
    // Floated by the user, and the program quit with it open.
    dock->setFloating(true);
    dialogs.answers = {ui::MessageAnswer::No};
    window->close();
    editor.reset();
    window.reset();

    ProgramData other;
    auto next = std::make_unique<ui::frmMain>(other, dialogs, desktop);
    next->SetProgramEnd([] {});
    next->show();
    ASSERT_NE(next->HeadWindow(), nullptr);
    auto* reopened = next->findChild<QDockWidget*>(QStringLiteral("dckHead"));
    EXPECT_TRUE(reopened->isVisible());
    EXPECT_TRUE(reopened->isFloating());
    // Closed, it stays closed at the next start.
    reopened->close();
    dialogs.answers = {ui::MessageAnswer::No};
    next->close();
    next.reset();
    ui::frmMain third(other, dialogs, desktop);
    third.SetProgramEnd([] {});
    third.show();
    EXPECT_TRUE(third.HeadWindow() == nullptr || !third.HeadWindow()->isVisible());
}

// The head window keeps its width as the user left it, as a share of the
// main window's: the same on the same screen, and in proportion when the
// window comes back at another size (another screen, or maximised).
TEST_F(DesktopHabitsTest, TheDockedHeadWindowKeepsItsShareOfTheWindow)
{
    window->show();
    window->setGeometry(20, 20, 1600, 900);
    window->mnuHeadWindow_Click();
    auto* dock = window->findChild<QDockWidget*>(QStringLiteral("dckHead"));
    window->resizeDocks({dock}, {700}, Qt::Horizontal);
    QCoreApplication::processEvents();
    ASSERT_NEAR(dock->width(), 700, 2);
    dialogs.answers = {ui::MessageAnswer::No};
    window->close();
    editor.reset();
    window.reset();

    ProgramData other;
    ui::frmMain next(other, dialogs, desktop);
    next.SetProgramEnd([] {});
    next.show();
    (void)QTest::qWaitForWindowExposed(&next);
    QCoreApplication::processEvents();
    auto* reopened = next.findChild<QDockWidget*>(QStringLiteral("dckHead"));
    ASSERT_NE(reopened, nullptr);
    // The test's screen (800 x 600) is smaller than the window was, so its
    // size is not restored; the window manager gives it back.
    next.resize(1600, 900);
    QCoreApplication::processEvents();
    EXPECT_NEAR(reopened->width(), 700, 4);
    // The window manager gives it another screen's size right after.
    // (The grids keep their designed width beside it.)
    next.resize(1400, 800);
    QCoreApplication::processEvents();
    EXPECT_NEAR(reopened->width(), 700 * 1400 / 1600, 4);
}

// The Find bar takes its room from the grids, never from the buttons, at
// the window's designed size and maximised on common screens.
TEST_F(DesktopHabitsTest, TheFindBarNeverCoversTheButtons)
{
    window->show();
    (void)QTest::qWaitForWindowExposed(window.get());
    auto* findBar = window->findChild<QToolBar*>(QStringLiteral("tbrFind"));
    ASSERT_NE(findBar, nullptr);
    for (const QSize size : {QSize(), QSize(1366, 740), QSize(1920, 1050)}) {
        // The bar opens in a window that keeps its size, as a maximised
        // one does.
        findBar->hide();
        if (size.isValid())
            window->resize(size);
        QCoreApplication::processEvents();
        window->mnuFind_Click();
        QCoreApplication::processEvents();
        ASSERT_TRUE(findBar->isVisible());
        const QRect client = window->centralWidget()->geometry();
        for (const char* name :
             {"fpSpread1", "fpSpread2", "Command4", "Command3", "Command1", "Command2"}) {
            const QWidget* control = Control<QWidget>(*window, name);
            const QRect place(control->mapTo(window.get(), QPoint()), control->size());
            EXPECT_TRUE(client.contains(place))
                << name << " at " << size.width() << "x" << size.height();
            EXPECT_FALSE(place.intersects(findBar->geometry()))
                << name << " at " << size.width() << "x" << size.height();
        }
    }
}

// The plot window stays in front of the main window as its tool window, and
// the report's preview opens whole on the screen.
TEST_F(DesktopHabitsTest, ThePlotStaysWithTheMainWindowAndThePreviewFitsTheScreen)
{
    AddClubs({"A", "B"});
    window->show();
    (void)QTest::qWaitForWindowExposed(window.get());
    window->mnuPlot_Click();
    ui::frmPlot& plot = *window->PlotWindow();
    EXPECT_EQ(plot.windowType(), Qt::Tool);
    ASSERT_NE(plot.windowHandle(), nullptr);
    EXPECT_EQ(plot.windowHandle()->transientParent(), window->windowHandle());
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_LE(plot.frameGeometry().width(), screen.width());
    EXPECT_LE(plot.frameGeometry().height(), screen.height());
    // Its keys are its own: Ctrl+C copies the plot, not the grids' heads.
    QApplication::clipboard()->clear();
    QTest::keyClick(&plot, Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(QApplication::clipboard()->image().isNull());
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    QSize previewSize;
    EXPECT_TRUE(
        WithPreview(*window, &ui::frmMain::mnuReport_Click, [&](ui::frmReportPreview& preview) {
            previewSize = preview.frameGeometry().size();
        }));
    EXPECT_LE(previewSize.width(), screen.width());
    EXPECT_LE(previewSize.height(), screen.height());
    EXPECT_GE(previewSize.height(), screen.height() / 2);
}

TEST_F(DesktopHabitsTest, EscapeInTheEditorIsItsCloseBox)
{
    AddClubs({"A"});
    ui::frmEdit& unchanged = Open();
    QTest::keyClick(Control<QLineEdit>(unchanged, "txtMass"), Qt::Key_Escape);
    EXPECT_FALSE(unchanged.isVisible());
    EXPECT_TRUE(dialogs.messages.empty());

    ui::frmEdit& changed = Open();
    Control<QLineEdit>(changed, "txtMass")->setText("250");
    dialogs.answers = {ui::MessageAnswer::Yes};
    QTest::keyClick(Control<QLineEdit>(changed, "txtMass"), Qt::Key_Escape);
    EXPECT_EQ(dialogs.Texts(), QStringList{"Discard all the changes?"});
    EXPECT_FALSE(changed.isVisible());
    EXPECT_EQ(data.ClubList.At(1).Measurements.Mass, 0.0f);
}

TEST_F(DesktopHabitsTest, ADroppedDocumentOpensAfterAskingToSaveChanges)
{
    const QString path = Document("dropped.orv", {"X", "Y"});
    EXPECT_FALSE(Drop(*window, {folder.path().string().c_str() + QStringLiteral("/a.txt")}));
    EXPECT_FALSE(Drop(*window, {path, path}));
    window->Command4_Click();
    dialogs.answers = {ui::MessageAnswer::Cancel};
    ASSERT_TRUE(Drop(*window, {path}));
    EXPECT_EQ(data.ClubList.HighestIndex(), 1);
    dialogs.answers = {ui::MessageAnswer::No};
    ASSERT_TRUE(Drop(*window, {path}));
    EXPECT_EQ(NameColumn(), (QStringList{"X", "Y"}));
    EXPECT_EQ(window->CurrentFilePath(), path);
}

TEST_F(DesktopHabitsTest, APictureDroppedOnTheEditorsPictureIsItsPicture)
{
    const QString picture = QString::fromStdString((folder.path() / "head.bmp").string());
    QImage red(8, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(picture, "BMP"));
    AddClubs({"A"});
    ui::frmEdit& e = Open();
    auto* image = Control<ui::StretchedImage>(e, "Image1");
    ASSERT_TRUE(Drop(*image, {picture}));
    EXPECT_EQ(Control<QLineEdit>(e, "txtPictureName")->text(), QDir::toNativeSeparators(picture));
    EXPECT_EQ(image->Picture().pixel(0, 0), QColor(Qt::red).rgb());

    const QString text = QString::fromStdString((folder.path() / "notes.txt").string());
    QFile(text).open(QIODevice::WriteOnly);
    ASSERT_TRUE(Drop(*image, {text}));
    EXPECT_EQ(dialogs.Texts(), QStringList{"The picture's format is not support."});
    EXPECT_EQ(Control<QLineEdit>(e, "txtPictureName")->text(), QDir::toNativeSeparators(picture));
}

// Every control a user reaches with Tab, with the name a screen reader says.
void ExpectEveryControlNamed(const QWidget& window)
{
    int named = 0;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // The parts of a scrolled view (its bars and headers) are the view's;
        // a list that pops up is its box's.
        if (qobject_cast<QScrollBar*>(widget) != nullptr || !(widget->focusPolicy() & Qt::TabFocus)
            || !InWindowItself(widget, window) || widget->window() != window.window())
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr) << widget->objectName().toStdString();
        EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty())
            << window.objectName().toStdString() << "." << widget->objectName().toStdString()
            << " (" << widget->metaObject()->className() << ")";
        ++named;
    }
    EXPECT_GT(named, 3);
}

TEST_F(DesktopHabitsTest, EveryControlOfTheWindowsIsNamedForScreenReaders)
{
    window->show();
    window->mnuFind_Click();
    ExpectEveryControlNamed(*window);
    ExpectEveryControlNamed(Open());
    window->mnuHeadWindow_Click();
    ASSERT_NE(window->HeadWindow(), nullptr);
    ExpectEveryControlNamed(*window->HeadWindow());
    // Each page of readings, the reference body's too.
    ui::frmReadings readings({}, {}, {}, dialogs, nullptr);
    ExpectEveryControlNamed(readings);
    window->mnuPlot_Click();
    ExpectEveryControlNamed(*window->PlotWindow());
}

// The controls Tab goes through from `first`, in its order: the focus chain
// less what takes no focus by Tab.
QStringList TabOrderFrom(QWidget* first, int steps)
{
    QStringList walked;
    QWidget* widget = first;
    while (walked.size() < steps) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled())
            walked << widget->objectName();
        widget = widget->nextInFocusChain();
        if (widget == first)
            break;
    }
    return walked;
}

TEST_F(DesktopHabitsTest, TabWalksTheEditorAndTheMainWindowInTheirOrder)
{
    AddClubs({"A"});
    ui::frmEdit& e = Open();
    // The read-only result boxes are not typed in: Tab goes past them.
    EXPECT_EQ(
        TabOrderFrom(Control<QLineEdit>(e, "txtClubNo"), 30),
        (QStringList{"txtClubNo",   "txtClubName", "txtMass",  "txtVolume", "txtCMx",
                     "txtCMy",      "txtCMz",      "txtTheta", "txtIxx",    "txtIyy",
                     "txtIzz",      "txtIxy",      "txtIyz",   "txtIzx",    "txtPictureName",
                     "Command5",    "Command1",    "Command4", "Command2",  "Command6",
                     "cboHeadType", "cmdReadings", "txtLot",   "txtSerial", "txtMeasuredAt"}));
    editor.reset();
    window->show();
    window->mnuFind_Click();
    EXPECT_EQ(TabOrderFrom(Control<ui::SpreadGrid>(*window, "fpSpread1"), 7),
              (QStringList{"fpSpread1", "fpSpread2", "Command4", "Command3", "Command1", "Command2",
                           "txtFind"}));
}

} // namespace
} // namespace orv::testing
