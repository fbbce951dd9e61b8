// Comma-separated values as RFC 4180 has them: fields holding a comma, a
// quote or a line break are quoted, quotes inside doubled, records end in
// CR LF (a bare LF or a bare CR is read too).
#pragma once

#include "clubs/byte_source.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orv::cli {

// A field without the spaces before and after it, as a spreadsheet may pad
// a number.
[[nodiscard]] std::string_view TrimmedOfSpaces(std::string_view text);

// A number with at most `significantDigits` digits as printf's "%.Ng"
// writes it, without the locale's cost; empty where the value is no number.
[[nodiscard]] std::string GeneralNumber(double value, int significantDigits);

// One field, quoted when it has to be.
[[nodiscard]] std::string CsvField(std::string_view text);
void AppendCsvField(std::string& out, std::string_view text);

// One record as the reader gives it: the fields are views into the
// reader, valid until it reads the next record.
struct CsvRecord {
    int line = 0; // the line the record starts on, from 1
    std::vector<std::string_view> fields;
};

// A record with fields of its own, kept beyond the reading of the next.
struct CsvRow {
    explicit CsvRow(const CsvRecord& record);

    int line = 0;
    std::vector<std::string> fields;
};

class CsvSyntaxError : public std::runtime_error {
public:
    CsvSyntaxError(int line, const std::string& what);
    [[nodiscard]] int line() const noexcept { return m_line; }

private:
    int m_line;
};

// Reads records one at a time from a stream, so memory holds one record.
// A UTF-8 byte order mark at the start is skipped. Throws CsvSyntaxError
// for a quote that is never closed, text after a closing quote, or a record
// longer than `maxRecordBytes`, and whatever the source throws.
class CsvReader {
public:
    explicit CsvReader(ByteSource& source, std::size_t maxRecordBytes);

    // The next record, or false at the end of the text.
    [[nodiscard]] bool Next(CsvRecord& record);

private:
    [[nodiscard]] bool TakePlainRecord(CsvRecord& record);
    [[nodiscard]] int Peek();
    int Take();
    void TakeUnquoted(std::string& field);
    void CountLine(int c);

    ByteSource& m_source;
    std::size_t m_maxRecordBytes;
    std::array<std::byte, 64 * 1024> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_started = false;
    int m_line = 1;
    std::size_t m_recordBytes = 0;
    // The fields of a record read byte by byte, their room kept from record
    // to record.
    std::vector<std::string> m_assembled;
};

// Every record of the text.
[[nodiscard]] std::vector<CsvRow> ParseCsv(std::string_view text);

} // namespace orv::cli
