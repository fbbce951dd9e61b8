// A head's lot, serial and time of measurement set by the editor's Update:
// an edit of the document that Edit, Undo takes back with the values.
#pragma once

#include "clubs/head_lot.h"
#include "ui/main/list_edits.h"

#include <QUndoCommand>

namespace orv::ui {

class SetHeadLot : public QUndoCommand {
public:
    // `slot`: a club of the list.
    SetHeadLot(ListEditTarget& target, int slot, HeadLot lot);
    void redo() override;
    void undo() override;

private:
    void Set(const HeadLot& lot);

    ListEditTarget& m_target;
    int m_slot;
    HeadLot m_before;
    HeadLot m_after;
};

} // namespace orv::ui
