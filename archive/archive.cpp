// Pushing copies the heads into a temporary table with COPY (binary, so
// doubles and record bytes arrive exactly), then a few statements over
// the whole set: new heads added, the heads locked in one order, each
// changed head's counter raised and its revision inserted. The counter's
// row lock makes a second push of the same head wait and then count on.
// Pulling, searching and the log run one constant statement each, every
// filter a parameter.
#include "archive/archive.h"

#include "clubs/club_file.h"
#include "clubs/club_list.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <map>
#include <unordered_map>

namespace orv::archive {
namespace {

// Decimal text of an integer, used for SQL parameters, for the lengths in the hash layout and in
// messages.
std::string Number(std::int64_t value) { return std::to_string(value); }

// The kinds of reading, as the workbook names them.
constexpr std::string_view kHeadKind = "head";
// TakeReadings files a reading under tare only when its kind equals this text; any other kind text
// is read as a head reading.
constexpr std::string_view kTareKind = "tare";

// Every list of a head's readings with the name it goes by: a quantity's
// (Mass .. Izx) or a set-up's beyond the standard six.
template <typename Visit> void ForEachReadingList(const HeadReadings& readings, Visit visit)
{
    // Each name is visited twice, head list first and then tare, so ContentBeside and ReadingsCopy
    // both see the lists in the same order.
    const auto both = [&visit](std::string_view name, const QuantityReadings& lists) {
        visit(name, kHeadKind, lists.head);
        visit(name, kTareKind, lists.tare);
    };
    // Quantities come first, in kAllReadQuantities order, then the other set-ups in the order
    // otherSetUps iterates.
    for (const ReadQuantity quantity : kAllReadQuantities)
        both(ReadQuantityName(quantity), readings[quantity]);
    for (const auto& [name, lists] : readings.otherSetUps)
        both(name, lists);
}

// A double as text that reads back to the same bits (NaN and the
// infinities as PostgreSQL writes them).
std::string DoubleText(double value)
{
    // With no format given, to_chars writes the shortest text that reads back to the same double,
    // with no terminating null; 32 characters leave room for the longest such text.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    const std::string written(text, end);
    if (written == "inf")
        return "Infinity";
    if (written == "-inf")
        return "-Infinity";
    // Any text holding nan, with a sign or a payload, becomes PostgreSQL's NaN, so a NaN's sign
    // and payload are not kept.
    if (written.find("nan") != std::string::npos)
        return "NaN";
    return written;
}

// The inverse of DoubleText: the three special words are checked first, then from_chars must use
// up the whole text, so "1.5x" or an empty string throws ArchiveError.
double ParseDouble(std::string_view text)
{
    if (text == "Infinity")
        return std::numeric_limits<double>::infinity();
    if (text == "-Infinity")
        return -std::numeric_limits<double>::infinity();
    if (text == "NaN")
        return std::numeric_limits<double>::quiet_NaN();
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw ArchiveError("the archive sent a number that is none: " + std::string(text));
    return value;
}

// PostgreSQL's text of a float8[] ("{1.5,2,NaN}") as doubles.
std::vector<double> ParseDoubleArray(std::string_view text)
{
    // Trace of "{1.5,2}": the inner text is "1.5,2"; the comma at 3 gives 1.5 and drops 4
    // characters; "2" has no comma, so the position is its size, 1, and dropping 1 ends the loop.
    // "{}" gives an empty list, and a trailing comma adds nothing.
    std::vector<double> values;
    if (text.size() < 2 || text.front() != '{' || text.back() != '}')
        throw ArchiveError("the archive sent a list that is none");
    text = text.substr(1, text.size() - 2);
    while (!text.empty()) {
        const std::size_t comma = std::min(text.find(','), text.size());
        values.push_back(ParseDouble(text.substr(0, comma)));
        text.remove_prefix(std::min(comma + 1, text.size()));
    }
    return values;
}

// The inverse of ParseDoubleArray. The comma is left out while the text is still just "{", so an
// empty list gives "{}".
std::string DoubleArrayText(const std::vector<double>& values)
{
    std::string text = "{";
    for (const double value : values) {
        if (text.size() > 1)
            text += ',';
        text += DoubleText(value);
    }
    return text + "}";
}

// NULL when absent; callers then pass 0 as the value, and it is ignored.
std::optional<std::string> OptionalDouble(bool present, double value)
{
    return present ? std::optional(DoubleText(value)) : std::nullopt;
}

// What a revision holds beside its record, in a fixed layout, for the
// content hash: two rows hash alike exactly when they hold the same.
std::string ContentBeside(const RevisionRow& row)
{
    // Each text is prefixed with its length, so neighbouring fields cannot run together: "ab","c"
    // gives "2:ab1:c", while "a","bc" gives "1:a2:bc". Each double goes in as its eight bytes, low
    // byte first, so the hash sees exact bits and 0.0 and -0.0 differ.
    std::string bytes;
    const auto text = [&bytes](std::string_view value) {
        bytes += Number(static_cast<std::int64_t>(value.size())) + ':';
        bytes += value;
    };
    const auto real = [&bytes](double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        for (int shift = 0; shift < 64; shift += 8)
            bytes += static_cast<char>((bits >> shift) & 0xFF);
    };
    text(HeadTypeName(row.type));
    text(row.lot);
    text(row.serial);
    text(row.measuredAt);
    // A marker says whether a nominal follows, so a missing nominal never hashes like one that is
    // present.
    bytes += row.nominal ? 'N' : '-';
    if (row.nominal) {
        for (const double value : row.nominal->Values())
            real(value);
        for (const auto* tolerance :
             {&row.nominal->TolMass, &row.nominal->TolCM, &row.nominal->TolT}) {
            // One marker per tolerance: '-' when absent, '%' for percent, 'T' otherwise; the
            // amount follows only when the tolerance is present.
            bytes += !*tolerance ? '-' : ((*tolerance)->percent ? '%' : 'T');
            if (*tolerance)
                real((*tolerance)->amount);
        }
    }
    ForEachReadingList(row.readings, [&](std::string_view name, std::string_view kind,
                                         const std::vector<double>& list) {
        text(name);
        text(kind);
        // Each list carries its count, so the boundary between lists, and an empty list, both show
        // in the bytes.
        bytes += Number(static_cast<std::int64_t>(list.size())) + ':';
        for (const double value : list)
            real(value);
    });
    return bytes;
}

// Both staging tables last only to the end of the transaction (ON COMMIT DROP). The server works
// out content_hash from record and beside, and kPublishChanged compares it with each head's
// latest_hash.
constexpr const char* kCreateStaging = R"sql(
CREATE TEMP TABLE push_heads (
  slot integer NOT NULL,
  id text NOT NULL,
  lab text NOT NULL,
  club_no text NOT NULL,
  serial text NOT NULL,
  record bytea NOT NULL,
  beside bytea NOT NULL,
  head_type text NOT NULL,
  nominal_mass float8, nominal_cm_x float8, nominal_cm_y float8, nominal_cm_z float8,
  nominal_txx float8, nominal_tyy float8, nominal_tzz float8,
  nominal_txy float8, nominal_tyz float8, nominal_tzx float8,
  tol_mass float8, tol_mass_percent boolean,
  tol_cm float8, tol_cm_percent boolean,
  tol_t float8, tol_t_percent boolean,
  lot text NOT NULL,
  measured_at text,
  content_hash bytea GENERATED ALWAYS AS (sha256(record || beside)) STORED
) ON COMMIT DROP;
CREATE TEMP TABLE push_readings (
  slot integer NOT NULL,
  quantity text NOT NULL,
  kind text NOT NULL,
  position integer NOT NULL,
  value float8 NOT NULL
) ON COMMIT DROP;
)sql";

constexpr const char* kCopyHeads =
    "COPY push_heads (slot, id, lab, club_no, serial, record, beside, head_type,"
    " nominal_mass, nominal_cm_x, nominal_cm_y, nominal_cm_z, nominal_txx, nominal_tyy,"
    " nominal_tzz, nominal_txy, nominal_tyz, nominal_tzx, tol_mass, tol_mass_percent,"
    " tol_cm, tol_cm_percent, tol_t, tol_t_percent, lot, measured_at)"
    " FROM STDIN (FORMAT binary)";
// Must equal the column count in kCopyHeads: 8 leading columns + 10 nominal + 6 tolerance + lot
// and measured_at = 26. HeadsCopy has to write that many fields on every row.
constexpr std::int16_t kCopiedHeadFields = 26;

constexpr const char* kCopyReadings =
    "COPY push_readings (slot, quantity, kind, position, value) FROM STDIN (FORMAT binary)";

// Always writes two fields, the amount and then the percent flag, or two NULLs when there is no
// tolerance, so the row keeps its field count.
void CopyTolerance(BinaryCopy& copy, const std::optional<NominalTolerance>& tolerance)
{
    if (!tolerance) {
        copy.Null();
        copy.Null();
        return;
    }
    copy.Float8(tolerance->amount);
    copy.Bool(tolerance->percent);
}

std::string HeadsCopy(std::span<const RevisionRow> rows)
{
    BinaryCopy copy;
    for (const RevisionRow& row : rows) {
        copy.BeginRow(kCopiedHeadFields);
        copy.Int32(static_cast<std::int32_t>(row.slot));
        // The id joins lab, club number and serial with '/'; RefuseSharedIds and kLockHeads match
        // heads by it.
        copy.Bytes(HeadId(row.lab, row.clubNo, row.serial));
        copy.Bytes(row.lab);
        copy.Bytes(row.clubNo);
        copy.Bytes(row.serial);
        copy.Bytes(row.record);
        copy.Bytes(ContentBeside(row));
        copy.Bytes(HeadTypeName(row.type));
        if (row.nominal) {
            for (const double value : row.nominal->Values())
                copy.Float8(value);
        } else {
            // Without a nominal, one NULL per nominal column keeps the row at kCopiedHeadFields.
            for (std::size_t i = 0; i < kNominalQuantities; ++i)
                copy.Null();
        }
        CopyTolerance(copy, row.nominal ? row.nominal->TolMass : std::nullopt);
        CopyTolerance(copy, row.nominal ? row.nominal->TolCM : std::nullopt);
        CopyTolerance(copy, row.nominal ? row.nominal->TolT : std::nullopt);
        copy.Bytes(row.lot);
        // An empty time of measurement goes in as NULL; kPublishChanged then stores an empty
        // measured_at_given and a NULL measured_at.
        if (row.measuredAt.empty())
            copy.Null();
        else
            copy.Bytes(row.measuredAt);
    }
    return copy.Finish();
}

// One row per reading value, holding slot, name, kind and its place in the list. kPublishReadings
// joins these rows to the revision of the same slot, and Pull puts them back in order by place. A
// head with no readings adds no rows.
std::string ReadingsCopy(std::span<const RevisionRow> rows)
{
    BinaryCopy copy;
    for (const RevisionRow& row : rows) {
        ForEachReadingList(row.readings, [&](std::string_view name, std::string_view kind,
                                             const std::vector<double>& list) {
            for (std::size_t position = 0; position < list.size(); ++position) {
                copy.BeginRow(5);
                copy.Int32(static_cast<std::int32_t>(row.slot));
                copy.Bytes(name);
                copy.Bytes(kind);
                copy.Int32(static_cast<std::int32_t>(position));
                copy.Float8(list[position]);
            }
        });
    }
    return copy.Finish();
}

// Two heads of one push with one id would be one head published twice.
void RefuseSharedIds(std::span<const RevisionRow> rows)
{
    // Runs before any transaction starts. The message names the slot that first took the id and
    // the later one, for example slots 2 and 5.
    std::unordered_map<std::string, std::size_t> slots;
    for (const RevisionRow& row : rows) {
        const std::string id = HeadId(row.lab, row.clubNo, row.serial);
        const auto [at, added] = slots.emplace(id, row.slot);
        if (!added)
            throw ArchiveError("the heads in slots " + Number(static_cast<std::int64_t>(at->second))
                               + " and " + Number(static_cast<std::int64_t>(row.slot))
                               + " have the same id " + id
                               + "; give each head its own ClubNo or Serial");
    }
}

std::int64_t InsertPublication(Connection& connection, const Publication& publication)
{
    const std::optional<StoredUncertainties>& u = publication.uncertainties;
    const std::optional<CalibrationCheck>& check = publication.calibration;
    // $1 to $16 follow the column list in order. Absent uncertainties or calibration go as NULL
    // columns, and the calibration readings go as float8[] text.
    const Parameters parameters = {
        publication.name,
        publication.lab,
        publication.instrument,
        publication.frame,
        publication.notes,
        OptionalDouble(u.has_value(), u ? u->Mass : 0),
        OptionalDouble(u.has_value(), u ? u->Centre : 0),
        OptionalDouble(u.has_value(), u ? u->Reading : 0),
        u ? std::optional<std::string>(u->ReadingInPercent ? "true" : "false") : std::nullopt,
        OptionalDouble(u.has_value(), u ? u->Volume : 0),
        OptionalDouble(u.has_value(), u ? u->LieAngle : 0),
        OptionalDouble(check.has_value(), check ? check->certificate : 0),
        OptionalDouble(check.has_value(), check ? check->certificateUncertainty : 0),
        check ? std::optional(DoubleArrayText(check->readings.head)) : std::nullopt,
        check ? std::optional(DoubleArrayText(check->readings.tare)) : std::nullopt,
        publication.decision,
    };
    const Result inserted = connection.Run(
        "INSERT INTO orv_archive.workbooks (name, lab, instrument, frame, notes, u_mass,"
        " u_centre, u_reading, u_reading_in_percent, u_volume, u_lie_angle,"
        " calibration_certificate, calibration_certificate_uncertainty, calibration_head,"
        " calibration_tare, decision) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11,"
        " $12, $13, $14, $15, $16) RETURNING id",
        parameters);
    // RETURNING gives one row, the new workbook's id; it keys the set-ups below and is $1 of
    // kPublishChanged and kPublishReadings.
    const std::int64_t id = std::stoll(inserted.Text(0, 0));
    // Each set-up keeps its position so SetUpsOf reads them back in the same order. Its direction
    // goes as a float8[], which SetUpsOf requires to hold three numbers.
    for (std::size_t position = 0; position < publication.setUps.size(); ++position) {
        const SetUp& setup = publication.setUps[position];
        connection.Run("INSERT INTO orv_archive.workbook_setups (workbook_id, position, name,"
                       " direction) VALUES ($1, $2, $3, $4)",
                       {Number(id), Number(static_cast<std::int64_t>(position)), setup.name,
                        DoubleArrayText({setup.direction.begin(), setup.direction.end()})});
    }
    return id;
}

// Only heads new to the archive get a row. ON CONFLICT DO NOTHING leaves existing rows as they
// are, so their revision counter and latest_hash carry on.
constexpr const char* kAddHeads =
    "INSERT INTO orv_archive.heads (id, lab, club_no, serial)"
    " SELECT id, lab, club_no, serial FROM push_heads ORDER BY slot ON CONFLICT DO NOTHING";

// Locks every pushed head in one order, so two pushes of overlapping heads
// wait for each other instead of deadlocking; an id two different heads
// spell alike (a "/" inside a part) is found here.
constexpr const char* kLockHeads =
    "SELECT bool_and(h.lab = p.lab AND h.club_no = p.club_no AND h.serial = p.serial),"
    " min(p.id) FILTER (WHERE NOT (h.lab = p.lab AND h.club_no = p.club_no"
    " AND h.serial = p.serial))"
    " FROM (SELECT h.* FROM orv_archive.heads h JOIN push_heads p ON p.id = h.id"
    " ORDER BY h.id FOR UPDATE OF h) h JOIN push_heads p ON p.id = h.id";

// Only heads whose staged content_hash differs from latest_hash are counted on; IS DISTINCT FROM
// also holds where latest_hash is NULL. The raised counter becomes the new revision number, so a
// head at 2 gets revision 3. Push reports the rows inserted as published.
constexpr const char* kPublishChanged = R"sql(
WITH changed AS (
  UPDATE orv_archive.heads h SET revisions = h.revisions + 1, latest_hash = p.content_hash
  FROM push_heads p
  WHERE h.id = p.id AND h.latest_hash IS DISTINCT FROM p.content_hash
  RETURNING h.id, h.revisions, p.slot)
INSERT INTO orv_archive.head_revisions (head_id, revision, workbook_id, slot, record, head_type,
  nominal_mass, nominal_cm_x, nominal_cm_y, nominal_cm_z, nominal_txx, nominal_tyy, nominal_tzz,
  nominal_txy, nominal_tyz, nominal_tzx, tol_mass, tol_mass_percent, tol_cm, tol_cm_percent,
  tol_t, tol_t_percent, lot, serial, measured_at, measured_at_given, content_hash)
SELECT c.id, c.revisions, $1, p.slot, p.record, p.head_type,
  p.nominal_mass, p.nominal_cm_x, p.nominal_cm_y, p.nominal_cm_z, p.nominal_txx, p.nominal_tyy,
  p.nominal_tzz, p.nominal_txy, p.nominal_tyz, p.nominal_tzx, p.tol_mass, p.tol_mass_percent,
  p.tol_cm, p.tol_cm_percent, p.tol_t, p.tol_t_percent, p.lot, p.serial,
  p.measured_at::timestamptz, coalesce(p.measured_at, ''), p.content_hash
FROM changed c JOIN push_heads p ON p.slot = c.slot
)sql";

// Staged readings are matched by slot to the revisions just written under workbook $1. An
// unchanged head has no such revision, so its readings go only as far as the staging table.
constexpr const char* kPublishReadings =
    "INSERT INTO orv_archive.revision_readings (revision_id, quantity, kind, position, value)"
    " SELECT r.id, p.quantity, p.kind, p.position, p.value FROM push_readings p"
    " JOIN orv_archive.head_revisions r ON r.workbook_id = $1 AND r.slot = p.slot";

// The latest revision of every head that every stated filter holds for;
// $1 to $9 are the filters, NULL (or false) where not stated.
constexpr const char* kLatestRevisions = R"sql(
 FROM orv_archive.heads h
 JOIN orv_archive.head_revisions r ON r.head_id = h.id AND r.revision = h.revisions
 JOIN orv_archive.workbooks w ON w.id = r.workbook_id
 WHERE ($1::text IS NULL OR h.lab = $1::text)
   AND ($2::text IS NULL OR r.lot = $2::text)
   AND ($3::text IS NULL OR h.club_no = $3::text)
   AND ($4::text IS NULL OR h.serial = $4::text)
   AND ($5::date IS NULL OR r.published_at >= $5::date)
   AND ($6::date IS NULL OR r.published_at < $6::date + 1)
   AND ($7::text IS NULL OR w.instrument = $7::text)
   AND ($8::text IS NULL OR r.published_by = $8::text)
   AND (NOT $9::boolean OR EXISTS (SELECT 1 FROM orv_archive.sign_offs s
                                   WHERE s.revision_id = r.id))
   AND ($10::text[] IS NULL OR h.id = ANY ($10::text[]))
)sql";

// The latest sign-off of revision r.
constexpr const char* kLatestSignOff =
    " FROM orv_archive.sign_offs s WHERE s.revision_id = r.id ORDER BY s.id DESC LIMIT 1";

// $11: the most heads to take, NULL for all.
constexpr const char* kInOrder = " ORDER BY h.number LIMIT $11::bigint";

// PostgreSQL's text of a text[], each element quoted.
std::optional<std::string> TextArray(const std::vector<std::string>& texts)
{
    // No ids gives NULL, which kLatestRevisions reads as no id filter; an empty array would match
    // no head at all.
    if (texts.empty())
        return std::nullopt;
    std::string array = "{";
    for (const std::string& text : texts) {
        if (array.size() > 1)
            array += ',';
        array += '"';
        // Quotes and backslashes inside an element get a backslash in front, so a"b is written as
        // "a\"b".
        for (const char c : text) {
            if (c == '"' || c == '\\')
                array += '\\';
            array += c;
        }
        array += '"';
    }
    return array + "}";
}

Parameters FilterParameters(const Filters& filters)
{
    // Eleven values, in the order of $1 to $11 in kLatestRevisions and kInOrder. signedOff is
    // always sent as true or false, never NULL, because NOT NULL in the query would reject every
    // row.
    return {filters.lab,
            filters.lot,
            filters.clubNo,
            filters.serial,
            filters.since,
            filters.until,
            filters.instrument,
            filters.publishedBy,
            filters.signedOff ? "true" : "false",
            TextArray(filters.ids),
            filters.limit ? std::optional(Number(*filters.limit)) : std::nullopt};
}

const std::string kUtc = "to_char(%s AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.US\"Z\"')";

// Puts the column in place of the one %s, giving a to_char expression that writes the timestamp in
// UTC with microseconds and a trailing Z.
std::string Utc(const std::string& column)
{
    std::string text = kUtc;
    text.replace(text.find("%s"), 2, column);
    return text;
}

// Pieces are joined with nothing between them, so each piece brings its own spaces;
// kLatestRevisions and kLatestSignOff start with one.
std::string Statement(std::initializer_list<std::string_view> pieces)
{
    std::string sql;
    for (const std::string_view piece : pieces)
        sql += piece;
    return sql;
}

// Reads the amount at column and the percent flag at column + 1, the pairs CopyTolerance writes; a
// NULL amount means there is no tolerance.
std::optional<NominalTolerance> ToleranceAt(const Result& result, int row, int column)
{
    if (result.IsNull(row, column))
        return std::nullopt;
    return NominalTolerance{result.Float8(row, column), result.Bool(row, column + 1)};
}

// The set-ups of each publication the heads came from.
std::map<std::int64_t, std::vector<SetUp>> SetUpsOf(Connection& connection,
                                                    const Parameters& filters)
{
    // The subquery applies the same filters and limit as the heads' query, so these are the
    // set-ups of exactly the publications the pulled heads came from, ordered by position within
    // each workbook.
    const Result rows = connection.Run(
        Statement({"SELECT workbook_id, name, direction::text FROM orv_archive.workbook_setups"
                   " WHERE workbook_id IN (SELECT r.workbook_id",
                   kLatestRevisions, kInOrder, ") ORDER BY workbook_id, position"})
            .c_str(),
        filters, Format::Binary);
    std::map<std::int64_t, std::vector<SetUp>> setUps;
    for (int row = 0; row < rows.Rows(); ++row) {
        const std::vector<double> direction = ParseDoubleArray(rows.Bytes(row, 2));
        if (direction.size() != 3)
            throw ArchiveError("the archive holds a set-up whose direction is not three numbers");
        setUps[rows.Int64(row, 0)].push_back(
            {rows.Text(row, 1), {direction[0], direction[1], direction[2]}});
    }
    return setUps;
}

// The workbook-wide data of the publications the heads came from, where
// they all agree.
void TakePublications(Connection& connection, const Parameters& filters, Pulled& pulled)
{
    // Each publication is compared field by field with the first. A field that differs even once
    // is named in pulled.differing, only once, and is never copied into the workbook; every field
    // that agrees everywhere is copied.
    const Result rows = connection.Run(
        Statement(
            {"SELECT frame, notes, decision, id, u_mass, u_centre, u_reading, u_reading_in_percent,"
             " u_volume, u_lie_angle, calibration_certificate,"
             " calibration_certificate_uncertainty, calibration_head::text,"
             " calibration_tare::text FROM orv_archive.workbooks WHERE id IN"
             " (SELECT r.workbook_id",
             kLatestRevisions, kInOrder, ") ORDER BY id"})
            .c_str(),
        filters, Format::Binary);
    // The number of distinct workbooks the pulled heads came from.
    pulled.publications = static_cast<std::size_t>(rows.Rows());
    const std::map<std::int64_t, std::vector<SetUp>> setUps = SetUpsOf(connection, filters);
    std::optional<WorkbookExtras> agreed;
    for (int row = 0; row < rows.Rows(); ++row) {
        WorkbookExtras extras;
        extras.Frame = rows.Text(row, 0);
        extras.Notes = rows.Text(row, 1);
        extras.Decision = rows.Text(row, 2);
        if (const auto found = setUps.find(rows.Int64(row, 3)); found != setUps.end())
            extras.SetUps = found->second;
        if (!rows.IsNull(row, 4))
            extras.Uncertainties = StoredUncertainties{rows.Float8(row, 4), rows.Float8(row, 5),
                                                       rows.Float8(row, 6), rows.Bool(row, 7),
                                                       rows.Float8(row, 8), rows.Float8(row, 9)};
        if (!rows.IsNull(row, 10))
            extras.Calibration = CalibrationCheck{
                rows.Float8(row, 10),
                rows.Float8(row, 11),
                {ParseDoubleArray(rows.Bytes(row, 12)), ParseDoubleArray(rows.Bytes(row, 13))}};
        // The first row becomes the reference that every later row is compared with.
        if (!agreed) {
            agreed = extras;
            continue;
        }
        const auto differ = [&pulled](bool same, const char* what) {
            if (!same && std::ranges::find(pulled.differing, what) == pulled.differing.end())
                pulled.differing.emplace_back(what);
        };
        differ(agreed->Frame == extras.Frame, "frame");
        differ(agreed->Notes == extras.Notes, "notes");
        differ(agreed->Uncertainties == extras.Uncertainties, "instrument uncertainties");
        differ(agreed->Calibration == extras.Calibration, "calibration check");
        differ(agreed->Decision == extras.Decision, "decision rule");
        differ(agreed->SetUps == extras.SetUps, "set-ups");
    }
    // No publication matched, so the workbook's extras are left as they are.
    if (!agreed)
        return;
    WorkbookExtras& extras = pulled.workbook.Extras;
    const auto agrees = [&pulled](const char* what) {
        return std::ranges::find(pulled.differing, what) == pulled.differing.end();
    };
    if (agrees("frame"))
        extras.Frame = agreed->Frame;
    if (agrees("notes"))
        extras.Notes = agreed->Notes;
    if (agrees("instrument uncertainties"))
        extras.Uncertainties = agreed->Uncertainties;
    if (agrees("calibration check"))
        extras.Calibration = agreed->Calibration;
    if (agrees("decision rule"))
        extras.Decision = agreed->Decision;
    if (agrees("set-ups"))
        extras.SetUps = agreed->SetUps;
}

// Rows come ordered by revision, name, kind and position, so appending rebuilds each list in its
// stored order. A revision missing from slotOfRevision is skipped, and a name ParseReadQuantity
// does not know goes to otherSetUps under that name.
void TakeReadings(Connection& connection, const Parameters& filters,
                  const std::map<std::int64_t, std::size_t>& slotOfRevision, Pulled& pulled)
{
    const Result rows = connection.Run(
        Statement({"SELECT rr.revision_id, rr.quantity, rr.kind, rr.value"
                   " FROM orv_archive.revision_readings rr WHERE rr.revision_id IN"
                   " (SELECT r.id",
                   kLatestRevisions, kInOrder,
                   ") ORDER BY rr.revision_id, rr.quantity, rr.kind, rr.position"})
            .c_str(),
        filters, Format::Binary);
    for (int row = 0; row < rows.Rows(); ++row) {
        const auto slot = slotOfRevision.find(rows.Int64(row, 0));
        if (slot == slotOfRevision.end())
            continue;
        HeadReadings& head = pulled.workbook.Extras.Heads.Edit(slot->second).readings;
        const std::string_view name = rows.Bytes(row, 1);
        const std::optional<ReadQuantity> quantity = ParseReadQuantity(name);
        QuantityReadings& readings = quantity ? head[*quantity]
                                              : head.otherSetUps[std::string(name)];
        (rows.Bytes(row, 2) == kTareKind ? readings.tare : readings.head)
            .push_back(rows.Float8(row, 3));
    }
}

} // namespace

// Joins the three parts with '/', so lab L1, club 7 and serial A12 give L1/7/A12.
std::string HeadId(const std::string& lab, const std::string& clubNo, const std::string& serial)
{
    return lab + '/' + clubNo + '/' + serial;
}

// Takes one slot of the workbook: its club record is stored as bytes in record, and its type,
// nominal, readings and lot data are copied. A ClubFileError while storing becomes an
// ArchiveError.
RevisionRow RevisionRowOf(const Workbook& workbook, std::size_t slot, const std::string& lab)
{
    RevisionRow row;
    row.slot = slot;
    row.lab = lab;
    const ClubRecord& head = workbook.Slots.at(slot);
    row.clubNo = head.Measurements.ClubNo;
    try {
        AppendStoredRecords(row.record, std::span(&head, 1), slot);
    } catch (const ClubFileError& error) {
        throw ArchiveError(error.what());
    }
    const HeadExtras& extras = workbook.Extras.Heads.At(slot);
    row.type = extras.type;
    row.nominal = extras.nominal;
    row.readings = extras.readings;
    row.serial = extras.lot.serial;
    row.lot = extras.lot.lot;
    row.measuredAt = extras.lot.measuredAt;
    return row;
}

Publication PublicationOf(const Workbook& workbook, const std::string& name, const std::string& lab,
                          const std::string& instrument)
{
    return {name,
            lab,
            instrument,
            workbook.Extras.Frame,
            workbook.Extras.Notes,
            workbook.Extras.Uncertainties,
            workbook.Extras.Calibration,
            workbook.Extras.Decision,
            workbook.Extras.SetUps};
}

namespace {

// Whole seconds are shown in s and anything else in ms, so 5000 gives "5 s" and 1500 gives "1500
// ms".
std::string WaitWords(std::chrono::milliseconds wait)
{
    if (wait.count() % 1000 == 0)
        return Number(wait.count() / 1000) + " s";
    return Number(wait.count()) + " ms";
}

// The order is needed: the staging tables come before the COPYs, the workbook id before
// kPublishChanged uses it, new heads are added before they are locked, and heads are locked before
// their counters change.
PushCount PushLocked(Connection& connection, const Publication& publication,
                     std::span<const RevisionRow> rows)
{
    connection.Execute(kCreateStaging);
    connection.CopyIn(kCopyHeads, HeadsCopy(rows));
    connection.CopyIn(kCopyReadings, ReadingsCopy(rows));
    const std::int64_t workbook = InsertPublication(connection, publication);
    connection.Execute(kAddHeads);
    const Result locked = connection.Run(kLockHeads);
    // kLockHeads gives one row. "f" means at least one pushed id belongs to a stored head with
    // different parts; the throw leaves the transaction uncommitted.
    if (locked.Rows() == 1 && locked.Text(0, 0) == "f")
        throw ArchiveError("the id " + locked.Text(0, 1)
                           + " is already another head's (a \"/\" in its lab, ClubNo or Serial"
                             " reads alike); nothing was published");
    const std::int64_t published = connection.Run(kPublishChanged, {Number(workbook)})
                                       .RowsChanged();
    // Readings are published only when some revision was inserted.
    if (published > 0)
        connection.Run(kPublishReadings, {Number(workbook)});
    // Heads not published are those whose content matched their latest revision: 10 rows with 3
    // changed give {3, 7}.
    return {static_cast<std::size_t>(published), rows.size() - static_cast<std::size_t>(published)};
}

} // namespace

PushCount Push(Connection& connection, const Publication& publication,
               std::span<const RevisionRow> rows, std::chrono::milliseconds lockWait)
{
    // Shared ids are refused before anything reaches the server.
    RefuseSharedIds(rows);
    Transaction transaction(connection);
    // A time of measurement without an offset is UTC, as ORV reads it.
    connection.Execute("SET LOCAL TimeZone = 'UTC'");
    // Heads another session holds (a push, a reviewer's lock) are waited
    // for this long at most, so that a push never hangs on a forgotten
    // session.
    connection.Run("SELECT set_config('lock_timeout', $1, true)",
                   {Number(lockWait.count()) + "ms"});
    PushCount count;
    // Waiting for a lock beyond lockWait makes the server refuse with its lock-not-available
    // state, which becomes LockTimeout here; every other refusal goes on unchanged.
    try {
        count = PushLocked(connection, publication, rows);
    } catch (const ServerRefusal& refusal) {
        if (refusal.state() != "55P03") // lock_not_available
            throw;
        throw LockTimeout("heads of this push were held by another session of the archive at "
                          + connection.Shown() + " for more than " + WaitWords(lockWait)
                          + " (another push of them under way); nothing was published: try"
                            " again");
    }
    // Nothing changed: the publication itself is not kept either.
    if (count.published > 0)
        transaction.Commit();
    return count;
}

// The taken count is shown only when the limit cut the match short: 120 matched with 60 taken
// gives "120 heads match (60 taken)".
TooManyHeads::TooManyHeads(std::int64_t matched, std::int64_t taken)
    : ArchiveError(Number(matched) + " heads match"
                   + (taken < matched ? " (" + Number(taken) + " taken)" : std::string())
                   + "; a workbook holds at most " + Number(kMaxClubs)
                   + ": narrow the filters or give --limit")
    , m_matched(matched)
{
}

// The count runs with every parameter but the last, because its statement has no $11. taken is the
// smaller of the matched count and the limit, and a taken count above kMaxClubs fails before any
// head is read.
Pulled Pull(Connection& connection, const Filters& filters)
{
    const Parameters parameters = FilterParameters(filters);
    // One snapshot for the count and every part of the heads.
    Transaction transaction(connection, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    const Result count = connection.Run(Statement({"SELECT count(*)", kLatestRevisions}).c_str(),
                                        Parameters(parameters.begin(), parameters.end() - 1));
    const std::int64_t matched = std::stoll(count.Text(0, 0));
    const std::int64_t taken = filters.limit ? std::min(matched, *filters.limit) : matched;
    if (taken > kMaxClubs)
        throw TooManyHeads(matched, taken);

    const Result heads = connection.Run(
        Statement({"SELECT r.id, r.record, r.head_type, r.nominal_mass, r.nominal_cm_x,"
                   " r.nominal_cm_y, r.nominal_cm_z, r.nominal_txx, r.nominal_tyy,"
                   " r.nominal_tzz, r.nominal_txy, r.nominal_tyz, r.nominal_tzx, r.tol_mass,"
                   " r.tol_mass_percent, r.tol_cm, r.tol_cm_percent, r.tol_t, r.tol_t_percent,"
                   " r.lot, h.serial, r.measured_at_given, h.id, r.revision,"
                   " (SELECT s.signed_by",
                   kLatestSignOff, "), (SELECT ", Utc("s.signed_at"), kLatestSignOff, ")",
                   kLatestRevisions, kInOrder})
            .c_str(),
        parameters, Format::Binary);
    Pulled pulled;
    const auto n = static_cast<std::size_t>(heads.Rows());
    Workbook& workbook = pulled.workbook;
    // Heads fill slots 1 to n in h.number order, and slot 0 stays empty.
    workbook.Slots.resize(n + 1);
    std::map<std::int64_t, std::size_t> slotOfRevision;
    for (int row = 0; row < heads.Rows(); ++row) {
        const std::size_t slot = static_cast<std::size_t>(row) + 1;
        // Maps each revision id to its slot, so TakeReadings can put each reading on the right
        // head.
        slotOfRevision.emplace(heads.Int64(row, 0), slot);
        const std::string_view record = heads.Bytes(row, 1);
        const auto bytes = std::as_bytes(std::span(record.data(), record.size()));
        // Every stored record must be exactly one club record; anything else stops the whole pull.
        if (!IsOneStoredRecord(bytes))
            throw ArchiveError("the archive holds a head that is not one club record");
        workbook.Slots[slot] = RecordOf(bytes);
        HeadExtras& extras = workbook.Extras.Heads.Edit(slot);
        // A type name that is not known reads as Unspecified rather than failing.
        extras.type = ParseHeadType(heads.Bytes(row, 2)).value_or(HeadType::Unspecified);
        // A NULL nominal mass is taken to mean no nominal at all, since HeadsCopy writes every
        // nominal column NULL together; the tolerance pairs start at columns 13, 15 and 17.
        if (!heads.IsNull(row, 3)) {
            HeadNominal nominal;
            nominal.Mass = heads.Float8(row, 3);
            for (int i = 0; i < 3; ++i)
                nominal.CM[static_cast<std::size_t>(i)] = heads.Float8(row, 4 + i);
            for (int i = 0; i < 6; ++i)
                nominal.Tensor[static_cast<std::size_t>(i)] = heads.Float8(row, 7 + i);
            nominal.TolMass = ToleranceAt(heads, row, 13);
            nominal.TolCM = ToleranceAt(heads, row, 15);
            nominal.TolT = ToleranceAt(heads, row, 17);
            extras.nominal = nominal;
        }
        // Columns 19 to 21 are the lot, serial and time as given; 22 to 25 are the head id,
        // revision and the latest sign-off's signer and time.
        extras.lot = {heads.Text(row, 19), heads.Text(row, 20), heads.Text(row, 21)};
        extras.origin = {heads.Text(row, 22), heads.Int32(row, 23), heads.Text(row, 24),
                         heads.Text(row, 25)};
    }
    // Readings and publications are read inside the same repeatable-read snapshot as the count and
    // the heads, so all of them describe one state of the archive.
    TakeReadings(connection, parameters, slotOfRevision, pulled);
    TakePublications(connection, parameters, pulled);
    transaction.Commit();
    return pulled;
}

// A subquery first picks the filtered, limited heads, then joins each to its revision and to its
// latest sign-off; the LEFT JOIN keeps revisions that have no sign-off.
std::vector<HeadSummary> Search(Connection& connection, const Filters& filters)
{
    const Result rows = connection.Run(
        Statement({"SELECT h.id, h.club_no, h.serial, r.lot, r.revision, r.published_by, ",
                   Utc("r.published_at"), ", s.signed_by, ", Utc("s.signed_at"),
                   " FROM (SELECT h.number, h.id, h.club_no, h.serial, r.id AS revision_id",
                   kLatestRevisions, kInOrder,
                   ") h JOIN orv_archive.head_revisions r ON r.id = h.revision_id"
                   " LEFT JOIN LATERAL (SELECT signed_by, signed_at FROM orv_archive.sign_offs"
                   " WHERE revision_id = r.id ORDER BY id DESC LIMIT 1) s ON true"
                   " ORDER BY h.number"})
            .c_str(),
        FilterParameters(filters));
    std::vector<HeadSummary> found;
    found.reserve(static_cast<std::size_t>(rows.Rows()));
    for (int row = 0; row < rows.Rows(); ++row) {
        // Columns map in order onto the summary's fields. The revision is parsed from text, since
        // this query runs without the binary format.
        found.push_back({rows.Text(row, 0), rows.Text(row, 1), rows.Text(row, 2), rows.Text(row, 3),
                         std::stoi(rows.Text(row, 4)), rows.Text(row, 5), rows.Text(row, 6),
                         rows.Text(row, 7), rows.Text(row, 8)});
    }
    return found;
}

// Publications and sign-offs merge into one list ordered by time; at the same time and revision,
// kind 0 puts a publication before its sign-off.
std::vector<LogEntry> Log(Connection& connection, const std::string& headId)
{
    const Result rows = connection.Run(
        Statement({"SELECT revision, event, who, ", Utc("at_time"),
                   ", workbook, comment FROM ("
                   "SELECT r.revision, 'published' AS event, r.published_by AS who,"
                   " r.published_at AS at_time, w.name AS workbook, '' AS comment, 0 AS kind"
                   " FROM orv_archive.head_revisions r"
                   " JOIN orv_archive.workbooks w ON w.id = r.workbook_id WHERE r.head_id = $1"
                   " UNION ALL SELECT r.revision, 'signed off', s.signed_by, s.signed_at, '',"
                   " s.comment, 1 FROM orv_archive.sign_offs s"
                   " JOIN orv_archive.head_revisions r ON r.id = s.revision_id WHERE r.head_id = $1"
                   ") events ORDER BY at_time, revision, kind"})
            .c_str(),
        {headId});
    // No event at all is reported as no such head.
    if (rows.Rows() == 0)
        throw ArchiveError("the archive at " + connection.Shown() + " holds no head " + headId);
    std::vector<LogEntry> entries;
    for (int row = 0; row < rows.Rows(); ++row) {
        entries.push_back({std::stoi(rows.Text(row, 0)), rows.Text(row, 1), rows.Text(row, 2),
                           rows.Text(row, 3), rows.Text(row, 4), rows.Text(row, 5)});
    }
    return entries;
}

// With no revision given, coalesce picks the head's revision counter, its latest. The returned row
// gives the revision actually signed, and no row means the head or revision is not in the archive.
int SignOff(Connection& connection, const std::string& headId, std::optional<int> revision,
            const std::string& comment)
{
    const Result signed_ = connection.Run(
        "INSERT INTO orv_archive.sign_offs (revision_id, comment)"
        " SELECT r.id, $3 FROM orv_archive.head_revisions r"
        " JOIN orv_archive.heads h ON h.id = r.head_id"
        " WHERE r.head_id = $1 AND r.revision = coalesce($2::integer, h.revisions)"
        " RETURNING (SELECT revision FROM orv_archive.head_revisions WHERE id = revision_id)",
        {headId, revision ? std::optional(Number(*revision)) : std::nullopt, comment});
    if (signed_.Rows() == 0)
        throw ArchiveError(
            "the archive at " + connection.Shown() + " holds no "
            + (revision ? "revision " + Number(*revision) + " of head " : std::string("head "))
            + headId);
    return std::stoi(signed_.Text(0, 0));
}

} // namespace orv::archive
