// The main window's status bar's counts: the document's path, how many
// heads it holds and how many of them have findings. They follow the club
// table once it has been still for a moment, so that an Add or Delete of
// the largest document computes no notes, and the findings are counted in
// slices so that no step is long.
#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;
class QTimer;

namespace orv::ui {

class ClubTable;

class StatusCounts : public QObject {
    Q_OBJECT

public:
    // Puts its labels on `bar`.
    StatusCounts(const ClubTable& table, QStatusBar& bar, QObject* parent);

    // The document's file, shown from now on; empty: not saved yet.
    void SetDocumentPath(const QString& path);

private:
    void Follow();
    void CountFindings();

    const ClubTable& m_table;
    QString m_documentPath;
    QLabel* m_pathLabel;
    QLabel* m_headCount;
    QLabel* m_findingCount;
    QTimer* m_timer;
    // Where counting the findings has got to, and what it found so far.
    int m_countedRows = 0;
    int m_rowsWithFindings = 0;
};

} // namespace orv::ui
