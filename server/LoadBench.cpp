// brimhaul-server-load: drives a running brimhaul-server on loopback at a fixed request
// rate for a fixed time, then checks that malformed and oversized requests are refused
// without effect. Prints p50/p99 latency; exits 1 on any error. Run by scripts/bench-server.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The command line sets port, rate, seconds and workers; players keeps its default, and the token
// can come from the environment.
struct Options {
    int port = 0;
    int rate = 1000;      // requests per second
    int seconds = 30;
    int workers = 16;
    int players = 200;
    std::string token = "brimhaul";
};

const char* kForm = "application/x-www-form-urlencoded";

// The list number, 0 to 2, picks the method and its matching field from two parallel arrays, so
// their orders must agree.
std::string Update(const std::string& token, int list, const std::string& id, int total) {
    static const char* methods[] = {"UpdateSurvivedTimesRank", "UpdateWeekSurvivedTimesRank", "UpdateKilledEnemyRank"};
    static const char* fields[] = {"survivedTimes", "weekSurvivedTimes", "killedEnemy"};
    return "hash=" + token + "&method=" + methods[list] + "&" + fields[list] + "=" + std::to_string(total) +
           "&id=" + id;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    // Arguments are read in pairs; an unknown flag or a last flag without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        // Text that is not a number becomes 0, which the range check below refuses.
        const int value = std::atoi(argv[i + 1]);
        if (flag == "--port") o.port = value;
        else if (flag == "--rate") o.rate = value;
        else if (flag == "--seconds") o.seconds = value;
        else if (flag == "--workers") o.workers = value;
    }
    if (const char* token = std::getenv("BRIMHAUL_SERVER_TOKEN"); token && *token) o.token = token;
    if (o.port <= 0 || o.rate <= 0 || o.seconds <= 0 || o.seconds > 600 || o.workers <= 0) {
        std::fprintf(stderr, "usage: brimhaul-server-load --port N [--rate 1000] [--seconds 30] [--workers 16]\n");
        return 2;
    }

    // Ids are fetched before the clock starts. The workers later only read them, so the list needs
    // no lock.
    httplib::Client setup("127.0.0.1", o.port);
    std::vector<std::string> ids;
    for (int i = 0; i < o.players; ++i) {
        auto r = setup.Post("/brimhaul_rank.php", "hash=" + o.token + "&method=GetNewID", kForm);
        if (!r || r->status != 200) {
            std::fprintf(stderr, "brimhaul-server-load: no id from the server on port %d\n", o.port);
            return 1;
        }
        ids.push_back(r->body);
    }

    // Open loop: request n is due at start + n / rate whoever sends it, so a slow answer
    // shows as latency instead of quietly lowering the rate.
    const long total = static_cast<long>(o.rate) * o.seconds;
    // Workers draw request numbers from this shared counter, so each number is sent by one worker
    // only.
    std::atomic<long> next{0};
    std::atomic<long> errors{0};
    std::mutex mutex;
    std::vector<double> latencies;
    latencies.reserve(static_cast<std::size_t>(total));
    // The start lies 100 ms ahead to give the threads time to come up before request 0 is due.
    const auto start = Clock::now() + std::chrono::milliseconds(100);
    std::vector<std::thread> workers;
    for (int w = 0; w < o.workers; ++w) {
        // The lambda refers to locals of main, which is sound because the threads are joined
        // before those go away.
        workers.emplace_back([&, w] {
            httplib::Client client("127.0.0.1", o.port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);  // else each small post waits out a delayed ACK
            client.set_connection_timeout(2, 0);
            client.set_read_timeout(5, 0);
            std::vector<double> mine;
            for (long n; (n = next.fetch_add(1)) < total;) {
                // At 1000 per second, request 1500 is due 1.5 s after the start. Multiplying
                // before dividing keeps the fraction.
                const auto due = start + std::chrono::microseconds(n * 1000000L / o.rate);
                // Returns at once when the due time has passed, so a late worker catches up
                // without pausing.
                std::this_thread::sleep_until(due);
                // With 200 players, request 204 posts to list 0 for player 4. Each number
                // divisible by 50 asks for a new id instead.
                const std::string& id = ids[static_cast<std::size_t>(n % o.players)];
                // Totals stay low, so no post runs into the rise limit.
                const std::string body = n % 50 == 0 ? "hash=" + o.token + "&method=GetNewID"
                                                     : Update(o.token, static_cast<int>(n % 3), id, 1);
                auto r = client.Post("/brimhaul_rank.php", body, kForm);
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - due).count();
                // A failed request still adds its latency below, so timeouts show in the
                // percentiles.
                if (!r || r->status != 200) ++errors;
                mine.push_back(ms);
            }
            // Each worker merges its samples once at its end, which keeps lock waits out of its
            // own measurements.
            std::lock_guard<std::mutex> lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
            (void)w;
        });
    }
    for (auto& t : workers) t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::sort(latencies.begin(), latencies.end());
    // Needs the sorted list. The index is cut down to a whole number: for 30000 samples, 0.99 *
    // 29999 gives index 29699. The list is not empty, since rate and seconds are at least 1.
    auto at = [&](double q) { return latencies[static_cast<std::size_t>(q * (latencies.size() - 1))]; };
    std::printf("requests=%ld seconds=%.1f rate=%.0f/s errors=%ld p50_ms=%.2f p99_ms=%.2f max_ms=%.2f\n", total,
                elapsed, static_cast<double>(total) / elapsed, errors.load(), at(0.5), at(0.99), latencies.back());

    // Refused requests change nothing: the list looks the same before and after.
    const std::string probe = Update(o.token, 0, ids[0], 1);
    // The same valid update is posted again after the bad requests, so the two answers can be
    // compared.
    const auto before = setup.Post("/brimhaul_rank.php", probe, kForm);
    long wrong = 0;
    // An extra field, a negative total, a broken escape and an oversized body. Their totals differ
    // from the probe's 1, so an accepted one could show in the list.
    const std::string bad[] = {"hash=" + o.token + "&method=UpdateSurvivedTimesRank&survivedTimes=900&id=" + ids[0] + "&x=1",
                               "hash=" + o.token + "&method=UpdateSurvivedTimesRank&survivedTimes=-9&id=" + ids[0],
                               "hash=" + o.token + "&method=UpdateSurvivedTimesRank&survivedTimes=9&id=" + ids[0] + "%",
                               Update(o.token, 0, ids[0], 9) + "&pad=" + std::string(64 * 1024, 'x')};
    for (int i = 0; i < 100; ++i)
        for (const std::string& b : bad) {
            auto r = setup.Post("/brimhaul_rank.php", b, kForm);
            // Only an answer with another status counts as wrong; a request that got no answer at
            // all is not counted.
            if (r && r->status != 400) ++wrong;
        }
    const auto after = setup.Post("/brimhaul_rank.php", probe, kForm);
    // A probe without an answer counts as a changed list, so the run fails.
    const bool unchanged = before && after && before->body == after->body;
    std::printf("malformed_and_oversized=%zu not_400=%ld list_unchanged=%s\n", 100 * std::size(bad), wrong,
                unchanged ? "yes" : "no");
    return errors == 0 && wrong == 0 && unchanged ? 0 : 1;
}
