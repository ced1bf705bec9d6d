// brimhaul-server: the ranking and in-house ad service the game talks to.
#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "server/RankServer.h"
#include "server/RankStore.h"
#include "server/SqlDatabase.h"

namespace {

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    // A failed read of the link, for instance where /proc is not mounted, gives an empty path
    // rather than an exception. The default for --ads then becomes the relative "ads", looked up
    // in the working directory.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : self.parent_path();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Brimhaul's ranking and in-house ad server"};
    std::string listen = "127.0.0.1:8018";
    std::string db = "brimhaul_rank.db";
    std::string ads = (ExecutableDir() / "ads").string();
    std::string publicUrl;
    int threads = 8;
    app.add_option("--listen", listen, "HOST:PORT to answer on (loopback unless you choose otherwise)")
        ->capture_default_str();
    app.add_option("--db", db, "SQLite file, or a postgres://… address shared by several servers")
        ->capture_default_str();
    app.add_option("--ads", ads, "directory with ads.json and the in-house images (empty: no ad service)")
        ->capture_default_str();
    app.add_option("--public-url", publicUrl, "address clients reach this server at, for image links");
    app.add_option("--threads", threads, "request threads (and database connections)")
        ->check(CLI::Range(1, 256))
        ->capture_default_str();
    // This macro returns from main by itself on --help or a bad option, so nothing below runs
    // unless the line parsed.
    CLI11_PARSE(app, argc, argv);

    brim::server::RankServer::Config config;
    // The token comes from the environment so it shows in no process list or log.
    if (const char* token = std::getenv("BRIMHAUL_SERVER_TOKEN"); token && *token) config.token = token;
    config.publicUrl = publicUrl;
    config.adsDir = ads;
    config.threads = threads;

    // The last colon divides host from port, because an IPv6 host has colons of its own:
    // "[::1]:8018" gives "[::1]" and 8018.
    const std::size_t colon = listen.rfind(':');
    int port = -1;
    // std::stoi throws on text that is no number or does not fit an int. The port then keeps its
    // -1 and the range check below reports it.
    try {
        if (colon != std::string::npos) port = std::stoi(listen.substr(colon + 1));
    } catch (const std::exception&) {
    }
    if (colon == std::string::npos || port < 0 || port > 65535) {
        std::cerr << "brimhaul-server: --listen wants HOST:PORT, got \"" << listen << "\"\n";
        return 2;
    }
    std::string host = listen.substr(0, colon);
    // The brackets only set an IPv6 address apart from the port, so "[::1]" is bound as "::1".
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);

    std::string error;
    auto database = brim::server::SqlDatabase::Open(db, threads, &error);
    if (!database) {
        std::cerr << "brimhaul-server: " << error << "\n";
        return 1;
    }
    brim::server::RankStore store(*database);
    try {
        store.CreateSchema();
    } catch (const std::exception& e) {
        std::cerr << "brimhaul-server: " << e.what() << "\n";
        return 1;
    }

    // Stop requests are taken on a thread of their own, so the server stops cleanly.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // sigwait needs the signals blocked, and a new thread inherits its creator's mask. Blocking
    // therefore comes before the stopper is started; otherwise a signal could end the process at
    // once.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    brim::server::RankServer server(store, config);
    if (!server.Bind(host, port, &error)) {
        std::cerr << "brimhaul-server: " << error << "\n";
        return 1;
    }
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server.Stop();
    });
    std::cout << "brimhaul-server: listening on " << server.publicUrl() << " ("
              << (database->engine() == brim::server::SqlDatabase::Engine::Postgres ? "PostgreSQL" : "SQLite")
              << ")" << std::endl;
    server.Serve();
    // Serve also ends when the socket fails; wake the stopper so it can be joined.
    kill(getpid(), SIGTERM);
    // The stopper uses server by reference, so it must end before server is destroyed. After an
    // ordinary stop the extra SIGTERM just stays pending, since it is still blocked.
    stopper.join();
    return 0;
}
