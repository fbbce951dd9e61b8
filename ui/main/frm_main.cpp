/*
 * Builds the main window: its menus, two grids over one club list (measurements and results) with
 * four buttons under them, a Find bar and status counts. It ties these to the document, its club
 * table, the undo stack, and the instrument and unit settings. Both grids read one ClubOrder,
 * mirror each other's highlighted heads by slot and scroll together; each change of the active
 * head reaches the head window through HeadFollows. Form_Load runs once, on the first show, before
 * the window state is restored and any startup document is opened.
 */
#include "ui/main/frm_main.h"

#include "ui/editor/frm_edit.h"
#include "ui/head/frm_head.h"
#include "ui/main/find_bar.h"
#include "ui/main/status_counts.h"
#include "ui/main/window_state.h"
#include "ui/platform/app_info.h"
#include "ui/platform/desktop_services.h"
#include "ui/platform/dialogs.h"
#include "ui/platform/display_units_dialog.h"
#include "ui/platform/fonts.h"
#include "ui/platform/instrument_uncertainties.h"
#include "ui/platform/measuring_frame_dialog.h"
#include "ui/platform/native_paths.h"
#include "ui/platform/twips.h"
#include "ui/platform/user_settings.h"
#include "ui/platform/window_placement.h"
#include "ui/plot/frm_plot.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>

namespace orv::ui {
namespace {

// The widest texts a real head gives each column: measurements as typed,
// moments and volumes up to 999.999, angles from -180 to 180 degrees. Texts
// (number and name) may be cut; the cell's tip shows them whole.
const QString kTypedMeasurement = QStringLiteral("-123.456");
const QString kWidestMoment = QStringLiteral("999.999");
const QString kWidestAngle = QStringLiteral("-180.000");
// Row headers are sized to hold this many digits.
const QString kWidestRowNumber = QStringLiteral("32767");

// Each grid's columns in the table's order, the widths designed for them.
const GridColumn kMeasurementRowHeader = {1.87, kWidestRowNumber};
// Fourteen columns in table order; the first two, No. and Name, have no widest text, so only their
// designed width sizes them.
const std::vector<GridColumn> kMeasurementColumns = {
    {3.75, QString()},         {8.33, QString()},         {5.62, kTypedMeasurement},
    {6.00, kTypedMeasurement}, {5.50, kTypedMeasurement}, {5.62, kTypedMeasurement},
    {5.37, kTypedMeasurement}, {5.37, kTypedMeasurement}, {5.00, kTypedMeasurement},
    {4.87, kTypedMeasurement}, {5.12, kTypedMeasurement}, {4.87, kTypedMeasurement},
    {4.87, kTypedMeasurement}, {6.62, kTypedMeasurement},
};

const GridColumn kResultRowHeader = {2.50, kWidestRowNumber};
// Fourteen result columns: three moments, six angles, then five more moments.
const std::vector<GridColumn> kResultColumns = {
    {6.50, kWidestMoment}, {6.00, kWidestMoment}, {6.12, kWidestMoment}, {6.00, kWidestAngle},
    {5.37, kWidestAngle},  {5.37, kWidestAngle},  {5.75, kWidestAngle},  {6.00, kWidestAngle},
    {6.25, kWidestAngle},  {5.37, kWidestMoment}, {5.50, kWidestMoment}, {5.50, kWidestMoment},
    {6.00, kWidestMoment}, {5.62, kWidestMoment},
};

// Row and column of the mirrored block: the row header and the first eleven
// data columns.
constexpr int kMirrorLastColumn = 11;

QPushButton* MakeButton(const QString& name, const QString& caption, QRect geometry,
                        QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

} // namespace

frmMain::frmMain(ProgramData& programData, Dialogs& dialogs, DesktopServices& desktop)
    : m_data(programData)
    , m_dialogs(dialogs)
    , m_desktop(desktop)
    , m_endProgram([] { QCoreApplication::exit(0); })
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Vove-Rozo ORV"));
    setFont(DialogFont());
    // The table reads the club list through the document, so the document is made first.
    m_document = new Document(m_data.ClubList, this);
    m_table = new ClubTable(*m_document, this);
    m_instrument = new InstrumentSettings(this);
    connect(m_instrument, &InstrumentSettings::Changed, this, &frmMain::UncertaintiesChanged);
    m_units = new ChosenUnits(this);
    // New units go to the head and plot windows, each only while its pointer is set.
    connect(m_units, &ChosenUnits::Changed, this, [this](const DisplayUnits& units) {
        if (m_head != nullptr)
            m_head->SetUnits(units);
        if (m_plot != nullptr)
            m_plot->SetUnits(units);
    });
    // The title's [*] marker, added by SetCaption, shows while the undo stack is away from its
    // clean index.
    connect(&Edits(), &QUndoStack::cleanChanged, this,
            [this](bool clean) { setWindowModified(!clean); });
    BuildMenus();
    // The client opens at its designed size and grows with the window.
    m_client = new QWidget(this);
    // The client never shrinks below its designed size; LayOutClient spreads any room beyond it.
    m_client->setMinimumSize(TwipsSize(10995, 6435, *this));
    setCentralWidget(m_client);
    BuildControls(m_client);
    // The Find bar searches fpSpread1, so BuildControls must have made the grids before this line.
    m_findBar = new FindBar(*fpSpread1, *statusBar(), this);
    connect(m_findBar, &FindBar::Found, this, &frmMain::ActivateSlot);
    addToolBar(Qt::BottomToolBarArea, m_findBar);
    m_findBar->hide();
    m_statusCounts = new StatusCounts(*m_table, *statusBar(), this);
    connect(m_document, &Document::FileChanged, this,
            [this] { m_statusCounts->SetDocumentPath(m_document->FilePath()); });
    // The head dock is read through a function each time it is needed, not captured now.
    m_windowState = new WindowState(*this, [this] { return m_headDock; });
    // One head's values set (its record or its extras, by an Update, its
    // Undo or Redo) make it the active row, wherever the grids show it;
    // the notes the table announces for every row at once are no head's.
    connect(m_table, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                // Table rows count from 0 and slots from 1, hence row()+1; a change spanning
                // several rows is passed over.
                if (topLeft.row() == bottomRight.row() && topLeft.column() == 0)
                    ShowSlot(topLeft.row() + 1, RowFocus::Activate);
            });
    // An edit of the list shows the nearest of the rows the table announces
    // as inserted or removed, as the edit wished, once each step of the
    // undo stack is done (an edit may announce several runs of rows).
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_table, signal, this,
                [this](const QModelIndex&, int first, int) { NoteEditedRow(first); });
    // A removal of many runs is announced as a reset, which names no row:
    // the first of the highlighted heads it removes stands in.
    connect(m_table, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // Only edits that asked for a row focus are followed. This runs before the reset, while
        // the highlighted slots can still be read.
        if (!m_table->RowFocusWished())
            return;
        const std::vector<int> slots = SelectedSlots();
        if (!slots.empty())
            NoteEditedRow(*std::min_element(slots.begin(), slots.end()) - 1);
    });
    // FollowListEdit runs on each index change of the stack, after the rows that step announced.
    connect(&Edits(), &QUndoStack::indexChanged, this, &frmMain::FollowListEdit);

    // F1 in the main window itself opens the manual at its start.
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, &frmMain::mnuContent_Click);
    // F1 in the program's dialogs opens the manual at their section, and
    // the client's controls follow its size (eventFilter).
    qApp->installEventFilter(this);
    // A document file dropped on the window opens as File, Open opens it.
    setAcceptDrops(true);
}

// The undo stack, a child, empties itself as it goes and says so; by then
// the window is only a QWidget and can follow no edit.
frmMain::~frmMain() { Edits().disconnect(this); }

void frmMain::BuildMenus()
{
    const auto addMenu = [this](const char* name, const QString& caption) {
        QMenu* menu = menuBar()->addMenu(caption);
        menu->setObjectName(QLatin1String(name));
        return menu;
    };
    const auto addItem = [this](QMenu* menu, const char* name, const QString& caption,
                                void (frmMain::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, handler);
    };
    // Sets the shortcuts of the action added last to the menu, so each call must follow the
    // addItem it belongs to.
    const auto keys = [](QMenu* menu, QList<QKeySequence> sequences) {
        menu->actions().constLast()->setShortcuts(sequences);
    };
    QMenu* file = addMenu("mnuFile", QStringLiteral("&File"));
    addItem(file, "mnuNew", QStringLiteral("&New"), &frmMain::mnuNew_Click);
    keys(file, {QKeySequence(Qt::CTRL | Qt::Key_N)});
    addItem(file, "mnuOpen", QStringLiteral("&Open"), &frmMain::mnuOpen_Click);
    keys(file, {QKeySequence(Qt::CTRL | Qt::Key_O)});
    m_recentMenu = file->addMenu(QStringLiteral("Open &Recent"));
    m_recentMenu->setObjectName(QStringLiteral("mnuRecent"));
    connect(m_recentMenu, &QMenu::aboutToShow, this, &frmMain::FillRecentMenu);
    addItem(file, "mnuSave", QStringLiteral("&Save"), &frmMain::mnuSave_Click);
    keys(file, {QKeySequence(Qt::CTRL | Qt::Key_S)});
    addItem(file, "mnuSaveAs", QStringLiteral("&Save As"), &frmMain::mnuSaveAs_Click);
    keys(file, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    file->addSeparator();
    addItem(file, "mnuPublish", QStringLiteral("&Publish to Archive..."),
            &frmMain::mnuPublish_Click);
    addItem(file, "mnuOpenArchive", QStringLiteral("Open from Arc&hive..."),
            &frmMain::mnuOpenArchive_Click);
    addItem(file, "mnuArchiveConnection", QStringLiteral("Archive Connec&tion..."),
            &frmMain::mnuArchiveConnection_Click);
    file->addSeparator();
    addItem(file, "mnuExit", QStringLiteral("E&xit"), &frmMain::mnuExit_Click);
    keys(file, {QKeySequence(Qt::CTRL | Qt::Key_Q)});
    QMenu* edit = addMenu("mnuEdit", QStringLiteral("&Edit"));
    addItem(edit, "mnuUndo", QStringLiteral("&Undo"), &frmMain::mnuUndo_Click);
    keys(edit, {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    // Undo and Redo follow canUndoChanged and canRedoChanged, which Qt emits only when the value
    // changes, so both actions start disabled below.
    connect(&Edits(), &QUndoStack::canUndoChanged, edit->actions().constLast(),
            &QAction::setEnabled);
    addItem(edit, "mnuRedo", QStringLiteral("&Redo"), &frmMain::mnuRedo_Click);
    keys(edit,
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(&Edits(), &QUndoStack::canRedoChanged, edit->actions().constLast(),
            &QAction::setEnabled);
    // At this point the Edit menu holds only Undo and Redo, so only those two start disabled.
    for (QAction* action : edit->actions())
        action->setEnabled(false);
    edit->addSeparator();
    addItem(edit, "mnuCopy", QStringLiteral("&Copy"), &frmMain::mnuCopy_Click);
    keys(edit, {QKeySequence(Qt::CTRL | Qt::Key_C)});
    addItem(edit, "mnuCopyAll", QStringLiteral("Copy &All"), &frmMain::mnuCopyAll_Click);
    addItem(edit, "mnuPaste", QStringLiteral("&Paste"), &frmMain::mnuPaste_Click);
    keys(edit, {QKeySequence(Qt::CTRL | Qt::Key_V)});
    addItem(edit, "mnuFind", QStringLiteral("&Find..."), &frmMain::mnuFind_Click);
    keys(edit, {QKeySequence(Qt::CTRL | Qt::Key_F)});
    edit->addSeparator();
    addItem(edit, "mnuNextFinding", QStringLiteral("&Next Head with Findings"),
            &frmMain::mnuNextFinding_Click);
    keys(edit, {QKeySequence(Qt::Key_F3)});
    addItem(edit, "mnuPreviousFinding", QStringLiteral("&Previous Head with Findings"),
            &frmMain::mnuPreviousFinding_Click);
    keys(edit, {QKeySequence(Qt::SHIFT | Qt::Key_F3)});
    QMenu* head = addMenu("mnuHead", QStringLiteral("He&ad"));
    addItem(head, "mnuHeadWindow", QStringLiteral("Head &Window"), &frmMain::mnuHeadWindow_Click);
    head->actions().constLast()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    addItem(head, "mnuUncertainties", QStringLiteral("Instrument &Uncertainties..."),
            &frmMain::mnuUncertainties_Click);
    addItem(head, "mnuFrame", QStringLiteral("Measuring &Frame..."), &frmMain::mnuFrame_Click);
    addItem(head, "mnuDecision", QStringLiteral("D&ecision Rule..."), &frmMain::mnuDecision_Click);
    addItem(head, "mnuNotes", QStringLiteral("Document N&otes..."), &frmMain::mnuNotes_Click);
    addItem(head, "mnuUnits", QStringLiteral("U&nits..."), &frmMain::mnuUnits_Click);
    addItem(head, "mnuReadings", QStringLiteral("Rea&dings..."), &frmMain::mnuReadings_Click);
    addItem(head, "mnuReferenceBody", QStringLiteral("Reference &Body..."),
            &frmMain::mnuReferenceBody_Click);
    head->addSeparator();
    addItem(head, "mnuReport", QStringLiteral("&Report..."), &frmMain::mnuReport_Click);
    addItem(head, "mnuReportHead", QStringLiteral("Report of This &Head..."),
            &frmMain::mnuReportHead_Click);
    addItem(head, "mnuReportSelection", QStringLiteral("Report of the &Selected Heads..."),
            &frmMain::mnuReportSelection_Click);
    addItem(head, "mnuPlot", QStringLiteral("&Plot"), &frmMain::mnuPlot_Click);
    QMenu* help = addMenu("mnuHelp", QStringLiteral("&Help"));
    addItem(help, "mnuContent", QStringLiteral("&Content"), &frmMain::mnuContent_Click);
    addItem(help, "mnuAbout", QStringLiteral("&About"), &frmMain::mnuAbout_Click);
}

void frmMain::BuildControls(QWidget* client)
{
    // Both grids share one ClubOrder, so a sort clicked in either one reorders both.
    m_order = new ClubOrder(*m_table, this);
    fpSpread1 = new SpreadGrid(
        QStringLiteral("fpSpread1"), kMeasurementRowHeader, kMeasurementColumns,
        new ClubColumnRange(*m_order, kMeasurementColumn, false, this), client);
    // Positions are given in twips and converted to pixels for this window; LayOutClient starts
    // from the same rectangles.
    fpSpread1->setGeometry(TwipsRect(135, 270, 10680, 2535, *this));
    fpSpread2 = new SpreadGrid(QStringLiteral("fpSpread2"), kResultRowHeader, kResultColumns,
                               new ClubColumnRange(*m_order, kResultColumn, true, this), client);
    fpSpread2->setGeometry(TwipsRect(135, 3060, 10725, 2535, *this));

    QPushButton* add = MakeButton(QStringLiteral("Command4"), QStringLiteral("Add"),
                                  TwipsRect(3060, 5805, 1815, 465, *this), client);
    QPushButton* remove = MakeButton(QStringLiteral("Command3"), QStringLiteral("Delete"),
                                     TwipsRect(5055, 5805, 1815, 465, *this), client);
    QPushButton* edit = MakeButton(QStringLiteral("Command1"), QStringLiteral("Edit "),
                                   TwipsRect(7050, 5805, 1815, 465, *this), client);
    QPushButton* exit = MakeButton(QStringLiteral("Command2"), QStringLiteral("Exit"),
                                   TwipsRect(9045, 5805, 1815, 465, *this), client);
    fpSpread1->setAccessibleName(QStringLiteral("Measurements"));
    fpSpread1->setAccessibleDescription(
        QStringLiteral("A row per head: what was measured. A click on a column header sorts the "
                       "heads by it"));
    fpSpread2->setAccessibleName(QStringLiteral("Results"));
    fpSpread2->setAccessibleDescription(
        QStringLiteral("A row per head: its ellipsoid of inertia; a tinted row has findings"));
    const std::pair<QPushButton*, const char*> described[] = {
        {add, "Adds an empty head after the last"},
        {remove, "Deletes the highlighted heads"},
        {edit, "Opens the highlighted head in the editor"},
        {exit, "Offers to save and ends the program"}};
    for (const auto& [button, description] : described)
        button->setAccessibleDescription(QLatin1String(description));
    // Tab goes through the two grids, then the buttons from left to right.
    setTabOrder(fpSpread1, fpSpread2);
    setTabOrder(fpSpread2, add);
    setTabOrder(add, remove);
    setTabOrder(remove, edit);
    setTabOrder(edit, exit);

    connect(add, &QPushButton::clicked, this, &frmMain::Command4_Click);
    connect(remove, &QPushButton::clicked, this, &frmMain::Command3_Click);
    connect(edit, &QPushButton::clicked, this, &frmMain::Command1_Click);
    connect(exit, &QPushButton::clicked, this, &frmMain::Command2_Click);
    // Insert adds; in a grid, Delete deletes and Enter or a double click
    // edits the row.
    connect(new QShortcut(QKeySequence(Qt::Key_Insert), this), &QShortcut::activated, this,
            &frmMain::Command4_Click);
    for (SpreadGrid* grid : {fpSpread1, fpSpread2}) {
        connect(grid, &SpreadGrid::RowCommand, this, [this](RowCommandKind kind) {
            // Any row command other than Edit deletes.
            kind == RowCommandKind::Edit ? Command1_Click() : Command3_Click();
        });
        connect(grid, &QAbstractItemView::doubleClicked, this, [this] { Command1_Click(); });
    }
    // This order matches buttonLefts in LayOutClient.
    m_buttons[0] = add;
    m_buttons[1] = remove;
    m_buttons[2] = edit;
    m_buttons[3] = exit;
    // A cell event in either grid highlights the same heads in the other one.
    connect(fpSpread1, &SpreadGrid::CellEvent, this,
            [this](int, int row) { MirrorRowSelection(*fpSpread1, *fpSpread2, row); });
    connect(fpSpread2, &SpreadGrid::CellEvent, this,
            [this](int, int row) { MirrorRowSelection(*fpSpread2, *fpSpread1, row); });
    connect(fpSpread1, &SpreadGrid::SortRequested, this,
            [this](int column) { SortRequested(*fpSpread1, column); });
    connect(fpSpread2, &SpreadGrid::SortRequested, this,
            [this](int column) { SortRequested(*fpSpread2, column); });
    // The grids scroll together, so the same clubs are in view in both.
    QScrollBar* measurements = fpSpread1->verticalScrollBar();
    QScrollBar* results = fpSpread2->verticalScrollBar();
    // setValue emits valueChanged only when the value changes, so the two connections do not loop.
    connect(measurements, &QScrollBar::valueChanged, results, &QScrollBar::setValue);
    connect(results, &QScrollBar::valueChanged, measurements, &QScrollBar::setValue);
}

void frmMain::Load()
{
    // Form_Load runs only once, whichever caller comes first.
    if (!m_formLoaded)
        Form_Load();
}

void frmMain::Form_Load()
{
    SetCaption(kApplicationTitle);
    m_formLoaded = true;
    // The table gets the instrument's values before the first document is made.
    m_table->SetUncertainties(m_instrument->Values());
    m_document->New(RememberedFrame());
}

void frmMain::showEvent(QShowEvent* event)
{
    if (!m_formLoaded) {
        Load();
        // The window takes its preferred size and is centred when Restore reports that it restored
        // nothing; Restore can open the head window through the function it is given.
        adjustSize();
        if (!m_windowState->Restore([this] { mnuHeadWindow_Click(); }))
            CentreOnScreen(*this);
        if (!m_startupDocument.isEmpty()) {
            // Once the window stands, so that a message has it as its owner.
            const QString document = AbsolutePath(m_startupDocument);
            // A zero-time single shot runs only after control returns to the event loop, when the
            // window is already shown.
            QTimer::singleShot(0, this, [this, document] {
                OpenDocument(document, DisplayPath(FileNameOf(document)));
            });
        }
    }
    QMainWindow::showEvent(event);
}

void frmMain::SetAboutWindow(std::function<void(QWidget*)> showAbout)
{
    m_showAbout = std::move(showAbout);
}

void frmMain::SetProgramEnd(std::function<void()> endProgram)
{
    m_endProgram = std::move(endProgram);
}

void frmMain::FlushData()
{
    // The table is refreshed first, so the head window reads the list as it now stands.
    m_table->Refresh();
    HeadListChanged();
}

void frmMain::HeadListChanged()
{
    // The head window hears of list changes only while visible; an empty list sends it slot 0 in
    // place of the active slot.
    if (m_head != nullptr && m_head->isVisible())
        m_head->ListChanged(m_data.ClubList.HighestIndex() > 0 ? ActiveSlot() : 0);
}

void frmMain::ActivateSlot(int slot)
{
    for (SpreadGrid* grid : {fpSpread1, fpSpread2}) {
        const int row = grid->RowOf(slot);
        // Column 0 is the row header; the measurements grid highlights up to kGridColumns, the
        // results grid only the mirrored block.
        grid->SelectBlock(0, row, grid == fpSpread1 ? kGridColumns : kMirrorLastColumn, row);
        grid->ShowRow(row);
    }
    HeadFollows();
}

void frmMain::mnuUndo_Click() { Edits().undo(); }

void frmMain::mnuRedo_Click() { Edits().redo(); }

int frmMain::SlotWithFindings(int step) const
{
    // In the order the grids show, among the heads they show.
    const int rows = fpSpread1->RowCount();
    const int active = fpSpread1->ActiveRow();
    for (int k = 1; k <= rows; ++k) {
        // The outer +rows and % keep the index non-negative when step is -1. Example with 5 rows,
        // row 1 active and step -1: k=1 gives ((0-1)%5+5)%5+1 = 5, the last row; k=5 gives row 1
        // itself, tried last.
        const int row = ((active - 1 + step * k) % rows + rows) % rows + 1;
        const int slot = fpSpread1->SlotAt(row);
        // Note is indexed from 0, so slot s is looked up as row s-1.
        if (m_table->Note(slot - 1).warning)
            return slot;
    }
    // 0 means no shown head has a warning, and the callers then leave the active head as it is.
    return 0;
}

void frmMain::mnuNextFinding_Click()
{
    if (const int slot = SlotWithFindings(1); slot > 0)
        ActivateSlot(slot);
}

void frmMain::mnuPreviousFinding_Click()
{
    if (const int slot = SlotWithFindings(-1); slot > 0)
        ActivateSlot(slot);
}

void frmMain::SortRequested(const SpreadGrid& grid, int column)
{
    // Grid columns count from 1, so grid column c is table column c-1 past the grid's first table
    // column; for example, results column 1 is kResultColumn itself.
    m_order->SortByClick((&grid == fpSpread1 ? kMeasurementColumn : kResultColumn) + column - 1);
    const bool sorted = m_order->SortedColumn() >= 0;
    const Qt::SortOrder order = m_order->SortedOrder();
    // Only the clicked grid marks its column, and only while a sort remains in place; 0 clears the
    // marker in the other grid.
    fpSpread1->ShowSortColumn(&grid == fpSpread1 && sorted ? column : 0, order);
    fpSpread2->ShowSortColumn(&grid == fpSpread2 && sorted ? column : 0, order);
}

void frmMain::SetCaption(const QString& caption)
{
    // Qt shows or hides the [*] placeholder according to setWindowModified.
    setWindowTitle(caption + QStringLiteral("[*]"));
}

void frmMain::LayOutClient()
{
    // Room beyond the designed size is shared out. Both grids widen by all of it; the first grid
    // grows by half the extra height, the second moves down by that half and grows by the rest,
    // and the buttons move down by all of it. Example: taller 101 gives the first grid 50 pixels
    // and the second 51. Below the designed size nothing shrinks.
    const QSize designed = TwipsSize(10995, 6435, *this);
    const int wider = std::max(0, m_client->width() - designed.width());
    const int taller = std::max(0, m_client->height() - designed.height());
    const QRect first = TwipsRect(135, 270, 10680, 2535, *this);
    const QRect second = TwipsRect(135, 3060, 10725, 2535, *this);
    fpSpread1->setGeometry(first.adjusted(0, 0, wider, taller / 2));
    fpSpread2->setGeometry(second.adjusted(0, taller / 2, wider, taller));
    const int buttonLefts[4] = {3060, 5055, 7050, 9045};
    for (int i = 0; i < 4; ++i)
        m_buttons[i]->setGeometry(
            TwipsRect(buttonLefts[i], 5805, 1815, 465, *this).translated(0, taller));
}

void frmMain::Command1_Click()
{
    // The editor is modal and lives only during exec, which returns when it closes.
    frmEdit editor(m_data, *this, m_dialogs, this);
    editor.exec();
}

// Both the Exit button and the Exit item go through close(), the same way as the window's close
// box.
void frmMain::Command2_Click() { close(); }

void frmMain::mnuExit_Click() { close(); }

void frmMain::mnuContent_Click() { m_desktop.OpenHelp(this, HelpFilePath(ProgramFolder())); }

InputUncertainties frmMain::Uncertainties() const { return m_instrument->Values(); }

// The filter is installed on the application, so it sees the events of every object, not only this
// window's.
bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    // The client, not the window: the Find bar, the status bar and the
    // docks take their room from it without the window changing size.
    if (watched == m_client && event->type() == QEvent::Resize) {
        LayOutClient();
        m_windowState->KeepHeadShare();
    }
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // The top-level window of the widget that received the key decides which section of the manual
    // opens.
    QWidget* dialog = widget != nullptr ? widget->window() : nullptr;
    // The main window, the editor and the head window answer F1 themselves.
    if (qobject_cast<QDialog*>(dialog) == nullptr || qobject_cast<frmEdit*>(dialog) != nullptr)
        return QMainWindow::eventFilter(watched, event);
    QString section;
    if (qobject_cast<QFileDialog*>(dialog) != nullptr)
        section = QStringLiteral("file-menu");
    else if (qobject_cast<frmUncertainties*>(dialog) != nullptr
             || dialog->objectName() == QStringLiteral("frmReportPreview"))
        section = QStringLiteral("head-window");
    else if (qobject_cast<frmUnits*>(dialog) != nullptr)
        section = QStringLiteral("units");
    m_desktop.OpenHelp(dialog, HelpFilePath(ProgramFolder()), section);
    // Returning true consumes F1, so the dialog itself never receives it.
    return true;
}

void frmMain::Help(const QString& section)
{
    m_desktop.OpenHelp(this, HelpFilePath(ProgramFolder()), section);
}

void frmMain::mnuAbout_Click()
{
    // Without a function from SetAboutWindow, About does nothing.
    if (m_showAbout)
        m_showAbout(this);
}

void frmMain::MirrorRowSelection(const SpreadGrid& source, SpreadGrid& target, int row)
{
    // The other grid highlights the same heads and makes the same head
    // active, found by slot whatever the order or filter of either grid.
    // A cell event for a row outside the highlighted ones stands alone.
    std::vector<int> slots = source.SelectedSlots();
    const int slot = source.SlotAt(row);
    // If the row was not among the highlighted ones, the other grid gets that one head alone.
    if (std::ranges::find(slots, slot) == slots.end())
        slots = {slot};
    // For a row below 1, the other grid keeps its highlight, but the head window is still told.
    if (row >= 1)
        target.SelectSlots(slots, slot, 0, kMirrorLastColumn);
    HeadFollows();
}

void frmMain::mnuFind_Click() { m_findBar->Open(); }

void frmMain::ShowMessage(const QString& text)
{
    // The message offers only an Ok button.
    m_dialogs.ShowMessage(this, text, MessageButtons::Ok);
}

void frmMain::EndProgram()
{
    // The window state is saved while the window still stands, and m_ending is set before the end
    // function runs.
    m_windowState->Remember();
    m_ending = true;
    m_endProgram();
}

} // namespace orv::ui
