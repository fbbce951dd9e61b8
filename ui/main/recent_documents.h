// The documents last opened or saved, most recent first, kept in the user's
// settings so that File, Open Recent offers them at the next start too.
#pragma once

#include <QStringList>

namespace orv::ui {

inline constexpr int kMostRecentDocuments = 8;

[[nodiscard]] QStringList RecentDocuments();
// Puts the document first, once, dropping the oldest beyond the most kept.
void RememberRecentDocument(const QString& path);
void ForgetRecentDocument(const QString& path);

} // namespace orv::ui
