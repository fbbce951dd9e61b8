// The edits of the club list that Edit, Undo takes back: Add, Delete (of one
// or several clubs) and Paste (a head's Update is ui/main/head_edits.h), each
// undone bit for bit
// in one step (a deleted club comes back with its reserved texts and
// azimuth, in its row). Redo does the edit again.
// They act on the club table, which tells the views what changed; the
// window only shows the row.
#pragma once

#include "ui/main/club_table.h"

#include <QUndoCommand>

#include <optional>
#include <vector>

namespace orv::ui {

// What an edit needs of the window: the table, and a way to show a row,
// made active or only scrolled into view.
class ListEditTarget {
public:
    virtual ~ListEditTarget() = default;
    [[nodiscard]] virtual ClubTable& Table() = 0;
    virtual void ShowListAt(int row, bool activate) = 0;
};

class AddClub : public QUndoCommand {
public:
    explicit AddClub(ListEditTarget& target);
    void redo() override;
    void undo() override;

private:
    ListEditTarget& m_target;
};

class DeleteClubs : public QUndoCommand {
public:
    // `slots`: ascending, each a club of the list.
    DeleteClubs(ListEditTarget& target, std::vector<int> slots);
    void redo() override;
    void undo() override;

private:
    ListEditTarget& m_target;
    std::vector<int> m_slots;
    std::vector<ClubRecord> m_clubs;
    std::vector<HeadExtras> m_heads; // the clubs' extras, which come back with them
    ClubRecord m_spare;              // slot 0, which deleting every club resets
    bool m_every = false;
};

// Clubs added after the last, as Paste adds them, each with its extras
// where they came with it.
class AppendClubs : public QUndoCommand {
public:
    AppendClubs(ListEditTarget& target, std::vector<ClubRecord> clubs,
                std::vector<HeadExtras> heads = {});
    void redo() override;
    void undo() override;

private:
    ListEditTarget& m_target;
    std::vector<ClubRecord> m_clubs;
    std::vector<HeadExtras> m_heads;
    int m_first;
};

} // namespace orv::ui
