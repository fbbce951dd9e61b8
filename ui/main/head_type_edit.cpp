/*
 * Undoable change of one head's type: the constructor reads the type the head has now, and redo or
 * undo writes the new or old type through the table and shows the list at that slot.
 */
#include "ui/main/head_type_edit.h"

namespace orv::ui {

SetHeadType::SetHeadType(ListEditTarget& target, int slot, HeadType type)
    : QUndoCommand(QStringLiteral("Head Type"))
    , m_target(target)
    , m_slot(slot)
    , m_before(target.Table().HeadAt(slot).type)
    , m_after(type)
{
}

void SetHeadType::redo() { Set(m_after); }

void SetHeadType::undo() { Set(m_before); }

void SetHeadType::Set(HeadType type)
{
    m_target.Table().SetHeadValue(m_slot, &HeadExtras::type, type);
    m_target.ShowListAt(m_slot, true);
}

} // namespace orv::ui
