// The plot as a file: SVG, PNG or PDF of one size, the same whether the
// plot window saves it or orv-calc plot writes it; any other picture
// painted on the same size (a lot's charts) likewise.
#pragma once

#include "ui/plot_scene/plot_scene.h"

#include <QByteArray>
#include <QImage>

#include <functional>

namespace orv::ui {

enum class PlotFileFormat { Svg, Png, Pdf };

// The picture's size on paper, and the PNG's resolution.
inline constexpr double kPlotWidthInches = 10;
inline constexpr double kPlotHeightInches = 6;
inline constexpr int kPlotPngDpi = 150;

// The font the picture's texts are set in, at the size the file wants.
[[nodiscard]] QFont PlotFont();

// The whole picture as the file's bytes.
[[nodiscard]] QByteArray PlotFileBytes(const PlotScene& scene, PlotFileFormat format,
                                       const QString& title);
// The whole picture as an image, for the clipboard and the PNG.
[[nodiscard]] QImage PlotImage(const PlotScene& scene);

// Paints a picture into the rectangle given.
using PaintPicture = std::function<void(QPainter&, const QRectF&)>;
[[nodiscard]] QByteArray PictureFileBytes(const PaintPicture& paint, PlotFileFormat format,
                                          const QString& title);
[[nodiscard]] QImage PictureImage(const PaintPicture& paint);

} // namespace orv::ui
