// libpq behind RAII: a connection that finishes itself, results that clear
// themselves, one line per failure with the password left out.
#include "archive/connection.h"

#include <libpq-fe.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace orv::archive {
namespace {

// libpq's messages run over several lines ("...failed: ...\n\tIs the
// server running..."): one line, the pieces joined.
std::string OneLine(std::string_view text)
{
    // Splits at each newline, strips leading tabs and spaces and trailing spaces and carriage
    // returns from each piece, drops pieces left empty and joins the rest with "; ": "failed:
    // x\n\tIs the server running\n" becomes "failed: x; Is the server running".
    std::string line;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view piece = text.substr(begin, end - begin);
        while (!piece.empty() && (piece.front() == '\t' || piece.front() == ' '))
            piece.remove_prefix(1);
        while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\r'))
            piece.remove_suffix(1);
        if (!piece.empty()) {
            if (!line.empty())
                line += "; ";
            line += piece;
        }
        // Skips past the newline; when no newline was found, end is the size and this ends the
        // loop.
        begin = end + 1;
    }
    return line;
}

// Gives a value back in libpq's keyword=value syntax. A non-empty value without space, quote or
// backslash stays bare. Any other value is wrapped in single quotes, with each quote or backslash
// escaped by a backslash, so "my db" becomes 'my db' and an empty value becomes a pair of quotes
// that still parses.
std::string Quoted(std::string_view value)
{
    const bool plain = !value.empty() && value.find_first_of(" '\\") == std::string_view::npos;
    if (plain)
        return std::string(value);
    std::string quoted = "'";
    for (const char c : value) {
        if (c == '\'' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

// Deleter so parsed options are released through libpq's own free function.
struct FreeOptions {
    void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};

} // namespace

// Keeps the SQLSTATE so callers can tell refusals apart by code rather than by message.
ServerRefusal::ServerRefusal(const std::string& message, std::string state)
    : ArchiveError(message)
    , m_state(std::move(state))
{
}

namespace {

// Null when libpq cannot parse the string. The reason is freed unread so it never reaches any
// message.
std::unique_ptr<PQconninfoOption, FreeOptions> ParsedConnection(const std::string& conninfo)
{
    char* why = nullptr;
    std::unique_ptr<PQconninfoOption, FreeOptions> options(PQconninfoParse(conninfo.c_str(), &why));
    // libpq's reason may quote a piece of the string, the password perhaps.
    PQfreemem(why);
    return options;
}

bool IsPassword(const PQconninfoOption& option)
{
    return std::strcmp(option.keyword, "password") == 0;
}

} // namespace

std::optional<std::string> ConnectionWithoutPassword(const std::string& conninfo)
{
    const auto options = ParsedConnection(conninfo);
    if (!options)
        return std::nullopt;
    std::string kept;
    // libpq's option array ends with an entry whose keyword is null. Options with a null value
    // were not stated in the string and are skipped.
    for (const PQconninfoOption* option = options.get(); option->keyword != nullptr; ++option) {
        if (option->val == nullptr || IsPassword(*option))
            continue;
        if (!kept.empty())
            kept += ' ';
        kept += std::string(option->keyword) + '=' + Quoted(option->val);
    }
    // Empty when the string states nothing, which ShownConnection reports as the default
    // connection.
    return kept;
}

bool StatesPassword(const std::string& conninfo)
{
    const auto options = ParsedConnection(conninfo);
    if (!options)
        return false;
    for (const PQconninfoOption* option = options.get(); option->keyword != nullptr; ++option) {
        if (option->val != nullptr && IsPassword(*option))
            return true;
    }
    return false;
}

std::string ShownConnection(const std::string& conninfo)
{
    const std::optional<std::string> shown = ConnectionWithoutPassword(conninfo);
    if (!shown)
        return "(a connection string libpq cannot read)";
    return shown->empty() ? "(the default connection)" : *shown;
}

void ClearResult::operator()(pg_result* result) const { PQclear(result); }
void FinishConnection::operator()(pg_conn* connection) const { PQfinish(connection); }

int Result::Rows() const { return PQntuples(m_result.get()); }

bool Result::IsNull(int row, int column) const
{
    return PQgetisnull(m_result.get(), row, column) != 0;
}

std::string_view Result::Bytes(int row, int column) const
{
    // The view points into the result's memory, so it is valid only while this Result lives.
    return {PQgetvalue(m_result.get(), row, column),
            static_cast<std::size_t>(PQgetlength(m_result.get(), row, column))};
}

namespace {
// Binary-format values arrive most significant byte first. Bytes 00 00 01 02 with size 4 give 258,
// and a size mismatch throws instead of misreading.
std::uint64_t ReadBigEndian(std::string_view bytes, std::size_t size)
{
    if (bytes.size() != size)
        throw ArchiveError("the archive sent a value of an unexpected size");
    std::uint64_t value = 0;
    for (const char c : bytes)
        value = (value << 8) | static_cast<unsigned char>(c);
    return value;
}
} // namespace

std::int64_t Result::Int64(int row, int column) const
{
    // The cast turns the unsigned bits back into a two's-complement value, so FF…FF reads as -1.
    return static_cast<std::int64_t>(ReadBigEndian(Bytes(row, column), 8));
}

std::int32_t Result::Int32(int row, int column) const
{
    return static_cast<std::int32_t>(ReadBigEndian(Bytes(row, column), 4));
}

double Result::Float8(int row, int column) const
{
    // The 8 bytes are the IEEE double's bit pattern, reinterpreted without conversion.
    return std::bit_cast<double>(ReadBigEndian(Bytes(row, column), 8));
}

bool Result::Bool(int row, int column) const { return ReadBigEndian(Bytes(row, column), 1) != 0; }

std::int64_t Result::RowsChanged() const
{
    // PQcmdTuples gives an empty string for commands that report no count, taken here as 0.
    const char* count = PQcmdTuples(m_result.get());
    return count[0] == '\0' ? 0 : std::stoll(count);
}

Connection::Connection(const std::string& conninfo, const ConnectOptions& options)
    : m_shown(ShownConnection(conninfo))
{
    // The string's own settings override the first (connect_timeout: never
    // wait forever for a server that does not answer); ours come after it.
    std::vector<const char*> keywords = {"connect_timeout", "dbname", "fallback_application_name",
                                         "client_encoding"};
    // The pointers must stay valid only through PQconnectdbParams, and they do, since conninfo and
    // options outlive the call. With expand_dbname set, the dbname entry is read as a whole
    // connection string.
    std::vector<const char*> values = {"10", conninfo.c_str(), options.application.c_str(), "UTF8"};
    if (options.password) {
        keywords.push_back("password");
        values.push_back(options.password->c_str());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    m_connection.reset(PQconnectdbParams(keywords.data(), values.data(), 1));
    // A null connection only comes from libpq failing to allocate one.
    if (!m_connection)
        throw std::bad_alloc();
    if (PQstatus(m_connection.get()) != CONNECTION_OK) {
        const std::string why = "cannot connect to the archive at " + m_shown + ": "
                                + OneLine(PQerrorMessage(m_connection.get()));
        // A separate type lets a caller ask for a password and connect again.
        if (PQconnectionNeedsPassword(m_connection.get()) != 0)
            throw PasswordNeeded(why);
        throw ArchiveError(why);
    }
    // The server's notices ("role ... is already a member") are not for the
    // user: a command says what it did in its own words.
    PQsetNoticeProcessor(
        m_connection.get(), [](void*, const char*) {}, nullptr);
    // set_config takes the value as a bind parameter, which SET cannot. The false makes it last
    // for the session, so 30 becomes "30s" for every later statement.
    if (options.statementTimeoutSeconds > 0)
        Run("SELECT set_config('statement_timeout', $1, false)",
            {std::to_string(options.statementTimeoutSeconds) + "s"});
}

bool Connection::Alive() const { return PQstatus(m_connection.get()) == CONNECTION_OK; }

// Wrapping raw in a Result clears it even though this always throws. A dead connection is reported
// as LostConnection before any server message. With no result, as CopyIn passes, the connection's
// own error message is used.
void Connection::Fail(pg_result* raw) const
{
    const Result result(raw);
    if (!Alive())
        throw LostConnection("lost the connection to the archive at " + m_shown);
    const char* primary = raw != nullptr ? PQresultErrorField(raw, PG_DIAG_MESSAGE_PRIMARY)
                                         : nullptr;
    const char* state = raw != nullptr ? PQresultErrorField(raw, PG_DIAG_SQLSTATE) : nullptr;
    throw ServerRefusal(OneLine(primary != nullptr ? primary : PQerrorMessage(m_connection.get())),
                        state != nullptr ? state : "");
}

Result Connection::Checked(pg_result* result) const
{
    // A null result, which libpq gives when it cannot send, is handled as a fatal error.
    const ExecStatusType status = result != nullptr ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    // COPY_IN counts as success so CopyIn can go on to stream its data.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_COPY_IN)
        Fail(result);
    return Result(result);
}

Result Connection::Run(const char* sql, const Parameters& parameters, Format format)
{
    std::vector<const char*> values;
    values.reserve(parameters.size());
    // An empty optional becomes SQL NULL.
    for (const std::optional<std::string>& parameter : parameters)
        values.push_back(parameter ? parameter->c_str() : nullptr);
    // Null types let the server infer them, and null lengths and formats send every parameter as
    // text; `format` picks only the result's format.
    return Checked(PQexecParams(m_connection.get(), sql, static_cast<int>(values.size()), nullptr,
                                values.data(), nullptr, nullptr, static_cast<int>(format)));
}

void Connection::Execute(const char* sql) { Checked(PQexec(m_connection.get(), sql)); }

void Connection::CopyIn(const char* sql, std::string_view data)
{
    Checked(PQexec(m_connection.get(), sql));
    // Sends in 1 MiB pieces, since PQputCopyData takes an int length.
    constexpr std::size_t kPiece = 1 << 20;
    for (std::size_t at = 0; at < data.size(); at += kPiece) {
        const std::size_t size = std::min(kPiece, data.size() - at);
        if (PQputCopyData(m_connection.get(), data.data() + at, static_cast<int>(size)) != 1)
            Fail(nullptr);
    }
    if (PQputCopyEnd(m_connection.get(), nullptr) != 1)
        Fail(nullptr);
    // The COPY's own result, then the end of results.
    Checked(PQgetResult(m_connection.get()));
    // Reads results until libpq gives null so the connection is ready for its next command.
    while (pg_result* more = PQgetResult(m_connection.get()))
        Checked(more);
}

BinaryCopy::BinaryCopy()
{
    // Binary COPY header: the 11-byte signature, then the flags field and header extension length
    // below.
    m_data.append("PGCOPY\n\377\r\n\0", 11);
    BigEndian(0, 4); // flags
    BigEndian(0, 4); // header extension
}

void BinaryCopy::BigEndian(std::uint64_t value, int bytes)
{
    // Writes the low `bytes` bytes, most significant first: 258 in 4 bytes gives 00 00 01 02.
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        m_data += static_cast<char>((value >> shift) & 0xFF);
}

// A length of -1 goes out as FF FF FF FF, binary COPY's mark for NULL.
void BinaryCopy::Length(std::int32_t length) { BigEndian(static_cast<std::uint32_t>(length), 4); }

// Each tuple starts with its field count as a 16-bit value.
void BinaryCopy::BeginRow(std::int16_t fields) { BigEndian(static_cast<std::uint16_t>(fields), 2); }
void BinaryCopy::Null() { Length(-1); }

void BinaryCopy::Bytes(std::string_view bytes)
{
    Length(static_cast<std::int32_t>(bytes.size()));
    m_data.append(bytes);
}

void BinaryCopy::Int32(std::int32_t value)
{
    Length(4);
    BigEndian(static_cast<std::uint32_t>(value), 4);
}

void BinaryCopy::Float8(double value)
{
    Length(8);
    BigEndian(std::bit_cast<std::uint64_t>(value), 8);
}

void BinaryCopy::Bool(bool value)
{
    Length(1);
    BigEndian(value ? 1 : 0, 1);
}

std::string BinaryCopy::Finish()
{
    // The 16-bit -1 trailer ends the data. Moving out leaves m_data unspecified, so Finish is
    // called once per copy.
    BigEndian(0xFFFF, 2);
    return std::move(m_data);
}

Transaction::Transaction(Connection& connection, const char* begin)
    : m_connection(connection)
{
    m_connection.Execute(begin);
}

Transaction::~Transaction()
{
    // Rolls back only a transaction not committed, and skips a dead connection. Errors are
    // swallowed so the destructor never throws during unwinding.
    if (m_open && m_connection.Alive()) {
        try {
            m_connection.Execute("ROLLBACK");
        } catch (const ArchiveError&) {
            // The server ends a transaction whose connection goes anyway.
        }
    }
}

void Transaction::Commit()
{
    m_connection.Execute("COMMIT");
    // Cleared only after COMMIT succeeds, so a failed COMMIT still leads the destructor to attempt
    // ROLLBACK.
    m_open = false;
}

} // namespace orv::archive
