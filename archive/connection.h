// A connection to the lab's archive, a PostgreSQL database, through libpq's
// C API: the core stays free of Qt and orv-calc never loads it. Every
// statement that carries a value goes with it as a parameter of a prepared
// statement, never as text pasted into SQL; bulk rows go by COPY in
// PostgreSQL's binary format, so doubles and record bytes arrive exactly.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;
struct pg_result;

namespace orv::archive {

// What went wrong, in one line that never holds a password.
class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The server refused a statement: its message and SQLSTATE.
class ServerRefusal : public ArchiveError {
public:
    ServerRefusal(const std::string& message, std::string state);
    [[nodiscard]] const std::string& state() const noexcept { return m_state; }

private:
    std::string m_state;
};

// The connection broke while a statement ran.
class LostConnection : public ArchiveError {
public:
    using ArchiveError::ArchiveError;
};

// The server asks for a password and none was given, in ~/.pgpass or in
// PGPASSWORD: the window asks the user and connects again with it.
class PasswordNeeded : public ArchiveError {
public:
    using ArchiveError::ArchiveError;
};

// A connection string or URI as messages show it: every setting but the
// password, "host=/run/lab dbname=heads user=ana".
[[nodiscard]] std::string ShownConnection(const std::string& conninfo);

// The same connection without its password, as a connection string that
// may be kept ("host=/run/lab dbname=heads user=ana"); nothing when libpq
// cannot read it.
[[nodiscard]] std::optional<std::string> ConnectionWithoutPassword(const std::string& conninfo);
// Whether the connection string or URI states a password.
[[nodiscard]] bool StatesPassword(const std::string& conninfo);

struct ClearResult {
    void operator()(pg_result* result) const;
};
// A statement's result, cleared when it goes.
class Result {
public:
    explicit Result(pg_result* result)
        : m_result(result)
    {
    }
    [[nodiscard]] int Rows() const;
    [[nodiscard]] bool IsNull(int row, int column) const;
    [[nodiscard]] std::string_view Bytes(int row, int column) const;
    // A text-format field as text; a binary field's raw bytes.
    [[nodiscard]] std::string Text(int row, int column) const
    {
        return std::string(Bytes(row, column));
    }
    // Binary-format fields.
    [[nodiscard]] std::int64_t Int64(int row, int column) const;
    [[nodiscard]] std::int32_t Int32(int row, int column) const;
    [[nodiscard]] double Float8(int row, int column) const;
    [[nodiscard]] bool Bool(int row, int column) const;
    // The rows a command changed ("INSERT 0 12": 12).
    [[nodiscard]] std::int64_t RowsChanged() const;

private:
    std::unique_ptr<pg_result, ClearResult> m_result;
};

// A statement's parameters in order, as text; nothing is SQL's NULL.
using Parameters = std::vector<std::optional<std::string>>;

enum class Format { Text = 0, Binary = 1 };

struct FinishConnection {
    void operator()(pg_conn* connection) const;
};

// How a connection is made beside its connection string.
struct ConnectOptions {
    // The password the user typed, used for this connection alone; without
    // it the password comes from the string, ~/.pgpass or PGPASSWORD.
    std::optional<std::string> password;
    // The longest a statement may run before the server cancels it; none
    // when zero (unless the string's own options set one).
    int statementTimeoutSeconds = 0;
    // The program's name among the server's sessions, unless the string
    // names one.
    std::string application = "orv-calc";
};

class Connection {
public:
    // Connects, passing every setting of `conninfo` (sslmode, passfile ...)
    // to libpq; the password comes from `options`, the string, ~/.pgpass or
    // PGPASSWORD. Gives up after 10 s unless the string sets
    // connect_timeout. Texts go as UTF-8. Throws ArchiveError naming the
    // connection without its password, PasswordNeeded when the server asks
    // for a password that none of those gave.
    explicit Connection(const std::string& conninfo, const ConnectOptions& options = {});

    // The connection as messages name it, without the password.
    [[nodiscard]] const std::string& Shown() const noexcept { return m_shown; }

    // Runs one statement with `parameters` bound to $1, $2, ...; the
    // result's fields come in `format`. Throws ServerRefusal or
    // LostConnection.
    Result Run(const char* sql, const Parameters& parameters = {}, Format format = Format::Text);
    // Runs constant statements without parameters (the schema, BEGIN).
    void Execute(const char* sql);
    // Runs a COPY ... FROM STDIN and sends it `data`.
    void CopyIn(const char* sql, std::string_view data);
    // Whether the connection still stands.
    [[nodiscard]] bool Alive() const;

private:
    [[noreturn]] void Fail(pg_result* result) const;
    Result Checked(pg_result* result) const;

    std::unique_ptr<pg_conn, FinishConnection> m_connection;
    std::string m_shown;
};

// Rows in PostgreSQL's binary COPY format, built in memory.
class BinaryCopy {
public:
    BinaryCopy();
    void BeginRow(std::int16_t fields);
    void Null();
    void Bytes(std::string_view bytes); // text (UTF-8) or bytea alike
    void Int32(std::int32_t value);
    void Float8(double value);
    void Bool(bool value);
    // The whole data, its trailer appended.
    [[nodiscard]] std::string Finish();

private:
    void Length(std::int32_t length);
    void BigEndian(std::uint64_t value, int bytes);

    std::string m_data;
};

// A transaction that rolls back unless committed.
class Transaction {
public:
    Transaction(Connection& connection, const char* begin = "BEGIN");
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Connection& m_connection;
    bool m_open = true;
};

} // namespace orv::archive
