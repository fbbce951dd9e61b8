/*
 * Keeps three permanent status-bar labels current with the club table: the document's path, its
 * head count, and how many heads have a note with a warning. Every row insert, removal, model
 * reset and data change, and every new path, runs Follow. Follow updates the path and head labels
 * at once, shows the findings as counting, zeroes the counters and restarts one single-shot timer.
 * CountFindings runs only when that timer fires without being restarted, and it reschedules itself
 * on the same timer until every row has been read.
 */
#include "ui/main/status_counts.h"

#include "ui/main/club_table.h"
#include "ui/platform/native_paths.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace orv::ui {

StatusCounts::StatusCounts(const ClubTable& table, QStatusBar& bar, QObject* parent)
    : QObject(parent)
    , m_table(table)
{
    const auto addLabel = [&bar](const char* name, const QString& accessibleName) {
        auto* label = new QLabel(&bar);
        label->setObjectName(QLatin1String(name));
        label->setAccessibleName(accessibleName);
        bar.addPermanentWidget(label);
        return label;
    };
    m_pathLabel = addLabel("lblDocumentPath", QStringLiteral("Document"));
    m_headCount = addLabel("lblHeadCount", QStringLiteral("Number of heads"));
    m_findingCount = addLabel("lblFindingCount", QStringLiteral("Number of heads with findings"));
    bar.setSizeGripEnabled(true);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    // The one timer serves both the quiet wait and each next slice, so a Follow in mid-count
    // cancels the pending slice.
    connect(m_timer, &QTimer::timeout, this, &StatusCounts::CountFindings);
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&table, signal, this, &StatusCounts::Follow);
    connect(&table, &QAbstractItemModel::modelReset, this, &StatusCounts::Follow);
    connect(&table, &QAbstractItemModel::dataChanged, this, &StatusCounts::Follow);
    // Labels get their first text before any signal arrives.
    Follow();
}

void StatusCounts::SetDocumentPath(const QString& path)
{
    m_documentPath = path;
    Follow();
}

void StatusCounts::Follow()
{
    const int heads = m_table.rowCount();
    m_headCount->setText(heads == 1 ? QStringLiteral("1 head")
                                    : QStringLiteral("%1 heads").arg(heads));
    m_pathLabel->setText(m_documentPath.isEmpty() ? QStringLiteral("Not saved yet")
                                                  : DisplayPath(m_documentPath));
    m_findingCount->setText(heads == 0 ? QStringLiteral("no findings")
                                       : QStringLiteral("findings: counting"));
    // The count starts over on every change, since rows already counted may have moved or changed.
    m_countedRows = 0;
    m_rowsWithFindings = 0;
    // Once the list has been still for a moment: an Add or Delete of the
    // largest document computes no notes.
    constexpr int kStillMilliseconds = 150;
    m_timer->start(kStillMilliseconds);
}

void StatusCounts::CountFindings()
{
    constexpr int kRowsPerSlice = 1000;
    const int rows = m_table.rowCount();
    // With 2500 rows, successive calls stop at 1000, 2000 and 2500, and only the third writes the
    // total.
    const int end = std::min(rows, m_countedRows + kRowsPerSlice);
    for (; m_countedRows < end; ++m_countedRows)
        m_rowsWithFindings += m_table.Note(m_countedRows).warning ? 1 : 0;
    if (m_countedRows < rows) {
        // A zero timeout lets pending events run between slices.
        m_timer->start(0);
        return;
    }
    m_findingCount->setText(m_rowsWithFindings == 1
                                ? QStringLiteral("1 head with findings")
                                : QStringLiteral("%1 heads with findings").arg(m_rowsWithFindings));
}

} // namespace orv::ui
