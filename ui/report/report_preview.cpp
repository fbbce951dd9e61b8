/*
 * Shows a report's pages one under another in a scroll area, and provides the dialog that holds it
 * and prints. The view makes each page as wide as the viewport, keeping the paper's proportions,
 * and maps the scroll value to pages by a fixed step of page height plus gap. It paints only the
 * pages that reach the viewport: each is rendered to an image through ReportPages::Paint, and the
 * few most recently used images are kept. The dialog builds the page layout, the pages and the
 * view, shows the number of the first page in view, and prints by running PaintReport on a
 * QPrinter behind a cancellable progress dialog.
 */
#include "ui/report/report_preview.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orv::ui {
namespace {

constexpr int kGap = 12;             // pixels between and around the pages
constexpr std::size_t kMostKept = 8; // pages kept painted: a screenful or two
constexpr double kMillimetresPerMetre = 1000;

} // namespace

ReportPageView::ReportPageView(const ReportPages& pages, QSizeF paperMm, QMarginsF marginsMm,
                               QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_pages(pages)
    , m_paperMm(paperMm)
    , m_marginsMm(marginsMm)
{
    setObjectName(QStringLiteral("ReportPages"));
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(40);
    // Any scroll repaints the viewport, and paintEvent works out the visible pages from the new
    // value.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
}

QSize ReportPageView::PageSize() const
{
    const int width = std::max(50, viewport()->width() - 2 * kGap);
    // For example, a viewport 624 wide on A4 (210 by 297 mm) gives a page 600 wide and lround(600
    // * 297 / 210) = 849 high.
    return {width, static_cast<int>(std::lround(width * m_paperMm.height() / m_paperMm.width()))};
}

int ReportPageView::FirstShownPage() const
{
    return std::min(m_pages.Count() - 1,
                    verticalScrollBar()->value() / (PageSize().height() + kGap));
}

void ReportPageView::UpdateScrollBar()
{
    // The sizes are computed in qint64 so that many pages cannot overflow int. The total is a gap
    // above the first page plus each page and the gap after it. The maximum scroll value is that
    // total less the viewport height, clamped to 0 when everything fits.
    const qint64 step = PageSize().height() + kGap;
    const qint64 total = step * m_pages.Count() + kGap;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(
        0, static_cast<int>(std::clamp<qint64>(total - viewport()->height(), 0, INT_MAX)));
}

void ReportPageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Pages of another width are painted afresh, where they are.
    const int first = FirstShownPage();
    m_kept.clear();
    UpdateScrollBar();
    verticalScrollBar()->setValue(first * (PageSize().height() + kGap));
}

const QImage& ReportPageView::PageImage(int index)
{
    // m_kept is ordered from most to least recently used; a hit is rotated to the front and
    // nothing is painted.
    const auto found = std::ranges::find(m_kept, index, &std::pair<int, QImage>::first);
    if (found != m_kept.end()) {
        std::rotate(m_kept.begin(), found, found + 1);
        return m_kept.front().second;
    }
    const QSize size = PageSize();
    // Pixels per millimetre of paper: 600 px over 210 mm is about 2.857, which sets 2857 dots per
    // metre. The image then reports a resolution to which Paint scales its drawing.
    const double perMm = size.width() / m_paperMm.width();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(static_cast<int>(std::lround(perMm * kMillimetresPerMetre)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(perMm * kMillimetresPerMetre)));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The origin is moved to the printable part's corner, where Paint expects it; the margins
        // stay white.
        painter.translate(m_marginsMm.left() * perMm, m_marginsMm.top() * perMm);
        m_pages.Paint(painter, index);
    }
    ++m_painted;
    // When full, the least recently used image is dropped, so at most kMostKept images are held.
    if (m_kept.size() == kMostKept)
        m_kept.pop_back();
    m_kept.insert(m_kept.begin(), {index, std::move(image)});
    return m_kept.front().second;
}

void ReportPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const int step = PageSize().height() + kGap;
    const int top = verticalScrollBar()->value();
    // Painting starts at the page holding the scroll top. For example, with step 861 and top 1000,
    // page 1 is drawn at y = 12 + 861 - 1000 = -127, partly above the view. It stops at the first
    // page whose top is below the viewport.
    for (int index = top / step; index < m_pages.Count(); ++index) {
        const int y = kGap + index * step - top;
        if (y >= viewport()->height())
            break;
        // The returned reference is used before the next PageImage call, which can move the kept
        // images.
        painter.drawImage(QPoint(kGap, y), PageImage(index));
    }
}

frmReportPreview::frmReportPreview(const Document& document, ReportRequest request, QWidget* parent)
    : QDialog(parent)
    , m_document(document)
    , m_request(std::move(request))
    , m_layout(DefaultReportLayout())
    , m_pages(document, m_request, m_layout.paintRect(QPageLayout::Millimeter).size())
{
    setObjectName(QStringLiteral("frmReportPreview"));
    auto* print = new QPushButton(QStringLiteral("&Print..."), this);
    print->setObjectName(QStringLiteral("cmdPrint"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    m_position = new QLabel(this);
    m_position->setObjectName(QStringLiteral("lblPage"));
    m_view = new ReportPageView(m_pages, m_layout.fullRect(QPageLayout::Millimeter).size(),
                                m_layout.margins(QPageLayout::Millimeter), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addWidget(m_position, 1, Qt::AlignCenter);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_view, 1);
    connect(print, &QPushButton::clicked, this, &frmReportPreview::Print);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &frmReportPreview::ShowPosition);
    ShowPosition();
}

void frmReportPreview::ShowPosition()
{
    m_position->setText(
        QStringLiteral("Page %1 of %2").arg(m_view->FirstShownPage() + 1).arg(m_pages.Count()));
}

void frmReportPreview::Print()
{
    // Printing paints every page afresh through PaintReport at the printer's resolution, with the
    // same layout; the preview's images are not used.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_layout);
    printer.setDocName(QStringLiteral("ORV report ") + m_request.documentName);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QProgressDialog progress(QStringLiteral("Printing the report..."), QStringLiteral("Cancel"), 0,
                             m_pages.Count(), this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // processEvents keeps the progress dialog responsive so that Cancel can be pressed; once it
    // has been, the callback returns false and PaintReport stops.
    const bool whole = PaintReport(printer, m_document, m_request, [&progress](int done, int) {
        progress.setValue(done);
        QApplication::processEvents();
        return !progress.wasCanceled();
    });
    // A report not painted whole, whether cancelled or failed, is aborted rather than finished.
    if (!whole)
        printer.abort();
}

} // namespace orv::ui
