/*
 * Builds the Find bar from a label, a line edit and two actions, and searches the measurements
 * grid for the typed text. Enter in the text and Find Next both run FindNext. FindNext emits Found
 * with the slot of the first matching row after the active one and clears the status bar, or puts
 * a message there when no row matches. Close and Escape hide the bar and give the grid the focus
 * again.
 */
#include "ui/main/find_bar.h"

#include "ui/main/spread_grid.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStatusBar>

namespace orv::ui {
namespace {

// The measurements grid's columns of No. and Name.
constexpr int kNumberColumn = 1;
constexpr int kNameColumn = 2;

} // namespace

FindBar::FindBar(SpreadGrid& grid, QStatusBar& status, QWidget* parent)
    : QToolBar(QStringLiteral("Find"), parent)
    , m_grid(grid)
    , m_status(status)
{
    setObjectName(QStringLiteral("tbrFind"));
    setMovable(false);
    setFloatable(false);
    addWidget(new QLabel(QStringLiteral("Find head: "), this));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("txtFind"));
    m_text->setAccessibleName(QStringLiteral("Find head"));
    m_text->setAccessibleDescription(
        QStringLiteral("Enter moves to the next head whose No. or Name holds this text"));
    m_text->setPlaceholderText(QStringLiteral("No. or Name"));
    m_text->setClearButtonEnabled(true);
    addWidget(m_text);
    QAction* next = addAction(QStringLiteral("Find &Next"));
    next->setObjectName(QStringLiteral("cmdFindNext"));
    QAction* hide = addAction(QStringLiteral("Close"));
    hide->setObjectName(QStringLiteral("cmdFindClose"));
    connect(m_text, &QLineEdit::returnPressed, this, &FindBar::FindNext);
    connect(next, &QAction::triggered, this, &FindBar::FindNext);
    connect(hide, &QAction::triggered, this, [this] {
        this->hide();
        m_grid.setFocus();
    });
    // WidgetShortcut keeps Escape to the text box, so it closes the bar only while the text has
    // the focus, by triggering Close as a click would.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_text);
    escape->setContext(Qt::WidgetShortcut);
    connect(escape, &QShortcut::activated, hide, &QAction::trigger);
}

void FindBar::Open()
{
    show();
    m_text->setFocus();
    m_text->selectAll();
}

void FindBar::FindNext()
{
    // Spaces at either end are dropped; an empty text or an empty grid searches nothing and leaves
    // the status bar as it was.
    const QString wanted = m_text->text().trimmed();
    const int rows = m_grid.RowCount();
    if (wanted.isEmpty() || rows == 0)
        return;
    const int active = m_grid.ActiveRow();
    // Grid rows count from 1, and k runs up to rows so that the active row itself is tried last.
    // Example with 5 rows and row 4 active: k=1 gives (3+1)%5+1 = 5, k=2 gives 1, and k=5 gives 4.
    for (int k = 1; k <= rows; ++k) {
        const int row = (active - 1 + k) % rows + 1;
        if (m_grid.CellText(row, kNumberColumn).contains(wanted, Qt::CaseInsensitive)
            || m_grid.CellText(row, kNameColumn).contains(wanted, Qt::CaseInsensitive)) {
            // The slot is sent, not the grid row, because the grid's sort order can put a head at
            // a row other than its slot.
            Q_EMIT Found(m_grid.SlotAt(row));
            m_status.clearMessage();
            return;
        }
    }
    m_status.showMessage(QStringLiteral("No head's No. or Name holds \"%1\".").arg(wanted));
}

} // namespace orv::ui
