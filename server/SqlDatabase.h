#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace brim::server {

using SqlValue = std::variant<std::int64_t, std::string>;
// Each column as text; NULL reads as "".
using SqlRow = std::vector<std::string>;

struct SqlError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One connection to the database. Statements use $1, $2, … for their parameters whatever
// the engine, and values are only ever bound, never pasted into the text.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    // Throws SqlError. Rows for a SELECT (or RETURNING), none otherwise.
    virtual std::vector<SqlRow> Query(std::string_view sql, const std::vector<SqlValue>& params = {}) = 0;
    // Rows the last statement inserted or updated.
    virtual std::int64_t Changes() = 0;
};

// A small pool of connections to one database: embedded SQLite (a file path) or PostgreSQL
// (a postgres:// or postgresql:// address). The same SQL runs on both.
class SqlDatabase {
public:
    enum class Engine { Sqlite, Postgres };

    // Null with `error` set when it cannot be opened. `connections` is the pool size for
    // PostgreSQL; SQLite always uses one, as its writers queue anyway.
    static std::unique_ptr<SqlDatabase> Open(const std::string& where, int connections, std::string* error);
    static bool IsPostgresAddress(std::string_view where);

    Engine engine() const { return engine_; }

    // Runs `work` on a free connection, waiting for one if all are busy. A connection
    // that failed is reopened for the next user.
    template <class F>
    auto With(F&& work) -> decltype(work(std::declval<SqlConnection&>())) {
        Lease lease(*this);
        return work(*lease.connection);
    }

private:
    using Factory = std::function<std::unique_ptr<SqlConnection>(std::string* error)>;
    SqlDatabase(Engine engine, Factory factory) : engine_(engine), factory_(std::move(factory)) {}

    struct Lease {
        explicit Lease(SqlDatabase& db);
        ~Lease();
        SqlDatabase& db;
        std::unique_ptr<SqlConnection> connection;
        int uncaught;
    };

    Engine engine_;
    Factory factory_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<SqlConnection>> idle_;
    int size_ = 0;
};

std::unique_ptr<SqlConnection> OpenSqlite(const std::string& path, std::string* error);
std::unique_ptr<SqlConnection> OpenPostgres(const std::string& address, std::string* error);

}  // namespace brim::server
