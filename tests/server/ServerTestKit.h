/*
 * Builds the store, the server and its serving thread in one constructor, so a test gets a running
 * server by declaring one object. A step that fails leaves its message in error() and returns
 * early, so ready() must be checked before store(), port() or url() are used. The server reads
 * time through the atomic now, which a test may change while the server is running.
 */
#pragma once
// The ranking server on loopback, started in process on a free port over a fresh
// database of either engine, with a clock the test sets.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "server/RankServer.h"
#include "server/RankStore.h"
#include "server/SqlDatabase.h"
#include "tests/support/PostgresCluster.h"
#include "tests/support/TempDir.h"

namespace brim::testkit {

enum class Storage { Sqlite, Postgres };

inline std::string StorageName(const ::testing::TestParamInfo<Storage>& info) {
    return info.param == Storage::Sqlite ? "Sqlite" : "Postgres";
}

// The server's own ads directory, next to its executable in the build tree.
inline std::filesystem::path ServerAdsDir() { return std::filesystem::path(BRIMHAUL_SERVER_ADS_DIR); }

class LocalRankServer {
public:
    // 2026-12-21 is a Monday; noon UTC.
    static constexpr std::int64_t kMondayNoon = 1797854400;

    explicit LocalRankServer(Storage storage, std::filesystem::path adsDir = ServerAdsDir()) {
        std::string where;
        if (storage == Storage::Postgres) {
            cluster_ = std::make_unique<PostgresCluster>();
            if (!cluster_->running()) {
                error_ = cluster_->error();
                return;
            }
            where = cluster_->address();
        } else {
            where = (dir_.path() / "rank.db").string();
        }
        db_ = server::SqlDatabase::Open(where, 4, &error_);
        if (!db_) return;
        store_ = std::make_unique<server::RankStore>(*db_);
        store_->CreateSchema();
        server::RankServer::Config config;
        config.token = "test-token";
        config.adsDir = std::move(adsDir);
        config.clock = [this] { return now.load(); };
        config.threads = 4;
        server_ = std::make_unique<server::RankServer>(*store_, config);
        // Port 0 lets the system pick a free one. Binding comes before the thread starts, so a
        // failure here leaves no thread to join.
        if (!server_->Bind("127.0.0.1", 0, &error_)) return;
        thread_ = std::thread([this] { server_->Serve(); });
        ready_ = true;
    }
    ~LocalRankServer() { Stop(); }
    void Stop() {
        // Runs again from the destructor after a test has called it; the joinable() check makes
        // the second join a no-op.
        if (server_) server_->Stop();
        if (thread_.joinable()) thread_.join();
    }

    bool ready() const { return ready_; }
    const std::string& error() const { return error_; }
    server::RankStore& store() { return *store_; }
    int port() const { return server_->port(); }
    std::string url(const std::string& path = "") const { return server_->publicUrl() + path; }

    std::atomic<std::int64_t> now{kMondayNoon};

private:
    // Members are destroyed in reverse order: the server goes before the store it uses, then the
    // database, the cluster and last the directory holding the Sqlite file.
    TempDir dir_{"rank"};
    std::unique_ptr<PostgresCluster> cluster_;
    std::unique_ptr<server::SqlDatabase> db_;
    std::unique_ptr<server::RankStore> store_;
    std::unique_ptr<server::RankServer> server_;
    std::thread thread_;
    std::string error_;
    bool ready_ = false;
};

}  // namespace brim::testkit
