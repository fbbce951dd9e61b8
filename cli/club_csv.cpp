/*
 * Reads and writes club documents as CSV. ClubsCsvReader reads the header once, and FindColumns
 * maps column names to indexes, accepting a moment column in any unit and converting it to kg-cm^2
 * on read. Next then reads one row at a time into a club the caller reuses, skips blank rows, and
 * records each row's head type and lot by a slot counted from 1. The writers put the header and
 * rows in one column order: the entered numbers, Azimuth, PictureName, the results, then the
 * optional HeadType and lot columns. ResultsAsCalculated recomputes results, in parallel for a
 * span of clubs.
 */
#include "cli/club_csv.h"

#include "numeric/number_text.h"

#include "cli/csv.h"
#include "cli/parallel.h"
#include "clubs/club_file.h"
#include "inertia/ellipsoid_of_inertia.h"
#include "numeric/arithmetic_error.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>

namespace orv::cli {
namespace {

// A row of a club document as CSV: three texts of up to 65535 characters,
// at most three bytes each in UTF-8, and some thirty numbers, with room to
// spare for columns a spreadsheet adds.
constexpr std::size_t kMaxRowBytes = 1024 * 1024;

// Used both when a value underflows double and when a nonzero value would round to a float of
// zero.
constexpr const char* kTooSmall = " is too close to 0 for single precision, which would store 0";

void AppendRow(std::string& out, const std::vector<std::string>& fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ',';
        out += CsvField(fields[i]);
    }
    out += "\r\n";
}

[[noreturn]] void Fail(int line, std::string_view column, const std::string& problem)
{
    throw ImportError("line " + std::to_string(line) + ", column " + std::string(column) + ": "
                      + problem);
}

// Trims spaces and allows one leading '+'. It tries ReadPlainDecimal first and falls back to
// from_chars. Dividing by perKgCm2 stores the value in kg-cm^2: if perKgCm2 were 1000, a field of
// 2500 would be stored as 2.5.
float ReadNumber(std::string_view field, int line, std::string_view column, double perKgCm2 = 1)
{
    std::string_view text(field);
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // One sign at most: "+-200" is no number.
    if (text.starts_with('+') && !text.substr(1).starts_with('-'))
        text.remove_prefix(1);
    double value = 0;
    // Starts as a parse that used the whole text without error, so a value from ReadPlainDecimal
    // passes the checks below.
    std::from_chars_result result{text.data() + text.size(), std::errc{}};
    if (const std::optional<double> plain = ReadPlainDecimal(text))
        value = *plain;
    else
        result = std::from_chars(text.data(), text.data() + text.size(), value);
    // A parse counts only if it used every character of a non-empty text, so "12abc" and an empty
    // field both fail.
    const bool whole = result.ptr == text.data() + text.size() && !text.empty();
    const auto quoted = [&field] { return QuotedField(field); };
    // from_chars reports overflow and underflow alike, so strtod re-reads the text: a magnitude
    // below 1 means the value was too small.
    if (result.ec == std::errc::result_out_of_range && whole) {
        // Out of the double range on either side: too large or too small.
        const double magnitude = std::fabs(std::strtod(std::string(text).c_str(), nullptr));
        Fail(line, column,
             quoted() + (magnitude < 1 ? kTooSmall : " is beyond the single-precision range"));
    }
    if (result.ec != std::errc{} || !whole || std::isnan(value))
        Fail(line, column, quoted() + " is not a number");
    float single = 0;
    try {
        // ToSingle signals a value outside float range by throwing ArithmeticError, which becomes
        // an import error for this cell.
        single = ToSingle(value / perKgCm2);
    } catch (const ArithmeticError&) {
        Fail(line, column, quoted() + " is beyond the single-precision range");
    }
    // A reading that is not zero must not be stored as zero.
    if (single == 0 && value != 0)
        Fail(line, column, quoted() + kTooSmall);
    return single;
}

// A text that cannot be stored fails with its reason. Otherwise it is assigned over the club's
// existing string, reusing that string's room.
void ReadText(std::string_view field, int line, std::string_view column, std::string& text)
{
    if (const std::optional<std::string> problem = WhyTextCannotBeStored(field))
        Fail(line, column, "the text " + *problem);
    text.assign(field);
}

ClubsCsvReader::Columns FindColumns(const CsvRecord& header)
{
    std::map<std::string, std::size_t> named;
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const std::string name(header.fields[i]);
        // A repeated name fails, naming both positions. Empty names may repeat, and the first
        // index is the one kept.
        if (!named.emplace(name, i).second && !name.empty())
            Fail(1, name, RepeatedColumn(named.at(name), i));
    }
    const auto find = [&named](const char* name) -> std::optional<std::size_t> {
        const auto found = named.find(name);
        return found == named.end() ? std::nullopt : std::optional(found->second);
    };
    const auto need = [&find](const char* name) {
        const std::optional<std::size_t> found = find(name);
        if (!found)
            throw ImportError("line 1, column " + std::string(name) + ": the column is missing");
        return *found;
    };
    ClubsCsvReader::Columns columns;
    columns.clubNo = need("ClubNo");
    columns.clubName = need("ClubName");
    // Each moment column is looked for under every unit other than kg-cm^2, and the last match in
    // kMomentUnits order wins. With no such match, perKgCm2 stays 1 and the plain name becomes
    // required.
    for (std::size_t i = 0; i < kEnteredReals.size(); ++i) {
        const char* name = kEnteredReals[i].name;
        columns.perKgCm2[i] = 1;
        if (IsMomentColumn(name))
            for (const MomentUnit unit : kMomentUnits)
                if (find(NameInUnit(name, unit).c_str()) && unit != MomentUnit::KgCm2) {
                    columns.reals[i] = *find(NameInUnit(name, unit).c_str());
                    columns.perKgCm2[i] = PerKgCm2(unit);
                }
        if (columns.perKgCm2[i] == 1)
            columns.reals[i] = need(name);
    }
    // These columns are optional: a missing one leaves its index empty, and the reader treats it
    // as absent.
    columns.pictureName = find("PictureName");
    columns.headType = find("HeadType");
    columns.lot = find("Lot");
    columns.serial = find("Serial");
    columns.measuredAt = find("MeasuredAt");
    return columns;
}

// Every field of `club` from the row, the texts written over in place so
// that their room serves the next row.
void ReadClub(const CsvRecord& record, const ClubsCsvReader::Columns& columns,
              ClubMeasurements& club)
{
    // A required column beyond the end of a short row is an error. The optional columns are
    // checked against the row's length separately.
    const auto field = [&record](const char* name, std::size_t index) {
        if (index >= record.fields.size())
            Fail(record.line, name, "the row ends before this column");
        return record.fields[index];
    };
    ReadText(field("ClubNo", columns.clubNo), record.line, "ClubNo", club.ClubNo);
    ReadText(field("ClubName", columns.clubName), record.line, "ClubName", club.ClubName);
    for (std::size_t i = 0; i < kEnteredReals.size(); ++i) {
        const auto& [name, member] = kEnteredReals[i];
        club.*member = ReadNumber(field(name, columns.reals[i]), record.line, name,
                                  columns.perKgCm2[i]);
    }
    // PictureName is cleared when absent, so the reused club keeps no name from the previous row.
    if (columns.pictureName && *columns.pictureName < record.fields.size())
        ReadText(record.fields[*columns.pictureName], record.line, "PictureName", club.PictureName);
    else
        club.PictureName.clear();
    // The CSV's Azimuth is not read: every imported club gets 180, and the reserved texts are
    // emptied.
    club.Reserved1.clear();
    club.Reserved2.clear();
    club.Azimuth = 180;
}

// The type in a row's HeadType field; a row that ends before it is
// unspecified.
HeadType ReadHeadType(const CsvRecord& record, std::size_t column)
{
    // A short row gives ParseHeadType an empty text, which the message lists as accepted.
    const std::string_view text = column < record.fields.size() ? record.fields[column]
                                                                : std::string_view();
    const std::optional<HeadType> type = ParseHeadType(text);
    if (!type)
        Fail(record.line, "HeadType",
             QuotedField(text)
                 + " is no head type: wood, hybrid, iron, wedge, putter, other, unspecified"
                   " or empty");
    return *type;
}

// The row's Lot, Serial and MeasuredAt, each empty where the row has no
// such column or ends before it.
HeadLot ReadHeadLot(const CsvRecord& record, const ClubsCsvReader::Columns& columns)
{
    const auto text = [&record](const std::optional<std::size_t>& column) {
        return column && *column < record.fields.size() ? std::string(record.fields[*column])
                                                        : std::string();
    };
    HeadLot lot{text(columns.lot), text(columns.serial), text(columns.measuredAt)};
    // The lot's length is limited. An empty MeasuredAt is allowed; any other text must parse as an
    // ISO 8601 time.
    if (!LotNameFits(lot.lot))
        Fail(record.line, "Lot",
             "\"" + lot.lot + "\" is longer than " + std::to_string(kMaxLotCharacters)
                 + " characters");
    if (!lot.measuredAt.empty() && !MeasuredAtSeconds(lot.measuredAt))
        Fail(record.line, "MeasuredAt",
             "\"" + lot.measuredAt
                 + "\" is not a date and time of ISO 8601 (2024-03-05 or 2024-03-05T14:30:00,"
                   " with Z or +01:00 where the zone is not UTC)");
    return lot;
}

// Each number after its comma, written into one buffer that is appended at
// once: a row has 27 of them and export writes 32767 rows.
class NumberFields {
public:
    // Writes the separating comma, then the number's shortest text that reads back as the same
    // float.
    void Add(float value)
    {
        *m_end++ = ',';
        m_end = WriteShortestText(m_end, value);
    }
    void AppendTo(std::string& out)
    {
        out.append(m_buffer.data(), m_end);
        m_end = m_buffer.data();
    }

private:
    // The buffer holds one group at a time, because AppendTo empties it. The largest group is
    // either the entered numbers plus Azimuth or the results, and each number takes up to its
    // maximum text plus one comma.
    static constexpr std::size_t kMost = std::max(kEnteredReals.size() + 1, kResultReals.size());
    std::array<char, kMost*(kShortestTextMaxChars + 1)> m_buffer;
    char* m_end = m_buffer.data();
};

} // namespace

// Moment columns are named in `unit`. Azimuth and PictureName sit between the entered numbers and
// the results, matching AppendClubsCsvRow.
std::string ClubsCsvHeader(bool withHeadTypes, MomentUnit unit, bool withLots)
{
    std::vector<std::string> header = {"ClubNo", "ClubName"};
    for (const MeasuredReal& field : kEnteredReals)
        header.push_back(IsMomentColumn(field.name) ? NameInUnit(field.name, unit) : field.name);
    header.emplace_back("Azimuth");
    header.emplace_back("PictureName");
    for (const ResultReal& field : kResultReals)
        header.push_back(IsMomentColumn(field.name) ? NameInUnit(field.name, unit) : field.name);
    if (withHeadTypes)
        header.emplace_back("HeadType");
    if (withLots)
        header.insert(header.end(), {"Lot", "Serial", "MeasuredAt"});
    std::string out;
    AppendRow(out, header);
    return out;
}

// One club's numbers in another unit than kg-cm^2: the moments converted,
// the rest as they are.
void AppendNumbersInUnit(std::string& out, const ClubRecord& club, MomentUnit unit)
{
    // Moments are written through TextInUnit with the conversion factor; every other number is
    // written as its shortest float text.
    const double per = PerKgCm2(unit);
    const auto add = [&](std::string_view name, float value) {
        out += ',';
        out += IsMomentColumn(name) ? TextInUnit(value, per) : ShortestText(value);
    };
    const ClubMeasurements& m = club.Measurements;
    for (const MeasuredReal& field : kEnteredReals)
        add(field.name, m.*field.member);
    add("Azimuth", m.Azimuth);
    out += ',';
    AppendCsvField(out, m.PictureName);
    for (const ResultReal& field : kResultReals)
        add(field.name, club.Results.*field.member);
}

// The kg-cm^2 path uses the NumberFields buffer. PictureName sits between the two groups of
// numbers, hence the two AppendTo calls. HeadType and the lot fields are written only when given,
// and must match the header's withHeadTypes and withLots.
void AppendClubsCsvRow(std::string& out, const ClubRecord& club, std::optional<HeadType> type,
                       MomentUnit unit, const HeadLot* lot)
{
    const ClubMeasurements& m = club.Measurements;
    AppendCsvField(out, m.ClubNo);
    out += ',';
    AppendCsvField(out, m.ClubName);
    if (unit != MomentUnit::KgCm2) {
        AppendNumbersInUnit(out, club, unit);
    } else {
        NumberFields numbers;
        for (const MeasuredReal& field : kEnteredReals)
            numbers.Add(m.*field.member);
        numbers.Add(m.Azimuth);
        numbers.AppendTo(out);
        out += ',';
        AppendCsvField(out, m.PictureName);
        for (const ResultReal& field : kResultReals)
            numbers.Add(club.Results.*field.member);
        numbers.AppendTo(out);
    }
    if (type)
        (out += ',') += HeadTypeName(*type);
    if (lot != nullptr)
        for (const std::string* text : {&lot->lot, &lot->serial, &lot->measuredAt}) {
            out += ',';
            AppendCsvField(out, *text);
        }
    out += "\r\n";
}

// Exports the list's slots 1 through HighestIndex, under the default header.
std::string ExportClubsCsv(const ClubList& list)
{
    std::string out = ClubsCsvHeader();
    for (int k = 1; k <= list.HighestIndex(); ++k)
        AppendClubsCsvRow(out, list.At(k));
    return out;
}

// Rows longer than kMaxRowBytes are left to the CSV reader. A document with no first row fails,
// and the columns are found once, from that header.
ClubsCsvReader::ClubsCsvReader(ByteSource& csv)
    : m_reader(csv, kMaxRowBytes)
{
    if (!NextRecord())
        throw ImportError("line 1: the header row is missing");
    m_columns = FindColumns(m_record);
}

// Rows whose every field is empty are skipped. The club limit is checked before a row is read, and
// m_clubs is raised before the head is stored, so the first club's extras go to slot 1.
bool ClubsCsvReader::Next(ClubMeasurements& club)
{
    for (;;) {
        if (!NextRecord())
            return false;
        // A row with nothing in it, as spreadsheets leave at the end, is no club.
        if (std::all_of(m_record.fields.begin(), m_record.fields.end(),
                        [](std::string_view f) { return f.empty(); }))
            continue;
        if (m_clubs == kMaxClubs)
            throw ImportError("line " + std::to_string(m_record.line) + ": more than "
                              + std::to_string(kMaxClubs) + " clubs");
        ReadClub(m_record, m_columns, club);
        ++m_clubs;
        HeadExtras head;
        if (m_columns.headType)
            head.type = ReadHeadType(m_record, *m_columns.headType);
        if (m_columns.lot || m_columns.serial || m_columns.measuredAt)
            head.lot = ReadHeadLot(m_record, m_columns);
        m_heads.Set(static_cast<std::size_t>(m_clubs), std::move(head));
        return true;
    }
}

// Turns the CSV layer's syntax errors into import errors that carry the line number.
bool ClubsCsvReader::NextRecord()
{
    try {
        return m_reader.Next(m_record);
    } catch (const CsvSyntaxError& error) {
        throw ImportError("line " + std::to_string(error.line()) + ": " + error.what());
    }
}

std::vector<ClubMeasurements> ImportClubsCsv(std::string_view csv)
{
    SpanSource source(std::as_bytes(std::span(csv.data(), csv.size())));
    ClubsCsvReader reader(source);
    std::vector<ClubMeasurements> clubs;
    // Room for as many clubs as the text can hold at the most (a row has at
    // least fourteen fields): none moves while the list grows.
    constexpr std::size_t kShortestRow = 28;
    // At least 28 bytes per row, capped at kMaxClubs: for instance 2800 bytes of text reserve room
    // for 100 clubs.
    clubs.reserve(std::min<std::size_t>(csv.size() / kShortestRow, kMaxClubs));
    ClubMeasurements club;
    while (reader.Next(club))
        clubs.push_back(std::move(club));
    return clubs;
}

ClubResults ResultsAsCalculated(const ClubMeasurements& club)
{
    return ComputeResults(ReadingsAsCalculated(club));
}

} // namespace orv::cli

namespace orv::cli {

// The results are sized up front, and each task writes only its own index, so the vector never
// grows during the parallel loop.
std::vector<ClubResults> ResultsAsCalculated(std::span<const ClubRecord> clubs)
{
    std::vector<ClubResults> results(clubs.size());
    ForEachInParallel(clubs.size(), [clubs, &results](std::size_t i) {
        results[i] = ResultsAsCalculated(clubs[i].Measurements);
    });
    return results;
}

} // namespace orv::cli
