/*
 * Answers the ranking and ad requests over HTTP, turning form posts into calls on the rank store
 * and the ad catalog. The constructor sets limits, routes and the error handler; Bind then loads
 * the ads, takes the port and completes the public address, and must succeed before Serve. A post
 * passes the length check first, then its handler checks the form, the token and the fields before
 * touching any data. Exceptions from the handlers, such as SqlError from the store, end as a plain
 * 500 answer.
 */
#include "server/RankServer.h"

#include <httplib.h>

#include <chrono>
#include <iostream>

#include "server/FormBody.h"

namespace brim::server {

namespace {

constexpr const char* kText = "text/plain; charset=utf-8";

void Answer(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, kText);
}

// Decimal digits only, at most nine of them: no sign, no spaces, no overflow.
bool ParseTotal(const std::string* text, std::int64_t& out) {
    if (!text || text->empty() || text->size() > 9) return false;
    // `out` may hold a partial number when a later character is refused, so callers may use it
    // only after true. For "123" it goes 1, 12, 123; leading zeros are accepted, so "007" gives 7.
    out = 0;
    for (const char c : *text) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

// Ids (and aliases) this server hands out: 32 lowercase hex digits.
bool LooksLikeId(const std::string* text) {
    // This must accept what RankStore::RandomHex128 produces. It checks the shape only; whether
    // the player exists is decided by Submit.
    if (!text || text->size() != 32) return false;
    for (const char c : *text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool IsForm(const httplib::Request& req) {
    const std::string type = req.get_header_value("Content-Type");
    // Only the start is compared, so a suffix such as "; charset=utf-8" is still accepted.
    return type.rfind("application/x-www-form-urlencoded", 0) == 0;
}

}  // namespace

RankServer::RankServer(RankStore& store, Config config)
    : store_(store), config_(std::move(config)), http_(std::make_unique<httplib::Server>()) {
    // A zero or negative setting becomes one worker. The server takes ownership of the pool
    // returned by the factory below.
    const int threads = config_.threads > 0 ? config_.threads : 1;
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    http_->set_tcp_nodelay(true);
    // The browser build's page comes from another origin; its posts must be able to read
    // the answers (they carry nothing a client could not ask for itself).
    http_->set_default_headers({{"Access-Control-Allow-Origin", "*"}});
    http_->set_read_timeout(5, 0);
    http_->set_write_timeout(5, 0);
    http_->set_payload_max_length(config_.maxBodyBytes);
    // Over-long or unmeasured bodies are refused before they are read.
    http_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // Other methods go on to normal routing, which is how GET requests reach the images
        // mounted under "/ads".
        if (req.method != "POST") return httplib::Server::HandlerResponse::Unhandled;
        const std::string length = req.get_header_value("Content-Length");
        // At most nine digits keeps the std::stoul below from throwing. A missing header, as with
        // a chunked body, counts as unmeasured. With the default limit of 2048, "2048" passes and
        // "2049" is answered 400.
        const bool measured = !length.empty() && length.size() <= 9 &&
                              length.find_first_not_of("0123456789") == std::string::npos;
        if (!measured || std::stoul(length) > config_.maxBodyBytes) {
            Answer(res, 400, "bad request");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http_->Post("/brimhaul_rank.php", [this](const httplib::Request& req, httplib::Response& res) { Rank(req, res); });
    http_->Post("/ads_and_notice.php", [this](const httplib::Request& req, httplib::Response& res) { Ads(req, res); });
    // The details go to stderr while the client gets only a general message, so database error
    // texts do not leave the server.
    http_->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
        try {
            if (ep) std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            std::cerr << "brimhaul-server: " << e.what() << "\n";
        } catch (...) {
            std::cerr << "brimhaul-server: unknown failure\n";
        }
        Answer(res, 500, "server error");
    });
}

RankServer::~RankServer() { Stop(); }

// The catalog is loaded before the port is taken, so a bad ads directory fails without opening a
// socket. `error` is written without a null check and must point to a string.
bool RankServer::Bind(const std::string& host, int port, std::string* error) {
    if (!config_.adsDir.empty()) {
        std::string why;
        auto catalog = AdsCatalog::Load(config_.adsDir, &why);
        if (!catalog) {
            *error = why;
            return false;
        }
        ads_ = std::make_unique<AdsCatalog>(std::move(*catalog));
        if (!http_->set_mount_point("/ads", config_.adsDir.string())) {
            *error = config_.adsDir.string() + ": not a directory";
            return false;
        }
    }
    // Both ways of binding are brought to one form: the real port on success, -1 on failure. With
    // port 0 the system's choice is returned, and the public address below needs that number.
    port_ = port == 0 ? http_->bind_to_any_port(host) : (http_->bind_to_port(host, port) ? port : -1);
    if (port_ <= 0) {
        *error = "cannot listen on " + host + ":" + std::to_string(port);
        return false;
    }
    if (config_.publicUrl.empty()) {
        const std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
        config_.publicUrl = "http://" + shown + ":" + std::to_string(port_) + "/";
    } else if (config_.publicUrl.back() != '/') {
        // Ads appends "ads/" directly to this address, so the closing slash must be there.
        config_.publicUrl += '/';
    }
    return true;
}

// Blocks the calling thread until Stop is called, so Stop has to come from another thread.
void RankServer::Serve() { http_->listen_after_bind(); }

void RankServer::Stop() {
    if (http_) http_->stop();
}

std::int64_t RankServer::Now() const {
    if (config_.clock) return config_.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool RankServer::TokenMatches(const std::string& sent) const {
    // Every byte is looked at whatever matches, so timing tells nothing about the word.
    const std::string& token = config_.token;
    // A length difference alone already makes the result false; the loop still runs over
    // everything sent.
    unsigned diff = sent.size() == token.size() ? 0u : 1u;
    // The index wraps at size + 1, so it may land on the terminating zero, which std::string
    // allows reading. With an eight-character token, i = 8 reads that zero and i = 9 starts again
    // at 0. An empty token gives modulo 1, never a division by zero.
    for (std::size_t i = 0; i < sent.size(); ++i)
        diff |= static_cast<unsigned char>(sent[i]) ^ static_cast<unsigned char>(token[i % (token.size() + 1)]);
    return diff == 0;
}

void RankServer::Rank(const httplib::Request& req, httplib::Response& res) {
    const auto form = IsForm(req) ? FormBody::Parse(req.body) : std::nullopt;
    const std::string* hash = form ? form->Find("hash") : nullptr;
    const std::string* method = form ? form->Find("method") : nullptr;
    // A missing or unparsable form leaves both pointers null and is answered 400 before the token
    // is compared.
    if (!hash || !method) return Answer(res, 400, "bad request");
    if (!TokenMatches(*hash)) return Answer(res, 403, "forbidden");

    if (*method == "GetNewID") {
        // Exactly "hash" and "method" are expected here, so a request with further fields is
        // refused.
        if (form->size() != 2) return Answer(res, 400, "bad request");
        return Answer(res, 200, store_.NewPlayer(Now()));
    }
    struct Method {
        const char* name;
        const char* field;
        RankBoard board;
    };
    // Each method name selects its board and the name of the form field that carries the total. A
    // new list needs a row here and a matching RankBoard value.
    static constexpr Method kMethods[] = {{"UpdateSurvivedTimesRank", "survivedTimes", RankBoard::TotalWins},
                                          {"UpdateWeekSurvivedTimesRank", "weekSurvivedTimes", RankBoard::WeekWins},
                                          {"UpdateKilledEnemyRank", "killedEnemy", RankBoard::Kills}};
    const Method* m = nullptr;
    for (const Method& candidate : kMethods)
        if (*method == candidate.name) m = &candidate;
    std::int64_t total = 0;
    const std::string* id = form->Find("id");
    // `m` must be tested first because the parse reads m->field. The four fields are hash, method,
    // id and the board's own total.
    if (!m || form->size() != 4 || !ParseTotal(form->Find(m->field), total) || !LooksLikeId(id))
        return Answer(res, 400, "bad request");

    // One clock reading serves both the write and the read, so they use the same week even when
    // Monday begins between them.
    const std::int64_t now = Now();
    // A total that was Kept is no error: the player still gets the list, showing the total already
    // stored.
    if (store_.Submit(m->board, *id, total, now) == RankStore::Submitted::UnknownPlayer)
        return Answer(res, 403, "unknown player");
    const RankView view = store_.Read(m->board, *id, now);
    std::string body;
    // Others appear by their alias; only the asking player's own row carries a real id.
    auto row = [&](const RankEntry& e) {
        // Rows are joined without line breaks as rank, id and total: third place with 41 reads
        // "3|id|41/".
        body += std::to_string(e.rank) + "|" + (e.playerId == *id ? e.playerId : e.alias) + "|" +
                std::to_string(e.total) + "/";
    };
    for (const RankEntry& e : view.top) row(e);
    // `own` is set only when the player is missing from `top`, so the row is not sent twice. With
    // no rows at all the answer is 200 with an empty body.
    if (view.own) row(*view.own);
    Answer(res, 200, body);
}

void RankServer::Ads(const httplib::Request& req, httplib::Response& res) {
    const auto form = IsForm(req) ? FormBody::Parse(req.body) : std::nullopt;
    const std::string* hash = form ? form->Find("hash") : nullptr;
    const std::string* method = form ? form->Find("method") : nullptr;
    const std::string* game = form ? form->Find("myGameName") : nullptr;
    if (!hash || !method || !game || *method != "GetAds_and_notice" || form->size() != 3)
        return Answer(res, 400, "bad request");
    if (!TokenMatches(*hash)) return Answer(res, 403, "forbidden");
    // `ads_` stays null when no ads directory was configured.
    if (!ads_) return Answer(res, 404, "no in-house ads here");
    // The address given here has to match the "/ads" mount point set up in Bind.
    Answer(res, 200, ads_->Answer(*game, config_.publicUrl + "ads/"));
}

}  // namespace brim::server
