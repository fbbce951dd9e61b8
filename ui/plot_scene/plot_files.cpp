/*
 * Turns a painting function into SVG, PDF or PNG bytes, or into an image, all laid out on the same
 * 10 by 6 inch page so each format shows the same picture. The PlotScene functions wrap
 * scene.Paint in a PaintPicture and pass it to the Picture ones. PaintOn opens a painter on the
 * device, sets PlotFont and calls the function with the device's whole rectangle. Each byte form
 * writes through a QBuffer into a QByteArray it returns.
 */
#include "ui/plot_scene/plot_files.h"

#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>

namespace orv::ui {
namespace {

constexpr double kFontPoints = 9;
constexpr int kSvgDpi = 96;

template <typename Device>
void PaintOn(Device& device, const PaintPicture& paint, const QRectF& picture)
{
    QPainter painter(&device);
    painter.setFont(PlotFont());
    paint(painter, picture);
}

QByteArray SvgBytes(const PaintPicture& scene, const QString& title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setResolution(kSvgDpi);
    // 10 by 6 inches at 96 dpi is 960 by 576; the same size serves as the view box, so one unit is
    // one pixel.
    const QSize size(static_cast<int>(kPlotWidthInches * kSvgDpi),
                     static_cast<int>(kPlotHeightInches * kSvgDpi));
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(title);
    PaintOn(svg, scene, QRectF(QPointF(0, 0), size));
    return bytes;
}

QByteArray PdfBytes(const PaintPicture& scene, const QString& title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setPageLayout(
            QPageLayout(QPageSize(QSizeF(kPlotWidthInches, kPlotHeightInches), QPageSize::Inch),
                        QPageLayout::Portrait, QMarginsF()));
        pdf.setResolution(300);
        pdf.setCreator(QStringLiteral("ORV"));
        pdf.setTitle(title);
        // The page has no margins and the resolution is 300 dpi, so width and height come to about
        // 3000 by 1800 device units and the picture fills the page.
        PaintOn(pdf, scene, QRectF(0, 0, pdf.width(), pdf.height()));
    }
    return bytes;
}

} // namespace

QFont PlotFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(kFontPoints);
    return font;
}

QImage PlotImage(const PlotScene& scene)
{
    return PictureImage(
        [&scene](QPainter& painter, const QRectF& picture) { scene.Paint(painter, picture); });
}

QImage PictureImage(const PaintPicture& scene)
{
    // 1500 by 900 pixels at 150 dpi; the resolution is stored on the image so that a 9 point font
    // is 9 / 72 × 150 = 18.75 pixels high, as on paper.
    QImage image(static_cast<int>(kPlotWidthInches * kPlotPngDpi),
                 static_cast<int>(kPlotHeightInches * kPlotPngDpi), QImage::Format_RGB32);
    const int dotsPerMetre = static_cast<int>(std::lround(kPlotPngDpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // A painting function that draws no background of its own still lands on white.
    image.fill(Qt::white);
    PaintOn(image, scene, QRectF(image.rect()));
    return image;
}

QByteArray PlotFileBytes(const PlotScene& scene, PlotFileFormat format, const QString& title)
{
    return PictureFileBytes(
        [&scene](QPainter& painter, const QRectF& picture) { scene.Paint(painter, picture); },
        format, title);
}

QByteArray PictureFileBytes(const PaintPicture& scene, PlotFileFormat format, const QString& title)
{
    switch (format) {
    case PlotFileFormat::Svg:
        return SvgBytes(scene, title);
    case PlotFileFormat::Pdf:
        return PdfBytes(scene, title);
    case PlotFileFormat::Png:
        // PNG leaves the switch for the encoding below, as does any value not named in it.
        break;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    PictureImage(scene).save(&buffer, "PNG");
    return bytes;
}

} // namespace orv::ui
