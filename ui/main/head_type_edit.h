// A head's type set from the head window or the editor: an edit of the
// document that Edit, Undo takes back like any other, so that the document
// counts as changed until it is saved or the type is back as it was.
#pragma once

#include "clubs/head_type.h"
#include "ui/main/list_edits.h"

#include <QUndoCommand>

namespace orv::ui {

class SetHeadType : public QUndoCommand {
public:
    // `slot`: a club of the list.
    SetHeadType(ListEditTarget& target, int slot, HeadType type);
    void redo() override;
    void undo() override;

private:
    void Set(HeadType type);

    ListEditTarget& m_target;
    int m_slot;
    HeadType m_before;
    HeadType m_after;
};

} // namespace orv::ui
