#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "server/AdsCatalog.h"
#include "server/RankStore.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace brim::server {

// The ranking and in-house ad service over HTTP: "brimhaul_rank.php" and
// "ads_and_notice.php" at the root, the ad images under "ads/".
class RankServer {
public:
    struct Config {
        // The word every client sends as "hash". Compared, never logged.
        std::string token = "brimhaul";
        // Where clients reach this server, ending in "/"; image addresses start with it.
        // Empty: http://<bound host>:<port>/.
        std::string publicUrl;
        // The ad images and ads.json; no ad service without it.
        std::filesystem::path adsDir;
        // Unix seconds; the system clock unless a test sets one.
        std::function<std::int64_t()> clock;
        // Larger request bodies are answered 400 unread.
        std::size_t maxBodyBytes = 2048;
        int threads = 8;
    };

    RankServer(RankStore& store, Config config);
    ~RankServer();
    RankServer(const RankServer&) = delete;
    RankServer& operator=(const RankServer&) = delete;

    // Loads the ad catalog (when an ads directory is set) and binds; port 0 takes a free
    // one. False with `error` set on failure.
    bool Bind(const std::string& host, int port, std::string* error);
    int port() const { return port_; }
    const std::string& publicUrl() const { return config_.publicUrl; }
    // Answers requests until Stop (from any thread).
    void Serve();
    void Stop();

private:
    void Rank(const httplib::Request& req, httplib::Response& res);
    void Ads(const httplib::Request& req, httplib::Response& res);
    bool TokenMatches(const std::string& sent) const;
    std::int64_t Now() const;

    RankStore& store_;
    Config config_;
    std::unique_ptr<AdsCatalog> ads_;
    std::unique_ptr<httplib::Server> http_;
    int port_ = 0;
};

}  // namespace brim::server
