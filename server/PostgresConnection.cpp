/*
 * Runs the server's SQL on PostgreSQL through libpq, behind the SqlConnection interface.
 * OpenPostgres connects, checks the status and hands a working handle to a connection object that
 * closes it on destruction. Each Query sends one statement with its values bound separately, then
 * copies the answer into strings, so no row depends on libpq memory. The row count is kept from
 * that same result and Changes reports it until the next successful Query.
 */
#include <libpq-fe.h>

#include <memory>

#include "server/SqlDatabase.h"

namespace brim::server {

namespace {

class PostgresConnection final : public SqlConnection {
public:
    explicit PostgresConnection(PGconn* conn) : conn_(conn) {}
    ~PostgresConnection() override { PQfinish(conn_); }

    // Integers travel as decimal text too, and no parameter types are sent, so the server infers
    // them from the statement. That is why the shared SQL wraps numeric parameters in CAST.
    std::vector<SqlRow> Query(std::string_view sql, const std::vector<SqlValue>& params) override {
        std::vector<std::string> texts;
        texts.reserve(params.size());
        for (const SqlValue& v : params) {
            if (const auto* n = std::get_if<std::int64_t>(&v)) texts.push_back(std::to_string(*n));
            else texts.push_back(std::get<std::string>(v));
        }
        // These pointers borrow from `texts`, so they are collected only once it is complete and
        // must not outlive it.
        std::vector<const char*> values;
        for (const std::string& t : texts) values.push_back(t.c_str());
        const std::string text(sql);
        std::unique_ptr<PGresult, decltype(&PQclear)> result(
            PQexecParams(conn_, text.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                         nullptr, 0),
            &PQclear);
        // libpq returns a null result when it runs out of memory; counting that as a fatal error
        // sends it down the same throw below.
        const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            throw SqlError(std::string("postgres: ") + PQerrorMessage(conn_));
        // The count is an empty string for statements such as CREATE TABLE, which is read as 0
        // here.
        const char* affected = PQcmdTuples(result.get());
        changes_ = affected && *affected ? std::stoll(affected) : 0;
        std::vector<SqlRow> rows;
        const int n = PQntuples(result.get());
        const int columns = PQnfields(result.get());
        for (int r = 0; r < n; ++r) {
            SqlRow row;
            for (int c = 0; c < columns; ++c) row.emplace_back(PQgetvalue(result.get(), r, c));
            rows.push_back(std::move(row));
        }
        return rows;
    }

    std::int64_t Changes() override { return changes_; }

private:
    PGconn* conn_;
    std::int64_t changes_ = 0;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenPostgres(const std::string& address, std::string* error) {
    // A failed connect normally still yields a handle, which holds the error text and must be
    // finished after that text is copied.
    PGconn* conn = PQconnectdb(address.c_str());
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        // The message names host and database, never the password.
        if (error) *error = std::string("postgres: ") + (conn ? PQerrorMessage(conn) : "out of memory");
        PQfinish(conn);
        return nullptr;
    }
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);  // "relation exists" chatter
    return std::make_unique<PostgresConnection>(conn);
}

}  // namespace brim::server
