// The readings go through the table, which marks the row's header for them.
#include "ui/main/readings_edit.h"

namespace orv::ui {

StoreReadingsEdit::StoreReadingsEdit(ListEditTarget& target, int row, HeadReadings after)
    : QUndoCommand(QStringLiteral("Readings"))
    , m_target(target)
    , m_row(row)
    , m_before(target.Table().HeadAt(row).readings)
    , m_after(std::move(after))
{
}

void StoreReadingsEdit::redo()
{
    m_target.Table().SetHeadValue(m_row, &HeadExtras::readings, m_after);
    m_target.ShowListAt(m_row, true);
}

void StoreReadingsEdit::undo()
{
    m_target.Table().SetHeadValue(m_row, &HeadExtras::readings, m_before);
    m_target.ShowListAt(m_row, true);
}

} // namespace orv::ui
