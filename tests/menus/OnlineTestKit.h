#pragma once
// The ranking client's surroundings for tests: a real HTTP client that also records what
// was posted, a stand-in network date, and a loopback server that answers whatever text a
// test gives it (for answers the real server never sends).
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/platform/CurlHttpClient.h"
#include "game/match/MatchServices.h"

namespace brim::testkit {

class RecordingHttp final : public HttpClient {
public:
    struct Sent {
        std::string url;
        HttpForm form;  // empty for a download
    };
    std::shared_ptr<const HttpRequest> PostForm(const std::string& url, const HttpForm& fields) override {
        sent.push_back({url, fields});
        return inner.PostForm(url, fields);
    }
    std::shared_ptr<const HttpRequest> Get(const std::string& url) override {
        sent.push_back({url, {}});
        return inner.Get(url);
    }
    void Poll() override { inner.Poll(); }
    std::size_t pending() const { return inner.pending(); }

    std::vector<Sent> sent;
    CurlHttpClient inner;
};

// The free-gift timer as the ranking client sees it: a network date, or none yet.
class NetworkDate : public Behaviour<NetworkDate>, public FreeGiftTimerApi {
public:
    bool completed = false;
    DateTime date;
    bool NetworkTimeCompleted() const override { return completed; }
    DateTime LastGotDateTime() const override { return date; }
};

// Answers every POST with `body` (status 200) and every GET with `download`.
class ScriptedServer {
public:
    ScriptedServer() {
        http_.Post(".*", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            res.set_content(body_, "text/plain");
        });
        http_.Get(".*", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            res.set_content(download_, "application/octet-stream");
        });
        http_.set_keep_alive_max_count(1);  // no idle connection for stop() to wait out
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
    }
    ~ScriptedServer() {
        http_.stop();
        thread_.join();
    }
    void Answer(std::string body) {
        std::lock_guard<std::mutex> lock(mutex_);
        body_ = std::move(body);
    }
    void Serve(std::string bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        download_ = std::move(bytes);
    }
    std::string url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port_) + "/" + path; }

private:
    httplib::Server http_;
    std::mutex mutex_;
    std::string body_, download_;
    int port_ = 0;
    std::thread thread_;
};

// Frames of 1/60 s until `done` or a generous bound (which only keeps a broken build from
// hanging; nothing measures time). Real time passes too, for the HTTP worker.
inline bool TickUntil(Scene& scene, const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        scene.Tick(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

}  // namespace brim::testkit
