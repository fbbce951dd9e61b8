/*
 * Turns tab-separated clipboard text into club measurement records. ReadPastedClubs cleans the
 * lines, checks whether the first line is a header, and maps cells to fields by header name
 * (ColumnsOfHeader) or by position (ColumnsInRecordOrder). ReadCell then writes each cell through
 * its field's member pointer, reading reals with ReadNumber. Each reader reports a bad cell by
 * throwing RowProblem, which ReadPastedClubs catches once for the whole paste.
 */
#include "ui/main/pasted_clubs.h"

#include "clubs/club_file.h"
#include "numeric/arithmetic_error.h"
#include "numeric/number_text.h"
#include "ui/main/club_table.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace orv::ui {
namespace {

// One entered field: where it goes in the record, and its names.
struct PastedField {
    QString gridName;
    QString csvName;
    // Each entry sets exactly one of these two pointers: text for No., Name and the three texts,
    // number for the reals. ReadCell chooses by number.
    std::string ClubMeasurements::*text = nullptr;
    float ClubMeasurements::*number = nullptr;
};

// The record's entered fields in its own order, which a row without a
// header line follows.
const std::vector<PastedField>& Fields()
{
    // Built once, on the first call, and never changed afterwards, so Column can point into it and
    // ColumnsOfHeader can compare fields by address.
    static const std::vector<PastedField> fields = [] {
        const QStringList& grid = ClubTable::Headers();
        std::vector<PastedField> all = {
            {grid[0], QStringLiteral("ClubNo"), &ClubMeasurements::ClubNo},
            {grid[1], QStringLiteral("ClubName"), &ClubMeasurements::ClubName},
        };
        for (const MeasuredReal& real : kMeasuredRealsInFileOrder) {
            // A real that no grid shows keeps its CSV name as its grid name, which header matching
            // and messages then use.
            PastedField field{QString::fromLatin1(real.name), QString::fromLatin1(real.name),
                              nullptr, real.member};
            // The grids' header of the field, where a grid shows it.
            for (std::size_t i = 0; i < kEnteredReals.size(); ++i) {
                // The grid's first two headers are No. and Name, so entered real i has grid header
                // i + 2.
                if (kEnteredReals[i].member == real.member)
                    field.gridName = grid[static_cast<int>(i) + 2];
            }
            all.push_back(field);
        }
        for (const auto& [name, member] : {std::pair{"PictureName", &ClubMeasurements::PictureName},
                                           std::pair{"Reserved1", &ClubMeasurements::Reserved1},
                                           std::pair{"Reserved2", &ClubMeasurements::Reserved2}})
            all.push_back({QString::fromLatin1(name), QString::fromLatin1(name), member});
        return all;
    }();
    return fields;
}

// A row without a header line holds at least the fields up to the lie angle.
constexpr std::size_t kFieldsUpToLieAngle = 14;

struct Column {
    const PastedField* field;
    int cell;
};

class RowProblem {
public:
    explicit RowProblem(QString text)
        : m_text(std::move(text))
    {
    }
    [[nodiscard]] const QString& Text() const { return m_text; }

private:
    QString m_text;
};

// A cell as a message quotes it: its first few dozen characters, and its
// length when there are more, so that a huge cell never fills a message box.
QString QuotedCell(const QString& cell)
{
    // For example, a 50-character cell becomes a quote mark, its first 40 characters, and then
    // "... (50 characters)".
    constexpr qsizetype kMostQuoted = 40;
    if (cell.size() <= kMostQuoted)
        return u'"' + cell + u'"';
    return u'"' + cell.left(kMostQuoted) + QStringLiteral("\"... (%1 characters)").arg(cell.size());
}

// More characters than any single written out in full, with room to spare:
// a longer cell is refused before it is parsed.
constexpr qsizetype kLongestNumber = 100;

// Each refusal names the place and the quoted cell. The length limit applies to the trimmed text,
// so blanks around the number never count against it.
float ReadNumber(const QString& cell, const QString& where)
{
    const QString trimmed = cell.trimmed();
    const QString quoted = QuotedCell(cell);
    if (trimmed.size() > kLongestNumber)
        throw RowProblem(where + quoted
                         + QStringLiteral(" is not a number (a number has at most %1 characters)")
                               .arg(kLongestNumber));
    const std::string text = trimmed.toStdString();
    const LeadingNumber number = ReadLeadingNumber(text);
    // An empty cell is refused here, so a numeric column missing from a short row is an error
    // rather than a 0; NaN is refused too.
    if (text.empty() || !number.whole || std::isnan(number.value))
        throw RowProblem(where + quoted + QStringLiteral(" is not a number"));
    float single = 0;
    try {
        single = ToSingle(number.value);
    } catch (const ArithmeticError&) {
        throw RowProblem(where + quoted + QStringLiteral(" is beyond the single-precision range"));
    }
    // A nonzero value whose float is 0 would be stored as a different number, so it is refused.
    if (single == 0 && number.value != 0)
        throw RowProblem(where + quoted
                         + QStringLiteral(" is too close to 0 for single precision"));
    return single;
}

void ReadCell(const PastedField& field, const QString& cell, const QString& where,
              ClubMeasurements& club)
{
    if (field.number != nullptr) {
        club.*field.number = ReadNumber(cell, where);
        return;
    }
    // Text is stored untrimmed, as the cell held it; any reason WhyTextCannotBeStored returns
    // completes the message after "the text ".
    const std::string text = cell.toStdString();
    if (const std::optional<std::string> problem = WhyTextCannotBeStored(text))
        throw RowProblem(where + QStringLiteral("the text ") + QString::fromStdString(*problem));
    club.*field.text = text;
}

// For each field, takes the first header cell whose trimmed name matches its grid or CSV name; a
// later column of that name and any unknown column are never read.
std::vector<Column> ColumnsOfHeader(const QStringList& header)
{
    std::vector<Column> columns;
    for (const PastedField& field : Fields()) {
        for (int cell = 0; cell < header.size(); ++cell) {
            const QString name = header[cell].trimmed();
            if (name == field.gridName || name == field.csvName) {
                columns.push_back({&field, cell});
                break;
            }
        }
    }
    // Only the first 14 fields, No. through Lie Angle, must be present; a missing later field
    // keeps its default.
    for (std::size_t i = 0; i < kFieldsUpToLieAngle; ++i) {
        const PastedField& needed = Fields()[i];
        const bool found = std::any_of(columns.begin(), columns.end(),
                                       [&needed](const Column& c) { return c.field == &needed; });
        if (!found)
            throw RowProblem(QStringLiteral("The pasted header line has no column ")
                             + needed.gridName);
    }
    return columns;
}

std::vector<Column> ColumnsInRecordOrder(qsizetype cells, int row)
{
    // Any count from 14 up to one cell per field is accepted, filling that many fields from the
    // front; for example, 15 cells fill the first 15 fields.
    if (cells < static_cast<qsizetype>(kFieldsUpToLieAngle)
        || cells > static_cast<qsizetype>(Fields().size()))
        throw RowProblem(
            QStringLiteral("Row %1 of the pasted heads has %2 cells; without the header line a "
                           "row holds No., Name, Mass, CM_x, CM_y, CM_z, Volume, I_xx, I_yy, "
                           "I_zz, I_xy, I_yz, I_zx, Lie Angle and perhaps Azimuth, PictureName, "
                           "Reserved1 and Reserved2")
                .arg(row)
                .arg(cells));
    std::vector<Column> columns;
    for (int cell = 0; cell < cells; ++cell)
        columns.push_back({&Fields()[static_cast<std::size_t>(cell)], cell});
    return columns;
}

} // namespace

PastedClubs ReadPastedClubs(const QString& text)
{
    // Accepts both \n and \r\n line ends. Blank lines are then dropped, so row numbers in messages
    // count only non-blank lines.
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    PastedClubs pasted;
    try {
        std::optional<std::vector<Column>> named;
        if (!lines.isEmpty()) {
            const QString first = lines.front().section(u'\t', 0, 0).trimmed();
            if (first == Fields()[0].gridName || first == Fields()[0].csvName) {
                named = ColumnsOfHeader(lines.front().split(u'\t'));
                lines.removeFirst();
            }
        }
        if (lines.isEmpty())
            throw RowProblem(QStringLiteral("The clipboard holds no heads to paste"));
        for (int row = 1; row <= lines.size(); ++row) {
            const QStringList cells = lines[row - 1].split(u'\t');
            // Without a header the mapping is made anew for each row, so rows may hold different
            // numbers of cells.
            const std::vector<Column> columns = named ? *named
                                                      : ColumnsInRecordOrder(cells.size(), row);
            ClubMeasurements club;
            club.Azimuth = 180;
            for (const Column& column : columns) {
                const QString where = QStringLiteral("Row %1 of the pasted heads, column %2: ")
                                          .arg(row)
                                          .arg(column.field->gridName);
                // A header column past the end of a short row reads as an empty cell.
                ReadCell(*column.field, column.cell < cells.size() ? cells[column.cell] : QString(),
                         where, club);
            }
            pasted.clubs.push_back(std::move(club));
        }
    } catch (const RowProblem& problem) {
        pasted.clubs.clear();
        pasted.problem = problem.Text() + QStringLiteral(". No head was added.");
    }
    return pasted;
}

} // namespace orv::ui
