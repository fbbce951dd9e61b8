/*
 * Presents a table of typed cells to Qt views, read-only, from one flat row-major vector holding
 * the row count times the header count. Display text, tooltip, tint and alignment are worked out
 * for each role from the cell and from a note fetched per row through a function the caller
 * supplies. Callers set the row count, then fill cells; SetCell ignores positions outside the
 * table. Between HoldAnnouncements and ReleaseAnnouncements, cell and note changes are gathered
 * and announced once, as one range of rows or as a full refresh.
 */
#include "ui/main/grid_model.h"

#include "numeric/number_text.h"

#include <QColor>

#include <algorithm>
#include <utility>

namespace orv::ui {
namespace {

// A row whose readings have findings: a warm tint, the row number in red.
const QColor kWarningTint(0xFF, 0xE8, 0xB0);
// Used only for the row header's text on a warning row; cells keep their normal text colour.
const QColor kWarningText(0xA0, 0x10, 0x10);

} // namespace

// Empty cells show nothing and text shows as it is. Floats and doubles each have their own number
// format; doubles use kDoubleDigits digits.
QString FormatCell(const CellValue& value)
{
    struct Formatter {
        QString operator()(std::monostate) const { return {}; }
        QString operator()(const QString& text) const { return text; }
        QString operator()(float number) const
        {
            return QString::fromStdString(FormatSingle(number));
        }
        QString operator()(double number) const
        {
            return QString::fromStdString(FormatGeneral(number, kDoubleDigits));
        }
    };
    return std::visit(Formatter{}, value);
}

GridModel::GridModel(QStringList headers, QObject* parent)
    : QAbstractTableModel(parent)
    , m_headers(std::move(headers))
{
}

// A flat table: any valid parent has no children.
int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const CellValue& value = m_cells[CellOffset(index.row(), index.column())];
    if (role == Qt::DisplayRole)
        return FormatCell(value);
    // The tip shows a number a narrow column cuts short, and what the row's
    // readings give cause to say.
    if (role == Qt::ToolTipRole) {
        const RowNote& note = Note(index.row());
        // With a note, the tip is the value, a blank line, then the note; without one, just the
        // value.
        return note.text.isEmpty() ? FormatCell(value)
                                   : FormatCell(value) + QStringLiteral("\n\n") + note.text;
    }
    if (role == Qt::BackgroundRole && Note(index.row()).warning)
        return kWarningTint;
    if (role == Qt::TextAlignmentRole) {
        const bool number = std::holds_alternative<float>(value)
                            || std::holds_alternative<double>(value);
        // Numbers are right-aligned and everything else left-aligned, all centred vertically.
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    // Row headers carry the note too: its text as the tip and, on warning rows, the tint behind
    // and the red number.
    if (orientation == Qt::Vertical
        && (role == Qt::ToolTipRole || role == Qt::BackgroundRole || role == Qt::ForegroundRole)) {
        const RowNote& note = Note(section);
        if (role == Qt::ToolTipRole)
            return note.text.isEmpty() ? QVariant() : QVariant(note.text);
        if (!note.warning)
            return {};
        return role == Qt::BackgroundRole ? kWarningTint : kWarningText;
    }
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < m_headers.size() ? m_headers[section] : QString();
    // Row headers count from 1.
    return QString::number(section + 1);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    // Never editable: cells change only through SetCell.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void GridModel::SetNoteSource(NoteSource source)
{
    // Setting a new source refreshes every row, since any note may now differ.
    m_notes = std::move(source);
    NotesChanged();
}

void GridModel::NotesChanged()
{
    // While held, only a flag is set; ReleaseAnnouncements then refreshes everything.
    if (m_holding) {
        m_notesHeld = true;
        return;
    }
    if (m_rows == 0)
        return;
    // Covers every cell and every row header, because both the tint and the tip depend on the
    // note.
    Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
    Q_EMIT headerDataChanged(Qt::Vertical, 0, m_rows - 1);
}

const RowNote& GridModel::Note(int row) const
{
    static const RowNote none;
    // With no source, or for a row outside the table, this gives a shared empty note with no text
    // and no warning.
    return m_notes && row >= 0 && row < m_rows ? m_notes(row) : none;
}

void GridModel::SetRowCount(int rows)
{
    // Negative counts become 0. Example: with 3 columns, growing from 2 rows to 4 resizes the
    // cells from 6 to 12 and announces rows 2 and 3 as inserted.
    rows = std::max(rows, 0);
    if (rows > m_rows) {
        beginInsertRows({}, m_rows, rows - 1);
        // The storage is row-major, so resizing keeps existing cells at their offsets.
        m_cells.resize(static_cast<std::size_t>(rows) * m_headers.size());
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        beginRemoveRows({}, rows, m_rows - 1);
        m_cells.resize(static_cast<std::size_t>(rows) * m_headers.size());
        m_rows = rows;
        endRemoveRows();
    }
}

void GridModel::SetCell(int row, int column, CellValue value)
{
    // Positions outside the table are ignored, with no signal.
    if (row < 0 || row >= m_rows || column < 0 || column >= m_headers.size())
        return;
    m_cells[CellOffset(row, column)] = std::move(value);
    if (!m_holding) {
        const QModelIndex cell = index(row, column);
        Q_EMIT dataChanged(cell, cell);
        return;
    }
    // Held changes widen a single range from the lowest to the highest row touched, so rows in
    // between are announced even if untouched.
    m_firstHeldRow = m_firstHeldRow < 0 ? row : std::min(m_firstHeldRow, row);
    m_lastHeldRow = std::max(m_lastHeldRow, row);
}

void GridModel::HoldAnnouncements() { m_holding = true; }

void GridModel::ReleaseAnnouncements()
{
    m_holding = false;
    const int first = m_firstHeldRow;
    // Clamped because rows may have been removed while holding. Example: held rows 4 to 9 with 6
    // rows now gives rows 4 to 5.
    const int last = std::min(m_lastHeldRow, m_rows - 1);
    const bool notes = std::exchange(m_notesHeld, false);
    m_firstHeldRow = m_lastHeldRow = -1;
    // A held note change refreshes every row, and that covers the held cells as well.
    if (notes) {
        NotesChanged();
        return;
    }
    // When nothing was held, or every held row has since been removed, nothing is announced.
    if (first < 0 || first > last)
        return;
    Q_EMIT dataChanged(index(first, 0), index(last, columnCount() - 1));
}

QString GridModel::CellText(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_headers.size())
        return {};
    return FormatCell(m_cells[CellOffset(row, column)]);
}

std::size_t GridModel::CellOffset(int row, int column) const
{
    // Example: with 5 headers, row 2 column 3 sits at 2*5+3 = 13.
    return static_cast<std::size_t>(row) * m_headers.size() + column;
}

} // namespace orv::ui
