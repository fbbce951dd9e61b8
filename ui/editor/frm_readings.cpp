// Every change of a cell is summarized at once, so that a reading typed
// into the wrong row or a set-up that drifted shows while the head is
// still in the fixture; nothing typed is ever dropped, an outlier included.
#include "ui/editor/frm_readings.h"

#include "inertia/readings.h"
#include "inertia/tensor_fit.h"
#include "ui/platform/fit_text.h"
#include "ui/platform/readings_text.h"
#include "ui/platform/reference_body.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cfloat>
#include <cmath>
#include <functional>

namespace orv::ui {
namespace {

// The pages in the order a head is measured: the six set-ups, then the
// mass and the centre of gravity.
constexpr std::array<ReadQuantity, kReadQuantities> kPageOrder = {
    ReadQuantity::Ixx, ReadQuantity::Iyy,  ReadQuantity::Izz, ReadQuantity::Ixy, ReadQuantity::Iyz,
    ReadQuantity::Izx, ReadQuantity::Mass, ReadQuantity::CMx, ReadQuantity::CMy, ReadQuantity::CMz};
constexpr std::array<const char*, kReadQuantities> kPageCaptions = {
    "x", "y", "z", "xy", "yz", "zx", "Mass", "CMx", "CMy", "CMz"};
const QColor kOutlier(0xF4, 0xC0, 0xC0);
const QColor kWarning(0xB0, 0x00, 0x00);

// Converts the quantity's name to a QString, passing the length explicitly because a string_view
// need not end in a null. The result goes into the object names "grd…" and "lbl…" and into the
// accessible names of that quantity's sheet.
QString Name(ReadQuantity quantity)
{
    const std::string_view name = ReadQuantityName(quantity);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// A number as typed: the C locale's, or the user's own ("3,25").
std::optional<double> NumberIn(const QString& text)
{
    // Text that is empty or only blanks fails both parses, so a blank gives nullopt. The C locale
    // is tried first, so "3.25" is accepted whatever the user's locale. The user's own locale is
    // tried only when that fails, which lets "3,25" through where a comma is the decimal mark.
    const QString trimmed = text.trimmed();
    bool ok = false;
    double value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale().toDouble(trimmed, &ok);
    // A number that parses but is refused by WhyReadingIsRefused is treated exactly as text that
    // is not a number.
    if (!ok || WhyReadingIsRefused(value))
        return std::nullopt;
    return value;
}

// Mean and s are scaled by per into the display unit. With no readings only "n 0" is shown. With
// one reading s is a dash, because a single value has no spread; for example "n 1, mean 2.5, s —".
QString Stated(const ReadingSpread& spread, double per)
{
    if (spread.n == 0)
        return QStringLiteral("n 0");
    return QStringLiteral("n %1, mean %2, s %3")
        .arg(spread.n)
        .arg(PlainNumber(spread.mean * per, 8),
             spread.n < 2 ? QStringLiteral("\u2014") : PlainNumber(spread.s * per, 3));
}

// A table whose Enter on a cell goes down its column, as a spreadsheet's
// does; while a cell is edited, its editor's Enter closes it first.
class ColumnTable : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    // Set by BuildSheet to move to the cell below. While it is empty, Enter gets the table's
    // default handling.
    std::function<void()> m_down;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Both the main Return key and the keypad Enter count. While a cell is being edited this
        // branch is skipped, and the delegate's closeEditor handler in BuildSheet does the move
        // instead.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            && state() != EditingState && m_down) {
            m_down();
            return;
        }
        QTableWidget::keyPressEvent(event);
    }
};

// What the box was filled with, kept beside its text.
constexpr const char* kFilled = "storedValue";

} // namespace

// Sheet indices follow BuildControls: the ten quantities in kPageOrder, then the calibration
// sheet, then one sheet per non-standard set-up. Fill and Summarize run while building, but
// ShowFit does nothing until m_building is cleared near the end. Only then is the fit drawn once.
// The last step takes the snapshot that reject compares against.
frmReadings::frmReadings(const HeadReadings& readings,
                         const std::optional<CalibrationCheck>& calibration,
                         const InputUncertainties& instrument, Dialogs& dialogs, QWidget* parent,
                         const QString& head, const DisplayUnits& units, std::vector<SetUp> fixture)
    : QDialog(parent)
    , m_fixture(std::move(fixture))
    , m_instrument(instrument)
    , m_units(units)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("frmReadings"));
    setWindowTitle(head.trimmed().isEmpty() ? QStringLiteral("Readings")
                                            : QStringLiteral("Readings - ") + head.trimmed());
    // Shown without a loop of its own, yet the window it belongs to waits:
    // no Delete or Update moves the head under it before Apply.
    setWindowModality(Qt::WindowModal);
    BuildControls();
    // Sheet i holds kPageOrder[i], because BuildControls pushes the ten quantity sheets in that
    // same order.
    for (std::size_t i = 0; i < kPageOrder.size(); ++i)
        Fill(i, readings[kPageOrder[i]]);
    // Readings on a set-up the fixture no longer defines keep a tab, so that
    // nothing read is lost; the Fit page says what is wrong.
    for (const auto& [name, read] : readings.otherSetUps)
        if (FindSetUp(m_fixture, name) == nullptr && !read.Empty())
            AddSetUpSheet(name);
    // The readings are matched by set-up name. This loop covers both the fixture's own set-up
    // sheets and the kept orphan sheets. A sheet with no entry keeps the single empty row that
    // BuildSheet gave it.
    for (std::size_t i = kFixedSheets; i < m_sheets.size(); ++i)
        if (const auto read = readings.otherSetUps.find(m_sheets[i].setUp);
            read != readings.otherSetUps.end())
            Fill(i, read->second);
    // The document's check keeps the certificate it was judged with; a new
    // one starts from the reference body of the settings.
    std::optional<ReferenceBody> body = LoadReferenceBody();
    // A stored check overrides the reference body loaded from the settings. When there is neither
    // a check nor a stored body, the two certificate boxes stay empty.
    if (calibration) {
        body = ReferenceBody{calibration->certificate, calibration->certificateUncertainty};
        Fill(kCalibrationSheet, calibration->readings);
    } else {
        Fill(kCalibrationSheet, {});
    }
    if (body) {
        const double per = m_sheets[kCalibrationSheet].per;
        for (const auto& [box, value] :
             {std::pair{txtCertificate, body->certificate},
              std::pair{txtCertificateU, body->certificateUncertainty}}) {
            // The exact value is stored beside the rounded text that is shown. Entered hands both
            // to StoredNumber, so the stored value can be used while the text still reads as it
            // was filled. Setting the text also fires textChanged, which summarizes the
            // calibration sheet.
            box->setProperty(kFilled, value);
            box->setText(ShownNumber(value, per));
        }
    }
    Summarize(kCalibrationSheet);
    // Cleared before ShowFit, because ShowFit returns at once while m_building is set.
    m_building = false;
    ShowFit();
    // Taken only after all filling is done, so that loading the readings does not count as a
    // change when the dialog is closed.
    m_opened = Typed();
}

void frmReadings::BuildControls()
{
    tabReadings = new QTabWidget(this);
    tabReadings->setObjectName(QStringLiteral("tabReadings"));
    tabReadings->setAccessibleName(QStringLiteral("Readings by quantity"));
    // Only the ten quantity sheets, the calibration sheet and the set-up sheets are kept here. The
    // Set-ups and Fit pages are tabs without a sheet.
    m_sheets.reserve(kFixedSheets + m_fixture.size());
    for (std::size_t i = 0; i < kPageOrder.size(); ++i) {
        const ShownIn unit = ReadingUnit(kPageOrder[i], m_units);
        const QString name = Name(kPageOrder[i]);
        m_sheets.push_back(BuildSheet(name, QStringLiteral("Readings of ") + name,
                                      HasTare(kPageOrder[i]), unit.per, unit.name));
        // The bare caption is kept, because Summarize rebuilds the tab text from it, adding or
        // dropping the warning mark.
        m_sheets.back().caption = QLatin1String(kPageCaptions[i]);
        tabReadings->addTab(m_sheets.back().page, m_sheets.back().caption);
    }

    // The reference body's readings are moments, so the calibration sheet uses the display unit of
    // Ixx and has a tare column.
    const ShownIn moment = ReadingUnit(ReadQuantity::Ixx, m_units);
    m_sheets.push_back(BuildSheet(QStringLiteral("Calibration"),
                                  QStringLiteral("Readings of the reference body"), true,
                                  moment.per, moment.name));
    m_sheets.back().caption = QStringLiteral("Calibration");
    QWidget* calibration = m_sheets.back().page;
    auto* reference = new QFormLayout;
    txtCertificate = new QLineEdit(calibration);
    txtCertificate->setObjectName(QStringLiteral("txtCertificate"));
    txtCertificateU = new QLineEdit(calibration);
    txtCertificateU->setObjectName(QStringLiteral("txtCertificateU"));
    reference->addRow(QStringLiteral("Reference body's certificate (%1)").arg(moment.name),
                      txtCertificate);
    reference->addRow(QStringLiteral("Its standard uncertainty (%1)").arg(moment.name),
                      txtCertificateU);
    // The form goes above the table and its summary. The static_cast holds because BuildSheet
    // gives every page a QVBoxLayout.
    static_cast<QVBoxLayout*>(calibration->layout())->insertLayout(0, reference);
    for (QLineEdit* box : {txtCertificate, txtCertificateU})
        connect(box, &QLineEdit::textChanged, this, [this] { Summarize(kCalibrationSheet); });
    tabReadings->addTab(calibration, m_sheets[kCalibrationSheet].caption);
    // A standard set-up's name already has its own page among the ten, so only the other set-ups
    // get sheets here.
    for (const SetUp& setUp : m_fixture)
        if (!StandardSetUpQuantity(setUp.name))
            AddSetUpSheet(setUp.name);
    m_setUpsPage = BuildSetUpsPage();
    tabReadings->addTab(m_setUpsPage, QStringLiteral("Set-ups"));
    m_fitPage = BuildFitPage();
    tabReadings->addTab(m_fitPage, QStringLiteral("Fit"));
    // The Set-ups and Fit pages have no reading table, so Paste is disabled there. cmdPaste is
    // created below, and this handler reads it only when the tab changes later.
    connect(tabReadings, &QTabWidget::currentChanged, this, [this] {
        cmdPaste->setEnabled(tabReadings->currentWidget() != m_setUpsPage
                             && tabReadings->currentWidget() != m_fitPage);
    });

    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // In a QDialog an auto-default button can take Enter. Turning it off leaves Enter to the
        // tables, which move down with it.
        b->setAutoDefault(false);
        return b;
    };
    cmdPaste = button("cmdPaste", QStringLiteral("Paste"));
    cmdApply = button("cmdApply", QStringLiteral("Apply"));
    cmdCancel = button("cmdCancel", QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPaste);
    buttons->addStretch();
    buttons->addWidget(cmdApply);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabReadings);
    layout->addLayout(buttons);
    // Wide enough for the Fit page's ten columns.
    resize(860, 520);

    connect(cmdPaste, &QPushButton::clicked, this, &frmReadings::cmdPaste_Click);
    connect(cmdApply, &QPushButton::clicked, this, &frmReadings::cmdApply_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmReadings::cmdCancel_Click);
}

// The table starts with one empty row, and a second column for the tare when withTare is set. The
// caller sets the caption and, for a set-up sheet, its set-up name on the returned Sheet.
frmReadings::Sheet frmReadings::BuildSheet(const QString& name, const QString& accessible,
                                           bool withTare, double per, const QString& unit)
{
    auto* page = new QWidget;
    auto* table = new ColumnTable(1, withTare ? 2 : 1, page);
    table->setObjectName(QStringLiteral("grd") + name);
    table->setAccessibleName(accessible);
    table->setAccessibleDescription(
        withTare ? QStringLiteral("A reading a row: with the head, and of the tare without it")
                 : QStringLiteral("A reading a row"));
    QStringList headers = {QStringLiteral("Head (%1)").arg(unit)};
    if (withTare)
        headers << QStringLiteral("Tare (%1)").arg(unit);
    table->setHorizontalHeaderLabels(headers);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    auto* summary = new QLabel(page);
    summary->setObjectName(QStringLiteral("lbl") + name);
    summary->setWordWrap(true);
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(table);
    layout->addWidget(summary);
    // The sheets come and go with the fixture's set-ups: each handler finds
    // its table's place when it runs.
    connect(table, &QTableWidget::cellChanged, this, [this, table] {
        // Fill, MarkOutliers and cmdPaste_Click set items themselves while m_filling is set.
        // Without this guard, each item they change, a background colour included, would re-enter
        // Summarize.
        if (m_filling)
            return;
        // The sheet's index is looked up afresh on every change, because removing a set-up shifts
        // the later sheets in m_sheets.
        KeepAnEmptyRow(SheetOf(table));
        Summarize(SheetOf(table));
    });
    // Enter typed into a cell, or on a cell, goes to the one below.
    table->m_down = [this, table] { MoveDown(SheetOf(table)); };
    connect(table->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this, table](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // The delegate closes an editor with SubmitModelCache when Enter commits the edit.
                // Tab and Escape close it with other hints and do not move down.
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    MoveDown(SheetOf(table));
            });
    return {page, table, summary, per, name, {}};
}

// The tab goes just before the Mass tab, so set-up tabs follow the six standard ones in the order
// they were added. Sheet indices and tab indices therefore differ, which is why TabOf exists. The
// "SetUp" prefix gives the table the object name "grdSetUp<name>", the same name
// cmdChangeSetUp_Click sets on a rename.
void frmReadings::AddSetUpSheet(const std::string& name)
{
    const ShownIn moment = ReadingUnit(ReadQuantity::Ixx, m_units);
    const QString shown = QString::fromStdString(name);
    Sheet sheet = BuildSheet(QStringLiteral("SetUp") + shown,
                             QStringLiteral("Readings of the set-up ") + shown, true, moment.per,
                             moment.name);
    sheet.caption = shown;
    sheet.setUp = name;
    m_sheets.push_back(sheet);
    tabReadings->insertTab(tabReadings->indexOf(m_sheets[kMassSheet].page), sheet.page, shown);
    // While the dialog is being built the constructor fills these sheets itself. Later, Fill with
    // no readings produces the summary and the tab text.
    if (!m_building)
        Fill(m_sheets.size() - 1, {});
}

std::size_t frmReadings::SheetOf(const QTableWidget* table) const
{
    // The index is found by the table's pointer. A table not held by any sheet would give
    // m_sheets.size().
    return static_cast<std::size_t>(std::ranges::find(m_sheets, table, &Sheet::table)
                                    - m_sheets.begin());
}

int frmReadings::TabOf(std::size_t index) const
{
    return tabReadings->indexOf(m_sheets[index].page);
}

bool frmReadings::IsMomentSheet(std::size_t index) const
{
    // True for the first kStandardSetUps sheets and for every added set-up sheet. Mass, centre of
    // gravity and calibration sheets fall between these two ranges and are excluded, so only a
    // change on a moment sheet refreshes the Fit page.
    return index < kStandardSetUps || index >= kFixedSheets;
}

QWidget* frmReadings::BuildSetUpsPage()
{
    auto* page = new QWidget;
    grdSetUps = new QTableWidget(0, 4, page);
    grdSetUps->setObjectName(QStringLiteral("grdSetUps"));
    grdSetUps->setAccessibleName(QStringLiteral("The fixture's set-ups"));
    grdSetUps->setHorizontalHeaderLabels({QStringLiteral("Set-up"), QStringLiteral("Nx"),
                                          QStringLiteral("Ny"), QStringLiteral("Nz")});
    grdSetUps->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The grid only shows the fixture. Edits go through the boxes below and the three buttons.
    grdSetUps->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSetUps->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSetUps->setSelectionMode(QAbstractItemView::SingleSelection);
    const auto box = [page](const char* name, const QString& accessible) {
        auto* b = new QLineEdit(page);
        b->setObjectName(QLatin1String(name));
        b->setAccessibleName(accessible);
        return b;
    };
    txtSetUpName = box("txtSetUpName", QStringLiteral("Set-up's name"));
    txtNx = box("txtNx", QStringLiteral("Direction, x"));
    txtNy = box("txtNy", QStringLiteral("Direction, y"));
    txtNz = box("txtNz", QStringLiteral("Direction, z"));
    const auto button = [this, page](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, page);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    cmdAddSetUp = button("cmdAddSetUp", QStringLiteral("Add"));
    cmdChangeSetUp = button("cmdChangeSetUp", QStringLiteral("Change"));
    cmdRemoveSetUp = button("cmdRemoveSetUp", QStringLiteral("Remove"));
    auto* form = new QGridLayout;
    const QString labels[] = {QStringLiteral("Name"), QStringLiteral("Nx"), QStringLiteral("Ny"),
                              QStringLiteral("Nz")};
    QLineEdit* boxes[] = {txtSetUpName, txtNx, txtNy, txtNz};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(labels[i], page);
        label->setBuddy(boxes[i]);
        form->addWidget(label, 0, i);
        form->addWidget(boxes[i], 1, i);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAddSetUp);
    buttons->addWidget(cmdChangeSetUp);
    buttons->addWidget(cmdRemoveSetUp);
    buttons->addStretch();
    auto* note = new QLabel(
        QStringLiteral("Each set-up is a line through the origin of the measuring frame; its "
                       "direction is normalised. The six standard set-ups are fixed."),
        page);
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(grdSetUps);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(note);
    FillSetUps();
    // Selecting a row copies that set-up into the boxes, with the direction to ten digits, ready
    // for Change. A row of -1, meaning nothing is current, is ignored.
    connect(grdSetUps, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row < 0 || static_cast<std::size_t>(row) >= m_fixture.size())
            return;
        const SetUp& setUp = m_fixture[static_cast<std::size_t>(row)];
        txtSetUpName->setText(QString::fromStdString(setUp.name));
        QLineEdit* components[] = {txtNx, txtNy, txtNz};
        for (std::size_t i = 0; i < 3; ++i)
            components[i]->setText(PlainNumber(setUp.direction[i], 10));
    });
    connect(cmdAddSetUp, &QPushButton::clicked, this, &frmReadings::cmdAddSetUp_Click);
    connect(cmdChangeSetUp, &QPushButton::clicked, this, &frmReadings::cmdChangeSetUp_Click);
    connect(cmdRemoveSetUp, &QPushButton::clicked, this, &frmReadings::cmdRemoveSetUp_Click);
    return page;
}

QWidget* frmReadings::BuildFitPage()
{
    auto* page = new QWidget;
    lblFit = new QLabel(page);
    lblFit->setObjectName(QStringLiteral("lblFit"));
    lblFit->setWordWrap(true);
    lblFit->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grdFit = new QTableWidget(page);
    grdFit->setObjectName(QStringLiteral("grdFit"));
    grdFit->setAccessibleName(QStringLiteral("The fit: a row per set-up"));
    grdFit->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdFit->verticalHeader()->hide();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lblFit);
    layout->addWidget(grdFit);
    return page;
}

void frmReadings::FillSetUps()
{
    // Every row is rebuilt from m_fixture, so the grid stays in step after each add, change or
    // remove. The direction is shown to six digits here.
    grdSetUps->setRowCount(static_cast<int>(m_fixture.size()));
    for (std::size_t r = 0; r < m_fixture.size(); ++r) {
        const SetUp& setUp = m_fixture[r];
        const bool standard = StandardSetUpQuantity(setUp.name).has_value();
        QStringList cells = {QString::fromStdString(setUp.name)};
        for (double component : setUp.direction)
            cells << PlainNumber(component, 6);
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (standard) {
                // The grey text and the tooltip only mark a standard row. MayChange is what
                // actually refuses to change or remove it.
                item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
                item->setToolTip(QStringLiteral("One of the six standard set-ups: fixed"));
            }
            grdSetUps->setItem(static_cast<int>(r), c, item);
        }
    }
}

// Maps a set-up's name to a head that has readings on it. MayChange refuses to change or remove
// any name found here. The transparent comparator lets find take a std::string directly.
void frmReadings::SetSetUpsInUse(std::map<std::string, QString, std::less<>> inUse)
{
    m_inUse = std::move(inUse);
}

void frmReadings::KeepSetUpsFixed()
{
    // The grid stays selectable, but no set-up can be added, changed or removed once these are
    // disabled.
    for (QWidget* control : std::initializer_list<QWidget*>{
             txtSetUpName, txtNx, txtNy, txtNz, cmdAddSetUp, cmdChangeSetUp, cmdRemoveSetUp})
        control->setEnabled(false);
}

// The name is only trimmed here, and each direction component is parsed as NumberIn parses, first
// in the C locale and then in the user's. The first component that is not a number is reported,
// and the result is nullopt. Name and direction are checked later by SetUpFault.
std::optional<SetUp> frmReadings::SetUpTyped(const QString& verb)
{
    SetUp setUp{txtSetUpName->text().trimmed().toStdString(), {}};
    const QLineEdit* boxes[] = {txtNx, txtNy, txtNz};
    for (std::size_t i = 0; i < 3; ++i) {
        const QString text = boxes[i]->text().trimmed();
        bool ok = false;
        double value = QLocale::c().toDouble(text, &ok);
        if (!ok)
            value = QLocale().toDouble(text, &ok);
        if (!ok) {
            m_dialogs.ShowMessage(
                this,
                QStringLiteral("The set-up is not %1: the direction of \"%2\" has \"%3\", which "
                               "is not a number.")
                    .arg(verb, QString::fromStdString(setUp.name), text),
                MessageButtons::Ok);
            return std::nullopt;
        }
        setUp.direction[i] = value;
    }
    return setUp;
}

bool frmReadings::MayChange(const std::string& name, const QString& verb)
{
    // A standard set-up is refused first. After that, a set-up that any head listed by
    // SetSetUpsInUse has readings on is refused as well.
    if (StandardSetUpQuantity(name)) {
        m_dialogs.ShowMessage(this,
                              QStringLiteral("\"%1\" is one of the six standard set-ups: it "
                                             "cannot be %2.")
                                  .arg(QString::fromStdString(name), verb),
                              MessageButtons::Ok);
        return false;
    }
    if (const auto used = m_inUse.find(name); used != m_inUse.end()) {
        m_dialogs.ShowMessage(this,
                              QStringLiteral("The set-up \"%1\" cannot be %2: head %3 has "
                                             "readings on it.")
                                  .arg(QString::fromStdString(name), verb, used->second),
                              MessageButtons::Ok);
        return false;
    }
    return true;
}

void frmReadings::cmdAddSetUp_Click()
{
    std::optional<SetUp> setUp = SetUpTyped(QStringLiteral("added"));
    if (!setUp)
        return;
    // The set-up is checked against the whole fixture before anything is changed.
    if (const std::optional<std::string> fault = SetUpFault(m_fixture, *setUp)) {
        m_dialogs.ShowMessage(
            this,
            QStringLiteral("The set-up is not added: %1.").arg(QString::fromStdString(*fault)),
            MessageButtons::Ok);
        return;
    }
    // A standard name along its own line adds nothing: it is there.
    if (StandardSetUpQuantity(setUp->name))
        return;
    // The set-up is added to the fixture, given its own sheet, and the grid is refreshed. Its row
    // is then selected, which copies it back into the boxes, and the fit is redone with the new
    // line.
    m_fixture.push_back(*setUp);
    AddSetUpSheet(setUp->name);
    FillSetUps();
    grdSetUps->setCurrentCell(static_cast<int>(m_fixture.size()) - 1, 0);
    ShowFit();
}

void frmReadings::cmdChangeSetUp_Click()
{
    const int row = grdSetUps->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= m_fixture.size())
        return;
    const auto at = static_cast<std::size_t>(row);
    const std::string old = m_fixture[at].name;
    if (!MayChange(old, QStringLiteral("changed")))
        return;
    std::optional<SetUp> setUp = SetUpTyped(QStringLiteral("changed"));
    if (!setUp)
        return;
    // The set-up being changed is checked against all the others but not against itself, so it can
    // keep its own name or direction.
    std::vector<SetUp> others = m_fixture;
    others.erase(others.begin() + row);
    if (const std::optional<std::string> fault = SetUpFault(others, *setUp);
        fault || StandardSetUpQuantity(setUp->name)) {
        m_dialogs.ShowMessage(this,
                              QStringLiteral("The set-up is not changed: %1.")
                                  .arg(fault ? QString::fromStdString(*fault)
                                             : QStringLiteral("\"%1\" is a standard set-up's name")
                                                   .arg(QString::fromStdString(setUp->name))),
                              MessageButtons::Ok);
        return;
    }
    // The sheet follows the set-up, and only a rename touches it. The readings stay on the same
    // sheet under the new name, so a change of direction alone keeps them. Summarize redraws the
    // tab with the new caption.
    m_fixture[at] = *setUp;
    const auto sheet = std::ranges::find(m_sheets, old, &Sheet::setUp);
    if (sheet != m_sheets.end() && old != setUp->name) {
        sheet->setUp = setUp->name;
        sheet->caption = QString::fromStdString(setUp->name);
        sheet->table->setObjectName(QStringLiteral("grdSetUp") + sheet->caption);
        sheet->summary->setObjectName(QStringLiteral("lblSetUp") + sheet->caption);
        Summarize(static_cast<std::size_t>(sheet - m_sheets.begin()));
    }
    FillSetUps();
    grdSetUps->setCurrentCell(row, 0);
    ShowFit();
}

void frmReadings::cmdRemoveSetUp_Click()
{
    const int row = grdSetUps->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= m_fixture.size())
        return;
    const std::string name = m_fixture[static_cast<std::size_t>(row)].name;
    if (!MayChange(name, QStringLiteral("removed")))
        return;
    // Readings on this head also block removal, because they would otherwise lose their set-up.
    const auto sheet = std::ranges::find(m_sheets, name, &Sheet::setUp);
    if (sheet != m_sheets.end()) {
        if (!Read(static_cast<std::size_t>(sheet - m_sheets.begin())).Empty()) {
            m_dialogs.ShowMessage(
                this,
                QStringLiteral("The set-up \"%1\" cannot be removed: this head has readings on "
                               "it. Clear them first.")
                    .arg(QString::fromStdString(name)),
                MessageButtons::Ok);
            return;
        }
        QWidget* page = sheet->page;
        // The page pointer is saved before erase, since the iterator is invalid after it. The page
        // owns its table and summary label, so deleting it later removes them too.
        m_sheets.erase(sheet);
        tabReadings->removeTab(tabReadings->indexOf(page));
        page->deleteLater();
    }
    m_fixture.erase(m_fixture.begin() + row);
    FillSetUps();
    ShowFit();
}

void frmReadings::ShowFit()
{
    if (m_building)
        return;
    // A nullopt result means nothing needs fitting, so the table is emptied and the tab is reset.
    // Otherwise each result row is one set-up, and an outlying row is coloured across all of its
    // cells.
    const std::optional<FitTable> fit = FitRows(Readings(), m_fixture, m_instrument, m_units);
    const int tab = tabReadings->indexOf(m_fitPage);
    grdFit->clear();
    if (!fit) {
        grdFit->setRowCount(0);
        grdFit->setColumnCount(0);
        lblFit->setText(QStringLiteral("Read on the six standard set-ups alone: each moment is "
                                       "its set-up's value taken, with nothing to fit."));
        tabReadings->setTabText(tab, QStringLiteral("Fit"));
        tabReadings->tabBar()->setTabTextColor(tab, QColor());
        return;
    }
    grdFit->setColumnCount(static_cast<int>(fit->header.size()));
    grdFit->setHorizontalHeaderLabels(fit->header);
    grdFit->setRowCount(static_cast<int>(fit->rows.size()));
    for (std::size_t r = 0; r < fit->rows.size(); ++r)
        for (int c = 0; c < fit->rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(fit->rows[r][c]);
            // The first column is left-aligned; the numeric columns are aligned right.
            if (c > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (fit->outliers[r])
                item->setBackground(kOutlier);
            grdFit->setItem(static_cast<int>(r), c, item);
        }
    grdFit->resizeColumnsToContents();
    lblFit->setText(fit->summary);
    // An outlier, or no fit at all, marks the tab as an outlying reading does.
    const bool warn = fit->AnyOutlier() || fit->rows.empty();
    tabReadings->setTabText(tab,
                            QStringLiteral("Fit") + (warn ? QStringLiteral(" \u26A0") : QString()));
    tabReadings->tabBar()->setTabTextColor(tab, warn ? kWarning : QColor());
}

void frmReadings::MoveDown(std::size_t index)
{
    QTableWidget* table = m_sheets[index].table;
    // The next row is made if Enter is pressed on the last one. The column is kept, and a current
    // column of -1 becomes the first.
    const int row = table->currentRow() + 1;
    if (row >= table->rowCount())
        table->setRowCount(row + 1);
    table->setCurrentCell(row, std::max(0, table->currentColumn()));
}

void frmReadings::Fill(std::size_t index, const QuantityReadings& readings)
{
    QTableWidget* table = m_sheets[index].table;
    m_filling = true;
    // One extra row is left empty for the next reading. For example, three head readings and two
    // tare readings give four rows.
    const std::size_t rows = std::max(readings.head.size(), readings.tare.size()) + 1;
    table->setRowCount(static_cast<int>(rows));
    const double per = m_sheets[index].per;
    const auto put = [table, per](const std::vector<double>& values, int column) {
        for (std::size_t row = 0; row < values.size(); ++row) {
            auto* item = new QTableWidgetItem(ShownNumber(values[row], per));
            // The exact value goes beside the rounded text that is shown. Read passes both to
            // StoredNumber.
            item->setData(Qt::UserRole, values[row]);
            table->setItem(static_cast<int>(row), column, item);
        }
    };
    put(readings.head, 0);
    if (table->columnCount() > 1)
        put(readings.tare, 1);
    // Cleared before Summarize, which reads the table and marks its outliers itself.
    m_filling = false;
    Summarize(index);
}

// Column 0 goes to the head readings and column 1 to the tare. Blank cells are skipped, so gaps
// between rows close up. A cell that yields no number is left out, and the first one found, column
// by column, is reported through bad if bad is given. cmdApply_Click uses that report to refuse
// the readings.
QuantityReadings frmReadings::Read(std::size_t index, std::optional<std::pair<int, int>>* bad) const
{
    const QTableWidget* table = m_sheets[index].table;
    QuantityReadings readings;
    for (int column = 0; column < table->columnCount(); ++column) {
        std::vector<double>& values = column == 0 ? readings.head : readings.tare;
        for (int row = 0; row < table->rowCount(); ++row) {
            const QTableWidgetItem* item = table->item(row, column);
            if (item == nullptr || item->text().trimmed().isEmpty())
                continue;
            if (const std::optional<double> value = StoredNumber(
                    item->text(), m_sheets[index].per, item->data(Qt::UserRole), NumberIn))
                values.push_back(*value);
            else if (bad != nullptr && !*bad)
                *bad = std::pair{row, column};
        }
    }
    return readings;
}

void frmReadings::MarkOutliers(std::size_t index, int column, const std::vector<double>& values)
{
    QTableWidget* table = m_sheets[index].table;
    // The flags come in the order of the parsed values. The loop walks the rows in the same order,
    // skipping cells that NumberIn does not parse, so the k-th parsed cell gets flag k.
    const std::vector<bool> outliers = Outliers(values);
    std::size_t next = 0;
    // Colouring and tooltips change items, which would fire cellChanged; m_filling keeps the
    // handler from resummarizing.
    m_filling = true;
    for (int row = 0; row < table->rowCount(); ++row) {
        QTableWidgetItem* item = table->item(row, column);
        if (item == nullptr || !NumberIn(item->text()))
            continue;
        const bool outlier = next < outliers.size() && outliers[next++];
        item->setBackground(outlier ? QBrush(kOutlier) : QBrush());
        item->setToolTip(
            outlier ? QStringLiteral("Stands out by %1: kept, but check it").arg(OutlierTestName())
                    : QString());
    }
    m_filling = false;
}

void frmReadings::Summarize(std::size_t index)
{
    const QuantityReadings readings = Read(index);
    MarkOutliers(index, 0, readings.head);
    if (m_sheets[index].table->columnCount() > 1)
        MarkOutliers(index, 1, readings.tare);
    // Head and tare are tested separately, each against its own values, and their counts add into
    // one total for the tab and the summary.
    const auto count = [](const std::vector<double>& values) {
        const std::vector<bool> flags = Outliers(values);
        return static_cast<int>(std::ranges::count(flags, true));
    };
    const int outliers = count(readings.head) + count(readings.tare);
    const double per = m_sheets[index].per;
    QString text;
    bool outside = false;
    // The calibration sheet is summarized as a check of the instrument against the certificate. It
    // is marked outside only when a certificate is entered and the verdict is not within it.
    if (index == kCalibrationSheet) {
        const std::optional<CalibrationCheck> check = Calibration();
        text = CalibrationText(check, m_instrument, m_units);
        if (text.isEmpty())
            text = QStringLiteral("Enter the reference body's certificate to check the "
                                  "instrument with it.");
        const std::optional<CalibrationVerdict> verdict = check ? JudgeCalibration(*check,
                                                                                   m_instrument)
                                                                : std::nullopt;
        outside = verdict && !verdict->within;
    } else {
        const bool withTare = m_sheets[index].table->columnCount() > 1;
        // When ValueTaken gives nothing, the summary says the box keeps its value instead of
        // showing one.
        const std::optional<double> taken = ValueTaken(readings);
        text = QStringLiteral("Head: ") + Stated(SpreadOf(readings.head), per);
        if (withTare)
            text += QStringLiteral("\nTare: ") + Stated(SpreadOf(readings.tare), per);
        text += taken ? QStringLiteral("\nValue taken %1, its Type A uncertainty %2")
                            .arg(PlainNumber(*taken * per, 8),
                                 PlainNumber(TypeAUncertainty(readings) * per, 3))
                      : QStringLiteral("\nNo value taken: the box keeps its value");
    }
    if (outliers > 0)
        text += QStringLiteral("\n\u26A0 %1 reading(s) standing out by %2, marked and kept")
                    .arg(outliers)
                    .arg(OutlierTestName());
    QLabel* summary = m_sheets[index].summary;
    summary->setText(text);
    // A reference body outside its certificate stands out: OUTSIDE in words,
    // in red and bold.
    summary->setStyleSheet(outside ? QStringLiteral("color: #b00000; font-weight: bold")
                                   : QString());
    // A page with an outlier says so on its tab, in a mark and a colour.
    const int tab = TabOf(index);
    // The caption is rebuilt every time, so the warning mark goes away once the outliers do.
    tabReadings->setTabText(tab, m_sheets[index].caption
                                     + (outliers > 0 ? QStringLiteral(" \u26A0") : QString()));
    tabReadings->setTabToolTip(tab, outliers > 0
                                        ? QStringLiteral("%1 reading(s) standing out by %2")
                                              .arg(outliers)
                                              .arg(OutlierTestName())
                                        : QString());
    tabReadings->tabBar()->setTabTextColor(tab, outliers > 0 ? kWarning : QColor());
    // Only the moment sheets feed the fit, so only they redraw the Fit page.
    if (IsMomentSheet(index))
        ShowFit();
}

void frmReadings::KeepAnEmptyRow(std::size_t index)
{
    QTableWidget* table = m_sheets[index].table;
    // If any cell of the last row has text, one row is added. Called after each change, this keeps
    // exactly one empty row below the readings.
    const int last = table->rowCount() - 1;
    for (int column = 0; column < table->columnCount(); ++column) {
        const QTableWidgetItem* item = table->item(last, column);
        if (item != nullptr && !item->text().trimmed().isEmpty()) {
            table->setRowCount(last + 2);
            return;
        }
    }
}

HeadReadings frmReadings::Readings() const
{
    HeadReadings readings;
    // Sheet i holds kPageOrder[i]. The calibration sheet, which sits between the quantity sheets
    // and the set-up sheets, is left out.
    for (std::size_t i = 0; i < kPageOrder.size(); ++i)
        readings[kPageOrder[i]] = Read(i);
    // An empty set-up sheet adds no entry to otherSetUps.
    for (std::size_t i = kFixedSheets; i < m_sheets.size(); ++i)
        if (QuantityReadings read = Read(i); !read.Empty())
            readings.otherSetUps[m_sheets[i].setUp] = std::move(read);
    return readings;
}

std::optional<double> frmReadings::Entered(const QLineEdit* box) const
{
    // The property is set only when the constructor fills the box.
    return StoredNumber(box->text(), m_sheets[kCalibrationSheet].per, box->property(kFilled),
                        NumberIn);
}

std::optional<CalibrationCheck> frmReadings::Calibration() const
{
    const std::optional<double> certificate = Entered(txtCertificate);
    const std::optional<double> uncertainty = Entered(txtCertificateU);
    // With no certificate there is no check at all. A missing uncertainty counts as zero, and a
    // negative one is taken as its size.
    if (!certificate)
        return std::nullopt;
    return CalibrationCheck{*certificate, std::fabs(uncertainty.value_or(0)),
                            Read(kCalibrationSheet)};
}

void frmReadings::cmdPaste_Click()
{
    // On the Set-ups or Fit page no sheet matches, and nothing is pasted.
    const auto sheet = std::ranges::find(m_sheets, tabReadings->currentWidget(), &Sheet::page);
    if (sheet == m_sheets.end())
        return;
    const auto index = static_cast<std::size_t>(sheet - m_sheets.begin());
    QTableWidget* table = m_sheets[index].table;
    const int column = std::max(0, table->currentColumn());
    // Pasting starts at the current cell, or at row 0 and column 0 when none is current. It
    // overwrites whatever is already in the cells below.
    int row = std::max(0, table->currentRow());
    // A spreadsheet's column: a value a line; a row of several cells gives
    // its first.
    const QStringList lines = QApplication::clipboard()->text().split(u'\n');
    m_filling = true;
    for (const QString& line : lines) {
        const QString value = line.section(u'\t', 0, 0).trimmed();
        if (value.isEmpty())
            continue;
        if (row >= table->rowCount())
            table->setRowCount(row + 1);
        // No stored value is attached, so Read parses the pasted text itself.
        table->setItem(row++, column, new QTableWidgetItem(value));
    }
    // With m_filling set there is no summary for each cell. Instead a single empty row is kept and
    // the sheet is summarized once at the end.
    m_filling = false;
    KeepAnEmptyRow(index);
    Summarize(index);
}

void frmReadings::cmdApply_Click()
{
    // The first check stops at the first sheet, in m_sheets order, that has a cell which is not a
    // number. That cell is shown before anything else is checked.
    for (std::size_t i = 0; i < m_sheets.size(); ++i) {
        std::optional<std::pair<int, int>> bad;
        (void)Read(i, &bad);
        if (!bad)
            continue;
        tabReadings->setCurrentIndex(TabOf(i));
        m_sheets[i].table->setCurrentCell(bad->first, bad->second);
        m_dialogs.ShowMessage(
            this,
            QStringLiteral("\"%1\" on the %2 page, row %3, is not a number. Correct it or clear "
                           "it, then Apply again.")
                .arg(m_sheets[i].table->item(bad->first, bad->second)->text(), m_sheets[i].caption)
                .arg(bad->first + 1),
            MessageButtons::Ok);
        return;
    }
    for (std::size_t i = 0; i < m_sheets.size(); ++i) {
        if (i == kCalibrationSheet)
            continue;
        const std::optional<double> taken = ValueTaken(Read(i));
        // Each reading a single holds, their difference perhaps not.
        if (taken && !(std::fabs(*taken) <= FLT_MAX)) {
            tabReadings->setCurrentIndex(TabOf(i));
            m_dialogs.ShowMessage(this,
                                  QStringLiteral("The value taken on the %1 page is out of range.")
                                      .arg(m_sheets[i].caption),
                                  MessageButtons::Ok);
            return;
        }
    }
    // Set-ups that cannot determine the tensor give no moments: the window
    // stays, with every reading, on the page that says why.
    if (const HeadReadings readings = Readings(); NeedsFit(readings))
        if (const FitOutcome fit = FitHead(readings, m_fixture, m_instrument);
            const auto* refusal = std::get_if<FitRefusal>(&fit)) {
            tabReadings->setCurrentWidget(m_fitPage);
            m_dialogs.ShowMessage(this,
                                  QStringLiteral("No moments can be taken from these readings: %1.")
                                      .arg(QString::fromStdString(refusal->why)),
                                  MessageButtons::Ok);
            return;
        }
    // The reference body is saved only when a certificate parses.
    if (const std::optional<CalibrationCheck> check = Calibration())
        SaveReferenceBody({check->certificate, check->certificateUncertainty});
    // Applied is emitted before accept, while the dialog's readings can still be read.
    Q_EMIT Applied();
    accept();
}

void frmReadings::cmdCancel_Click() { reject(); }

void frmReadings::reject()
{
    // QDialog calls reject for Escape and for closing the window too, so any of these asks first
    // when anything typed differs from the snapshot taken on opening. Only the answer Yes discards
    // the changes.
    if (Typed() != m_opened
        && m_dialogs.ShowMessage(this, QStringLiteral("Discard all the changes?"),
                                 MessageButtons::YesNo)
               != MessageAnswer::Yes)
        return;
    QDialog::reject();
}

QStringList frmReadings::Typed() const
{
    // The snapshot covers the certificate texts, then the fixture, then each sheet's rows that
    // have text.
    QStringList texts = {txtCertificate->text(), txtCertificateU->text()};
    for (const SetUp& setUp : m_fixture)
        texts << QString::fromStdString(setUp.name)
                     + QStringLiteral(" %1 %2 %3")
                           .arg(setUp.direction[0], 0, 'g', 17)
                           .arg(setUp.direction[1], 0, 'g', 17)
                           .arg(setUp.direction[2], 0, 'g', 17);
    for (const Sheet& sheet : m_sheets) {
        // Rows without text do not count: the empty row kept for the next
        // reading comes and goes.
        for (int row = 0; row < sheet.table->rowCount(); ++row) {
            QString line;
            for (int column = 0; column < sheet.table->columnCount(); ++column) {
                const QTableWidgetItem* item = sheet.table->item(row, column);
                line += (item != nullptr ? item->text() : QString()) + u'\t';
            }
            if (!line.trimmed().isEmpty())
                texts << QString::number(row) + u':' + line;
        }
        // An empty entry after each sheet keeps the rows of one sheet from running into the next.
        texts << QString();
    }
    return texts;
}

} // namespace orv::ui
