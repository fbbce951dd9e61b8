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
template <typename T> void EraseSlots(std::vector<T>& bySlot, int slot, std::size_t count)
{
    const auto first = std::min(static_cast<std::size_t>(slot), bySlot.size());
    const auto last = std::min(first + count, bySlot.size());
    bySlot.erase(bySlot.begin() + static_cast<std::ptrdiff_t>(first),
                 bySlot.begin() + static_cast<std::ptrdiff_t>(last));
}

// ... and after a club came in at `slot` with its `value`: kept only as far
// as a club has one that is not `none`.
template <typename T> void InsertSlot(std::vector<T>& bySlot, int slot, T value, const T& none)
{
    const auto at = static_cast<std::size_t>(slot);
    if (at < bySlot.size() || value != none) {
        bySlot.resize(std::max(bySlot.size(), at), none);
        bySlot.insert(bySlot.begin() + slot, std::move(value));
    }
}

// A row whose readings have findings: a warm tint, the row number in red.
const QColor kWarningTint(0xFF, 0xE8, 0xB0);
const QColor kWarningText(0xA0, 0x10, 0x10);

// The results grid shows each result rounded to this many decimals.
constexpr int kResultDecimals = 3;

// The measurements grid: number and name, then the entered reals in the
// table's order; the results grid: the results in theirs.
constexpr int kFirstEnteredReal = 2;
static_assert(kFirstEnteredReal + kEnteredReals.size() == kGridColumns);
static_assert(kResultReals.size() == kGridColumns);

bool IsText(int column) { return column < kFirstEnteredReal; }

// Above this many runs of neighbouring rows, a removal is announced as a
// full reset: each run's announcement costs the views a pass over every row.
constexpr std::size_t kMostRunsAnnounced = 32;

// The runs of consecutive slots in ascending `slots`: (first slot, count).
std::vector<std::pair<int, int>> Runs(const std::vector<int>& slots)
{
    std::vector<std::pair<int, int>> runs;
    for (const int slot : slots) {
        if (!runs.empty() && runs.back().first + runs.back().second == slot)
            ++runs.back().second;
        else
            runs.emplace_back(slot, 1);
    }
    return runs;
}

float SortValue(const ClubRecord& club, int column)
{
    return column < kResultColumn
               ? club.Measurements
                     .*kEnteredReals[static_cast<std::size_t>(column - kFirstEnteredReal)].member
               : club.Results
                     .*kResultReals[static_cast<std::size_t>(column - kResultColumn)].member;
}

// -1, 0 or 1 as `a` reads before, as or after `b`: letters without regard
// to case, runs of digits by their value ("2" before "10"); collators of
// the C locale have no numeric mode. `Chars` tells a character's folded
// case and whether it is a digit, for the texts' own characters.
template <typename Chars> int NaturalCompare(typename Chars::View a, typename Chars::View b)
{
    using View = typename Chars::View;
    decltype(a.size()) i = 0;
    decltype(a.size()) j = 0;
    while (i < a.size() && j < b.size()) {
        if (Chars::IsDigit(a[i]) && Chars::IsDigit(b[j])) {
            const auto startA = i;
            const auto startB = j;
            while (i < a.size() && Chars::IsDigit(a[i]))
                ++i;
            while (j < b.size() && Chars::IsDigit(b[j]))
                ++j;
            // Leading zeros aside, the longer run is the larger number.
            View runA = a.mid(startA, i - startA);
            View runB = b.mid(startB, j - startB);
            while (runA.size() > 1 && runA.front() == u'0')
                runA = runA.mid(1);
            while (runB.size() > 1 && runB.front() == u'0')
                runB = runB.mid(1);
            if (runA.size() != runB.size())
                return runA.size() < runB.size() ? -1 : 1;
            if (const int order = runA.compare(runB); order != 0)
                return order < 0 ? -1 : 1;
            continue;
        }
        const auto left = Chars::Folded(a[i]);
        const auto right = Chars::Folded(b[j]);
        if (left != right)
            return left < right ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return 0;
}

struct UnicodeChars {
    using View = QStringView;
    static bool IsDigit(QChar c) { return c.isDigit(); }
    static char16_t Folded(QChar c) { return c.toCaseFolded().unicode(); }
};

// For ASCII, the same as UnicodeChars, without a QString for each text:
// sorting the largest document by name compares a million pairs.
struct AsciiChars {
    // std::string_view with QStringView's mid.
    struct View : std::string_view {
        View(std::string_view text)
            : std::string_view(text)
        {
        }
        [[nodiscard]] View mid(std::size_t pos, std::size_t n = npos) const
        {
            return substr(pos, n);
        }
    };
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static char Folded(char c)
    {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
};

bool IsAscii(std::string_view text)
{
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

int NaturalCompare(const std::string& a, const std::string& b)
{
    if (IsAscii(a) && IsAscii(b))
        return NaturalCompare<AsciiChars>(std::string_view(a), std::string_view(b));
    const QString wideA = QString::fromStdString(a);
    const QString wideB = QString::fromStdString(b);
    return NaturalCompare<UnicodeChars>(wideA, wideB);
}

QString MeasurementText(const ClubMeasurements& m, int column)
{
    if (column == 0)
        return QString::fromStdString(m.ClubNo);
    if (column == 1)
        return QString::fromStdString(m.ClubName);
    return QString::fromStdString(FormatSingle(
        m.*kEnteredReals[static_cast<std::size_t>(column - kFirstEnteredReal)].member));
}

QString ResultText(const ClubResults& r, int column)
{
    const double rounded = RoundHalfEven(r.*kResultReals[static_cast<std::size_t>(column)].member,
                                         kResultDecimals);
    return QString::fromStdString(FormatGeneral(rounded, kDoubleDigits));
}

} // namespace

ClubTable::ClubTable(ClubList& clubs, QObject* parent)
    : QAbstractTableModel(parent)
    , m_clubs(clubs)
    , m_notes(clubs, m_types)
{
    m_notes.SetReadings(&m_readings);
    // Connected before any view is, so that a view asking for a note when it
    // hears of a change gets the note of the changed row.
    connect(this, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { m_notes.RowsInserted(first, last); });
    connect(this, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { m_notes.RowsRemoved(first, last); });
    connect(this, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                m_notes.RowsChanged(topLeft.row(), bottomRight.row());
            });
    connect(this, &QAbstractItemModel::modelReset, this, [this] { m_notes.Reset(); });
}

const QStringList& ClubTable::Headers()
{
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
    if (column < 0 || column >= kTableColumns || kUnits[column].isEmpty())
        return {};
    return QStringLiteral("%1 in %2, as stored; the head window and the report use the units "
                          "chosen in Head, Units")
        .arg(Headers()[column], kUnits[column]);
}

int ClubTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_clubs.HighestIndex();
}

int ClubTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kTableColumns;
}

QString ClubTable::Text(int row, int column) const
{
    const ClubRecord& club = m_clubs.At(row + 1);
    return column < kResultColumn ? MeasurementText(club.Measurements, column)
                                  : ResultText(club.Results, column - kResultColumn);
}

QVariant ClubTable::data(const QModelIndex& index, int role) const
{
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
        const QString& note = Note(row).text;
        return !result || note.isEmpty() ? text : text + QStringLiteral("\n\n") + note;
    }
    case Qt::BackgroundRole:
        return result && Note(row).warning ? QVariant(kWarningTint) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter
                                   | (!result && IsText(column) ? Qt::AlignLeft : Qt::AlignRight));
    case NoteTextRole:
        return Note(row).text;
    case NoteWarningRole:
        return Note(row).warning;
    default:
        return {};
    }
}

QVariant ClubTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    if (orientation == Qt::Vertical
        && (role == Qt::ToolTipRole || role == Qt::BackgroundRole || role == Qt::ForegroundRole)) {
        const RowNote& note = Note(section);
        if (role == Qt::ToolTipRole) {
            const QString mark = ReadingsMark(ReadingsAt(section + 1));
            const QString tip = note.text.isEmpty() || mark.isEmpty()
                                    ? QString(note.text + mark)
                                    : QString(note.text + QStringLiteral("\n\n") + mark);
            return tip.isEmpty() ? QVariant() : QVariant(tip);
        }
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
    return QString::number(section + 1);
}

Qt::ItemFlags ClubTable::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ClubTable::AppendEmpty()
{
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
    EraseTypes(slot, 1);
    EraseNominals(slot, 1);
    EraseReadings(slot, 1);
    EraseSlots(m_lots, slot, 1);
    endRemoveRows();
}

void ClubTable::Insert(int slot, ClubRecord record, HeadType type,
                       std::optional<HeadNominal> nominal)
{
    if (slot < 1 || slot > m_clubs.HighestIndex() + 1)
        throw std::out_of_range("No row to insert a club at");
    if (m_clubs.HighestIndex() >= kMaxClubs)
        throw ClubListFull();
    beginInsertRows({}, slot - 1, slot - 1);
    m_clubs.Insert(slot, std::move(record));
    InsertType(slot, type);
    InsertNominal(slot, std::move(nominal));
    InsertReadings(slot, {});
    InsertSlot(m_lots, slot, HeadLot{}, HeadLot{});
    endInsertRows();
}

void ClubTable::Store(int slot, const ClubRecord& record)
{
    m_clubs.Store(slot, record.Measurements, record.Results);
    if (slot >= 1)
        Q_EMIT dataChanged(index(slot - 1, 0), index(slot - 1, kTableColumns - 1));
}

void ClubTable::EraseTypes(int slot, std::size_t count) { EraseSlots(m_types, slot, count); }

void ClubTable::InsertType(int slot, HeadType type)
{
    InsertSlot(m_types, slot, type, HeadType::Unspecified);
}

void ClubTable::EraseNominals(int slot, std::size_t count)
{
    const auto first = std::min(static_cast<std::size_t>(slot), m_nominals.size());
    const auto last = std::min(first + count, m_nominals.size());
    m_nominals.erase(m_nominals.begin() + static_cast<std::ptrdiff_t>(first),
                     m_nominals.begin() + static_cast<std::ptrdiff_t>(last));
}

void ClubTable::InsertNominal(int slot, std::optional<HeadNominal> nominal)
{
    // Kept only as far as a club has one, as the types are.
    const auto at = static_cast<std::size_t>(slot);
    if (at < m_nominals.size() || nominal) {
        m_nominals.resize(std::max(m_nominals.size(), at));
        m_nominals.insert(m_nominals.begin() + slot, std::move(nominal));
    }
}

void ClubTable::RemoveSlots(const std::vector<int>& slots)
{
    for (const int slot : slots) {
        if (slot < 1 || slot > m_clubs.HighestIndex())
            throw std::out_of_range("No club to remove at this row");
    }
    const std::vector<std::pair<int, int>> runs = Runs(slots);
    const bool announceRuns = runs.size() <= kMostRunsAnnounced;
    if (!announceRuns)
        beginResetModel();
    // From the last run back, so that each run's slots are still its own.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        if (announceRuns)
            beginRemoveRows({}, run->first - 1, run->first + run->second - 2);
        m_clubs.RemoveRange(run->first, run->second);
        EraseTypes(run->first, run->second);
        EraseNominals(run->first, run->second);
        EraseReadings(run->first, static_cast<std::size_t>(run->second));
        EraseSlots(m_lots, run->first, static_cast<std::size_t>(run->second));
        if (announceRuns)
            endRemoveRows();
    }
    if (!announceRuns)
        endResetModel();
}

void ClubTable::InsertSlots(const std::vector<int>& slots, std::vector<ClubRecord> records,
                            const std::vector<HeadType>& types,
                            const std::vector<std::optional<HeadNominal>>& nominals,
                            const std::vector<HeadReadings>& readings,
                            const std::vector<HeadLot>& lots)
{
    if (slots.size() != records.size() || (!types.empty() && types.size() != records.size())
        || (!nominals.empty() && nominals.size() != records.size())
        || (!readings.empty() && readings.size() != records.size())
        || (!lots.empty() && lots.size() != records.size()))
        throw std::invalid_argument("A slot for every club to insert");
    if (records.size() > static_cast<std::size_t>(kMaxClubs - m_clubs.HighestIndex()))
        throw ClubListFull();
    std::size_t next = 0;
    for (const auto& [first, count] : Runs(slots)) {
        std::vector<ClubRecord> run(std::make_move_iterator(records.begin() + next),
                                    std::make_move_iterator(records.begin() + next + count));
        next += count;
        if (first < 1 || first > m_clubs.HighestIndex() + 1)
            throw std::out_of_range("No row to insert a club at");
        beginInsertRows({}, first - 1, first + count - 2);
        m_clubs.InsertRange(first, std::move(run));
        const std::size_t firstRecord = next - static_cast<std::size_t>(count);
        for (int i = 0; i < count; ++i) {
            const std::size_t record = firstRecord + static_cast<std::size_t>(i);
            InsertType(first + i, types.empty() ? HeadType::Unspecified : types[record]);
            if (!nominals.empty())
                InsertNominal(first + i, nominals[record]);
            InsertReadings(first + i, readings.empty() ? HeadReadings{} : readings[record]);
            InsertSlot(m_lots, first + i, lots.empty() ? HeadLot{} : lots[record], HeadLot{});
        }
        endInsertRows();
    }
}

bool ClubTable::LessThan(int rowA, int rowB, int column) const
{
    const ClubMeasurements& a = m_clubs.At(rowA + 1).Measurements;
    const ClubMeasurements& b = m_clubs.At(rowB + 1).Measurements;
    if (column < kFirstEnteredReal) {
        const std::string& textA = column == 0 ? a.ClubNo : a.ClubName;
        const std::string& textB = column == 0 ? b.ClubNo : b.ClubName;
        return NaturalCompare(textA, textB) < 0;
    }
    const float valueA = SortValue(m_clubs.At(rowA + 1), column);
    const float valueB = SortValue(m_clubs.At(rowB + 1), column);
    if (std::isnan(valueA) || std::isnan(valueB))
        return !std::isnan(valueA) && std::isnan(valueB);
    return valueA < valueB;
}

void ClubTable::StoreSpare(const ClubRecord& record) { Store(0, record); }

void ClubTable::ResetList()
{
    const int rows = m_clubs.HighestIndex();
    m_types.clear();
    m_nominals.clear();
    m_readings.clear();
    m_lots.clear();
    if (rows == 0) {
        m_clubs.Reset();
        return;
    }
    beginRemoveRows({}, 0, rows - 1);
    m_clubs.Reset();
    endRemoveRows();
}

void ClubTable::Refresh()
{
    beginResetModel();
    endResetModel();
}

const RowNote& ClubTable::Note(int row) const { return m_notes.NoteAt(row); }

void ClubTable::SetJudging(const MeasuringFrame& frame, std::vector<HeadType> types)
{
    m_types = std::move(types);
    m_frame = frame;
    m_notes.SetFrame(frame);
    AnnounceNotes();
}

void ClubTable::SetType(int slot, HeadType type)
{
    if (slot < 1 || slot > m_clubs.HighestIndex())
        throw std::out_of_range("No club to set the type of at this row");
    const auto at = static_cast<std::size_t>(slot);
    m_types.resize(std::max(m_types.size(), at + 1), HeadType::Unspecified);
    m_types[at] = type;
    m_notes.RowsChanged(slot - 1, slot - 1);
    AnnounceNotes();
}

void ClubTable::EraseReadings(int slot, std::size_t count) { EraseSlots(m_readings, slot, count); }

void ClubTable::InsertReadings(int slot, HeadReadings readings)
{
    InsertSlot(m_readings, slot, std::move(readings), HeadReadings{});
}

void ClubTable::SetReadings(std::vector<HeadReadings> readings)
{
    m_readings = std::move(readings);
    m_notes.Forget();
    AnnounceNotes();
}

const HeadLot& ClubTable::LotAt(int slot) const
{
    static const HeadLot kNone;
    return slot >= 0 && static_cast<std::size_t>(slot) < m_lots.size()
               ? m_lots[static_cast<std::size_t>(slot)]
               : kNone;
}

void ClubTable::SetLot(int slot, HeadLot lot)
{
    if (slot < 1 || slot > m_clubs.HighestIndex())
        throw std::out_of_range("No club to set the lot of at this row");
    const auto at = static_cast<std::size_t>(slot);
    m_lots.resize(std::max(m_lots.size(), at + 1));
    m_lots[at] = std::move(lot);
}

void ClubTable::SetDecision(const DecisionRule& rule)
{
    if (rule == m_decision)
        return;
    m_decision = rule;
    m_notes.SetDecision(rule);
    AnnounceNotes();
}

const HeadReadings& ClubTable::ReadingsAt(int slot) const
{
    static const HeadReadings kNone;
    return slot >= 0 && static_cast<std::size_t>(slot) < m_readings.size()
               ? m_readings[static_cast<std::size_t>(slot)]
               : kNone;
}

void ClubTable::SetReadingsAt(int slot, HeadReadings readings)
{
    if (slot < 1 || slot > m_clubs.HighestIndex())
        throw std::out_of_range("No club to keep the readings of at this row");
    const auto at = static_cast<std::size_t>(slot);
    m_readings.resize(std::max(m_readings.size(), at + 1));
    m_readings[at] = std::move(readings);
    m_notes.RowsChanged(slot - 1, slot - 1);
    AnnounceNotes();
}

HeadType ClubTable::TypeAt(int slot) const
{
    return slot >= 0 && static_cast<std::size_t>(slot) < m_types.size()
               ? m_types[static_cast<std::size_t>(slot)]
               : HeadType::Unspecified;
}

void ClubTable::SetNominals(std::vector<std::optional<HeadNominal>> nominals)
{
    m_nominals = std::move(nominals);
}

const std::optional<HeadNominal>& ClubTable::NominalAt(int slot) const
{
    static const std::optional<HeadNominal> kNone;
    return slot >= 0 && static_cast<std::size_t>(slot) < m_nominals.size()
               ? m_nominals[static_cast<std::size_t>(slot)]
               : kNone;
}

void ClubTable::SetNominal(int slot, std::optional<HeadNominal> nominal)
{
    if (slot < 1 || slot > m_clubs.HighestIndex())
        throw std::out_of_range("No club to set the nominal of at this row");
    const auto at = static_cast<std::size_t>(slot);
    m_nominals.resize(std::max(m_nominals.size(), at + 1));
    m_nominals[at] = std::move(nominal);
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
    if (rows == 0)
        return;
    Q_EMIT dataChanged(index(0, kResultColumn), index(rows - 1, kTableColumns - 1));
    Q_EMIT headerDataChanged(Qt::Vertical, 0, rows - 1);
}

ClubColumnRange::ClubColumnRange(ClubTable& table, int firstColumn, bool notesInRowHeader,
                                 QObject* parent)
    : QSortFilterProxyModel(parent)
    , m_table(table)
    , m_first(firstColumn)
    , m_notesInRowHeader(notesInRowHeader)
{
    // Rows are never filtered, and in the list's order a change of a cell
    // needs no second look at the rows.
    setDynamicSortFilter(false);
    // Connected before the proxy's own handling of the table's changes,
    // which setSourceModel connects, and after it.
    connect(&table, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) {
                // Where rows not yet in the table will stand in the order
                // is not known: many of them are taken to scatter.
                if (last - first + 1 > kMostRunsOneByOne)
                    ListOrderForAWhile();
            });
    connect(&table, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                if (RunsInTheOrder(first, last) > kMostRunsOneByOne)
                    ListOrderForAWhile();
            });
    setSourceModel(&table);
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&table, signal, this, &ClubColumnRange::SortAgain);
}

int ClubColumnRange::RunsInTheOrder(int first, int last) const
{
    if (m_sortColumn < 0)
        return 1;
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(last - first + 1));
    for (int row = first; row <= last; ++row)
        rows.push_back(mapFromSource(m_table.index(row, m_first)).row());
    std::ranges::sort(rows);
    int runs = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        runs += i == 0 || rows[i] != rows[i - 1] + 1 ? 1 : 0;
    return runs;
}

void ClubColumnRange::ListOrderForAWhile()
{
    // The proxy tells the views of each run of rows on its own, each a pass
    // over every row: a thousand passes for an Undo of a large Paste whose
    // heads lie scattered in the order. In the list's order they are one
    // run, told of once, and one sort puts the rows in order again.
    if (m_sortColumn < 0 || m_sortAgain)
        return;
    m_sortAgain = true;
    sort(-1, sortOrder());
}

void ClubColumnRange::SortAgain()
{
    if (std::exchange(m_sortAgain, false))
        sort(0, sortOrder());
}

void ClubColumnRange::SortBy(int tableColumn, Qt::SortOrder order)
{
    const bool sameSort = sortColumn() == (tableColumn >= 0 ? 0 : -1) && sortOrder() == order;
    const bool otherColumn = tableColumn != m_sortColumn;
    m_sortColumn = tableColumn;
    // While sorted, a changed or added club takes its place in the order.
    setDynamicSortFilter(tableColumn >= 0);
    // Whatever table column orders the rows, the proxy sorts "by" its first
    // column and lessThan looks at the table's.
    sort(tableColumn >= 0 ? 0 : -1, order);
    // Sorting by the proxy's column and order again would be no change to
    // it, though the table's column is another.
    if (sameSort && otherColumn)
        invalidate();
}

bool ClubColumnRange::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    return m_table.LessThan(left.row(), right.row(), m_sortColumn);
}

int ClubColumnRange::SlotAt(int row) const
{
    if (row < 1 || row > rowCount())
        return 0;
    return mapToSource(index(row - 1, 0)).row() + 1;
}

int ClubColumnRange::RowOf(int slot) const
{
    if (slot < 1 || slot > m_table.rowCount())
        return 0;
    return mapFromSource(m_table.index(slot - 1, m_first)).row() + 1;
}

bool ClubColumnRange::filterAcceptsColumn(int column, const QModelIndex&) const
{
    return column >= m_first && column < m_first + kGridColumns;
}

QVariant ClubColumnRange::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical && !m_notesInRowHeader
        && (role == Qt::ToolTipRole || role == Qt::BackgroundRole || role == Qt::ForegroundRole))
        return {};
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

} // namespace orv::ui
