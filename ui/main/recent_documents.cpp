/*
 * Keeps the recent documents as one string list under a single settings key. Each read drops empty
 * and duplicate entries and caps the length; remembering or forgetting a path rewrites the whole
 * list.
 */
#include "ui/main/recent_documents.h"

#include "ui/platform/native_paths.h"
#include "ui/platform/user_settings.h"

namespace orv::ui {
namespace {

const QString kRecentKey = QStringLiteral("RecentDocuments/paths");

void Keep(const QStringList& paths) { UserSettings().setValue(kRecentKey, paths); }

} // namespace

QStringList RecentDocuments()
{
    QStringList paths = UserSettings().value(kRecentKey).toStringList();
    paths.removeAll(QString());
    paths.removeDuplicates();
    return paths.mid(0, kMostRecentDocuments);
}

void RememberRecentDocument(const QString& path)
{
    const QString absolute = AbsolutePath(path);
    QStringList paths = RecentDocuments();
    // Removing the path before prepending it keeps a reopened document once, moved to the front.
    paths.removeAll(absolute);
    paths.prepend(absolute);
    Keep(paths.mid(0, kMostRecentDocuments));
}

void ForgetRecentDocument(const QString& path)
{
    QStringList paths = RecentDocuments();
    paths.removeAll(AbsolutePath(path));
    Keep(paths);
}

} // namespace orv::ui
