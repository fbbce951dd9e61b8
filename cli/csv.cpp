#include "cli/csv.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace orv::cli {
namespace {

constexpr int kEnd = -1;

// The first comma from `p` on, or `stop`: eight bytes at a time, a zero byte
// of the word XOR commas marking a comma (the lowest marked byte is exact).
const char* FindComma(const char* p, const char* stop)
{
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101u;
        constexpr std::uint64_t kHighs = 0x8080808080808080u;
        while (stop - p >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, sizeof word);
            const std::uint64_t commas = word ^ (kOnes * ',');
            const std::uint64_t marked = (commas - kOnes) & ~commas & kHighs;
            if (marked != 0)
                return p + std::countr_zero(marked) / 8;
            p += 8;
        }
    }
    while (p != stop && *p != ',')
        ++p;
    return p;
}

} // namespace

std::string CsvField(std::string_view text)
{
    std::string field;
    AppendCsvField(field, text);
    return field;
}

void AppendCsvField(std::string& out, std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

CsvSyntaxError::CsvSyntaxError(int line, const std::string& what)
    : std::runtime_error(what)
    , m_line(line)
{
}

CsvReader::CsvReader(ByteSource& source, std::size_t maxRecordBytes)
    : m_source(source)
    , m_maxRecordBytes(maxRecordBytes)
{
}

int CsvReader::Peek()
{
    if (m_begin == m_end) {
        m_begin = 0;
        m_end = m_source.Read(m_buffer);
        if (m_end == 0)
            return kEnd;
    }
    return std::to_integer<unsigned char>(m_buffer[m_begin]);
}

int CsvReader::Take()
{
    const int c = Peek();
    if (c == kEnd)
        return c;
    ++m_begin;
    if (++m_recordBytes > m_maxRecordBytes)
        throw CsvSyntaxError(m_line, "the row is longer than any row of a club document");
    CountLine(c);
    return c;
}

// A line ends at LF, at CR LF, and at a CR on its own.
void CsvReader::CountLine(int c)
{
    if (c == '\n' || (c == '\r' && Peek() != '\n'))
        ++m_line;
}

// An unquoted field holds no line break: it is taken a run of the buffer at
// a time, up to the comma or line break that ends it.
void CsvReader::TakeUnquoted(std::string& field)
{
    while (Peek() != kEnd) {
        const auto* begin = reinterpret_cast<const char*>(m_buffer.data()) + m_begin;
        const auto* end = reinterpret_cast<const char*>(m_buffer.data()) + m_end;
        const auto* stop = begin;
        while (stop != end && *stop != ',' && *stop != '\r' && *stop != '\n')
            ++stop;
        const auto run = static_cast<std::size_t>(stop - begin);
        m_recordBytes += run;
        if (m_recordBytes > m_maxRecordBytes)
            throw CsvSyntaxError(m_line, "the row is longer than any row of a club document");
        field.append(begin, run);
        m_begin += run;
        if (stop != end)
            return;
    }
}

// Nearly every row lies whole in the buffer, ends in CR LF or LF and has no
// quote and no other CR: it is split at its commas without going through
// the rules for quotes and line breaks byte by byte. Any other row is left
// to those rules.
bool CsvReader::TakePlainRecord(CsvRecord& record)
{
    const auto* begin = reinterpret_cast<const char*>(m_buffer.data()) + m_begin;
    const auto* end = reinterpret_cast<const char*>(m_buffer.data()) + m_end;
    const auto* lineFeed = static_cast<const char*>(std::memchr(begin, '\n', end - begin));
    if (lineFeed == nullptr)
        return false;
    const auto length = static_cast<std::size_t>(lineFeed + 1 - begin);
    const char* stop = lineFeed > begin && lineFeed[-1] == '\r' ? lineFeed - 1 : lineFeed;
    const auto text = static_cast<std::size_t>(stop - begin);
    if (length > m_maxRecordBytes || std::memchr(begin, '"', text) != nullptr
        || std::memchr(begin, '\r', text) != nullptr)
        return false;
    std::size_t count = 0;
    for (const char* field = begin;; ++field) {
        const char* fieldEnd = FindComma(field, stop);
        if (count == record.fields.size())
            record.fields.emplace_back();
        record.fields[count++].assign(field, fieldEnd);
        field = fieldEnd;
        if (field == stop)
            break;
    }
    record.fields.resize(count);
    record.line = m_line++;
    m_begin += length;
    return true;
}

bool CsvReader::Next(CsvRecord& record)
{
    if (!m_started) {
        m_started = true;
        // The byte order mark spreadsheets put in front of UTF-8.
        for (const char mark : std::string_view("\xEF\xBB\xBF")) {
            if (Peek() != static_cast<unsigned char>(mark))
                break;
            ++m_begin;
        }
    }
    if (Peek() == kEnd)
        return false;
    if (TakePlainRecord(record))
        return true;
    m_recordBytes = 0;
    record.line = m_line;
    // The fields' strings are reused from row to row, their room kept.
    std::size_t count = 0;
    for (;;) {
        if (count == record.fields.size())
            record.fields.emplace_back();
        std::string& field = record.fields[count++];
        field.clear();
        if (Peek() == '"') {
            const int quoteLine = m_line;
            Take();
            for (;;) {
                const int c = Take();
                if (c == kEnd)
                    throw CsvSyntaxError(quoteLine, "a quoted field is never closed");
                if (c == '"') {
                    if (Peek() != '"')
                        break;
                    Take();
                }
                field += static_cast<char>(c);
            }
            const int next = Peek();
            if (next != kEnd && next != ',' && next != '\r' && next != '\n')
                throw CsvSyntaxError(m_line, "text follows a closing quote");
        } else {
            TakeUnquoted(field);
        }
        const int end = Take();
        if (end == ',')
            continue;
        if (end == '\r' && Peek() == '\n')
            Take();
        record.fields.resize(count);
        return true;
    }
}

std::vector<CsvRecord> ParseCsv(std::string_view text)
{
    SpanSource source(std::as_bytes(std::span(text.data(), text.size())));
    CsvReader reader(source, text.size() + 1);
    std::vector<CsvRecord> records;
    CsvRecord record;
    while (reader.Next(record))
        records.push_back(std::move(record));
    return records;
}

} // namespace orv::cli
