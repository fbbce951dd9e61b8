// Every control of every window is found by its control name and kind, the
// names that the handlers, the tests and anyone scripting the windows use.
#include "app/frm_splash.h"
#include "tests/ui/editor_fixture.h"
#include "ui/head/frm_head.h"
#include "ui/head/head_view.h"
#include "ui/platform/display_units_dialog.h"
#include "ui/platform/instrument_uncertainties.h"
#include "ui/platform/measuring_frame_dialog.h"
#include "ui/platform/reference_body.h"
#include "ui/plot/frm_plot.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTimer>

#include <map>

namespace orv::testing {
namespace {

// Pairs a control's object name with the QMetaObject its kind must inherit; the name is a raw
// Latin-1 pointer, so whatever string it points into must outlive the check that reads it.
struct ControlName {
    const char* name;
    const QMetaObject* kind;
};

// Counts the objects named `name` of kind `kind` in `window` itself.
int CountControls(const QWidget& window, const ControlName& control)
{
    // A count rather than a found flag, so that two same-named controls of one kind fail as 2
    // instead of passing.
    int count = 0;
    // findChildren searches the whole subtree by object name; each bool adds 0 or 1, and
    // inherits() lets a subclass of the kind count too.
    for (const QObject* object : window.findChildren<QObject*>(QString::fromLatin1(control.name)))
        count += InWindowItself(object, window) && object->metaObject()->inherits(control.kind);
    return count;
}

void ExpectControls(const QWidget& window, std::initializer_list<ControlName> controls)
{
    // Exactly one is required: 0 means the name is gone or has another kind, 2 means it is
    // ambiguous. The message names the window, the control and the expected class.
    for (const ControlName& control : controls)
        EXPECT_EQ(CountControls(window, control), 1)
            << window.objectName().toStdString() << "." << control.name << " as "
            << control.kind->className();
}

// Short names for the kinds most lists use. kBox accepts any QLineEdit subclass, kReport is the
// multi-line text kind, and kItem is a menu entry rather than a widget.
const QMetaObject* const kButton = &QPushButton::staticMetaObject;
const QMetaObject* const kBox = &QLineEdit::staticMetaObject;
const QMetaObject* const kReport = &QPlainTextEdit::staticMetaObject;
const QMetaObject* const kLabel = &QLabel::staticMetaObject;
const QMetaObject* const kMenu = &QMenu::staticMetaObject;
const QMetaObject* const kItem = &QAction::staticMetaObject;

using ControlNamesTest = EditorTest;

TEST_F(ControlNamesTest, MainWindow)
{
    // The window itself must carry its name too, since scripts reach its controls through it.
    EXPECT_EQ(window->objectName(), "frmMain");
    // An open editor does not lend the main window its controls.
    Open();
    // Command1, Command2 and Command4 also name buttons of the open editor, so each count of 1
    // here holds only while those stay out of the main window's count.
    ExpectControls(*window, {{"fpSpread1", &ui::SpreadGrid::staticMetaObject},
                             {"fpSpread2", &ui::SpreadGrid::staticMetaObject},
                             {"Command4", kButton},
                             {"Command3", kButton},
                             {"Command1", kButton},
                             {"Command2", kButton},
                             {"mnuFile", kMenu},
                             {"mnuOpen", kItem},
                             {"mnuSave", kItem},
                             {"mnuSaveAs", kItem},
                             {"mnuExit", kItem},
                             {"mnuHead", kMenu},
                             {"mnuHeadWindow", kItem},
                             {"mnuUncertainties", kItem},
                             {"mnuFrame", kItem},
                             {"mnuUnits", kItem},
                             {"mnuReadings", kItem},
                             {"mnuReferenceBody", kItem},
                             {"mnuReport", kItem},
                             {"mnuReportHead", kItem},
                             {"mnuHelp", kMenu},
                             {"mnuContent", kItem},
                             {"mnuAbout", kItem}});
}

TEST_F(ControlNamesTest, Editor)
{
    // Open() gives the editor the fixture opened; its own name and controls are checked on it
    // alone.
    ui::frmEdit& e = Open();
    EXPECT_EQ(e.objectName(), "frmEdit");
    ExpectControls(e, {{"Label19", kLabel},
                       {"txtClubNo", kBox},
                       {"Label20", kLabel},
                       {"txtClubName", kBox},
                       {"Frame1", &QGroupBox::staticMetaObject},
                       {"txtMass", kBox},
                       {"txtVolume", kBox},
                       {"txtCMx", kBox},
                       {"txtCMy", kBox},
                       {"txtCMz", kBox},
                       {"txtTheta", kBox},
                       {"txtIxx", kBox},
                       {"txtIyy", kBox},
                       {"txtIzz", kBox},
                       {"txtIxy", kBox},
                       {"txtIyz", kBox},
                       {"txtIzx", kBox},
                       {"Label12", kLabel},
                       {"Text4", kReport},
                       {"Label6", kLabel},
                       {"Label14", kLabel},
                       {"Label15", kLabel},
                       {"Label16", kLabel},
                       {"Text1", kReport},
                       {"Text2", kReport},
                       {"Text3", kReport},
                       {"Label18", kLabel},
                       {"Image1", &ui::StretchedImage::staticMetaObject},
                       {"txtPictureName", kBox},
                       {"Command5", kButton},
                       {"Command1", kButton},
                       {"Command4", kButton},
                       {"Command2", kButton},
                       {"Command6", kButton},
                       {"lblFindings", kLabel},
                       {"lblHeadType", kLabel},
                       {"cboHeadType", &QComboBox::staticMetaObject},
                       {"cmdReadings", kButton}});
}

TEST_F(ControlNamesTest, ReadingsAndReferenceBody)
{
    // Built with empty inputs, the fixture's dialogs and no parent, so it stands as a window of
    // its own.
    ui::frmReadings readings({}, {}, {}, dialogs, nullptr);
    EXPECT_EQ(readings.objectName(), "frmReadings");
    ExpectControls(readings, {{"tabReadings", &QTabWidget::staticMetaObject},
                              {"txtCertificate", kBox},
                              {"txtCertificateU", kBox},
                              {"cmdPaste", kButton},
                              {"cmdApply", kButton},
                              {"cmdCancel", kButton}});
    // Each quantity has a table and a summary label named after it; for "Izz" these are grdIzz and
    // lblIzz.
    for (const char* quantity :
         {"Ixx", "Iyy", "Izz", "Ixy", "Iyz", "Izx", "Mass", "CMx", "CMy", "CMz", "Calibration"}) {
        // The std::strings live to the end of the loop body, so the c_str() pointers stored in
        // ControlName stay valid through ExpectControls.
        const std::string table = std::string("grd") + quantity;
        const std::string summary = std::string("lbl") + quantity;
        ExpectControls(readings, {{table.c_str(), &QTableWidget::staticMetaObject},
                                  {summary.c_str(), kLabel}});
    }
    // The reference body reuses txtCertificate and txtCertificateU but as spin boxes, so it is
    // checked as a separate window with its own kinds.
    ui::frmReferenceBody body(nullptr);
    EXPECT_EQ(body.objectName(), "frmReferenceBody");
    ExpectControls(body, {{"txtCertificate", &QDoubleSpinBox::staticMetaObject},
                          {"txtCertificateU", &QDoubleSpinBox::staticMetaObject}});
}

TEST_F(ControlNamesTest, HeadWindowAndUncertainties)
{
    // The head window exists once its menu command has run; only then does HeadWindow() give it.
    window->mnuHeadWindow_Click();
    ui::frmHead& head = *window->HeadWindow();
    EXPECT_EQ(head.objectName(), "frmHead");
    ExpectControls(head, {{"HeadView", &ui::HeadView::staticMetaObject},
                          {"cmdViewX", kButton},
                          {"cmdViewY", kButton},
                          {"cmdViewZ", kButton},
                          {"cmdOblique", kButton},
                          {"cboCompare", &QComboBox::staticMetaObject},
                          {"cboHeadType", &QComboBox::staticMetaObject},
                          {"cmdSavePicture", kButton},
                          {"txtNumbers", &QTextBrowser::staticMetaObject},
                          {"cmdCopy", kButton}});
    // Both dialogs are built parentless; the frame dialog is checked only for its own name.
    ui::frmUncertainties uncertainties(nullptr);
    EXPECT_EQ(uncertainties.objectName(), "frmUncertainties");
    ui::frmFrame frame(nullptr);
    EXPECT_EQ(frame.objectName(), "frmFrame");
    ui::frmUnits units(nullptr);
    EXPECT_EQ(units.objectName(), "frmUnits");
    // The three unit choices are combo boxes, not line edits.
    ExpectControls(units, {{"cboMomentUnit", &QComboBox::staticMetaObject},
                           {"cboLengthUnit", &QComboBox::staticMetaObject},
                           {"cboMassUnit", &QComboBox::staticMetaObject}});
    ExpectControls(uncertainties, {{"txtUMass", &QDoubleSpinBox::staticMetaObject},
                                   {"txtUCentre", &QDoubleSpinBox::staticMetaObject},
                                   {"txtUReading", &QDoubleSpinBox::staticMetaObject},
                                   {"chkPercent", &QCheckBox::staticMetaObject},
                                   {"txtUVolume", &QDoubleSpinBox::staticMetaObject},
                                   {"txtULie", &QDoubleSpinBox::staticMetaObject}});
}

TEST_F(ControlNamesTest, PreviewHolder)
{
    // The preview holder reuses the editor's Frame1 and Image1 names with the same kinds.
    ui::frmPreview preview(nullptr);
    EXPECT_EQ(preview.objectName(), "frmPreview");
    ExpectControls(preview, {{"Frame1", &QGroupBox::staticMetaObject},
                             {"Image1", &ui::StretchedImage::staticMetaObject}});
}

TEST_F(ControlNamesTest, Splash)
{
    // The splash takes the main window and the fixture's desktop; Picture1 and Picture2 are
    // expected as labels, Timer1 as a QTimer that is not a widget.
    ui::frmSplash splash(*window, desktop, nullptr);
    EXPECT_EQ(splash.objectName(), "frmSplash");
    ExpectControls(splash, {{"Frame1", &QFrame::staticMetaObject},
                            {"lblProductName", kLabel},
                            {"Label2", kLabel},
                            {"Label3", kLabel},
                            {"Picture2", kLabel},
                            {"Picture1", kLabel},
                            {"Label1", kLabel},
                            {"lblWarning", kLabel},
                            {"Timer1", &QTimer::staticMetaObject}});
}

// The letter after a single '&' of a caption, lower case; none without.
QChar MnemonicOf(const QString& text)
{
    // Stopping one short of the end keeps text[i + 1] in range, so a trailing '&' gives no letter.
    // For "&&Save &As" the "&&" is skipped and 'a' is returned.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return text[i + 1].toLower();
        // Jumps over the second '&' of a literal "&&", so it is not read as the start of a
        // mnemonic.
        ++i;
    }
    // A null QChar, which the caller takes as no mnemonic.
    return {};
}

// The captions of `window` that answer each Alt+letter: its menu bar's
// menus, its buttons, group boxes, tabs and labels with a buddy, and its
// own Alt shortcuts; a window it shows apart (a dialog, the plot, the head
// window once floated) answers its own.
std::map<QChar, QStringList> AltKeys(const QWidget& window)
{
    // Keyed by the lower-case letter; each value lists every caption that claims it, so a clash
    // shows as a list longer than one.
    std::map<QChar, QStringList> keys;
    const auto add = [&keys](const QString& caption) {
        if (const QChar key = MnemonicOf(caption); !key.isNull())
            keys[key] << caption;
    };
    // findChildren is recursive, so widgets whose top-level window is another one (a dialog, a
    // floated dock) are skipped and their keys are not counted here.
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->window() != &window)
            continue;
        // A menu bar's keys are those of its top-level menu actions, e.g. "&File".
        if (const auto* bar = qobject_cast<const QMenuBar*>(widget)) {
            for (const QAction* menu : bar->actions())
                add(menu->text());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            add(button->text());
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            add(group->title());
        } else if (const auto* label = qobject_cast<const QLabel*>(widget);
                   label != nullptr && label->buddy() != nullptr) {
            add(label->text());
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i));
        }
    }
    // Shortcuts are counted for the window their parent widget sits in; one with no widget parent
    // is skipped.
    for (const QShortcut* shortcut : window.findChildren<QShortcut*>()) {
        const auto* owner = qobject_cast<const QWidget*>(shortcut->parent());
        // Only the first key combination of the sequence is looked at.
        const QKeyCombination key = shortcut->key()[0];
        // Only a bare Alt modifier counts. The key is written as a caption such as "&T", so
        // MnemonicOf yields 't' and it clashes with any caption using Alt+T.
        if (owner != nullptr && owner->window() == &window
            && key.keyboardModifiers() == Qt::AltModifier)
            add(QStringLiteral("&") + QKeySequence(key.key()).toString());
    }
    return keys;
}

void ExpectNoAltKeyTwice(const QWidget& window)
{
    // A key fails when more than one caption claims it; the message lists them all.
    for (const auto& [key, captions] : AltKeys(window))
        EXPECT_EQ(captions.size(), 1)
            << window.objectName().toStdString() << ": Alt+" << QString(key).toStdString() << " is "
            << captions.join(QStringLiteral(", ")).toStdString();
}

// Each Alt+letter of a window reaches one control: the main window's menus
// and the head window docked in it, the editor, and every other window.
TEST_F(ControlNamesTest, NoAltKeyOfAWindowReachesTwoControls)
{
    window->show();
    // The head window is opened so that its controls, while docked, share the main window's Alt
    // keys.
    window->mnuHeadWindow_Click();
    window->mnuFind_Click();
    // Docked, the head window's widgets report the main window as their window(), so AltKeys
    // counts them together with the menus.
    ASSERT_FALSE(window->findChild<QDockWidget*>(QStringLiteral("dckHead"))->isFloating());
    // The lower bound keeps an empty or near-empty map from passing the clash check with nothing
    // to check.
    EXPECT_GE(AltKeys(*window).size(), 15u); // the menus, and the head window's controls
    ExpectNoAltKeyTwice(*window);
    window->mnuPlot_Click();
    // The plot is a window apart, so it is checked on its own.
    ExpectNoAltKeyTwice(*window->PlotWindow());
    const ui::frmEdit& edit = Open();
    // Exactly one caption may use 't', and it must exist.
    EXPECT_EQ(AltKeys(edit).count(u't'), 1u); // the head type, new beside the design
    ExpectNoAltKeyTwice(edit);
    ui::frmReadings readings({}, {}, {}, dialogs, nullptr);
    ui::frmUncertainties uncertainties(nullptr);
    ui::frmFrame frame(nullptr);
    ui::frmUnits units(nullptr);
    ui::frmReferenceBody body(nullptr);
    // Each dialog is a top-level window of its own, so each is checked alone.
    for (const QWidget* other :
         std::initializer_list<const QWidget*>{&readings, &uncertainties, &frame, &units, &body})
        ExpectNoAltKeyTwice(*other);
}

} // namespace
} // namespace orv::testing
