#pragma once
// A throwaway PostgreSQL cluster for one test: initdb in a temp directory, a server on a
// Unix socket there (no TCP at all), stopped and removed on destruction. Runs as the
// "postgres" account when the tests run as root, since PostgreSQL refuses root.
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"

namespace brim::testkit {

class PostgresCluster {
public:
    PostgresCluster() : dir_("pg") {
        bin_ = BinDir();
        if (bin_.empty()) {
            error_ = "no PostgreSQL server binaries (scripts/bootstrap installs them)";
            return;
        }
        if (geteuid() == 0) {
            const passwd* pw = getpwnam("postgres");
            if (!pw) {
                error_ = "running as root and there is no \"postgres\" account to run PostgreSQL as";
                return;
            }
            if (chown(dir_.path().c_str(), pw->pw_uid, pw->pw_gid) != 0) {
                error_ = "cannot hand the cluster directory to the postgres account";
                return;
            }
            asUser_ = "runuser -u postgres -- ";
        }
        const std::string data = Quote((dir_.path() / "data").string());
        const std::string socketDir = Quote(dir_.path().string());
        const std::string log = Quote((dir_.path() / "log").string());
        if (!Run(Tool("initdb") + " -D " + data + " -A trust -U brimhaul -E UTF8 --no-sync --no-instructions")) {
            error_ = "initdb failed";
            return;
        }
        // fsync off: a test cluster is thrown away, and this keeps it quick.
        const std::string options = "-c listen_addresses='' -c fsync=off -c full_page_writes=off -k " + socketDir;
        if (!Run(Tool("pg_ctl") + " -D " + data + " -l " + log + " -w -t 60 -o " + Quote(options) + " start")) {
            error_ = "pg_ctl start failed; see " + (dir_.path() / "log").string();
            return;
        }
        running_ = true;
        address_ = "postgresql:///postgres?host=" + dir_.path().string() + "&user=brimhaul";
    }
    ~PostgresCluster() {
        if (running_) Run(Tool("pg_ctl") + " -D " + Quote((dir_.path() / "data").string()) + " -m immediate -w stop");
    }
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    bool running() const { return running_; }
    const std::string& error() const { return error_; }
    // A libpq address of the cluster's "postgres" database.
    const std::string& address() const { return address_; }

private:
    static std::string BinDir() {
        std::error_code ec;
        for (const char* version : {"17", "16", "15", "14", "13"}) {
            const std::filesystem::path bin = std::filesystem::path("/usr/lib/postgresql") / version / "bin";
            if (std::filesystem::exists(bin / "initdb", ec)) return bin.string();
        }
        return {};
    }
    static std::string Quote(const std::string& s) {
        std::string out = "'";
        for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    }
    std::string Tool(const char* name) const { return asUser_ + Quote(bin_ + "/" + name); }
    bool Run(const std::string& command) const {
        return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
    }

    TempDir dir_;
    std::string bin_;
    std::string asUser_;
    std::string address_;
    std::string error_;
    bool running_ = false;
};

}  // namespace brim::testkit
