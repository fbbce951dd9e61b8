#include "cli/csv.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orv::cli {
namespace {

constexpr int kEnd = -1;

// The fields of a line's text between `begin` and `stop`, split at its
// commas; false, with the fields left incomplete, when the text holds a
// quote or a CR and must be read by the rules for those. Sixteen bytes are
// looked at a time, each comma, quote and CR marked by one bit.
bool SplitPlainLine(const char* begin, const char* stop, std::vector<std::string_view>& fields)
{
    const char* field = begin;
    const char* p = begin;
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const auto split = [&](__m128i bytes) {
        if (_mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, carriageReturn)))
            != 0)
            return false;
        for (auto commas = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, comma)));
             commas != 0; commas &= commas - 1) {
            const char* at = p + std::countr_zero(commas);
            fields.emplace_back(field, static_cast<std::size_t>(at - field));
            field = at + 1;
        }
        return true;
    };
    for (; stop - p >= 16; p += 16) {
        if (!split(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))))
            return false;
    }
    alignas(16) char last[16] = {}; // past the end: zero bytes, none of the three
    std::memcpy(last, p, static_cast<std::size_t>(stop - p));
    if (!split(_mm_load_si128(reinterpret_cast<const __m128i*>(last))))
        return false;
#else
    for (; p != stop; ++p) {
        if (*p == '"' || *p == '\r')
            return false;
        if (*p == ',') {
            fields.emplace_back(field, static_cast<std::size_t>(p - field));
            field = p + 1;
        }
    }
#endif
    fields.emplace_back(field, static_cast<std::size_t>(stop - field));
    return true;
}

} // namespace

std::string GeneralNumber(double value, int significantDigits)
{
    if (!std::isfinite(value))
        return {};
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::general, significantDigits);
    return std::string(buffer, result.ptr);
}

std::string CsvField(std::string_view text)
{
    std::string field;
    AppendCsvField(field, text);
    return field;
}

void AppendCsvField(std::string& out, std::string_view text)
{
    // One pass over the text: find_first_of would search the four
    // characters once for each of its characters, and the fields are many.
    const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
        return c == ',' || c == '"' || c == '\r' || c == '\n';
    });
    if (plain) {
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
    record.fields.clear();
    if (length > m_maxRecordBytes || !SplitPlainLine(begin, stop, record.fields))
        return false;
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
    std::size_t count = 0;
    for (;;) {
        if (count == m_assembled.size())
            m_assembled.emplace_back();
        std::string& field = m_assembled[count++];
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
        record.fields.assign(m_assembled.begin(),
                             m_assembled.begin() + static_cast<std::ptrdiff_t>(count));
        return true;
    }
}

CsvRow::CsvRow(const CsvRecord& record)
    : line(record.line)
    , fields(record.fields.begin(), record.fields.end())
{
}

std::vector<CsvRow> ParseCsv(std::string_view text)
{
    SpanSource source(std::as_bytes(std::span(text.data(), text.size())));
    CsvReader reader(source, text.size() + 1);
    std::vector<CsvRow> rows;
    CsvRecord record;
    while (reader.Next(record))
        rows.emplace_back(record);
    return rows;
}

std::string_view TrimmedOfSpaces(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace orv::cli
