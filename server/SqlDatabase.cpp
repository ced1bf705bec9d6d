#include "server/SqlDatabase.h"

#include <algorithm>
#include <exception>

namespace brim::server {

bool SqlDatabase::IsPostgresAddress(std::string_view where) {
    return where.rfind("postgres://", 0) == 0 || where.rfind("postgresql://", 0) == 0;
}

std::unique_ptr<SqlDatabase> SqlDatabase::Open(const std::string& where, int connections, std::string* error) {
    const bool postgres = IsPostgresAddress(where);
    Factory factory = postgres ? Factory([where](std::string* e) { return OpenPostgres(where, e); })
                               : Factory([where](std::string* e) { return OpenSqlite(where, e); });
    std::unique_ptr<SqlConnection> first = factory(error);
    if (!first) return nullptr;
    std::unique_ptr<SqlDatabase> db(new SqlDatabase(postgres ? Engine::Postgres : Engine::Sqlite, std::move(factory)));
    db->size_ = (postgres ? std::max(1, connections) : 1) - 1;  // the first one is open already
    db->idle_.push_back(std::move(first));
    return db;
}

SqlDatabase::Lease::Lease(SqlDatabase& d) : db(d), uncaught(std::uncaught_exceptions()) {
    std::unique_lock<std::mutex> lock(db.mutex_);
    // Connections are opened lazily up to the pool size; `size_` counts the ones lent out too.
    db.freed_.wait(lock, [this] { return !db.idle_.empty() || db.size_ > 0; });
    if (!db.idle_.empty()) {
        connection = std::move(db.idle_.back());
        db.idle_.pop_back();
        return;
    }
    --db.size_;
    lock.unlock();
    std::string why;
    connection = db.factory_(&why);
    if (!connection) {
        lock.lock();
        ++db.size_;
        db.freed_.notify_one();
        throw SqlError("cannot connect to the database: " + why);
    }
}

SqlDatabase::Lease::~Lease() {
    std::lock_guard<std::mutex> lock(db.mutex_);
    // A statement that threw may have left the connection broken: drop it and let the
    // next user open a fresh one.
    if (std::uncaught_exceptions() > uncaught) ++db.size_;
    else db.idle_.push_back(std::move(connection));
    db.freed_.notify_one();
}

}  // namespace brim::server
