/*
 * The plot window at work. The constructor builds the controls and ties the club table's signals
 * to three per-row vectors: the flat values, how far each row is current, and its readings'
 * standing. Edits mark rows stale, and a single-shot timer gathers them into one Refresh. Refresh
 * first works out the stale rows without uncertainties, shows the points, and then starts a
 * repeating timer that works out the bars in slices until no row waits for them. The view chooser
 * swaps the heads' scatter for a lot chart that ShowLot builds from the same row values, and Save
 * and Copy paint whichever view is shown.
 */
#include "ui/plot/frm_plot.h"

#include "inertia/driver_rules.h"
#include "inertia/lot_statistics.h"
#include "ui/platform/app_info.h"
#include "ui/platform/dialogs.h"
#include "ui/platform/native_paths.h"
#include "ui/plot_scene/plot_files.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orv::ui {
namespace {

// Description and pattern pairs separated by bars, as the dialogs take them; the format written
// comes from the chosen path's extension through FormatOf, not from the filter picked.
const QString kPlotFilter = QStringLiteral(
    "PNG picture (*.png)|*.png|SVG drawing (*.svg)|*.svg|PDF document (*.pdf)|*.pdf");

// The view chooser's items after the heads' plot, in LotChartKind's order.
constexpr const char* kLotViews[] = {"Lot: I-MR chart", "Lot: histogram", "Lot: normal Q-Q plot"};

// How long one slice of the bars' work holds the window.
constexpr std::chrono::milliseconds kBarSlice{20};

// The axes a new plot window starts with: where the heads stand against the
// driver rule.
constexpr std::string_view kFirstX = "Mass";
// Both names must be in HeadQuantities, because the chooser dereferences their lookup unchecked;
// kFirstY is also the lot charts' first quantity.
constexpr std::string_view kFirstY = "IzcAt60";

QString NameOf(const HeadQuantity& quantity)
{
    // The length is passed explicitly, because a string_view need not end in a null.
    return QString::fromLatin1(quantity.name.data(), static_cast<qsizetype>(quantity.name.size()));
}

PlotFileFormat FormatOf(const QString& path)
{
    // The case of the extension is ignored, and anything else, no extension included, gives PNG:
    // "chart.SVG" gives Svg, "chart.jpg" gives Png.
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive))
        return PlotFileFormat::Svg;
    if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return PlotFileFormat::Pdf;
    return PlotFileFormat::Png;
}

// The lot's chart as shown, for a file or the clipboard.
PaintPicture LotPainter(const LotView& view)
{
    // Captures the view by reference and reads its kind and data when painting, so it must be used
    // while picLot lives; both callers paint at once.
    return [&view](QPainter& painter, const QRectF& picture) {
        PaintLotChart(painter, picture, view.Kind(), view.Data());
    };
}

} // namespace

frmPlot::frmPlot(const Document& document, QAbstractItemModel& table, Dialogs& dialogs,
                 QWidget* parent)
    // A tool window of the main window: it stays in front of it, and goes
    // and comes back with it.
    : QWidget(parent, Qt::Tool)
    , m_document(document)
    , m_clubs(document.Clubs())
    , m_table(table)
    , m_dialogs(dialogs)
    , m_refresh(new QTimer(this))
    , m_bars(new QTimer(this))
{
    setObjectName(QStringLiteral("frmPlot"));
    setWindowTitle(QStringLiteral("Plot - ") + kApplicationTitle);
    // The combo boxes must exist before TableReset, whose refresh would read them.
    BuildControls();
    m_refresh->setSingleShot(true);
    // A zero interval on a single shot: several table signals in one turn of the event loop
    // restart the same timer and end in one Refresh.
    m_refresh->setInterval(0);
    connect(m_refresh, &QTimer::timeout, this, &frmPlot::Refresh);
    // The bars' slices leave the window answering between them.
    m_bars->setInterval(0);
    // Repeats until WorkOutUncertainties finds no row waiting for its bars and stops it.
    connect(m_bars, &QTimer::timeout, this, [this] { WorkOutUncertainties(kBarSlice); });
    // Inserts and removals shift the per-row vectors, so rows that are still current keep their
    // values.
    connect(&m_table, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { RowsInserted(first, last); });
    connect(&m_table, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { RowsRemoved(first, last); });
    // Only rows from..to go stale; which columns changed is ignored.
    connect(&m_table, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                RowsChanged(from.row(), to.row());
            });
    // A reset or a layout change such as a sort can move any row anywhere, so every row's values
    // are thrown away.
    connect(&m_table, &QAbstractItemModel::modelReset, this, &frmPlot::TableReset);
    connect(&m_table, &QAbstractItemModel::layoutChanged, this, &frmPlot::TableReset);
    // The window is not visible yet, so this only sizes the vectors; the first showEvent works out
    // the rows.
    TableReset();
}

void frmPlot::BuildControls()
{
    const auto button = [this](const char* name, const QString& caption,
                               void (frmPlot::*handler)()) {
        auto* made = new QPushButton(caption, this);
        made->setObjectName(QLatin1String(name));
        connect(made, &QPushButton::clicked, this, handler);
        return made;
    };
    // Items follow HeadQuantities' order, so a box's index is the quantity's position in that
    // list.
    const auto chooser = [this](const char* name, std::string_view first,
                                void (frmPlot::*handler)()) {
        auto* box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        for (const HeadQuantity& quantity : HeadQuantities())
            box->addItem(NameOf(quantity));
        box->setCurrentIndex(static_cast<int>(*FindHeadQuantity(first)));
        box->setMaxVisibleItems(20);
        // Connected after the first choice is set, so building the box calls no handler.
        connect(box, &QComboBox::currentIndexChanged, this, handler);
        return box;
    };
    cboX = chooser("cboX", kFirstX, &frmPlot::QuantityChosen);
    cboY = chooser("cboY", kFirstY, &frmPlot::QuantityChosen);
    // A lot's charts: the lot and the quantity its heads are charted at.
    cboView = new QComboBox(this);
    cboView->setObjectName(QStringLiteral("cboView"));
    // Item 0 is the heads' plot; items 1 to 3 are lot charts whose index minus one is their
    // LotChartKind.
    cboView->addItem(QStringLiteral("Heads at two quantities"));
    for (const char* view : kLotViews)
        cboView->addItem(QLatin1String(view));
    connect(cboView, &QComboBox::currentIndexChanged, this, &frmPlot::ViewChosen);
    cboLot = new QComboBox(this);
    cboLot->setObjectName(QStringLiteral("cboLot"));
    cboLot->setMinimumContentsLength(12);
    // About 12 characters wide whatever the lot names, so a long name does not widen the window.
    cboLot->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(cboLot, &QComboBox::currentIndexChanged, this, &frmPlot::Refresh);
    // Its changes only redraw, without QuantityChosen, because the heads' axes are not involved.
    cboQuantity = chooser("cboQuantity", kFirstY, &frmPlot::Refresh);
    picLot = new LotView(this);
    // The heads' plot shows first, matching the view chooser's item 0.
    picLot->hide();
    chkHideNoRigidBody = new QCheckBox(QStringLiteral("&Hide readings no rigid body gives"), this);
    chkHideNoRigidBody->setObjectName(QStringLiteral("chkHideNoRigidBody"));
    chkHideNoRigidBody->setToolTip(
        QStringLiteral("Heads whose readings no rigid body gives: no verdict is taken on them, "
                       "and their values stand for no head"));
    chkHideNoRigidBody->setChecked(true);
    connect(chkHideNoRigidBody, &QCheckBox::toggled, this, &frmPlot::chkHideNoRigidBody_Click);
    cmdFit = button("cmdFit", QStringLiteral("&Fit"), &frmPlot::cmdFit_Click);
    cmdSave = button("cmdSave", QStringLiteral("&Save Picture..."), &frmPlot::cmdSave_Click);
    cmdCopy = button("cmdCopy", QStringLiteral("&Copy"), &frmPlot::cmdCopy_Click);
    picPlot = new PlotView(this);
    // The view asks Label for a head's text by slot.
    picPlot->SetLabel([this](int slot) { return Label(slot); });
    connect(picPlot, &PlotView::HeadChosen, this, &frmPlot::HeadChosen);

    auto* xLabel = new QLabel(QStringLiteral("&X axis:"), this);
    xLabel->setBuddy(cboX);
    auto* yLabel = new QLabel(QStringLiteral("&Y axis:"), this);
    yLabel->setBuddy(cboY);
    auto* controls = new QHBoxLayout;
    controls->addWidget(xLabel);
    controls->addWidget(cboX);
    controls->addSpacing(12);
    controls->addWidget(yLabel);
    controls->addWidget(cboY);
    controls->addStretch();
    controls->addWidget(cmdFit);
    controls->addWidget(cmdSave);
    controls->addWidget(cmdCopy);
    auto* viewLabel = new QLabel(QStringLiteral("&View:"), this);
    viewLabel->setBuddy(cboView);
    auto* lotLabel = new QLabel(QStringLiteral("L&ot:"), this);
    lotLabel->setBuddy(cboLot);
    auto* quantityLabel = new QLabel(QStringLiteral("&Quantity:"), this);
    quantityLabel->setBuddy(cboQuantity);
    auto* views = new QHBoxLayout;
    views->addWidget(viewLabel);
    views->addWidget(cboView);
    views->addSpacing(12);
    views->addWidget(lotLabel);
    views->addWidget(cboLot);
    views->addSpacing(12);
    views->addWidget(quantityLabel);
    views->addWidget(cboQuantity);
    views->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addLayout(views);
    // A row of its own, so that the window still fits a small screen.
    layout->addWidget(chkHideNoRigidBody);
    // Both take the spare height; only one of them is visible at a time.
    layout->addWidget(picPlot, 1);
    layout->addWidget(picLot, 1);
    // Disabled to match the heads' plot shown first; ViewChosen turns them on and off.
    cboLot->setEnabled(false);
    cboQuantity->setEnabled(false);
}

// Index 0 is the heads' plot; any later index is a lot chart.
bool frmPlot::LotShown() const { return cboView->currentIndex() > 0; }

void frmPlot::ViewChosen()
{
    const bool lot = LotShown();
    picPlot->setVisible(!lot);
    picLot->setVisible(lot);
    // The heads' controls have no effect on a lot chart, so they are disabled while one shows.
    for (QWidget* heads : std::initializer_list<QWidget*>{cboX, cboY, cmdFit, chkHideNoRigidBody})
        heads->setEnabled(!lot);
    cboLot->setEnabled(lot);
    cboQuantity->setEnabled(lot);
    Refresh();
}

void frmPlot::ShowLot(const QuantityJudging& judging)
{
    // Slots are 1-based, so the slots run from 1 to the number of rows.
    const std::vector<LotSlots> grouped = GroupByLot(
        [&](std::size_t slot) -> const HeadLot& { return judging.Head(slot).lot; },
        m_current.size());
    {
        // The lot chosen stays chosen while the heads change.
        const QString chosen = cboLot->currentData().toString();
        // Refilling would otherwise fire currentIndexChanged and call Refresh from inside Refresh.
        const QSignalBlocker quiet(cboLot);
        cboLot->clear();
        for (const LotSlots& lot : grouped)
            cboLot->addItem(QString::fromStdString(LotWords(lot.name)),
                            QString::fromStdString(lot.name));
        // A lot that is gone gives -1, so the first lot is chosen; with no lots the index stays -1
        // and the early return below catches it.
        cboLot->setCurrentIndex(std::max(cboLot->findData(chosen), 0));
    }
    const auto quantity = static_cast<std::size_t>(cboQuantity->currentIndex());
    const HeadQuantity& named = HeadQuantities()[quantity];
    const std::optional<double> limit = UpperLimitOf(named);
    // Stored values and the limit are both multiplied by this scale into display units.
    const double scale = ScaleOf(named.kind, m_units);
    // View 1 gives kind 0, and so on.
    const auto kind = static_cast<LotChartKind>(cboView->currentIndex() - 1);
    if (grouped.empty()) {
        picLot->SetChart(kind, {LotChartTitle({}, named.name), {}, {}, {}});
        return;
    }
    // grouped is not empty here, so the index is 0 at least.
    const LotSlots& lot = grouped[static_cast<std::size_t>(cboLot->currentIndex())];
    LotChartData chart{LotChartTitle(lot.name, named.name),
                       QString::fromStdString(UnitText(named.kind, m_units)),
                       {},
                       limit ? std::optional<double>(*limit * scale) : std::nullopt};
    const std::size_t count = HeadQuantities().size();
    for (const std::size_t slot : lot.heads) {
        const std::size_t row = slot - 1;
        // Stale rows have no values yet and are skipped rather than charted as zeros.
        if (m_current[row] == kStale)
            continue;
        const HeadType type = judging.Head(slot).type;
        // Values lie row after row: with 10 quantities, quantity 2 of row 3 is at 32.
        const QuantityValue& value = m_values[row * count + quantity];
        // Left out as orv-calc lot leaves them out: no verdict, no value.
        const LotHead head = LotHeadOf(value.value, value.uncertainty,
                                       SubjectToDriverRules(type)
                                           && m_standing[row] != ReadingsStanding::NoRigidBody,
                                       {}, limit.value_or(0));
        // Only heads that LotHeadOf keeps are charted, scaled to the display units.
        if (!head.excluded)
            chart.values.push_back(head.value * scale);
    }
    picLot->SetChart(kind, std::move(chart));
}

PlotChoice frmPlot::Choice() const
{
    return {static_cast<std::size_t>(cboX->currentIndex()),
            static_cast<std::size_t>(cboY->currentIndex()), m_units,
            chkHideNoRigidBody->isChecked()};
}

void frmPlot::RowsInserted(int first, int last)
{
    const std::size_t count = HeadQuantities().size();
    const auto at = static_cast<std::ptrdiff_t>(first);
    const auto rows = static_cast<std::size_t>(last - first + 1);
    // Each row holds count values: inserting rows 2 to 4 puts 3 * count blank values at 2 * count;
    // the new rows stay stale and Sound until worked out.
    m_values.insert(m_values.begin() + at * static_cast<std::ptrdiff_t>(count), rows * count,
                    QuantityValue{});
    m_current.insert(m_current.begin() + at, rows, kStale);
    m_standing.insert(m_standing.begin() + at, rows, ReadingsStanding::Sound);
    ScheduleRefresh();
}

void frmPlot::RowsRemoved(int first, int last)
{
    const auto count = static_cast<std::ptrdiff_t>(HeadQuantities().size());
    // Removes [first * count, (last + 1) * count): removing row 1 alone erases the values from
    // count to 2 * count.
    m_values.erase(m_values.begin() + first * count, m_values.begin() + (last + 1) * count);
    m_current.erase(m_current.begin() + first, m_current.begin() + last + 1);
    m_standing.erase(m_standing.begin() + first, m_standing.begin() + last + 1);
    ScheduleRefresh();
}

void frmPlot::RowsChanged(int first, int last)
{
    // Clamped to the rows there are, because HeadChanged passes a slot that can lie outside them.
    for (int row = std::max(first, 0); row <= last && row < static_cast<int>(m_current.size());
         ++row)
        m_current[static_cast<std::size_t>(row)] = kStale;
    ScheduleRefresh();
}

void frmPlot::TableReset()
{
    const auto rows = static_cast<std::size_t>(m_table.rowCount());
    m_values.assign(rows * HeadQuantities().size(), QuantityValue{});
    m_current.assign(rows, kStale);
    m_standing.assign(rows, ReadingsStanding::Sound);
    ScheduleRefresh();
}

void frmPlot::ScheduleRefresh()
{
    // A hidden window only keeps its stale marks; showEvent's Refresh catches up on them.
    if (isVisible())
        m_refresh->start();
}

void frmPlot::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Refresh();
}

bool frmPlot::event(QEvent* event)
{
    // Accepting the override keeps a main-window shortcut on these keys from taking them, so they
    // arrive here as key presses.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1 || key->matches(QKeySequence::Copy)) {
            key->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void frmPlot::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        Q_EMIT HelpAsked();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        // Copies whichever view is shown.
        cmdCopy_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmPlot::Refresh()
{
    // A refresh still pending is stopped, because this call does its work.
    m_refresh->stop();
    const QuantityJudging judging = Judging();
    // The values first, without the propagation that their uncertainties
    // take a dozen computations for: the points stand at once, their bars
    // follow.
    const bool known = AnyKnown(judging.inputs)
                       || (judging.heads != nullptr
                           && judging.heads->CountStating([](const HeadExtras& head) {
                                  return !head.readings.Empty();
                              }) > 0);
    // Without the inputs and readings, values come without the costly propagation.
    QuantityJudging quick = judging;
    quick.inputs = {};
    quick.withReadings = false;
    for (std::size_t row = 0; row < m_current.size(); ++row)
        if (m_current[row] == kStale)
            WorkOut(row, quick, known ? kValues : kWithUncertainties);
    ShowPoints(judging);
    if (LotShown())
        ShowLot(judging);
    // The slice timer starts only when some row waits for its bars.
    if (known && std::ranges::find(m_current, kValues) != m_current.end())
        m_bars->start();
}

void frmPlot::WorkOut(std::size_t row, const QuantityJudging& judging, char reached)
{
    const int slot = static_cast<int>(row) + 1;
    // A row past the club list's highest index stays as it is.
    if (slot > m_clubs.HighestIndex())
        return;
    const std::size_t count = HeadQuantities().size();
    // Writes the row's count values in place through a span over its stretch and keeps the
    // standing it returns.
    m_standing[row] = QuantitiesOfHead(slot, m_clubs.At(slot), judging,
                                       std::span(m_values).subspan(row * count, count));
    m_current[row] = reached;
}

void frmPlot::WorkOutUncertainties(std::chrono::milliseconds budget)
{
    // Rebuilt for each slice, so it follows the document and the uncertainties as they are now.
    const QuantityJudging judging = Judging();
    const QuantityJudging& whole = judging;
    QElapsedTimer clock;
    clock.start();
    for (std::size_t row = 0; row < m_current.size(); ++row) {
        if (m_current[row] != kValues)
            continue;
        WorkOut(row, whole, kWithUncertainties);
        // A budget of 0 means no limit; the time is checked after each row, so a slice ends with
        // the row that crosses the budget, and the rest wait for the next timeout.
        if (budget.count() > 0 && clock.elapsed() >= budget.count())
            return;
    }
    // No row waits any longer, so the timer stops and the points are redrawn once with all their
    // bars.
    m_bars->stop();
    ShowPoints(judging);
}

bool frmPlot::UncertaintiesPending() const
{
    return std::ranges::find(m_current, kValues) != m_current.end();
}

QuantityJudging frmPlot::Judging() const
{
    return {.frame = m_document.Frame(),
            .inputs = m_uncertainties,
            .heads = &m_document.Heads(),
            .fixture = m_document.Fixture()};
}

void frmPlot::ShowPoints(const QuantityJudging& judging)
{
    const std::size_t count = HeadQuantities().size();
    const PlotChoice choice = Choice();
    std::vector<PlotPoint> points;
    points.reserve(m_current.size());
    for (std::size_t row = 0; row < m_current.size(); ++row) {
        // A stale row has no point.
        if (m_current[row] == kStale)
            continue;
        // Rows are pushed in order, so points are sorted by slot, as Label's binary search needs.
        points.push_back(PointOf(static_cast<int>(row) + 1, judging.Head(row + 1).type,
                                 std::span(m_values).subspan(row * count, count), choice,
                                 m_standing[row]));
    }
    PlotScene& scene = picPlot->Scene();
    // The ranges before SetPlot, so that a zoom the user made can be put back.
    const PlotAxis x = scene.XAxis();
    const PlotAxis y = scene.YAxis();
    SetPlot(scene, std::move(points), static_cast<int>(m_current.size()), choice);
    // The user's zoom stays while the heads change.
    if (picPlot->Moved()) {
        PlotAxis keptX = scene.XAxis();
        PlotAxis keptY = scene.YAxis();
        keptX.low = x.low;
        keptX.high = x.high;
        keptY.low = y.low;
        keptY.high = y.high;
        scene.SetAxes(keptX, keptY);
    }
    // The caption counts all rows, and the points plus those hidden.
    if (UncertaintiesPending())
        scene.SetCaption(PlotCaption(static_cast<int>(m_current.size()),
                                     static_cast<int>(scene.Points().size()) + scene.Hidden())
                         + QStringLiteral("; the bars follow"));
    picPlot->SceneChanged();
}

void frmPlot::QuantityChosen()
{
    // Marked fitted before Refresh, so the new quantity's axes are not replaced by the old ranges.
    picPlot->Fitted();
    Refresh();
}

void frmPlot::SetUnits(const DisplayUnits& units)
{
    m_units = units;
    picPlot->Fitted();
    Refresh();
}

void frmPlot::chkHideNoRigidBody_Click()
{
    // The axes stay: those heads never counted in Fit.
    Refresh();
}

void frmPlot::ShowSelection(std::vector<int> slots) { picPlot->SetMarked(std::move(slots)); }

void frmPlot::cmdFit_Click()
{
    // Fit, then record that the view is fitted, then repaint.
    picPlot->Scene().Fit();
    picPlot->Fitted();
    picPlot->SceneChanged();
}

QString frmPlot::Label(int slot) const
{
    // A slot outside the club list has no text.
    if (slot < 1 || slot > m_clubs.HighestIndex())
        return {};
    const ClubMeasurements& club = m_clubs.At(slot).Measurements;
    QString label = QString::fromStdString(club.ClubNo) + QStringLiteral("  ")
                    + QString::fromStdString(club.ClubName);
    // Binary search by slot, which relies on ShowPoints pushing points in row order.
    const auto found = std::ranges::lower_bound(picPlot->Scene().Points(), slot, {},
                                                &PlotPoint::slot);
    // Adds the point's two values to 6 significant digits and a note on its readings' standing.
    if (found != picPlot->Scene().Points().end() && found->slot == slot)
        label += QStringLiteral("\n") + picPlot->Scene().XAxis().title + QStringLiteral(": ")
                 + QString::number(found->x, 'g', 6) + QStringLiteral("\n")
                 + picPlot->Scene().YAxis().title + QStringLiteral(": ")
                 + QString::number(found->y, 'g', 6)
                 + (found->standing == ReadingsStanding::NoRigidBody
                        ? QStringLiteral("\nNo rigid body gives these readings: not judged")
                    : found->standing == ReadingsStanding::WithFindings
                        ? QStringLiteral("\nFindings: see the head window")
                        : QString());
    return label;
}

void frmPlot::cmdSave_Click()
{
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.filter = kPlotFilter;
    request.defaultExtension = QStringLiteral("png");
    const FileChoice choice = m_dialogs.ShowFileDialog(this, request);
    // An empty path means the dialog was cancelled.
    if (choice.path.isEmpty())
        return;
    // A lot chart is titled with its own title, the heads' plot with the window's.
    const QByteArray bytes = LotShown() ? PictureFileBytes(
                                 LotPainter(*picLot), FormatOf(choice.path), picLot->Data().title)
                                        : PlotFileBytes(picPlot->Scene(), FormatOf(choice.path),
                                                        windowTitle());
    // Written whole or not at all.
    QSaveFile file(choice.path);
    // QSaveFile writes a temporary file and commit replaces the target, so a short write or a
    // failed commit leaves any earlier file as it was.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()
                         && file.commit();
    if (!written)
        m_dialogs.ShowMessage(this,
                              QStringLiteral("The picture could not be saved as %1: %2")
                                  .arg(DisplayPath(choice.path), file.errorString()),
                              MessageButtons::Ok);
}

void frmPlot::cmdCopy_Click()
{
    QApplication::clipboard()->setImage(LotShown() ? PictureImage(LotPainter(*picLot))
                                                   : PlotImage(picPlot->Scene()));
}

} // namespace orv::ui
