// The main window's Find bar: a text typed, Enter or Find Next moves to the
// next head after the active one whose No. or Name holds it, in the order
// the grid shows and among the heads it shows, round the end; Escape or
// Close hides the bar and gives the grid the focus again.
#pragma once

#include <QToolBar>

class QLineEdit;
class QStatusBar;

namespace orv::ui {

class SpreadGrid;

class FindBar : public QToolBar {
    Q_OBJECT

public:
    // Looks through the No. and Name cells of `grid`, the measurements
    // grid; says in `status` when no head holds the text.
    FindBar(SpreadGrid& grid, QStatusBar& status, QWidget* parent);

    // Shows the bar with its text selected, ready to type.
    void Open();

Q_SIGNALS:
    // The head (its slot) that holds the text, to become the active one.
    void Found(int slot);

private:
    void FindNext();

    SpreadGrid& m_grid;
    QStatusBar& m_status;
    QLineEdit* m_text;
};

} // namespace orv::ui
