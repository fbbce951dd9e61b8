/*
 * Maps the command's picture format onto the painter's and writes one picture file through
 * WholeFileWriter. WritePicture opens the output, then starts an offscreen QGuiApplication, asks
 * the callback for the bytes and commits them. A failure to open or to write returns Fail's
 * status, 1.
 */
#include "app/picture_program.h"

#include "clubs/whole_file.h"

#include <QGuiApplication>

#include <optional>
#include <string_view>
#include <system_error>

namespace orv::app {

ui::PlotFileFormat FileFormat(cli::PictureFormat format)
{
    switch (format) {
    case cli::PictureFormat::Png:
        return ui::PlotFileFormat::Png;
    case cli::PictureFormat::Pdf:
        return ui::PlotFileFormat::Pdf;
    case cli::PictureFormat::Svg:
        break;
    }
    // Svg ends up here, and so does any value the switch does not name.
    return ui::PlotFileFormat::Svg;
}

int WritePicture(int argc, char** argv, const std::string& output,
                 const std::function<QByteArray()>& picture)
{
    RemoveNewFilesOnSignals();
    std::optional<WholeFileWriter> file;
    try {
        // An error here ends the program before any Qt object exists.
        file.emplace(output);
    } catch (const std::system_error& error) {
        return Fail(error.what());
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietQt);
    QGuiApplication app(argc, argv);
    // The callback runs only after the application object exists, so its painting has a Qt
    // application to use.
    const QByteArray bytes = picture();
    try {
        file->Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        // Commit is what makes the new bytes replace the output; returning before it leaves the
        // output as it was.
        file->Commit();
    } catch (const std::system_error& error) {
        return Fail(error.what());
    }
    return 0;
}

} // namespace orv::app
