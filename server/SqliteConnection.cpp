#include <sqlite3.h>

#include <cctype>
#include <map>

#include "server/SqlDatabase.h"

namespace brim::server {

namespace {

// SQLite numbers its parameters ?1, ?2, …; the shared statements write $1, $2, … as
// PostgreSQL does. Our statements hold no "$" inside quotes, so a plain scan is enough.
std::string ToSqliteParams(std::string_view sql) {
    std::string out;
    out.reserve(sql.size());
    for (std::size_t i = 0; i < sql.size(); ++i) {
        // "$12" becomes "?12": only the sign changes and the digits are copied as they are. The
        // cast matters because std::isdigit is undefined for negative char values.
        const bool param = sql[i] == '$' && i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1]));
        out += param ? '?' : sql[i];
    }
    return out;
}

class SqliteConnection final : public SqlConnection {
public:
    explicit SqliteConnection(sqlite3* db) : db_(db) {}
    ~SqliteConnection() override {
        // Statements go before the handle, since sqlite3_close refuses to close while any are
        // still open.
        for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }

    std::vector<SqlRow> Query(std::string_view sql, const std::vector<SqlValue>& params) override {
        sqlite3_stmt* stmt = Prepare(sql);
        // A cached statement must be reset before it can be bound again. Reset keeps the old
        // values, so they are cleared separately; otherwise a parameter not given this time would
        // reuse the last one.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        for (std::size_t i = 0; i < params.size(); ++i) {
            // SQLite counts parameters from 1, the vector from 0.
            const int at = static_cast<int>(i + 1);
            if (const auto* n = std::get_if<std::int64_t>(&params[i])) {
                sqlite3_bind_int64(stmt, at, *n);
            } else {
                const std::string& s = std::get<std::string>(params[i]);
                // SQLITE_TRANSIENT makes SQLite copy the text, so the bound value does not depend
                // on the caller's string.
                sqlite3_bind_text(stmt, at, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
        }
        std::vector<SqlRow> rows;
        for (;;) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                // The message is copied before the reset, because later SQLite calls may overwrite
                // it.
                std::string why = sqlite3_errmsg(db_);
                sqlite3_reset(stmt);
                throw SqlError("sqlite: " + why);
            }
            SqlRow row;
            const int columns = sqlite3_column_count(stmt);
            for (int c = 0; c < columns; ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                // SQL NULL comes back as a null pointer, which std::string cannot be built from.
                row.emplace_back(text ? text : "");
            }
            rows.push_back(std::move(row));
        }
        sqlite3_reset(stmt);
        return rows;
    }

    std::int64_t Changes() override { return sqlite3_changes64(db_); }

private:
    // The cache key is the text as the caller wrote it, with "$", so a hit skips the rewriting
    // too. A failed prepare throws before anything is stored. Entries stay until the connection
    // closes, so statement texts should be fixed and values passed as parameters.
    sqlite3_stmt* Prepare(std::string_view sql) {
        auto it = statements_.find(sql);
        if (it != statements_.end()) return it->second;
        const std::string text = ToSqliteParams(sql);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, text.c_str(), static_cast<int>(text.size()), &stmt, nullptr) != SQLITE_OK)
            throw SqlError(std::string("sqlite: ") + sqlite3_errmsg(db_));
        return statements_.emplace(std::string(sql), stmt).first->second;
    }

    sqlite3* db_;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenSqlite(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    // NOMUTEX turns off SQLite's own locking per connection, so only one thread at a time may use
    // it. SqlDatabase ensures that by lending a connection to one caller at a time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        if (error) *error = std::string("sqlite: ") + (db ? sqlite3_errmsg(db) : "out of memory") + " (" + path + ")";
        // A failed open can still leave a handle to release; closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // Waits up to 5000 milliseconds for another process's lock before a statement fails as busy.
    sqlite3_busy_timeout(db, 5000);
    // From here the object owns `db`, so the early return below closes it. The base type is needed
    // for the calls without parameters, as the default argument is declared there.
    std::unique_ptr<SqlConnection> connection = std::make_unique<SqliteConnection>(db);
    try {
        // WAL lets readers run beside the writer; NORMAL keeps each commit cheap and
        // loses at most the last moments on a power cut, never the file.
        connection->Query("PRAGMA journal_mode=WAL");
        connection->Query("PRAGMA synchronous=NORMAL");
        // SQLite leaves foreign keys unchecked by default, and the setting holds per connection;
        // the reference from `totals` to `players` depends on it.
        connection->Query("PRAGMA foreign_keys=ON");
    } catch (const SqlError& e) {
        if (error) *error = e.what();
        return nullptr;
    }
    return connection;
}

}  // namespace brim::server
