// A head's numbers laid out for a report page: headings, tables and
// paragraphs placed once and drawn as plain text runs. A page per head of a
// large document would otherwise spend most of its time building and laying
// out a rich-text document for a few dozen numbers.
#pragma once

#include "ui/head/head_numbers.h"

#include <QFont>
#include <QRectF>
#include <QString>

#include <vector>

class QPaintDevice;
class QPainter;

namespace orv::ui {

class NumbersLayout {
public:
    // Lays out `blocks` `width` device units wide, in the fonts the report
    // uses at `points` points, for `device`.
    NumbersLayout(const std::vector<NumbersBlock>& blocks, const QPaintDevice* device, double width,
                  double points);

    // In device units.
    [[nodiscard]] double Height() const { return m_height; }
    // Draws with the layout's top left corner at the painter's origin.
    void Draw(QPainter& painter) const;

private:
    struct Run {
        QRectF box;
        QString text;
        int flags;
        bool bold;
        bool heading;
    };

    void Heading(const QString& text);
    void Table(const NumbersBlock& block);
    void Paragraph(const QString& text);

    const QPaintDevice* m_device;
    double m_width;
    QFont m_body;
    QFont m_bold;
    QFont m_heading;
    double m_height = 0;
    std::vector<Run> m_runs;
};

} // namespace orv::ui
