// The settings are read and written through UserSettings, the password
// stripped on both ways; the password the user types lives in one local
// string for one connection attempt.
#include "ui/archive/archive_connect.h"

#include "archive/schema.h"
#include "ui/platform/dialogs.h"
#include "ui/platform/user_settings.h"

#include <QApplication>
#include <QCursor>

namespace orv::ui {
namespace {

// ReadArchiveSettings and WriteArchiveSettings share these three keys, so what one writes the
// other reads back.
const QString kConnectionKey = QStringLiteral("Archive/Connection");
const QString kLabKey = QStringLiteral("Archive/Lab");
const QString kInstrumentKey = QStringLiteral("Archive/Instrument");

// When ConnectionWithoutPassword gives no value, the result is an empty string, so a connection
// string it rejects is read and kept as empty.
QString WithoutPassword(const QString& conninfo)
{
    return QString::fromStdString(
        archive::ConnectionWithoutPassword(conninfo.toStdString()).value_or(std::string()));
}

// The wait cursor covers both opening the connection and the archive check; if RequireArchive
// throws, the connection never reaches the caller.
archive::Connection Connect(const std::string& conninfo, std::optional<std::string> password)
{
    const WaitingForArchive waiting;
    archive::Connection connection(conninfo,
                                   {std::move(password), kArchiveStatementTimeoutSeconds, "orv"});
    archive::RequireArchive(connection);
    return connection;
}

} // namespace

WaitingForArchive::WaitingForArchive() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

WaitingForArchive::~WaitingForArchive() { QApplication::restoreOverrideCursor(); }

ArchiveSettings ReadArchiveSettings()
{
    const UserSettings settings;
    return {WithoutPassword(settings.value(kConnectionKey).toString()),
            settings.value(kLabKey).toString(), settings.value(kInstrumentKey).toString()};
}

void WriteArchiveSettings(const ArchiveSettings& kept)
{
    UserSettings settings;
    settings.setValue(kConnectionKey, WithoutPassword(kept.connection));
    settings.setValue(kLabKey, kept.lab);
    settings.setValue(kInstrumentKey, kept.instrument);
}

// Only PasswordNeeded from the first attempt leads to the prompt; the second attempt sits outside
// the try, so a refused password, like every other failure, goes to the caller without a second
// prompt.
std::optional<archive::Connection> ConnectToArchive(QWidget* parent, Dialogs& dialogs,
                                                    const QString& conninfo)
{
    const std::string text = conninfo.toStdString();
    try {
        return Connect(text, std::nullopt);
    } catch (const archive::PasswordNeeded&) {
        const std::optional<QString> password = dialogs.AskPassword(
            parent, QStringLiteral("The archive at %1 asks for a password:")
                        .arg(QString::fromStdString(archive::ShownConnection(text))));
        if (!password)
            return std::nullopt;
        return Connect(text, password->toStdString());
    }
}

// The text of bad_alloc's what() is left to the library, so it is replaced by a line of its own;
// every other error gives its own what().
QString ArchiveFailureText(const std::exception& error)
{
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
        return QStringLiteral("There is not enough memory for the archive's heads.");
    return QString::fromStdString(error.what());
}

} // namespace orv::ui
