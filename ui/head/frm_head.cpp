/*
 * Builds the head window and keeps it in step with one head at a time. ShowSlot takes a stored
 * head from the list and ShowPending takes the editor's values; both go through Show, which
 * computes the numbers, judges them by the document's decision rule and redraws the drawing, the
 * numbers' text, the type chooser and the Nominal tab. m_slot, m_pending and m_numbers are the
 * state every other method reads. Changes of units, uncertainties or the document's judging re-run
 * Show on the club already shown. The compare chooser keeps a second head in m_compared for the
 * drawing and for the comparison table.
 */
#include "ui/head/frm_head.h"

#include "inertia/readings.h"
#include "inertia/tensor_fit.h"
#include "ui/head/club_names_model.h"
#include "ui/head/head_view.h"
#include "ui/head/nominal_numbers.h"
#include "ui/head/nominal_page.h"
#include "ui/platform/app_info.h"
#include "ui/platform/desktop_services.h"
#include "ui/platform/dialogs.h"
#include "ui/platform/head_type_chooser.h"
#include "ui/platform/native_paths.h"
#include "ui/platform/readings_text.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QSvgGenerator>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace orv::ui {
namespace {

// The file dialog's filter, as caption and pattern pairs separated by bars. cmdSavePicture_Click
// goes by the chosen path's extension, not by which filter was picked.
const QString kPictureFilter = QStringLiteral(
    "PNG picture (*.png)|*.png|SVG drawing (*.svg)|*.svg");

// Gives the button an object name, so it can be found by name, and turns auto-default off.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

// m_clubs refers to the document's list and m_names is built on it, so the compare chooser follows
// the document's heads. m_nominalPage takes tabHead as its parent, which needs tabHead declared,
// and so built, before it.
frmHead::frmHead(const Document& document, Dialogs& dialogs, DesktopServices& desktop,
                 QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_clubs(document.Clubs())
    , m_dialogs(dialogs)
    , m_desktop(desktop)
    , HeadView1(new HeadView(this))
    , m_names(new ClubNamesModel(m_clubs, this))
    , cboCompare(new QComboBox(this))
    , txtNumbers(new QTextBrowser(this))
    , cboHeadType(new QComboBox(this))
    , tabHead(new QTabWidget(this))
    , m_nominalPage(new NominalPage(tabHead))
{
    setObjectName(QStringLiteral("frmHead"));
    setWindowTitle(QStringLiteral("Head - ") + kApplicationTitle);
    cboCompare->setObjectName(QStringLiteral("cboCompare"));
    cboCompare->setModel(m_names);
    // Sized by a typical name, not by measuring 32767 of them.
    cboCompare->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboCompare->setMinimumContentsLength(12);
    txtNumbers->setObjectName(QStringLiteral("txtNumbers"));
    // Links in the numbers' HTML are not followed by the browser itself.
    txtNumbers->setOpenLinks(false);
    // Tables that never wrap: a narrow window scrolls sideways instead.
    txtNumbers->setLineWrapMode(QTextEdit::NoWrap);
    // A scroll bar that went and came back with each head's numbers would
    // have them laid out twice at every move to the next head.
    txtNumbers->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtNumbers->setAccessibleName(QStringLiteral("Numbers of the head"));
    txtNumbers->setAccessibleDescription(
        QStringLiteral("The head's tensor, principal axes, equivalent ellipsoid, rules and "
                       "findings"));
    HeadView1->setAccessibleName(QStringLiteral("Drawing of the head"));
    HeadView1->setAccessibleDescription(
        QStringLiteral("The head's ellipsoid of inertia; the wheel zooms, a drag turns it"));

    auto* views = new QHBoxLayout;
    // Each view button is given by its object name, its caption with its mnemonic, and a function
    // that makes the turn. The lambda copies that function pointer, so every click asks for a
    // fresh turn.
    const struct {
        const char* name;
        const char* caption;
        ViewTurn (*turn)();
    } kViews[] = {{"cmdViewX", "Along &x", &ViewTurn::AlongX},
                  {"cmdViewY", "Along &y", &ViewTurn::AlongY},
                  {"cmdViewZ", "Along &z", &ViewTurn::AlongZ},
                  {"cmdOblique", "&Oblique", &ViewTurn::Oblique}};
    for (const auto& view : kViews) {
        QPushButton* button = Button(this, view.name, QString::fromLatin1(view.caption));
        connect(button, &QPushButton::clicked, this,
                [this, turn = view.turn] { HeadView1->SetView(turn()); });
        views->addWidget(button);
    }
    auto* compareRow = new QHBoxLayout;
    auto* compareLabel = new QLabel(QStringLiteral("Co&mpare with:"), this);
    compareLabel->setBuddy(cboCompare);
    compareRow->addWidget(compareLabel);
    compareRow->addWidget(cboCompare, 1);
    QPushButton* save = Button(this, "cmdSavePicture", QStringLiteral("Save &Picture..."));
    compareRow->addWidget(save);
    connect(save, &QPushButton::clicked, this, &frmHead::cmdSavePicture_Click);
    // When what judges a head changes in the document, the head shown is recomputed.
    connect(&document, &Document::JudgingChanged, this, &frmHead::HeadsChanged);
    // The chooser's index is read as a slot. Compare treats 0, or anything beyond HighestIndex, as
    // no comparison.
    connect(cboCompare, &QComboBox::currentIndexChanged, this, &frmHead::Compare);

    auto* drawingSide = new QWidget(this);
    auto* drawingLayout = new QVBoxLayout(drawingSide);
    drawingLayout->setContentsMargins(0, 0, 0, 0);
    drawingLayout->addWidget(HeadView1, 1);
    drawingLayout->addLayout(views);
    drawingLayout->addLayout(compareRow);

    auto* numbersSide = new QWidget(this);
    auto* numbersLayout = new QVBoxLayout(numbersSide);
    numbersLayout->setContentsMargins(0, 0, 0, 0);
    numbersLayout->addWidget(txtNumbers, 1);
    QPushButton* copy = Button(this, "cmdCopy", QStringLiteral("&Copy"));
    connect(copy, &QPushButton::clicked, this, &frmHead::cmdCopy_Click);
    cboHeadType->setObjectName(QStringLiteral("cboHeadType"));
    FillHeadTypes(*cboHeadType);
    // activated is emitted only when the user picks an item, so ShowHeadType's own selection sends
    // nothing. The index is read as a position in kHeadTypes.
    connect(cboHeadType, &QComboBox::activated, this, [this](int index) {
        // Only a stored head's type can be chosen: nothing is sent for an empty row or for the
        // editor's pending values.
        if (m_slot >= 1 && m_slot <= m_clubs.HighestIndex() && !m_pending)
            Q_EMIT HeadTypeChosen(m_slot, kHeadTypes[static_cast<std::size_t>(index)]);
    });
    auto* bottomRow = new QHBoxLayout;
    auto* typeLabel = new QLabel(QStringLiteral("Head &type:"), this);
    typeLabel->setBuddy(cboHeadType);
    bottomRow->addWidget(typeLabel);
    bottomRow->addWidget(cboHeadType);
    bottomRow->addStretch(1);
    bottomRow->addWidget(copy);
    numbersLayout->addLayout(bottomRow);

    // Drawing above, numbers below: the shape of a dock at the main window's
    // right.
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(drawingSide);
    // The numbers, and the head against its CAD nominal beside them.
    tabHead->setObjectName(QStringLiteral("tabHead"));
    tabHead->setAccessibleName(QStringLiteral("Numbers and nominal of the head"));
    tabHead->addTab(numbersSide, QStringLiteral("N&umbers"));
    // The nominal's boxes scroll sideways in a narrow dock rather than
    // widening it past a laptop's screen beside the grids.
    auto* nominalScroll = new QScrollArea(tabHead);
    nominalScroll->setObjectName(QStringLiteral("scrNominal"));
    nominalScroll->setAccessibleName(QStringLiteral("Nominal of the head"));
    nominalScroll->setFrameShape(QFrame::NoFrame);
    nominalScroll->setWidgetResizable(true);
    nominalScroll->setWidget(m_nominalPage);
    tabHead->addTab(nominalScroll, QStringLiteral("&Nominal"));
    tabHead->setDocumentMode(true);
    // Guarded like the type chooser, so a nominal is sent only for a head stored in m_slot and
    // shown as stored.
    connect(m_nominalPage, &NominalPage::NominalChosen, this,
            [this](const std::optional<HeadNominal>& nominal) {
                if (m_slot >= 1 && m_slot <= m_clubs.HighestIndex() && !m_pending)
                    Q_EMIT NominalChosen(m_slot, nominal);
            });
    splitter->addWidget(tabHead);
    // Equal stretch lets both halves grow alike. setSizes gives the starting split in pixels: 420
    // for the drawing and 380 for the tabs.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({420, 380});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);
}

void frmHead::ShowSlot(int slot)
{
    // Set first, because StoredHead, the guards and ShowNominal all read m_slot.
    m_slot = slot;
    // A slot outside 1 .. HighestIndex, such as 0, clears the numbers and the pending mark and
    // shows an empty head. The compared head is kept.
    if (slot < 1 || slot > m_clubs.HighestIndex()) {
        m_numbers.reset();
        m_pending = false;
        HeadView1->SetHead(std::nullopt);
        txtNumbers->setPlainText(QStringLiteral("No head at this row."));
        ShowHeadType();
        ShowNominal();
        return;
    }
    Show(m_clubs.At(slot).Measurements, false);
}

void frmHead::ShowPending(const ClubMeasurements& club, HeadType type)
{
    // Set before Show, because Show's call to TypeShown reads it once m_pending is true. m_slot is
    // left as it was.
    m_pendingType = type;
    Show(club, true);
}

HeadType frmHead::TypeShown() const { return m_pending ? m_pendingType : StoredHead().type; }

void frmHead::Show(const ClubMeasurements& club, bool pending)
{
    // Set before anything else: TypeShown, ShownReadings and so HeadUncertainties all read it in
    // the next line.
    m_pending = pending;
    m_numbers = ComputeHeadNumbers(club, HeadUncertainties(), m_document.Frame(), TypeShown());
    DecideBy(*m_numbers, m_document.Decision());
    // The editor's values are no stored head's: they have no lot yet.
    if (!pending)
        m_numbers->lot = StoredHead().lot;
    ShowHeadType();
    HeadView1->SetHead(DrawingOf(*m_numbers, pending, m_units));
    ShowNumbers();
    ShowNominal();
}

// Returns a reference in either case: to the document's extras for a slot in 1 .. HighestIndex,
// otherwise to one default-constructed static shared by every call.
const HeadExtras& frmHead::StoredHead() const
{
    static const HeadExtras kNone;
    const bool stored = m_slot >= 1 && m_slot <= m_clubs.HighestIndex();
    return stored ? m_document.HeadAt(m_slot) : kNone;
}

const std::optional<HeadNominal>& frmHead::NominalShown() const { return StoredHead().nominal; }

// Empty unless there are both numbers and a stored nominal. NominalShown goes by slot only, so
// pending values are compared with the nominal of the head stored at m_slot.
QString frmHead::NominalHtml() const
{
    const std::optional<HeadNominal>& nominal = NominalShown();
    return m_numbers && nominal
               ? NominalComparisonHtml(*m_numbers, *nominal, HeadUncertainties(), m_units)
               : QString();
}

void frmHead::ShowNominal()
{
    const bool stored = m_slot >= 1 && m_slot <= m_clubs.HighestIndex();
    // The page gets the numbers, or null when none are shown, and is told whether a stored head is
    // shown as stored.
    m_nominalPage->Show(m_numbers ? &*m_numbers : nullptr, NominalShown(), HeadUncertainties(),
                        stored && !m_pending, m_units);
}

void frmHead::HeadsChanged()
{
    // Recomputes from the club already in m_numbers and keeps m_pending, so pending values stay
    // pending. With no head shown, only the Nominal tab is refreshed.
    if (m_numbers)
        Show(m_numbers->club, m_pending);
    else
        ShowNominal();
}

void frmHead::ShowNumbers()
{
    if (!m_numbers)
        return;
    // The readings mark, the readings table and the fit all use ShownReadings, so pending values
    // show none of them.
    const QString mark = ReadingsMark(ShownReadings());
    const ArchiveOrigin& from = StoredHead().origin;
    // The archive origin is shown only for a stored head. Its words are HTML-escaped, as the block
    // builders escape theirs.
    const QString origin = !m_pending && !from.Empty()
                               ? QStringLiteral("<p>From the lab's archive: %1</p>")
                                     .arg(QString::fromStdString(ArchiveOriginWords(from))
                                              .toHtmlEscaped())
                               : QString();
    txtNumbers->setHtml(
        BannerHtml() + origin
        + (mark.isEmpty() ? QString() : QStringLiteral("<p><i>%1</i></p>").arg(mark))
        + (m_compared ? ComparisonHtml(*m_numbers, *m_compared, m_units) : QString())
        + NominalHtml() + NumbersHtml(*m_numbers, m_units) + ReadingsHtml(ShownReadings(), m_units)
        + BlocksHtml(FitBlocks(ShownReadings(), m_document.Fixture(), m_uncertainties, m_units)));
}

const HeadReadings& frmHead::StoredReadings() const { return StoredHead().readings; }

const HeadReadings& frmHead::ShownReadings() const
{
    static const HeadReadings kNone;
    // A static empty set of readings, so a reference is returned in either case.
    return m_pending ? kNone : StoredReadings();
}

InputUncertainties frmHead::HeadUncertainties() const
{
    // Computed at each call from m_uncertainties, so new readings or a new fixture take effect at
    // the next Show.
    return WithFittedReadings(m_uncertainties, ShownReadings(), m_document.Fixture());
}

QString frmHead::BannerHtml() const
{
    // Trimmed of the two trailing newlines that Banner keeps for the plain-text copy.
    return m_pending ? QStringLiteral("<p><b>") + Banner().trimmed().toHtmlEscaped()
                           + QStringLiteral("</b></p>")
                     : QString();
}

QString frmHead::Banner() const
{
    return m_pending ? QStringLiteral("CALCULATED IN THE EDITOR, NOT YET STORED.\n\n") : QString();
}

void frmHead::ListChanged(int activeSlot)
{
    // The chooser is refilled and its comparison set before ShowSlot recomputes the head shown.
    FillCompareChooser();
    ShowSlot(activeSlot);
}

void frmHead::SetUncertainties(const InputUncertainties& uncertainties)
{
    m_uncertainties = uncertainties;
    if (m_numbers)
        Show(m_numbers->club, m_pending);
}

void frmHead::SetUnits(const DisplayUnits& units)
{
    m_units = units;
    if (m_numbers)
        Show(m_numbers->club, m_pending);
    // Called even with no head shown, because the compared head's drawing is built in the units.
    Compare(cboCompare->currentIndex());
}

void frmHead::ShowHeadType()
{
    const HeadType type = TypeShown();
    // Blocks the chooser's signals while the shown type is set.
    const QSignalBlocker quiet(cboHeadType);
    ui::ShowHeadType(*cboHeadType, type);
    cboHeadType->setEnabled(!m_pending && m_slot >= 1 && m_slot <= m_clubs.HighestIndex());
}

// Keeps the chosen index across the refill while it is still in range, otherwise falls back to 0
// (no comparison). For example, a choice of 5 falls back to 0 when the chooser now holds 5 items
// or fewer. Signals are blocked during Refresh, so Compare runs once, by hand, at the end.
void frmHead::FillCompareChooser()
{
    const int chosen = cboCompare->currentIndex();
    const QSignalBlocker quiet(cboCompare);
    m_names->Refresh();
    cboCompare->setCurrentIndex(chosen > 0 && chosen < cboCompare->count() ? chosen : 0);
    Compare(cboCompare->currentIndex());
}

void frmHead::Compare(int index)
{
    // No head to compare: the drawing's comparison is cleared, and the text is rewritten only if a
    // comparison was being shown.
    if (index < 1 || index > m_clubs.HighestIndex()) {
        const bool shown = m_compared.has_value();
        m_compared.reset();
        HeadView1->SetCompared(std::nullopt);
        if (shown)
            ShowNumbers();
        return;
    }
    // The compared head gets empty uncertainties and the defaults for the rest, so it has no ± and
    // no decision rule applied.
    m_compared = ComputeHeadNumbers(m_clubs.At(index).Measurements, {});
    HeadView1->SetCompared(DrawingOf(*m_compared, false, m_units));
    ShowNumbers();
}

void frmHead::cmdCopy_Click()
{
    // What the user selected of the numbers, as the text box itself copies
    // it; all of them when nothing is selected.
    if (txtNumbers->textCursor().hasSelection())
        txtNumbers->copy();
    else if (m_numbers)
        QApplication::clipboard()->setText(Banner() + NumbersText(*m_numbers, m_units));
}

void frmHead::cmdSavePicture_Click()
{
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.filter = kPictureFilter;
    request.defaultExtension = QStringLiteral("png");
    const FileChoice choice = m_dialogs.ShowFileDialog(this, request);
    // An empty path means the dialog was closed without a choice.
    if (choice.path.isEmpty())
        return;
    // Written whole or not at all.
    QSaveFile file(choice.path);
    bool written = file.open(QIODevice::WriteOnly);
    // SVG is chosen by the path's extension, in any case; any other name is written as PNG.
    if (written && choice.path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(HeadView1->size());
        svg.setViewBox(QRect(QPoint(), HeadView1->size()));
        svg.setTitle(windowTitle());
        // The painter is scoped to this branch, so it ends, and the SVG is finished, before commit
        // below.
        QPainter painter(&svg);
        HeadView1->Paint(painter, HeadView1->size());
    } else if (written) {
        // The image is twice the view's size in pixels at a device pixel ratio of 2, so painting
        // in the view's coordinates fills it. A 400 by 300 view gives an 800 by 600 PNG.
        const qreal ratio = 2;
        QImage image(HeadView1->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        HeadView1->Paint(painter, HeadView1->size());
        // Ended before save, so the image is no longer being painted when it is written.
        painter.end();
        written = image.save(&file, "PNG");
    }
    // A failed open skips commit, and the uncommitted file is discarded. Either failure shows the
    // file's error text.
    if (!written || !file.commit())
        m_dialogs.ShowMessage(this,
                              QStringLiteral("The picture could not be saved as %1: %2")
                                  .arg(DisplayPath(choice.path), file.errorString()),
                              MessageButtons::Ok);
}

void frmHead::keyPressEvent(QKeyEvent* event)
{
    // F1 opens the help at the head window's topic; other keys go on to QWidget.
    if (event->key() == Qt::Key_F1) {
        m_desktop.OpenHelp(this, HelpFilePath(ProgramFolder()), QStringLiteral("head-window"));
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace orv::ui
