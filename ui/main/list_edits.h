// The edits of the club list that Edit, Undo takes back: Add, Delete (of one
// or several clubs) and Paste (a head's Update is ui/main/head_edits.h), each
// undone bit for bit
// in one step (a deleted club comes back with its reserved texts and
// azimuth, in its row). Redo does the edit again.
// They act on the club table, which announces the rows they insert and
// remove; each says beforehand how the views are to show those rows (Add
// only scrolls to its row, Paste and Delete make theirs the active one),
// and the views follow the announcements.
#pragma once

#include "ui/main/club_table.h"

#include <QUndoCommand>

#include <optional>
#include <vector>

namespace orv::ui {

class AddClub : public QUndoCommand {
public:
    explicit AddClub(ClubTable& table);
    void redo() override;
    void undo() override;

private:
    ClubTable& m_table;
};

class DeleteClubs : public QUndoCommand {
public:
    // `slots`: ascending, each a club of the list.
    DeleteClubs(ClubTable& table, std::vector<int> slots);
    void redo() override;
    void undo() override;

private:
    ClubTable& m_table;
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
    AppendClubs(ClubTable& table, std::vector<ClubRecord> clubs,
                std::vector<HeadExtras> heads = {});
    void redo() override;
    void undo() override;

private:
    ClubTable& m_table;
    std::vector<ClubRecord> m_clubs;
    std::vector<HeadExtras> m_heads;
    int m_first;
};

} // namespace orv::ui
