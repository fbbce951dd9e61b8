// The clubs of a document as CSV and back: one club a row, the columns
// named by the record's own field names. Numbers are written as the
// shortest text that reads back to the same single-precision value.
#pragma once

#include "cli/csv.h"
#include "clubs/byte_source.h"
#include "clubs/club_list.h"
#include "clubs/head_extras.h"
#include "numeric/moment_units.h"

#include <array>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orv::cli {

// A problem with one field of an imported CSV.
class ImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Slots 1..N of the list with a header row.
[[nodiscard]] std::string ExportClubsCsv(const ClubList& list);
// The header row of that CSV, and one club's row appended to `out`; with
// head types, a column HeadType holds each head's type's name; with lots,
// the last columns Lot, Serial and MeasuredAt hold each head's lot.
// Moments in another unit than kg-cm^2 are named with it ("Ixx[g-cm2]") and
// written so that they read back as the same single.
[[nodiscard]] std::string ClubsCsvHeader(bool withHeadTypes = false,
                                         MomentUnit unit = MomentUnit::KgCm2,
                                         bool withLots = false);
void AppendClubsCsvRow(std::string& out, const ClubRecord& club,
                       std::optional<HeadType> type = std::nullopt,
                       MomentUnit unit = MomentUnit::KgCm2, const HeadLot* lot = nullptr);

// The clubs (slots 1..N) of a CSV of measurements. Columns are found by
// their header names in any order; ClubNo, ClubName and Mass to LieAngle
// are needed (a moment's column may name its unit: "Ixx[g-cm2]"),
// PictureName, HeadType, Lot, Serial and MeasuredAt are optional, others
// are ignored. HeadType holds a type's name (wood, hybrid, iron, wedge,
// putter, other), or nothing for an unspecified head; Lot at most 64
// characters; MeasuredAt a date and time of ISO 8601 or nothing. Results are not
// read. Throws ImportError naming the line and the column, and whatever
// the source throws. A number that is not zero but too close to zero for
// single precision is refused like one too large.
[[nodiscard]] std::vector<ClubMeasurements> ImportClubsCsv(std::string_view csv);

// The same a club at a time, for a reader that does something with each
// club as it comes: the header row is read at once, then Next writes every
// field of `club` from the next row (the texts keep their room for the
// rows after), false at the end. Throws as ImportClubsCsv does.
class ClubsCsvReader {
public:
    explicit ClubsCsvReader(ByteSource& csv);
    [[nodiscard]] bool Next(ClubMeasurements& club);
    // The type (from a column HeadType) and lot (from the columns Lot,
    // Serial and MeasuredAt) of each club read so far, by its slot.
    [[nodiscard]] const HeadExtrasList& Heads() const { return m_heads; }

    // Where each needed column stands in the header row.
    struct Columns {
        std::size_t clubNo = 0;
        std::size_t clubName = 0;
        std::array<std::size_t, kEnteredReals.size()> reals{};
        // How many of each column's unit one kg-cm^2 is (1 but for moments
        // named with another unit).
        std::array<double, kEnteredReals.size()> perKgCm2{};
        std::optional<std::size_t> pictureName;
        std::optional<std::size_t> headType;
        std::optional<std::size_t> lot;
        std::optional<std::size_t> serial;
        std::optional<std::size_t> measuredAt;
    };

private:
    [[nodiscard]] bool NextRecord();

    CsvReader m_reader;
    CsvRecord m_record;
    Columns m_columns;
    int m_clubs = 0;
    HeadExtrasList m_heads;
};

// The results as the editor's Calculate gives them: the computation with
// the azimuth at 180.
[[nodiscard]] ClubResults ResultsAsCalculated(const ClubMeasurements& club);

// ResultsAsCalculated of every club's measurements, spread over the
// machine's cores; on the calling thread alone where no thread can start.
[[nodiscard]] std::vector<ClubResults> ResultsAsCalculated(std::span<const ClubRecord> clubs);

} // namespace orv::cli
