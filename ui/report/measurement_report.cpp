#include "ui/report/measurement_report.h"

#include "inertia/driver_rules.h"
#include "inertia/readings.h"
#include "inertia/tensor_fit.h"
#include "orv_version.h"
#include "ui/head/head_numbers.h"
#include "ui/head/head_view.h"
#include "ui/head/nominal_numbers.h"
#include "ui/head_scene/head_scene.h"
#include "ui/lot_scene/lot_chart.h"
#include "ui/platform/instrument_uncertainties.h"
#include "ui/platform/picture_loader.h"
#include "ui/platform/readings_text.h"
#include "ui/report/numbers_layout.h"

#include <QDate>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::ui {
namespace {

constexpr double kMargin = 15; // mm on every side
// A font's size and its text's width are not in exact proportion.
constexpr double kRoundingRoom = 0.97;

// Lays out `layout` in lines `width` wide, breaking a word only when it is
// longer than a line, until `lines` lines and one more (to tell whether the
// text goes on); gives the lines up to `lines`.
int LayOut(QTextLayout& layout, double width, int lines)
{
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrapping);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        if (layout.lineCount() > lines)
            break;
    }
    layout.endLayout();
    return std::min(layout.lineCount(), lines);
}

// Draws in millimetres from the page's printable corner.
class Page {
public:
    Page(QPainter& painter, QSizeF sizeMm)
        : m_painter(painter)
        , m_perMm(painter.device()->logicalDpiX() / 25.4)
        , m_size(sizeMm)
    {
    }

    [[nodiscard]] double Width() const { return m_size.width(); }
    [[nodiscard]] double Height() const { return m_size.height(); }
    [[nodiscard]] QRectF Rect(double x, double y, double w, double h) const
    {
        return {x * m_perMm, y * m_perMm, w * m_perMm, h * m_perMm};
    }
    [[nodiscard]] double PerMm() const { return m_perMm; }

    // Text in a box: a text too wide for it is drawn smaller, down to
    // `smallest` points, and only then cut with "…", never beyond the box.
    void Text(double x, double y, double w, double h, const QString& text, const QFont& font,
              int flags = Qt::AlignLeft | Qt::AlignVCenter, double smallest = 0)
    {
        QFont fitted = font;
        const double width = QFontMetricsF(font, m_painter.device()).horizontalAdvance(text);
        if (smallest > 0 && width > w * m_perMm)
            fitted.setPointSizeF(
                std::max(smallest, kRoundingRoom * font.pointSizeF() * w * m_perMm / width));
        m_painter.setFont(fitted);
        const QFontMetricsF metrics(fitted, m_painter.device());
        const QString shown = metrics.elidedText(text, Qt::ElideRight, w * m_perMm);
        m_painter.drawText(Rect(x, y, w, h), flags, shown);
    }

    // Text wrapped in a box `w` wide, at most `lines` lines, the last one
    // cut with "…" when the text goes on; gives the height drawn in mm. A
    // word longer than a line is broken, not drawn beyond the box.
    double Paragraph(double x, double y, double w, const QString& text, const QFont& font,
                     int lines)
    {
        const double width = w * m_perMm;
        QTextLayout measured(text, font, m_painter.device());
        const int shown = LayOut(measured, width, lines);
        const bool cut = shown < measured.lineCount();
        const int lastStart = measured.lineAt(shown - 1).textStart();
        const QString drawn = cut ? text.left(lastStart)
                                        + QFontMetricsF(font, m_painter.device())
                                              .elidedText(text.mid(lastStart), Qt::ElideRight,
                                                          width)
                                  : text;
        QTextLayout layout(drawn, font, m_painter.device());
        LayOut(layout, width, lines);
        layout.draw(&m_painter, Rect(x, y, 0, 0).topLeft());
        return layout.boundingRect().height() / m_perMm;
    }

    QPainter& Painter() { return m_painter; }

private:
    QPainter& m_painter;
    double m_perMm;
    QSizeF m_size;
};

QFont Font(double points, bool bold = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QString Number(double value, int decimals)
{
    return std::isfinite(value) ? QString::number(value, 'f', decimals) : QStringLiteral("\u2014");
}

struct SummaryColumn {
    const char* header;
    double width; // mm
};

// No. has room for 16 characters and Name for 30 at the smallest size a
// cell's text is drawn at; findings are given as numbers that the legend
// below the table names.
constexpr SummaryColumn kSummary[] = {
    {"Row", 8},     {"No.", 22},     {"Name", 34},    {"Mass", 12},
    {"Volume", 11}, {"Eigen-X", 12}, {"Eigen-Y", 12}, {"Eigen-Z", 12},
    {"Izc'", 11},   {"IzcAt60", 13}, {"Verdict", 18}, {"Findings", 0}, // the rest of the width
};
constexpr double kSmallestCellPoints = 5;
constexpr FindingCode kFindingCodes[] = {
    FindingCode::MassNotPositive,    FindingCode::VolumeNotPositive,
    FindingCode::NonFiniteInput,     FindingCode::NotPositiveDefinite,
    FindingCode::TriangleInequality, FindingCode::EllipsoidBounded,
    FindingCode::AxesIllDefined,
};

// A finding's number in the summary's legend, from 1.
int FindingNumber(FindingCode code)
{
    return static_cast<int>(std::ranges::find(kFindingCodes, code) - std::begin(kFindingCodes)) + 1;
}

QString FindingsLegend()
{
    QStringList parts;
    for (const FindingCode code : kFindingCodes)
        parts << QStringLiteral("%1 %2")
                     .arg(FindingNumber(code))
                     .arg(QString::fromLatin1(FindingName(code)));
    return QStringLiteral("Findings: ") + parts.join(QStringLiteral(", "));
}

constexpr double kRowHeight = 5;
constexpr double kHeaderHeight = 28;
constexpr double kFooterHeight = 8;
constexpr double kLegendHeight = 4; // below the summary's rows
constexpr int kTitleLines = 3;      // of a head page's title
constexpr double kTitlePoints = 13;
constexpr double kNotePoints = 8;
constexpr double kNoteHeading = 10; // mm above a note's lines
// A title is measured this much narrower than its page when deciding on a
// note, so that a name the page's own device lays out a little wider still
// has its note.
constexpr double kTitleSlack = 0.95;
// A name this many characters long or shorter fits any page's title.
constexpr std::size_t kNameThatFits = 60;
constexpr std::size_t kNameInNumbers = 120; // characters of the name above the numbers
constexpr double kPictureWidth = 60;        // mm, a head's picture at most
constexpr double kPictureHeight = 40;

void Footer(Page& page, const ReportRequest& request, int number, int pages)
{
    const double y = page.Height() - kFooterHeight + 2;
    page.Text(
        0, y, page.Width() * 0.6, 5,
        QStringLiteral("ORV %1 \u2014 %2").arg(QLatin1String(kVersionText), request.documentName),
        Font(7));
    page.Text(page.Width() * 0.6, y, page.Width() * 0.4, 5,
              QStringLiteral("page %1 of %2").arg(number).arg(pages), Font(7),
              Qt::AlignRight | Qt::AlignVCenter);
}

const HeadReadings& ReadingsOfSlot(const Document& document, int slot)
{
    return document.HeadAt(slot).readings;
}

// The head's own uncertainties: the instrument's with its readings' spread
// and, for a head whose moments are a fit, the fit's covariance.
InputUncertainties HeadInputs(const Document& document, const ReportRequest& request, int slot)
{
    return WithFittedReadings(request.uncertainties, ReadingsOfSlot(document, slot),
                              document.Fixture());
}

// A head's numbers as the report judges them: in the document's frame, by
// the head's type, with its own readings' uncertainties, by the document's
// decision rule.
HeadNumbers HeadNumbersOf(const Document& document, const ReportRequest& request, int slot)
{
    const HeadExtras& head = document.HeadAt(slot);
    HeadNumbers numbers = ComputeHeadNumbers(document.Clubs().At(slot).Measurements,
                                             HeadInputs(document, request, slot), document.Frame(),
                                             head.type);
    DecideBy(numbers, document.Decision());
    numbers.lot = head.lot;
    return numbers;
}

void SummaryPage(Page& page, const Document& document, const ReportRequest& request,
                 std::size_t first, std::size_t last)
{
    const ClubList& clubs = document.Clubs();
    page.Text(0, 0, page.Width(), 8, QStringLiteral("Measurement report"), Font(14, true));
    page.Text(page.Width() * 0.35, 0, page.Width() * 0.65, 8,
              CalibrationText(document.Calibration(), request.uncertainties, request.units),
              Font(7), Qt::AlignRight | Qt::AlignVCenter, kSmallestCellPoints);
    page.Text(0, 8, page.Width(), 5,
              QStringLiteral("Document: %1     Date: %2     ORV %3")
                  .arg(request.documentName.isEmpty() ? QStringLiteral("(not saved)")
                                                      : request.documentName,
                       QDate::currentDate().toString(Qt::ISODate), QLatin1String(kVersionText)),
              Font(8));
    page.Text(0, 13, page.Width(), 5,
              QStringLiteral("Instrument uncertainties: %1")
                  .arg(UncertaintiesText(request.uncertainties)),
              Font(8));
    page.Text(0, 18, page.Width(), 5,
              QStringLiteral("Moments in %1, volume in cc, mass in %2. "
                             "Verdicts judged in frame %3. "
                             "Rows marked \u25B6 have findings: see the head's page.")
                  .arg(MomentShown(request.units, 3).name, MassShown(request.units, 2).name,
                       QString::fromStdString(FrameName(document.Frame()))),
              Font(7));
    page.Text(0, 22, page.Width(), 5,
              QString::fromStdString(DecisionRuleWords(document.Decision())), Font(7),
              Qt::AlignLeft | Qt::AlignVCenter, kSmallestCellPoints);
    double y = kHeaderHeight;
    double x = 0;
    for (const SummaryColumn& column : kSummary) {
        const double w = column.width > 0 ? column.width : page.Width() - x;
        page.Text(x, y, w - 1, kRowHeight, QLatin1String(column.header), Font(7.5, true),
                  Qt::AlignLeft | Qt::AlignVCenter, kSmallestCellPoints);
        x += w;
    }
    page.Painter().drawLine(page.Rect(0, y + kRowHeight, page.Width(), 0).topLeft(),
                            page.Rect(0, y + kRowHeight, page.Width(), 0).topRight());
    for (std::size_t i = first; i < last; ++i) {
        y += kRowHeight;
        const int slot = request.headSlots[i];
        const HeadNumbers n = HeadNumbersOf(document, request, slot);
        const ClubResults r = n.outcome.Results;
        const ShownUnit moment = MomentShown(request.units, 3);
        const ShownUnit mass = MassShown(request.units, 2);
        const auto inUnit = [](const ShownUnit& unit, double value) {
            return Number(value * unit.per, unit.decimals);
        };
        QStringList findings;
        for (const Finding& finding : n.outcome.Findings)
            findings << QString::number(FindingNumber(finding.code));
        const QString cells[] = {
            (findings.isEmpty() ? QString() : QStringLiteral("\u25B6 ")) + QString::number(slot),
            QString::fromStdString(clubs.At(slot).Measurements.ClubNo),
            QString::fromStdString(clubs.At(slot).Measurements.ClubName),
            inUnit(mass, n.club.Mass),
            Number(n.club.Volume, 1),
            inUnit(moment, r.EigenX),
            inUnit(moment, r.EigenY),
            inUnit(moment, r.EigenZ),
            inUnit(moment, r.IzcPrime),
            inUnit(moment, n.rules.moment.value),
            QString::fromLatin1(VerdictWords(Decide(document.Decision(), n.rules.moment))),
            findings.join(u' ')};
        x = 0;
        int c = 0;
        for (const SummaryColumn& column : kSummary) {
            const double w = column.width > 0 ? column.width : page.Width() - x;
            const bool number = c >= 3 && c <= 9;
            page.Text(x, y, w - 1.5, kRowHeight, cells[c], Font(7.5),
                      (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                      kSmallestCellPoints);
            x += w;
            ++c;
        }
    }
    page.Text(0, y + kRowHeight + 1, page.Width(), kLegendHeight, FindingsLegend(), Font(6.5),
              Qt::AlignLeft | Qt::AlignVCenter, kSmallestCellPoints);
}

// A head's drawing in one view, drawn as on a 360-pixel square scaled to the
// target: vector lines and text on a PDF page, at any resolution.
void PaintHead(QPainter& painter, const HeadDrawing& drawing, const ViewTurn& view,
               const QRectF& target)
{
    constexpr int kSide = 360;
    constexpr int kTitleRoom = kSide - 16; // the scene's title box
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / kSide, target.height() / kSide);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    // The title cut with "…" inside the drawing, never beyond its edge.
    HeadDrawing shown = drawing;
    shown.title = QFontMetricsF(font, painter.device())
                      .elidedText(drawing.title, Qt::ElideRight, kTitleRoom);
    HeadScene scene;
    scene.SetHead(shown);
    scene.SetView(view);
    painter.setClipRect(QRect(0, 0, kSide, kSide));
    scene.Paint(painter, QRectF(0, 0, kSide, kSide));
    painter.restore();
}

} // namespace

// The heads' pictures, each read once and scaled to its printed size at
// 300 dpi: the PDF holds each picture file once (its writer keeps one copy
// of an image it was given before), not the camera's full size per head.
// The last few are kept, so memory stays bounded with any number of
// picture files.
struct Picture {
    QImage image;    // null when there is none
    QString problem; // why it cannot be read, or empty
};

class Pictures {
public:
    explicit Pictures(QSizeF printedMm)
        : m_pixels((printedMm * 300 / 25.4).toSize())
    {
    }

    [[nodiscard]] const Picture& Of(const QString& name)
    {
        static const Picture kNone;
        if (!FileExists(name))
            return kNone;
        const auto found = std::ranges::find(m_kept, name, &Kept::name);
        if (found != m_kept.end()) {
            std::rotate(m_kept.begin(), found, found + 1);
            return m_kept.front().picture;
        }
        if (m_kept.size() == kMostKept)
            m_kept.pop_back();
        m_kept.insert(m_kept.begin(), Kept{name, Read(name)});
        return m_kept.front().picture;
    }

private:
    static constexpr std::size_t kMostKept = 16;
    struct Kept {
        QString name;
        Picture picture;
    };

    [[nodiscard]] Picture Read(const QString& name) const
    {
        try {
            const QImage full = LoadPicture(name);
            const QSize fitted = full.size().scaled(m_pixels, Qt::KeepAspectRatio);
            return {fitted.width() < full.width()
                        ? full.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        : full,
                    {}};
        } catch (const PictureError& error) {
            return {{}, QString::fromStdString(error.what())};
        }
    }

    QSize m_pixels;
    std::vector<Kept> m_kept;
};

namespace {

// The numbers with the name's first characters only: the page's title
// gives its first lines, and a name of thousands of characters would leave
// the numbers no room.
HeadNumbers WithNameCut(const HeadNumbers& numbers)
{
    HeadNumbers cut = numbers;
    std::string& name = cut.club.ClubName;
    if (name.size() > kNameInNumbers) {
        std::size_t end = kNameInNumbers;
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
            --end; // not inside a character's bytes
        name.resize(end);
        name += "\u2026";
    }
    return cut;
}

QString TitleOf(const ClubMeasurements& club, int slot)
{
    return QStringLiteral("Row %1 \u2014 Head %2: %3")
        .arg(slot)
        .arg(QString::fromStdString(club.ClubNo), QString::fromStdString(club.ClubName));
}

// Where the pages' notes are laid out, the same for counting their pages
// and for painting them on any device: a page's line breaks then never
// depend on the printer's resolution.
constexpr int kMeasuringDpi = 1200;
const QPaintDevice* MeasuringDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMetre = qRound(kMeasuringDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return &device;
}
constexpr double kMeasuringPerMm = kMeasuringDpi / 25.4;

// How many lines `text` takes `widthMm` wide in `font`, counting up to
// `lines` and one more.
int LinesOf(const QString& text, const QFont& font, double widthMm, int lines)
{
    QTextLayout layout(text, font, MeasuringDevice());
    LayOut(layout, widthMm * kMeasuringPerMm, lines);
    return layout.lineCount();
}

// The head against its CAD nominal, or nothing for a head without one.
std::vector<NumbersBlock> NominalBlocksOf(const Document& document, const ReportRequest& request,
                                          int slot, const HeadNumbers& numbers)
{
    const std::optional<HeadNominal>& nominal = document.HeadAt(slot).nominal;
    if (!nominal)
        return {};
    return NominalComparisonBlocks(numbers, *nominal, HeadInputs(document, request, slot),
                                   request.units);
}

// A reading's unit as the report shows it: the chosen one for masses,
// lengths and moments, the stored one for the volume and the lie angle.
ShownUnit ReadingUnit(const MeasuredReal& field, const DisplayUnits& units)
{
    const std::string_view name = field.name;
    if (field.member == &ClubMeasurements::Mass)
        return MassShown(units, 0);
    if (name.starts_with("CM"))
        return MmShown(units, 0);
    if (name.starts_with("I"))
        return MomentShown(units, 0);
    return {1, QString::fromUtf8(FieldUnit(field)), 0};
}

void HeadPage(Page& page, const Document& document, int slot, const HeadNumbers& n,
              std::vector<NumbersBlock> nominalBlocks, Pictures& pictures,
              const ReportRequest& request, bool nameInNote)
{
    const ClubList& clubs = document.Clubs();
    const std::function<void(int, const QString&)>& problems = request.pictureProblem;
    const ClubMeasurements& club = clubs.At(slot).Measurements;
    // A long name's first lines, so that the numbers below keep their room;
    // the note after the page has it whole.
    double top = 2
                 + page.Paragraph(0, 0, page.Width(), TitleOf(club, slot), Font(kTitlePoints, true),
                                  kTitleLines);
    if (nameInNote) {
        page.Text(0, top - 1, page.Width(), 4,
                  QStringLiteral("The head's full name is in the note after this page."), Font(7));
        top += 4;
    }

    // The readings on the left, the picture on the right, in proportion.
    // The moments in the right column, the other readings in the left, each
    // in the record's order.
    int left = 0;
    int right = 0;
    for (const MeasuredReal& field : kEnteredReals) {
        const bool moment = field.name[0] == 'I';
        const double x = moment ? 58 : 0;
        const double y = top + (moment ? right++ : left++) * 5.5;
        page.Text(x, y, 18, 5, QString::fromStdString(FieldLabel(field)), Font(8.5, true));
        const ShownUnit unit = ReadingUnit(field, request.units);
        page.Text(x + 18, y, 38, 5,
                  QString::number(static_cast<double>(club.*field.member) * unit.per) + u' '
                      + unit.name,
                  Font(8.5));
    }
    const QRectF pictureBox(page.Width() - kPictureWidth, top, kPictureWidth, kPictureHeight);
    if (const Picture& shown = pictures.Of(QString::fromStdString(club.PictureName));
        !shown.image.isNull()) {
        const QSizeF fitted = QSizeF(shown.image.size())
                                  .scaled(pictureBox.size(), Qt::KeepAspectRatio);
        page.Painter().drawImage(
            page.Rect(pictureBox.right() - fitted.width(), top, fitted.width(), fitted.height()),
            shown.image);
    } else if (!shown.problem.isEmpty()) {
        page.Text(pictureBox.x(), top, kPictureWidth, 5, QStringLiteral("(picture cannot be read)"),
                  Font(7));
        if (problems)
            problems(slot, shown.problem);
    }

    // Every number, in the head window's words, fitted to the space left
    // above the drawings.
    const double numbersTop = top + 42;
    const double drawingSide = std::min(58.0, page.Width() / 3 - 2);
    const double room = page.Height() - kFooterHeight - drawingSide - 4 - numbersTop;
    std::vector<NumbersBlock> blocks = NumbersBlocks(WithNameCut(n), request.units);
    blocks.insert(blocks.end(), std::make_move_iterator(nominalBlocks.begin()),
                  std::make_move_iterator(nominalBlocks.end()));
    if (ReadingsTable readings = ReadingsRows(ReadingsOfSlot(document, slot), request.units);
        !readings.rows.empty()) {
        blocks.push_back({NumbersBlock::Kind::Heading, {}, {}, QStringLiteral("Readings")});
        blocks.push_back(
            {NumbersBlock::Kind::Table, std::move(readings.header), std::move(readings.rows), {}});
        blocks.push_back({NumbersBlock::Kind::Paragraph, {}, {}, OutlierTestNote()});
    }
    std::vector<NumbersBlock> fit = FitBlocks(ReadingsOfSlot(document, slot), document.Fixture(),
                                              request.uncertainties, request.units);
    blocks.insert(blocks.end(), std::make_move_iterator(fit.begin()),
                  std::make_move_iterator(fit.end()));
    if (const ArchiveOrigin& origin = document.HeadAt(slot).origin; !origin.Empty()) {
        blocks.push_back({NumbersBlock::Kind::Heading, {}, {}, QStringLiteral("Lab's archive")});
        blocks.push_back({NumbersBlock::Kind::Paragraph,
                          {},
                          {},
                          QString::fromStdString(ArchiveOriginWords(origin))});
    }
    const NumbersLayout numbers(blocks, page.Painter().device(), page.Width() * page.PerMm(), 7.5);
    const double height = numbers.Height() / page.PerMm();
    const double scale = height > room ? room / height : 1;
    page.Painter().save();
    page.Painter().translate(page.Rect(0, numbersTop, 0, 0).topLeft());
    page.Painter().scale(scale, scale);
    numbers.Draw(page.Painter());
    page.Painter().restore();

    // The ellipsoid along x, y and z.
    const HeadDrawing drawing = DrawingOf(n, false, request.units);
    const ViewTurn views[] = {ViewTurn::AlongX(), ViewTurn::AlongY(), ViewTurn::AlongZ()};
    const QString captions[] = {QStringLiteral("along x"), QStringLiteral("along y"),
                                QStringLiteral("along z")};
    const double y = page.Height() - kFooterHeight - drawingSide - 2;
    for (int i = 0; i < 3; ++i) {
        const double x = i * (page.Width() / 3);
        PaintHead(page.Painter(), drawing, views[i], page.Rect(x, y, drawingSide, drawingSide));
        page.Text(x, y + drawingSide - 5, drawingSide, 5, captions[i], Font(7),
                  Qt::AlignRight | Qt::AlignVCenter);
    }
}

// Page `part` of the note that gives a head's full name, `lines` lines a
// page.
void NamePage(Page& page, const ClubMeasurements& club, int slot, int part, int parts, int lines)
{
    page.Text(
        0, 0, page.Width(), 6,
        QStringLiteral("Row %1 \u2014 the full name of head %2%3")
            .arg(slot)
            .arg(QString::fromStdString(club.ClubNo),
                 parts > 1 ? QStringLiteral(" (%1 of %2)").arg(part + 1).arg(parts) : QString()),
        Font(10, true));
    QTextLayout name(QString::fromStdString(club.ClubName), Font(kNotePoints), MeasuringDevice());
    LayOut(name, page.Width() * kMeasuringPerMm, (part + 1) * lines);
    const int first = part * lines;
    const int last = std::min(name.lineCount(), first + lines);
    QPainter& painter = page.Painter();
    painter.save();
    painter.translate(page.Rect(0, kNoteHeading, 0, 0).topLeft());
    painter.scale(page.PerMm() / kMeasuringPerMm, page.PerMm() / kMeasuringPerMm);
    for (int i = first; i < last; ++i)
        name.lineAt(i).draw(&painter, QPointF(0, -name.lineAt(first).y()));
    painter.restore();
}

// A lot's chart drawn as on a picture kChartWidth pixels wide scaled to the
// target, as a head's drawing is: the chart's lines and text keep their
// proportions on any device.
void PaintLotPicture(QPainter& painter, LotChartKind kind, const LotChartData& data,
                     const QRectF& target)
{
    constexpr double kChartWidth = 720;
    const double scale = target.width() / kChartWidth;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    QFont font = Font(0);
    font.setPixelSize(11);
    painter.setFont(font);
    const QRectF picture(0, 0, kChartWidth, target.height() / scale);
    painter.setClipRect(picture);
    PaintLotChart(painter, picture, kind, data);
    painter.restore();
}

constexpr int kStatisticsColumns = 4;
constexpr double kStatisticRow = 5;
constexpr double kImrShare = 0.56; // of the height the charts share, the rest the histogram's

// A lot's page: its statistics, the decision rule its verdicts are counted
// by, the plan's chance if one was given, its I-MR chart and histogram.
void LotPage(Page& page, const ReportLots& lots, const ReportLot& lot, const DecisionRule& decision)
{
    const QString name = lot.name.isEmpty() ? QStringLiteral("no lot") : lot.name;
    page.Text(0, 0, page.Width(), 8, QStringLiteral("Lot: %1").arg(name), Font(kTitlePoints, true),
              Qt::AlignLeft | Qt::AlignVCenter, kSmallestCellPoints);
    page.Text(0, 8, page.Width(), 5,
              QStringLiteral("%1 in %2 against the upper limit %3; heads not subject to the "
                             "rule or whose readings are no rigid body's are excluded.")
                  .arg(lots.quantity, lots.unit, QString::number(lots.limit)),
              Font(8), Qt::AlignLeft | Qt::AlignVCenter, kSmallestCellPoints);
    double y = 14;
    y += page.Paragraph(0, y, page.Width(), QString::fromStdString(DecisionRuleWords(decision)),
                        Font(8), 3)
         + 2;

    const double cell = page.Width() / kStatisticsColumns;
    for (std::size_t i = 0; i < lot.statistics.size(); ++i) {
        const auto& [label, text] = lot.statistics[i];
        const double x = static_cast<double>(i % kStatisticsColumns) * cell;
        const double rowY = y + static_cast<double>(i / kStatisticsColumns) * kStatisticRow;
        page.Text(x, rowY, cell * 0.5, kStatisticRow, label, Font(8, true),
                  Qt::AlignLeft | Qt::AlignVCenter, kSmallestCellPoints);
        page.Text(x + cell * 0.5, rowY, cell * 0.5 - 3, kStatisticRow,
                  text.isEmpty() ? QStringLiteral("\u2014") : text, Font(8),
                  Qt::AlignRight | Qt::AlignVCenter, kSmallestCellPoints);
    }
    const auto rows = (lot.statistics.size() + kStatisticsColumns - 1) / kStatisticsColumns;
    y += static_cast<double>(rows) * kStatisticRow + 1;
    if (!lots.plan.isEmpty()) {
        const bool twoStages = lots.plan.count(u',') > 1;
        y += page.Paragraph(
                 0, y, page.Width(),
                 QStringLiteral("Check test's sampling plan %1: PlanAccept is the probability "
                                "that the check test passes the lot, each head over the limit "
                                "with the chance POver%2.")
                     .arg(lots.plan, twoStages ? QStringLiteral("; PlanSecondStage, that it "
                                                                "takes the second sample")
                                               : QString()),
                 Font(8), 3)
             + 1;
    }
    y += page.Paragraph(0, y, page.Width(),
                        QStringLiteral("SD is the sample standard deviation, MeanU the root "
                                       "mean square of the heads' uncertainties, Ppu = (Limit "
                                       "\u2212 Mean)/(3 SD) and PpuLower95 its lower 95 % "
                                       "bound, POver the chance that a head of the lot measures "
                                       "over the limit."),
                        Font(7), 2)
         + 4;

    const std::string lotName = lot.name.toStdString();
    const LotChartData data{LotChartTitle(lotName, lots.quantity.toStdString()), lots.unit,
                            lot.values, lots.limit};
    const double room = page.Height() - kFooterHeight - 2 - y;
    const double imr = room * kImrShare;
    PaintLotPicture(page.Painter(), LotChartKind::Imr, data, page.Rect(0, y, page.Width(), imr));
    PaintLotPicture(page.Painter(), LotChartKind::Histogram, data,
                    page.Rect(0, y + imr + 2, page.Width(), room - imr - 2));
}

} // namespace

QPageLayout DefaultReportLayout()
{
    const bool inches = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageLayout(QPageSize(inches ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Millimeter);
}

ReportPages::ReportPages(const Document& document, ReportRequest request, QSizeF pageMm)
    : m_document(document)
    , m_clubs(document.Clubs())
    , m_request(std::move(request))
    , m_pageMm(pageMm)
    , m_rowsPerSummaryPage(static_cast<std::size_t>(std::max(
          1,
          static_cast<int>((pageMm.height() - kHeaderHeight - kFooterHeight - 12) / kRowHeight))))
    , m_pictures(std::make_unique<Pictures>(QSizeF(kPictureWidth, kPictureHeight)))
{
    const QFont title = Font(kTitlePoints, true);
    const QFont note = Font(kNotePoints);
    m_noteLinesPerPage = std::max(
        1, static_cast<int>((pageMm.height() - kFooterHeight - kNoteHeading) * kMeasuringPerMm
                            / QFontMetricsF(note, MeasuringDevice()).lineSpacing()));
    int before = 0;
    for (std::size_t head = 0; head < m_request.headSlots.size(); ++head) {
        const ClubMeasurements& club = m_clubs.At(m_request.headSlots[head]).Measurements;
        // A name's bytes are at least its characters: most names are
        // passed over without a conversion.
        if (club.ClubName.size() <= kNameThatFits)
            continue;
        const QString name = QString::fromStdString(club.ClubName);
        if (static_cast<std::size_t>(name.size()) <= kNameThatFits)
            continue;
        if (LinesOf(TitleOf(club, m_request.headSlots[head]), title, kTitleSlack * pageMm.width(),
                    kTitleLines)
            <= kTitleLines)
            continue;
        const int lines = LinesOf(name, note, pageMm.width(), std::numeric_limits<int>::max() - 1);
        const int pages = (lines + m_noteLinesPerPage - 1) / m_noteLinesPerPage;
        m_notes.push_back({head, pages, before});
        before += pages;
    }
}

const ReportPages::NameNote* ReportPages::NoteOf(std::size_t head) const
{
    const auto found = std::ranges::lower_bound(m_notes, head, {}, &NameNote::head);
    return found != m_notes.end() && found->head == head ? &*found : nullptr;
}

ReportPages::HeadPlace ReportPages::Locate(int headPage) const
{
    // The last head with a note whose own page comes before `headPage`.
    const auto after = std::ranges::upper_bound(m_notes, headPage, {}, [](const NameNote& note) {
        return static_cast<int>(note.head) + note.notePagesBefore;
    });
    if (after == m_notes.begin())
        return {static_cast<std::size_t>(headPage), -1};
    const NameNote& note = *std::prev(after);
    const int own = static_cast<int>(note.head) + note.notePagesBefore;
    if (headPage == own)
        return {note.head, -1};
    if (headPage - own <= note.pages)
        return {note.head, headPage - own - 1};
    return {static_cast<std::size_t>(headPage - note.notePagesBefore - note.pages), -1};
}

ReportPages::~ReportPages() = default;

int ReportPages::SummaryPages() const
{
    const std::size_t heads = m_request.headSlots.size();
    return std::max(1, static_cast<int>((heads + m_rowsPerSummaryPage - 1) / m_rowsPerSummaryPage));
}

int ReportPages::NotePages() const
{
    return m_notes.empty() ? 0 : m_notes.back().notePagesBefore + m_notes.back().pages;
}

int ReportPages::Count() const
{
    return SummaryPages() + static_cast<int>(m_request.headSlots.size()) + NotePages()
           + static_cast<int>(m_request.lots.lots.size());
}

void ReportPages::Paint(QPainter& painter, int index) const
{
    Page page(painter, m_pageMm);
    const int summaryPages = SummaryPages();
    if (index < summaryPages) {
        const std::size_t first = static_cast<std::size_t>(index) * m_rowsPerSummaryPage;
        SummaryPage(page, m_document, m_request, first,
                    std::min(m_request.headSlots.size(), first + m_rowsPerSummaryPage));
    } else if (const int lotPage = index - summaryPages
                                   - static_cast<int>(m_request.headSlots.size()) - NotePages();
               lotPage >= 0) {
        LotPage(page, m_request.lots, m_request.lots.lots[static_cast<std::size_t>(lotPage)],
                m_document.Decision());
    } else {
        const HeadPlace place = Locate(index - summaryPages);
        const int slot = m_request.headSlots[place.head];
        const NameNote* note = NoteOf(place.head);
        if (place.note < 0) {
            const HeadNumbers numbers = HeadNumbersOf(m_document, m_request, slot);
            HeadPage(page, m_document, slot, numbers,
                     NominalBlocksOf(m_document, m_request, slot, numbers), *m_pictures, m_request,
                     note != nullptr);
        } else {
            NamePage(page, m_clubs.At(slot).Measurements, slot, place.note, note->pages,
                     m_noteLinesPerPage);
        }
    }
    Footer(page, m_request, index + 1, Count());
}

bool PaintReport(QPagedPaintDevice& device, const Document& document, const ReportRequest& request,
                 const std::function<bool(int done, int pages)>& progress)
{
    const ReportPages pages(document, request,
                            device.pageLayout().paintRect(QPageLayout::Millimeter).size());
    QPainter painter(&device);
    for (int i = 0; i < pages.Count(); ++i) {
        if (i > 0)
            device.newPage();
        pages.Paint(painter, i);
        if (progress && !progress(i + 1, pages.Count()))
            return false;
    }
    return true;
}

} // namespace orv::ui
