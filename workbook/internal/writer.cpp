// The workbook's writer: heads encoded a piece at a time on a thread of
// their own while the rows of the piece before go in, then every other
// table, all checked first to be what the reader takes.
#include "workbook/internal/writer.h"

#include "clubs/club_file.h"
#include "workbook/internal/schema.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orv::workbook_internal {
namespace {

// An empty database in memory, in one buffer of `capacity` bytes that grows
// as it fills, which sqlite3_serialize hands out without a copy.
Database OpenInMemory(std::size_t capacity)
{
    Database database = OpenMemoryDatabase();
    auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(capacity));
    // SQLite owns the buffer from here, even when it refuses it.
    if (buffer == nullptr
        || sqlite3_deserialize(database.get(), "main", buffer, 0,
                               static_cast<sqlite3_int64>(capacity),
                               SQLITE_DESERIALIZE_RESIZEABLE | SQLITE_DESERIALIZE_FREEONCLOSE)
               != SQLITE_OK)
        throw std::bad_alloc();
    // The database is thrown away whole on any failure: no journal needed.
    Exec(database.get(), "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;");
    return database;
}

// A statement that inserts `rows` heads, their slots and records bound in
// turn.
Statement InsertHeadRecords(sqlite3* database, std::size_t rows)
{
    std::string sql = "INSERT INTO head_records (slot, record) VALUES (?, ?)";
    for (std::size_t row = 1; row < rows; ++row)
        sql += ", (?, ?)";
    return Prepare(database, sql);
}

// Inserting a row per statement, the statement's step costs about as much
// as the row: rows go in this many at once.
constexpr std::size_t kRowsAtOnce = 64;

// Records as the club data file stores them, back to back, and where each
// ends.
struct Records {
    std::string bytes;
    std::vector<std::size_t> ends;
};

// The heads' records a piece at a time: each piece is encoded on a thread
// of its own while the rows of the piece before go in, the first while the
// database is made.
class RecordPieces {
public:
    explicit RecordPieces(std::span<const ClubRecord> slots)
        : m_slots(slots)
        , m_next(Encode(0))
    {
    }

    // The next piece's records, none after the last; throws
    // TextNotStorable naming the slot and the field.
    [[nodiscard]] Records Next()
    {
        if (m_first >= m_slots.size())
            return {};
        Records piece;
        try {
            piece = m_next.get();
        } catch (const ClubFileError& error) {
            throw WorkbookError(WorkbookError::Kind::TextNotStorable, error.what());
        }
        m_first += kPiece;
        if (m_first < m_slots.size())
            m_next = Encode(m_first);
        return piece;
    }

private:
    static constexpr std::size_t kPiece = 16 * kRowsAtOnce;

    [[nodiscard]] std::future<Records> Encode(std::size_t first) const
    {
        const std::span<const ClubRecord> piece = m_slots.subspan(
            first, std::min(kPiece, m_slots.size() - first));
        return std::async(std::launch::async | std::launch::deferred, [piece, first] {
            Records records;
            records.ends.reserve(piece.size());
            for (std::size_t i = 0; i < piece.size(); ++i) {
                AppendStoredRecords(records.bytes, piece.subspan(i, 1), first + i);
                records.ends.push_back(records.bytes.size());
            }
            return records;
        });
    }

    std::span<const ClubRecord> m_slots;
    std::size_t m_first = 0;
    std::future<Records> m_next;
};

// A head's slot is its row's number: slot 0 is bound, and every later row,
// bound NULL, takes the number after the largest, as SQLite numbers rows.
// That spares a search for each row, a third of the inserting's time; the
// last row's number proves the count.
void WriteHeads(sqlite3* database, RecordPieces& pieces, std::size_t count)
{
    const Statement many = InsertHeadRecords(database, kRowsAtOnce);
    const Statement one = InsertHeadRecords(database, 1);
    std::size_t slot = 0;
    for (Records piece = pieces.Next(); !piece.ends.empty(); piece = pieces.Next()) {
        for (std::size_t record = 0; record < piece.ends.size();) {
            sqlite3_stmt* insert = count - slot >= kRowsAtOnce ? many.get() : one.get();
            for (int parameter = 1; parameter <= sqlite3_bind_parameter_count(insert);
                 ++slot, ++record) {
                if (slot == 0)
                    sqlite3_bind_int64(insert, parameter++, 0);
                else
                    sqlite3_bind_null(insert, parameter++);
                const std::size_t begin = record == 0 ? 0 : piece.ends[record - 1];
                sqlite3_bind_blob(insert, parameter++, piece.bytes.data() + begin,
                                  static_cast<int>(piece.ends[record] - begin), SQLITE_STATIC);
            }
            StepToEnd(database, insert);
        }
    }
    if (count > 0 && sqlite3_last_insert_rowid(database) != static_cast<sqlite3_int64>(count - 1))
        throw std::runtime_error("the heads' rows are not numbered by their slots");
}

void BindTolerance(sqlite3_stmt* insert, int column,
                   const std::optional<NominalTolerance>& tolerance)
{
    if (tolerance)
        sqlite3_bind_double(insert, column, tolerance->amount);
    else
        sqlite3_bind_null(insert, column);
    sqlite3_bind_int(insert, column + 1, tolerance && tolerance->percent ? 1 : 0);
}

void WriteNominals(sqlite3* database, std::span<const HeadExtras> heads)
{
    const Statement insert = Prepare(database, std::string("INSERT INTO nominals (")
                                                   + kNominalColumns
                                                   + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                                                     " ?, ?, ?, ?, ?, ?, ?)");
    for (std::size_t slot = 1; slot < heads.size(); ++slot) {
        if (!heads[slot].nominal)
            continue;
        const HeadNominal& nominal = *heads[slot].nominal;
        sqlite3_bind_int64(insert.get(), 1, static_cast<sqlite3_int64>(slot));
        int column = 2;
        for (double value : nominal.Values())
            sqlite3_bind_double(insert.get(), column++, value);
        BindTolerance(insert.get(), 12, nominal.TolMass);
        BindTolerance(insert.get(), 14, nominal.TolCM);
        BindTolerance(insert.get(), 16, nominal.TolT);
        StepToEnd(database, insert.get());
    }
}

void WriteExtras(sqlite3* database, const WorkbookExtras& extras)
{
    if (!extras.Frame.empty() || !extras.Notes.empty()) {
        const Statement insert = Prepare(
            database, "INSERT INTO document (id, frame, notes) VALUES (1, ?, ?)");
        sqlite3_bind_blob(insert.get(), 1, extras.Frame.data(),
                          static_cast<int>(extras.Frame.size()), SQLITE_STATIC);
        sqlite3_bind_blob(insert.get(), 2, extras.Notes.data(),
                          static_cast<int>(extras.Notes.size()), SQLITE_STATIC);
        StepToEnd(database, insert.get());
    }
    const Statement type = Prepare(database, "INSERT INTO head_types (slot, type) VALUES (?, ?)");
    const std::span<const HeadExtras> heads = extras.Heads.Stored();
    for (std::size_t slot = 0; slot < heads.size(); ++slot) {
        if (heads[slot].type == HeadType::Unspecified)
            continue;
        const std::string_view name = HeadTypeName(heads[slot].type);
        sqlite3_bind_int64(type.get(), 1, static_cast<sqlite3_int64>(slot));
        sqlite3_bind_text(type.get(), 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        StepToEnd(database, type.get());
    }
    WriteNominals(database, heads);
    if (extras.Uncertainties) {
        const StoredUncertainties& u = *extras.Uncertainties;
        const Statement insert = Prepare(database, "INSERT INTO instrument_uncertainties"
                                                   " VALUES (1, ?, ?, ?, ?, ?, ?)");
        int column = 1;
        for (double value : {u.Mass, u.Centre, u.Reading}) {
            sqlite3_bind_int64(insert.get(), column++,
                               static_cast<sqlite3_int64>(DoubleBits(value)));
        }
        sqlite3_bind_int(insert.get(), column++, u.ReadingInPercent ? 1 : 0);
        for (double value : {u.Volume, u.LieAngle}) {
            sqlite3_bind_int64(insert.get(), column++,
                               static_cast<sqlite3_int64>(DoubleBits(value)));
        }
        StepToEnd(database, insert.get());
    }
}

// One list of readings as rows of `insert`, whose last three parameters
// are kind, position and value.
void WriteReadingList(sqlite3* database, sqlite3_stmt* insert, int kindColumn, const char* kind,
                      const std::vector<double>& list)
{
    for (std::size_t position = 0; position < list.size(); ++position) {
        sqlite3_bind_text(insert, kindColumn, kind, -1, SQLITE_STATIC);
        sqlite3_bind_int64(insert, kindColumn + 1, static_cast<sqlite3_int64>(position));
        sqlite3_bind_int64(insert, kindColumn + 2,
                           static_cast<sqlite3_int64>(DoubleBits(list[position])));
        StepToEnd(database, insert);
    }
}

// A head's readings of one quantity or set-up, head and tare, as rows of
// `insert`: slot, name, kind, position, value.
void WriteHeadReadings(sqlite3* database, sqlite3_stmt* insert, std::size_t slot,
                       std::string_view name, const QuantityReadings& readings)
{
    for (const auto& [kind, list] :
         {std::pair{kHeadKind, &readings.head}, std::pair{kTareKind, &readings.tare}}) {
        sqlite3_bind_int64(insert, 1, static_cast<sqlite3_int64>(slot));
        sqlite3_bind_text(insert, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        WriteReadingList(database, insert, 3, kind, *list);
    }
}

void WriteSetUpReadings(sqlite3* database, const WorkbookExtras& extras)
{
    const Statement setUp = Prepare(
        database, "INSERT INTO setups (position, name, nx, ny, nz) VALUES (?, ?, ?, ?, ?)");
    for (std::size_t position = 0; position < extras.SetUps.size(); ++position) {
        const SetUp& defined = extras.SetUps[position];
        sqlite3_bind_int64(setUp.get(), 1, static_cast<sqlite3_int64>(position));
        sqlite3_bind_text(setUp.get(), 2, defined.name.data(),
                          static_cast<int>(defined.name.size()), SQLITE_STATIC);
        for (int i = 0; i < 3; ++i)
            sqlite3_bind_int64(setUp.get(), i + 3,
                               static_cast<sqlite3_int64>(
                                   DoubleBits(defined.direction[static_cast<std::size_t>(i)])));
        StepToEnd(database, setUp.get());
    }
    const Statement insert = Prepare(database, "INSERT INTO setup_readings"
                                               " (slot, setup, kind, position, value)"
                                               " VALUES (?, ?, ?, ?, ?)");
    const std::span<const HeadExtras> heads = extras.Heads.Stored();
    for (std::size_t slot = 0; slot < heads.size(); ++slot) {
        for (const auto& [name, readings] : heads[slot].readings.otherSetUps)
            WriteHeadReadings(database, insert.get(), slot, name, readings);
    }
}

void WriteReadings(sqlite3* database, const WorkbookExtras& extras)
{
    const Statement insert = Prepare(database, "INSERT INTO head_readings"
                                               " (slot, quantity, kind, position, value)"
                                               " VALUES (?, ?, ?, ?, ?)");
    const std::span<const HeadExtras> heads = extras.Heads.Stored();
    for (std::size_t slot = 0; slot < heads.size(); ++slot) {
        for (ReadQuantity quantity : kAllReadQuantities)
            WriteHeadReadings(database, insert.get(), slot, ReadQuantityName(quantity),
                              heads[slot].readings[quantity]);
    }
    WriteSetUpReadings(database, extras);
    if (!extras.Calibration)
        return;
    const CalibrationCheck& check = *extras.Calibration;
    const Statement reference = Prepare(database, "INSERT INTO calibration VALUES (1, ?, ?)");
    sqlite3_bind_int64(reference.get(), 1,
                       static_cast<sqlite3_int64>(DoubleBits(check.certificate)));
    sqlite3_bind_int64(reference.get(), 2,
                       static_cast<sqlite3_int64>(DoubleBits(check.certificateUncertainty)));
    StepToEnd(database, reference.get());
    const Statement reading = Prepare(
        database, "INSERT INTO calibration_readings (kind, position, value) VALUES (?, ?, ?)");
    WriteReadingList(database, reading.get(), 1, kHeadKind, check.readings.head);
    WriteReadingList(database, reading.get(), 1, kTareKind, check.readings.tare);
}

void WriteLots(sqlite3* database, const WorkbookExtras& extras)
{
    const Statement insert = Prepare(
        database, "INSERT INTO head_lots (slot, lot, serial, measured_at) VALUES (?, ?, ?, ?)");
    const std::span<const HeadExtras> heads = extras.Heads.Stored();
    for (std::size_t slot = 1; slot < heads.size(); ++slot) {
        const HeadLot& lot = heads[slot].lot;
        if (lot.Empty())
            continue;
        // What the reader would refuse is never written.
        if (!LotNameFits(lot.lot)
            || (!lot.measuredAt.empty() && !MeasuredAtSeconds(lot.measuredAt)))
            throw WorkbookError(WorkbookError::Kind::TextNotStorable,
                                "row " + std::to_string(slot) + ": the lot \"" + lot.lot
                                    + "\" or its time of measurement \"" + lot.measuredAt
                                    + "\" cannot be stored: a lot has at most "
                                    + std::to_string(kMaxLotCharacters)
                                    + " characters, a time is one of ISO 8601");
        sqlite3_bind_int64(insert.get(), 1, static_cast<sqlite3_int64>(slot));
        int column = 2;
        for (const std::string* text : {&lot.lot, &lot.serial, &lot.measuredAt})
            sqlite3_bind_text(insert.get(), column++, text->data(), static_cast<int>(text->size()),
                              SQLITE_STATIC);
        StepToEnd(database, insert.get());
    }
    if (extras.Decision.empty())
        return;
    const Statement rule = Prepare(database, "INSERT INTO decision_rule (id, rule) VALUES (1, ?)");
    sqlite3_bind_text(rule.get(), 1, extras.Decision.data(),
                      static_cast<int>(extras.Decision.size()), SQLITE_STATIC);
    StepToEnd(database, rule.get());
}

[[noreturn]] void FailNotStorable(std::size_t slot, const std::string& what, const std::string& why)
{
    throw WorkbookError(WorkbookError::Kind::ValueNotStorable,
                        "Cannot save: head slot " + std::to_string(slot) + ", " + what + ", " + why
                            + "; nothing was written");
}

// What the reader refuses is never written: nominals of finite numbers
// and tolerances of at least 0, readings (on every set-up) and set-ups'
// directions as every reader takes them, and a reference body's
// certificate of finite numbers, its uncertainty at least 0.
void CheckValuesStorable(const WorkbookExtras& extras)
{
    const std::span<const HeadExtras> heads = extras.Heads.Stored();
    for (std::size_t slot = 0; slot < heads.size(); ++slot) {
        if (!heads[slot].nominal)
            continue;
        const HeadNominal& nominal = *heads[slot].nominal;
        for (const double value : nominal.Values())
            if (!std::isfinite(value))
                FailNotStorable(slot, "nominal", "is not a finite number");
        for (const auto& tolerance : {nominal.TolMass, nominal.TolCM, nominal.TolT})
            if (tolerance && !(tolerance->amount >= 0 && std::isfinite(tolerance->amount)))
                FailNotStorable(slot, "nominal",
                                "has a tolerance that is not a finite number"
                                " of at least 0");
    }
    for (std::size_t slot = 0; slot < heads.size(); ++slot)
        for (const ReadQuantity quantity : kAllReadQuantities)
            for (const std::vector<double>* list :
                 {&heads[slot].readings[quantity].head, &heads[slot].readings[quantity].tare})
                for (const double value : *list)
                    if (const std::optional<std::string> why = WhyReadingIsRefused(value))
                        FailNotStorable(
                            slot, "a reading of " + std::string(ReadQuantityName(quantity)), *why);
    for (std::size_t slot = 0; slot < heads.size(); ++slot)
        for (const auto& [setUp, readings] : heads[slot].readings.otherSetUps)
            for (const std::vector<double>* list : {&readings.head, &readings.tare})
                for (const double value : *list)
                    if (const std::optional<std::string> why = WhyReadingIsRefused(value))
                        FailNotStorable(slot, "a reading on set-up " + setUp, *why);
    for (const SetUp& setUp : extras.SetUps)
        for (const double value : setUp.direction)
            if (const std::optional<std::string> why = WhyReadingIsRefused(value))
                throw WorkbookError(WorkbookError::Kind::ValueNotStorable,
                                    "Cannot save: the set-up " + setUp.name
                                        + " has a direction that " + *why
                                        + "; nothing was written");
    if (!extras.Calibration)
        return;
    const CalibrationCheck& check = *extras.Calibration;
    const auto fail = [](const std::string& why) {
        throw WorkbookError(WorkbookError::Kind::ValueNotStorable,
                            "Cannot save: the reference body " + why + "; nothing was written");
    };
    if (!std::isfinite(check.certificate) || !std::isfinite(check.certificateUncertainty)
        || check.certificateUncertainty < 0)
        fail("has a certificate that is not finite or an uncertainty below 0");
    for (const std::vector<double>* list : {&check.readings.head, &check.readings.tare})
        for (const double value : *list)
            if (const std::optional<std::string> why = WhyReadingIsRefused(value))
                fail("has a reading that " + *why);
}

} // namespace

Database BuildWorkbook(std::span<const ClubRecord> slots, const WorkbookExtras& extras)
{
    CheckValuesStorable(extras);
    RecordPieces pieces(slots);
    // Room for heads with short texts, as most are, and the other tables, so
    // that the buffer seldom grows while the rows go in.
    constexpr std::size_t kBytesPerHead = 256;
    Database database = OpenInMemory(slots.size() * kBytesPerHead + 256 * 1024);
    try {
        Exec(database.get(), "BEGIN");
        CreateSchema(database.get());
        WriteHeads(database.get(), pieces, slots.size());
        WriteExtras(database.get(), extras);
        WriteReadings(database.get(), extras);
        WriteLots(database.get(), extras);
        Exec(database.get(), "COMMIT");
    } catch (const WorkbookError&) {
        throw;
    } catch (const std::runtime_error& error) {
        // SQLite's own failure in memory: nothing was written anywhere.
        throw WorkbookError(WorkbookError::Kind::CannotWrite,
                            std::string("Cannot build the workbook: ") + error.what());
    }
    return database;
}

// The database's bytes, valid as long as it stays open and unchanged.
std::string_view BytesOf(sqlite3* database)
{
    sqlite3_int64 size = 0;
    const unsigned char* bytes = sqlite3_serialize(database, "main", &size,
                                                   SQLITE_SERIALIZE_NOCOPY);
    if (bytes == nullptr)
        throw std::bad_alloc();
    return {reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size)};
}

} // namespace orv::workbook_internal
