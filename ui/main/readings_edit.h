// A head's repeated readings replaced, as Edit, Undo takes back: the
// readings window's Apply and the editor's Update each keep a head's
// readings with it, and Undo gives the head its readings from before.
#pragma once

#include "ui/main/list_edits.h"

namespace orv::ui {

class StoreReadingsEdit : public QUndoCommand {
public:
    StoreReadingsEdit(ListEditTarget& target, int row, HeadReadings after);
    void redo() override;
    void undo() override;

private:
    ListEditTarget& m_target;
    int m_row;
    HeadReadings m_before;
    HeadReadings m_after;
};

} // namespace orv::ui
