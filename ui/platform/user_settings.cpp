/*
 * Locates the settings file under the generic config folder and explains in words why it cannot be
 * used. Reason stats the path. For a missing file it checks that the nearest existing folder on
 * the way is writable. For something other than a regular file it names what it is, and for a
 * regular file it requires both read and write access. UserSettingsProblem turns that reason into
 * a message for the user. ReadableUserSettingsPath returns the path when the file is missing or is
 * a readable regular file, and an empty string otherwise.
 */
#include "ui/platform/user_settings.h"

#include "ui/platform/native_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace orv::ui {
namespace {

QString KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    // Anything that is not a folder, FIFO or socket, and reaches here, is called a device.
    return QStringLiteral("a device");
}

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Why a file at `path` (which does not exist yet) could not be made: the
// nearest folder on its way that exists must be writable.
QString CannotCreate(const QString& path)
{
    QString folder = QFileInfo(path).absolutePath();
    // Walks up until a folder exists or the root is reached. For example, with no "orv" folder
    // yet, the config folder above it is checked.
    while (!QFileInfo::exists(folder) && folder != QDir::rootPath())
        folder = QFileInfo(folder).absolutePath();
    if (::access(NativePath(folder).c_str(), W_OK) != 0)
        return SystemReason(errno);
    return {};
}

// Why the file cannot be used, without the path; empty when it can.
QString Reason(const QString& path)
{
    const std::string native = NativePath(path);
    struct stat info { };
    if (::stat(native.c_str(), &info) != 0)
        return errno == ENOENT ? CannotCreate(path) : SystemReason(errno);
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("it is %1, not a file").arg(KindOf(info.st_mode));
    // The file must be both readable and writable; errno names whichever check failed.
    if (::access(native.c_str(), R_OK) != 0 || ::access(native.c_str(), W_OK) != 0)
        return SystemReason(errno);
    return {};
}

} // namespace

QString UserSettingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/orv/orv.ini");
}

QString UserSettingsProblem()
{
    const QString path = UserSettingsPath();
    const QString reason = Reason(path);
    if (reason.isEmpty())
        return {};
    return QStringLiteral("The settings file %1 cannot be read or written (%2). The program "
                          "starts with its defaults and keeps no settings until it can.")
        .arg(DisplayPath(path), reason);
}

QString ReadableUserSettingsPath()
{
    const QString path = UserSettingsPath();
    struct stat info { };
    const std::string native = NativePath(path);
    // A missing file keeps its path, since there is nothing to read yet. An existing file that is
    // not regular or not readable gives an empty string.
    if (::stat(native.c_str(), &info) != 0)
        return path;
    return S_ISREG(info.st_mode) && ::access(native.c_str(), R_OK) == 0 ? path : QString();
}

} // namespace orv::ui
