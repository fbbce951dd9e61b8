/*
 * Presents the document's club list and the heads' extras as one Qt table model of 28 columns: the
 * measurement columns first, then the result columns, with row r standing for slot r+1. Cell text,
 * tips, tints, alignment and sort keys are all built on demand in data() from the list's records.
 * Notes come from a memo that follows the model's own row signals. Each edit validates its input,
 * then wraps the list and heads changes in matching begin/end calls so that the views, the order
 * proxy and the memo all shift together; a removal spread over many runs is announced as one
 * reset.
 */
#include "ui/main/club_table.h"

#include "numeric/number_text.h"
#include "ui/platform/readings_text.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace orv::ui {
namespace {

// What the table keeps by slot beside the list (types, readings), after
// `count` clubs went from `slot` on.
// A row whose readings have findings: a warm tint, the row number in red.
const QColor kWarningTint(0xFF, 0xE8, 0xB0);
const QColor kWarningText(0xA0, 0x10, 0x10);

// The results grid shows each result rounded to this many decimals.
constexpr int kResultDecimals = 3;

// The measurements grid: number and name, then the entered reals in the
// table's order; the results grid: the results in theirs.
constexpr int kFirstEnteredReal = 2;
// The measurements grid is No., Name and then every entered real; if the count of entered reals
// changes, this fails at compile time rather than letting columns spill into the results grid.
static_assert(kFirstEnteredReal + kEnteredReals.size() == kGridColumns);
static_assert(kResultReals.size() == kGridColumns);

// Only columns 0 and 1 (No., Name) are text. This decides both their left alignment and their
// comparison as text when sorted.
bool IsText(int column) { return column < kFirstEnteredReal; }

// Above this many runs of neighbouring rows, a removal is announced as a
// full reset: each run's announcement costs the views a pass over every row.
constexpr std::size_t kMostRunsAnnounced = 32;

// The runs of consecutive slots in ascending `slots`: (first slot, count).
std::vector<std::pair<int, int>> Runs(const std::vector<int>& slots)
{
    // Expects ascending slots. For example, {3,4,5,9,10} gives (3,3),(9,2). A repeated slot starts
    // a new run of one, and empty input gives no runs.
    std::vector<std::pair<int, int>> runs;
    for (const int slot : slots) {
        if (!runs.empty() && runs.back().first + runs.back().second == slot)
            ++runs.back().second;
        else
            runs.emplace_back(slot, 1);
    }
    return runs;
}

// No. or Name, as the list holds it.
const std::string& ListText(const ClubMeasurements& m, int column)
{
    // Any column other than 0 gives the Name, so callers pass only text columns.
    return column == 0 ? m.ClubNo : m.ClubName;
}

float EnteredReal(const ClubMeasurements& m, int column)
{
    // Indexes the table of entered-real members from column 2, so column 2 reads kEnteredReals[0].
    // The column must lie in [2, 14).
    return m.*kEnteredReals[static_cast<std::size_t>(column - kFirstEnteredReal)].member;
}

QString MeasurementText(const ClubMeasurements& m, int column)
{
    return IsText(column) ? QString::fromStdString(ListText(m, column))
                          : QString::fromStdString(FormatSingle(EnteredReal(m, column)));
}

// A result by its column of the results grid (from 0).
float Result(const ClubResults& r, int column)
{
    // The column counts from the results grid's first column, so table column 14 reads
    // kResultReals[0].
    return r.*kResultReals[static_cast<std::size_t>(column)].member;
}

QString ResultText(const ClubResults& r, int column)
{
    // Only the shown text is rounded; SortNumber still hands the unrounded float to the order.
    const double rounded = RoundHalfEven(Result(r, column), kResultDecimals);
    return QString::fromStdString(FormatGeneral(rounded, kDoubleDigits));
}

} // namespace

// m_clubs and m_heads refer to the document's own list and extras. A replacement of the document
// is wrapped in a full reset, and a change of judging forgets every note and re-announces them
// all.
ClubTable::ClubTable(Document& document, QObject* parent)
    : QAbstractTableModel(parent)
    , m_document(document)
    , m_clubs(document.Clubs())
    , m_heads(document.Heads())
    , m_notes(document)
{
    connect(&document, &Document::AboutToBeReplaced, this, &ClubTable::beginResetModel);
    connect(&document, &Document::Replaced, this, &ClubTable::endResetModel);
    connect(&document, &Document::JudgingChanged, this, [this] {
        m_notes.Forget();
        AnnounceNotes();
    });
    // Connected before any view is, so that a view asking for a note when it
    // hears of a change gets the note of the changed row.
    connect(this, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { m_notes.RowsInserted(first, last); });
    // Removed rows take their cached notes with them, so the notes after them shift up in step
    // with the rows.
    connect(this, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { m_notes.RowsRemoved(first, last); });
    connect(this, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                // Only the rows of a change reach the memo, so a change confined to the result
                // columns still renews the whole row's note.
                m_notes.RowsChanged(topLeft.row(), bottomRight.row());
            });
    connect(this, &QAbstractItemModel::modelReset, this, [this] { m_notes.Reset(); });
}

const QStringList& ClubTable::Headers()
{
    // Holds 28 entries, one per table column. Volume appears twice: the entered one in column 3
    // and the result in column 27.
    static const QStringList headers = {
        QStringLiteral("No."),     QStringLiteral("Name"),      QStringLiteral("Mass"),
        QStringLiteral("Volume"),  QStringLiteral("CM_x"),      QStringLiteral("CM_y"),
        QStringLiteral("CM_z"),    QStringLiteral("I_xx"),      QStringLiteral("I_yy"),
        QStringLiteral("I_zz"),    QStringLiteral("I_xy"),      QStringLiteral("I_yz"),
        QStringLiteral("I_zx"),    QStringLiteral("Lie Angle"), QStringLiteral("Eigen-X"),
        QStringLiteral("Eigen-Y"), QStringLiteral("Eigen-Z"),   QStringLiteral("Ths(X)"),
        QStringLiteral("Ths(Y)"),  QStringLiteral("Ths(Z)"),    QStringLiteral("Phs(X)"),
        QStringLiteral("Phs(Y)"),  QStringLiteral("Phs(Z)"),    QStringLiteral("Ixx_c"),
        QStringLiteral("Iyy_c"),   QStringLiteral("Izz_c"),     QStringLiteral("Izc'"),
        QStringLiteral("Volume"),
    };
    return headers;
}

QString ClubTable::StoredUnitTip(int column)
{
    static const QString kMoment = QStringLiteral("kg\u00B7cm\u00B2");
    static const QString kDegrees = QStringLiteral("degrees");
    // By column: the measurements' (after No. and Name), then the results'.
    static const QString kUnits[kTableColumns] = {
        {},
        {},
        QStringLiteral("g"),
        QStringLiteral("cc"),
        QStringLiteral("mm"),
        QStringLiteral("mm"),
        QStringLiteral("mm"),
        kMoment,
        kMoment,
        kMoment,
        kMoment,
        kMoment,
        kMoment,
        kDegrees,
        kMoment,
        kMoment,
        kMoment,
        kDegrees,
        kDegrees,
        kDegrees,
        kDegrees,
        kDegrees,
        kDegrees,
        kMoment,
        kMoment,
        kMoment,
        kMoment,
        QStringLiteral("cc"),
    };
    // For example, column 2 gives "Mass in g, as stored; …". Columns out of range or without a
    // unit give no tip.
    if (column < 0 || column >= kTableColumns || kUnits[column].isEmpty())
        return {};
    return QStringLiteral("%1 in %2, as stored; the head window and the report use the units "
                          "chosen in Head, Units")
        .arg(Headers()[column], kUnits[column]);
}

int ClubTable::rowCount(const QModelIndex& parent) const
{
    // Slot 0 is the spare and has no row, so N clubs make N rows.
    return parent.isValid() ? 0 : m_clubs.HighestIndex();
}

int ClubTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kTableColumns;
}

QString ClubTable::Text(int row, int column) const
{
    const ClubRecord& club = m_clubs.At(row + 1);
    // Columns below kResultColumn read the measurements; the rest read the results, shifted so
    // that column 14 is the first result.
    return column < kResultColumn ? MeasurementText(club.Measurements, column)
                                  : ResultText(club.Results, column - kResultColumn);
}

QVariant ClubTable::data(const QModelIndex& index, int role) const
{
    // A row past the last club gives an empty value for every role.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    const int column = index.column();
    const bool result = column >= kResultColumn;
    switch (role) {
    case Qt::DisplayRole:
        return Text(row, column);
    case Qt::ToolTipRole: {
        // The tip shows a number a narrow column cuts short, and in the
        // results grid what the row's readings give cause to say.
        const QString text = Text(row, column);
        // The memo is mutable, so this const call may work out the note and keep it.
        const QString& note = Note(row).text;
        // Only the results grid's tips carry the note; measurement tips show just the text.
        return !result || note.isEmpty() ? text : text + QStringLiteral("\n\n") + note;
    }
    case Qt::BackgroundRole:
        return result && Note(row).warning ? QVariant(kWarningTint) : QVariant();
    case Qt::TextAlignmentRole:
        // The texts No. and Name are left-aligned; every number is right-aligned.
        return QVariant::fromValue(Qt::AlignVCenter
                                   | (!result && IsText(column) ? Qt::AlignLeft : Qt::AlignRight));
    case NoteTextRole:
        return Note(row).text;
    case NoteWarningRole:
        return Note(row).warning;
    case SortKeyRole:
        // These are the same keys that ClubOrder::lessThan reads directly, without going through a
        // QVariant.
        return SortsAsText(column) ? QVariant(QString::fromStdString(SortText(row, column)))
                                   : QVariant(SortNumber(row, column));
    default:
        return {};
    }
}

bool ClubTable::SortsAsText(int column) { return IsText(column); }

// Returns a reference into the list's record, which holds only while the list itself is unchanged.
const std::string& ClubTable::SortText(int row, int column) const
{
    return ListText(m_clubs.At(row + 1).Measurements, column);
}

float ClubTable::SortNumber(int row, int column) const
{
    const ClubRecord& club = m_clubs.At(row + 1);
    return column < kResultColumn ? EnteredReal(club.Measurements, column)
                                  : Result(club.Results, column - kResultColumn);
}

QVariant ClubTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Every header, in both orientations, is centred.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    if (orientation == Qt::Vertical
        && (role == Qt::ToolTipRole || role == Qt::BackgroundRole || role == Qt::ForegroundRole)) {
        const RowNote& note = Note(section);
        if (role == Qt::ToolTipRole) {
            // The tip joins the note and the readings mark with a blank line only when both are
            // present; with just one of them, that one alone is the tip.
            const QString mark = ReadingsMark(HeadAt(section + 1).readings);
            const QString tip = note.text.isEmpty() || mark.isEmpty()
                                    ? QString(note.text + mark)
                                    : QString(note.text + QStringLiteral("\n\n") + mark);
            return tip.isEmpty() ? QVariant() : QVariant(tip);
        }
        // A row without a warning gets no colours, so the header keeps the view's defaults.
        if (!note.warning)
            return {};
        return role == Qt::BackgroundRole ? kWarningTint : kWarningText;
    }
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole)
        return StoredUnitTip(section);
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < Headers().size() ? Headers()[section] : QString();
    // A row's header is its slot number, 1..N.
    return QString::number(section + 1);
}

Qt::ItemFlags ClubTable::flags(const QModelIndex& index) const
{
    // Cells can be selected but not edited in place; changes go through the edit methods below.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ClubTable::AppendEmpty()
{
    // The new row goes after the last one. The full list throws before beginInsertRows, so no
    // insertion is left half-announced.
    const int row = m_clubs.HighestIndex();
    if (row >= kMaxClubs)
        throw ClubListFull();
    beginInsertRows({}, row, row);
    m_clubs.AppendEmpty();
    endInsertRows();
}

void ClubTable::Remove(int slot)
{
    if (slot < 1 || slot > m_clubs.HighestIndex())
        throw std::out_of_range("No club to remove at this row");
    beginRemoveRows({}, slot - 1, slot - 1);
    m_clubs.Remove(slot);
    // The heads' extras are erased at the same slot, so each club keeps its own extras.
    m_heads.Erase(static_cast<std::size_t>(slot), 1);
    endRemoveRows();
}

void ClubTable::Insert(int slot, ClubRecord record, HeadExtras head)
{
    // Slot N+1 is allowed and appends after the last club.
    if (slot < 1 || slot > m_clubs.HighestIndex() + 1)
        throw std::out_of_range("No row to insert a club at");
    if (m_clubs.HighestIndex() >= kMaxClubs)
        throw ClubListFull();
    beginInsertRows({}, slot - 1, slot - 1);
    m_clubs.Insert(slot, std::move(record));
    m_heads.Insert(static_cast<std::size_t>(slot), std::span(&head, 1));
    endInsertRows();
}

void ClubTable::Store(int slot, const ClubRecord& record)
{
    // Slot 0 is stored like any other but announced to nobody, since no row shows it.
    m_clubs.Store(slot, record.Measurements, record.Results);
    if (slot >= 1)
        Q_EMIT dataChanged(index(slot - 1, 0), index(slot - 1, kTableColumns - 1));
}

void ClubTable::RemoveSlots(const std::vector<int>& slots)
{
    // Every slot is checked before anything is removed, so a single bad slot changes nothing.
    for (const int slot : slots) {
        if (slot < 1 || slot > m_clubs.HighestIndex())
            throw std::out_of_range("No club to remove at this row");
    }
    const std::vector<std::pair<int, int>> runs = Runs(slots);
    // For example, 40 runs exceed the 32 allowed, so the whole removal is a single reset instead
    // of 40 row removals.
    const bool announceRuns = runs.size() <= kMostRunsAnnounced;
    if (!announceRuns)
        beginResetModel();
    // From the last run back, so that each run's slots are still its own.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        if (announceRuns)
            beginRemoveRows({}, run->first - 1, run->first + run->second - 2);
        m_clubs.RemoveRange(run->first, run->second);
        m_heads.Erase(static_cast<std::size_t>(run->first), static_cast<std::size_t>(run->second));
        if (announceRuns)
            endRemoveRows();
    }
    if (!announceRuns)
        endResetModel();
}

void ClubTable::InsertSlots(const std::vector<int>& slots, std::vector<ClubRecord> records,
                            std::span<const HeadExtras> heads)
{
    if (slots.size() != records.size() || (!heads.empty() && heads.size() != records.size()))
        throw std::invalid_argument("A slot for every club to insert");
    // The room for every club is checked before any run goes in.
    if (records.size() > static_cast<std::size_t>(kMaxClubs - m_clubs.HighestIndex()))
        throw ClubListFull();
    std::size_t next = 0;
    // Each run's slots are where its clubs will stand once all are in. For example, {2,3,7}
    // inserts two clubs at 2, then one at 7 in the list now two longer.
    for (const auto& [first, count] : Runs(slots)) {
        std::vector<ClubRecord> run(std::make_move_iterator(records.begin() + next),
                                    std::make_move_iterator(records.begin() + next + count));
        next += count;
        // Each run is checked against the list as the earlier runs have left it.
        if (first < 1 || first > m_clubs.HighestIndex() + 1)
            throw std::out_of_range("No row to insert a club at");
        beginInsertRows({}, first - 1, first + count - 2);
        m_clubs.InsertRange(first, std::move(run));
        if (heads.empty()) {
            // With no extras given, each club gets default extras, so the heads stay aligned with
            // the list.
            const std::vector<HeadExtras> none(static_cast<std::size_t>(count));
            m_heads.Insert(static_cast<std::size_t>(first), none);
        } else {
            // next has already moved past this run, so next - count is where the run's extras
            // start.
            m_heads.Insert(static_cast<std::size_t>(first),
                           heads.subspan(next - static_cast<std::size_t>(count),
                                         static_cast<std::size_t>(count)));
        }
        endInsertRows();
    }
}

void ClubTable::StoreSpare(const ClubRecord& record) { Store(0, record); }

void ClubTable::ResetList()
{
    const int rows = m_clubs.HighestIndex();
    // With no clubs there are no rows to announce, and beginRemoveRows needs first <= last.
    if (rows == 0) {
        m_clubs.Reset();
        m_heads.Clear();
        return;
    }
    beginRemoveRows({}, 0, rows - 1);
    m_clubs.Reset();
    m_heads.Clear();
    endRemoveRows();
}

void ClubTable::Refresh()
{
    beginResetModel();
    endResetModel();
}

const RowNote& ClubTable::Note(int row) const { return m_notes.NoteAt(row); }

void ClubTable::SetHead(int slot, HeadExtras head)
{
    if (slot < 1 || slot > m_clubs.HighestIndex())
        throw std::out_of_range("No club to set the extras of at this row");
    // The old extras are compared before Set replaces them: a new type or new readings means the
    // notes are judged again.
    const HeadExtras& before = HeadAt(slot);
    const bool judgedAgain = head.type != before.type || head.readings != before.readings;
    const bool newNominal = head.nominal != before.nominal;
    m_heads.Set(static_cast<std::size_t>(slot), std::move(head));
    // The whole row is announced, and through the constructor's dataChanged connection this also
    // renews its note.
    Q_EMIT dataChanged(index(slot - 1, 0), index(slot - 1, kTableColumns - 1));
    if (judgedAgain)
        AnnounceNotes();
    if (newNominal)
        Q_EMIT NominalChanged(slot);
}

void ClubTable::SetUncertainties(const InputUncertainties& uncertainties)
{
    m_notes.SetUncertainties(uncertainties);
    AnnounceNotes();
}

void ClubTable::AnnounceNotes()
{
    const int rows = rowCount();
    // With no rows there is nothing to announce, and index(rows - 1, …) would be invalid.
    if (rows == 0)
        return;
    // Only the parts that show notes are announced: the result columns' cells and the row headers.
    Q_EMIT dataChanged(index(0, kResultColumn), index(rows - 1, kTableColumns - 1));
    Q_EMIT headerDataChanged(Qt::Vertical, 0, rows - 1);
}

} // namespace orv::ui
