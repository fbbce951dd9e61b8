/*
 * Undoable change of one head's lot: the constructor reads the current lot, and redo or undo
 * stores the new or old one and shows the list at that slot.
 */
#include "ui/main/lot_edit.h"

namespace orv::ui {

SetHeadLot::SetHeadLot(ListEditTarget& target, int slot, HeadLot lot)
    : QUndoCommand(QStringLiteral("Lot"))
    , m_target(target)
    , m_slot(slot)
    , m_before(target.Table().LotAt(slot))
    , m_after(std::move(lot))
{
}

void SetHeadLot::redo() { Set(m_after); }

void SetHeadLot::undo() { Set(m_before); }

void SetHeadLot::Set(const HeadLot& lot)
{
    m_target.Table().SetLot(m_slot, lot);
    m_target.ShowListAt(m_slot, true);
}

} // namespace orv::ui
