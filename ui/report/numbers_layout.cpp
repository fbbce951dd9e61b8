/*
 * Lays out a list of heading, table and paragraph blocks once, at construction, as text runs at
 * fixed places, then draws them on demand. The constructor walks the blocks in order; each of
 * Heading, Table and Paragraph measures its text with the metrics of the given device, adds runs
 * at the current height and moves m_height down, so the blocks appear top to bottom in the order
 * given. Draw only replays the runs, choosing the font from each run's flags.
 */
#include "ui/report/numbers_layout.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace orv::ui {
namespace {

QFont ReportFont(double points, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

NumbersLayout::NumbersLayout(const std::vector<NumbersBlock>& blocks, const QPaintDevice* device,
                             double width, double points)
    : m_device(device)
    , m_width(width)
    , m_body(ReportFont(points, false))
    , m_bold(ReportFont(points, true))
    , m_heading(ReportFont(points * 1.15, true))
{
    for (const NumbersBlock& block : blocks) {
        switch (block.kind) {
        case NumbersBlock::Kind::Heading:
            Heading(block.text);
            break;
        case NumbersBlock::Kind::Table:
            Table(block);
            break;
        case NumbersBlock::Kind::Paragraph:
            Paragraph(block.text);
            break;
        }
    }
}

void NumbersLayout::Heading(const QString& text)
{
    const QFontMetricsF metrics(m_heading, m_device);
    // A heading is elided rather than wrapped, so it always takes one line: 0.6 of a line above
    // it, the line itself, then 0.2 of a line below.
    m_height += metrics.lineSpacing() * 0.6; // room above, as a heading has
    const QRectF box(0, m_height, m_width, metrics.lineSpacing());
    // A heading run sets both bold and heading; Draw checks heading first, so it gets the heading
    // font.
    m_runs.push_back({box, metrics.elidedText(text, Qt::ElideRight, m_width),
                      Qt::AlignLeft | Qt::AlignVCenter, true, true});
    m_height += box.height() * 1.2;
}

void NumbersLayout::Table(const NumbersBlock& block)
{
    const QFontMetricsF body(m_body, m_device);
    const QFontMetricsF bold(m_bold, m_device);
    const double padding = body.averageCharWidth() * 0.6;
    // The column count is that of the longest row or header, so short rows simply leave their
    // trailing columns empty.
    std::size_t columns = static_cast<std::size_t>(block.header.size());
    for (const QStringList& row : block.rows)
        columns = std::max(columns, static_cast<std::size_t>(row.size()));
    std::vector<double> widths(columns, 0);
    // Each column is as wide as its widest cell, with header cells measured in bold so a bold
    // header fits its column.
    const auto measure = [&](const QStringList& cells, const QFontMetricsF& metrics) {
        for (int c = 0; c < cells.size(); ++c)
            widths[static_cast<std::size_t>(c)] = std::max(widths[static_cast<std::size_t>(c)],
                                                           metrics.horizontalAdvance(cells[c]));
    };
    measure(block.header, bold);
    for (const QStringList& row : block.rows)
        measure(row, body);

    const double line = body.lineSpacing() * 1.15;
    const auto place = [&](const QStringList& cells, bool header) {
        double x = 0;
        for (int c = 0; c < cells.size(); ++c) {
            const double w = widths[static_cast<std::size_t>(c)] + 2 * padding;
            // Body rows put their first cell on the left, as a label; every other cell and the
            // whole header are right-aligned, so numbers line up on their right edges.
            const int align = c == 0 && !header ? Qt::AlignLeft : Qt::AlignRight;
            // Cells starting past the right edge are dropped and a cell crossing it is narrowed.
            // For example, with widths 30 and 30, padding 2 and m_width 50: column 0 spans 0 to
            // 34, and column 1's box is min(34, 16) - 4 = 12 wide. Empty cells get no run but
            // still move x.
            if (!cells[c].isEmpty() && x < m_width)
                m_runs.push_back(
                    {QRectF(x + padding, m_height, std::min(w, m_width - x) - 2 * padding, line),
                     cells[c], align | Qt::AlignVCenter, header, false});
            x += w;
        }
        m_height += line;
    };
    if (!block.header.isEmpty())
        place(block.header, true);
    for (const QStringList& row : block.rows)
        place(row, false);
    m_height += line * 0.4;
}

void NumbersLayout::Paragraph(const QString& text)
{
    const QFontMetricsF metrics(m_body, m_device);
    // The paragraphs are the program's own words: no word is longer than a line.
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    // A zero-height rectangle with word wrap gives the height the text needs when wrapped at
    // m_width.
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, m_width, 0), flags, text);
    m_runs.push_back({QRectF(0, m_height, m_width, needed.height()), text, flags, false, false});
    m_height += needed.height() + metrics.lineSpacing() * 0.5;
}

void NumbersLayout::Draw(QPainter& painter) const
{
    for (const Run& run : m_runs) {
        painter.setFont(run.heading ? m_heading : run.bold ? m_bold : m_body);
        painter.drawText(run.box, run.flags, run.text);
    }
}

} // namespace orv::ui
