#include "engine/platform/SqliteStore.h"

#include <sqlite3.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cctype>
#include <chrono>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>

namespace fs = std::filesystem;

namespace brim {

namespace {

// In the browser the database file lives in memory until the page copies it to
// IndexedDB; a commit asks the page for that copy (the page's brimPersist).
void Persist() {
#ifdef __EMSCRIPTEN__
    EM_ASM(if (typeof brimPersist === 'function') brimPersist(););
#endif
}

// Bump when the table layout changes, and migrate older files in TryOpen.
constexpr int kSchemaVersion = 1;

enum Kind : int { kKindInt = 1, kKindFloat = 2, kKindString = 3 };

// Run inside the transaction that checked the file was empty.
constexpr const char* kCreateSchema =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
    "PRAGMA user_version = 1;";  // kSchemaVersion

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

// Steps a statement to completion and leaves it ready for reuse.
int Run(sqlite3_stmt* stmt) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

// A null data pointer would bind SQL NULL, which is not an empty string.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    static constexpr char kEmpty[] = "";
    return sqlite3_bind_text64(stmt, index, text.empty() ? kEmpty : text.data(), text.size(),
                               SQLITE_STATIC, SQLITE_UTF8);
}

// Keeps warnings to one readable line whatever bytes a key or message holds.
std::string Printable(std::string_view text, std::size_t limit = 200) {
    std::string out;
    for (char c : text.substr(0, limit)) {
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7f) ? ' ' : c;
    }
    if (text.size() > limit) out += "...";
    return out;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

fs::path WithSuffix(const fs::path& p, const char* suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

constexpr const char* kCompanions[] = {"-shm", "-wal", "-pending", ""};

// Codes that mean the bytes on disk are bad, as opposed to the file being
// locked, read-only or the disk full, where moving a good file aside would
// throw away the player's data for nothing.
bool IsDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
        case SQLITE_ERROR:
        case SQLITE_MISMATCH:
        case SQLITE_CONSTRAINT:
        case SQLITE_RANGE:
            return true;
        case SQLITE_IOERR:
            return rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ;
        default:
            return false;
    }
}

// Renames the file and its -wal/-shm to a name no earlier move has used.
// Companions go first so a stale WAL can never be replayed into the fresh file.
bool MoveAside(const fs::path& file, fs::path& target, std::string& error) {
    const std::string stamp = UtcStamp();
    for (int n = 1;; ++n) {
        target = file;
        target += ".corrupt-" + stamp + (n > 1 ? "-" + std::to_string(n) : std::string());
        bool taken = false;
        for (const char* suffix : kCompanions) taken = taken || Exists(WithSuffix(target, suffix));
        if (!taken) break;
    }
    for (const char* suffix : kCompanions) {
        const fs::path from = WithSuffix(file, suffix);
        if (!Exists(from)) continue;
        std::error_code ec;
        fs::rename(from, WithSuffix(target, suffix), ec);
        if (ec) {
            error = "renaming " + from.string() + " failed: " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace

struct SqliteStore::OpenError {
    bool damaged = false;  // true: the file is unusable and may be moved aside
    std::string what;
};

struct SqliteStore::Statements {
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;

    ~Statements() {
        for (sqlite3_stmt* s : {begin, commit, rollback, upsert, remove, removeAll}) sqlite3_finalize(s);
    }

    int Prepare(sqlite3* db) {
        const std::pair<sqlite3_stmt**, const char*> all[] = {
            {&begin, "BEGIN IMMEDIATE"},
            {&commit, "COMMIT"},
            {&rollback, "ROLLBACK"},
            {&upsert, "INSERT OR REPLACE INTO kv(key, kind, value) VALUES(?1, ?2, ?3)"},
            {&remove, "DELETE FROM kv WHERE key = ?1"},
            {&removeAll, "DELETE FROM kv"},
        };
        for (const auto& [slot, sql] : all) {
            const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
            if (rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    }
};

namespace {

// First column of the first row as text; rows after it are ignored.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        out.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out.clear();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

// The kv table must look exactly as kCreateSchema made it.
bool HasExpectedColumns(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(kv)", -1, &stmt, nullptr) != SQLITE_OK) return false;
    struct Column {
        const char* name;
        const char* type;
        int notNull;
        int pk;
    };
    static constexpr Column kExpected[] = {
        {"key", "TEXT", 1, 1}, {"kind", "INTEGER", 1, 0}, {"value", "", 0, 0}};
    std::size_t count = 0;
    bool ok = true;
    while (ok && sqlite3_step(stmt) == SQLITE_ROW) {
        if (count >= std::size(kExpected)) {
            ok = false;
            break;
        }
        const Column& want = kExpected[count++];
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
        ok = name && type && sqlite3_stricmp(name, want.name) == 0 &&
             sqlite3_stricmp(type, want.type) == 0 && sqlite3_column_int(stmt, 3) == want.notNull &&
             sqlite3_column_int(stmt, 5) == want.pk;
    }
    sqlite3_finalize(stmt);
    return ok && count == std::size(kExpected);
}

}  // namespace

bool SqliteStore::LoadCache(sqlite3* db, const std::string& name, Cache& cache,
                            std::string& skipped) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM kv", -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    int rc;
    auto text = [stmt](int column) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
    };
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // Types first: reading a column as another type may convert it.
        const int keyType = sqlite3_column_type(stmt, 0);
        const int kindType = sqlite3_column_type(stmt, 1);
        const int type = sqlite3_column_type(stmt, 2);
        const sqlite3_int64 kind = kindType == SQLITE_INTEGER ? sqlite3_column_int64(stmt, 1) : 0;
        std::string key = keyType == SQLITE_TEXT ? text(0) : std::string("(not text)");
        const bool ok = keyType == SQLITE_TEXT && kindType == SQLITE_INTEGER;
        const sqlite3_int64 asInt = type == SQLITE_INTEGER ? sqlite3_column_int64(stmt, 2) : 0;
        if (ok && kind == kKindInt && type == SQLITE_INTEGER && asInt >= INT_MIN && asInt <= INT_MAX) {
            cache.insert_or_assign(std::move(key), static_cast<int>(asInt));
        } else if (ok && kind == kKindFloat && type == SQLITE_FLOAT) {
            cache.insert_or_assign(std::move(key), static_cast<float>(sqlite3_column_double(stmt, 2)));
        } else if (ok && kind == kKindFloat && type == SQLITE_NULL) {
            // SQLite stores NaN as NULL.
            cache.insert_or_assign(std::move(key), std::numeric_limits<float>::quiet_NaN());
        } else if (ok && kind == kKindString && type == SQLITE_TEXT) {
            cache.insert_or_assign(std::move(key), text(2));
        } else {
            skipped += "SqliteStore: " + name + ": skipped key \"" + Printable(key) + "\" (kind " +
                       std::to_string(kind) + ", unknown or not matching its value)\n";
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

std::unique_ptr<SqliteStore> SqliteStore::TryOpen(const std::string& path, bool inMemory,
                                                  std::ostream& warnings, OpenError& error,
                                                  SerialWorker::Form commits) {
    sqlite3* raw = nullptr;
    const int openRc = sqlite3_open_v2(inMemory ? ":memory:" : path.c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbHandle db(raw);
    auto fail = [&](int rc, const std::string& step) {
        error.damaged = IsDamage(rc);
        error.what = step + ": " + (db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc));
        return nullptr;
    };
    auto damaged = [&](const std::string& why) {
        error.damaged = true;
        error.what = why;
        return nullptr;
    };
    if (openRc != SQLITE_OK) return fail(openRc, "open");
    sqlite3_extended_result_codes(db.get(), 1);
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        error.damaged = false;
        error.what = "the file is read-only";
        return nullptr;
    }
    // Only another program (a backup tool, a second copy of the game) can hold
    // the lock; wait briefly, then report it rather than stall the game.
    sqlite3_busy_timeout(db.get(), 2000);

    // Until the file is accepted, closing must not checkpoint a WAL into it:
    // a file we move aside should keep the bytes it had.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string text;
    int rc;
    if ((rc = QueryText(db.get(), "PRAGMA quick_check", text)) != SQLITE_OK) return fail(rc, "quick_check");
    if (text != "ok") return damaged("quick_check: " + Printable(text));

    // The checks and the first schema are one write transaction, so copies opening a new
    // file at once see either nothing or the whole schema, never half of it.
    auto rollback = [&](std::nullptr_t) {
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return nullptr;
    };
    if ((rc = sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc, "locking the file");
    if ((rc = QueryText(db.get(), "PRAGMA user_version", text)) != SQLITE_OK) return rollback(fail(rc, "user_version"));
    const int version = std::atoi(text.c_str());
    if ((rc = QueryText(db.get(), "SELECT count(*) FROM sqlite_master", text)) != SQLITE_OK)
        return rollback(fail(rc, "schema"));
    const bool empty = text == "0";
    if (version == 0 && !empty) return rollback(damaged("it holds another program's tables"));
    if (version > kSchemaVersion)
        return rollback(damaged("it was written by a newer version (schema " + std::to_string(version) + ")"));
    if (version != 0 && !HasExpectedColumns(db.get()))
        return rollback(damaged("table kv is missing or has unexpected columns"));
    // Older schema versions would be migrated here; 1 is the first.

    if (version == 0 && (rc = sqlite3_exec(db.get(), kCreateSchema, nullptr, nullptr, nullptr)) != SQLITE_OK)
        return rollback(fail(rc, "creating tables"));
    if ((rc = sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return rollback(fail(rc, "creating tables"));

    if (inMemory) {
        if ((rc = sqlite3_exec(db.get(), "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(rc, "temp_store");
    } else {
        // Switching to WAL needs the file to itself and SQLite does not wait for that (the
        // busy handler is skipped), so copies opening at once take turns here.
        for (int tries = 0; (rc = QueryText(db.get(), "PRAGMA journal_mode = WAL", text)) != SQLITE_OK &&
                            ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) && tries < 200;
             ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (rc != SQLITE_OK) return fail(rc, "journal_mode");
        if (sqlite3_stricmp(text.c_str(), "wal") != 0) {
            error.damaged = false;
            error.what = "could not switch to WAL (got \"" + Printable(text) + "\")";
            return nullptr;
        }
        if ((rc = sqlite3_exec(db.get(), "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(rc, "synchronous");
    }

    auto stmts = std::make_unique<Statements>();
    if ((rc = stmts->Prepare(db.get())) != SQLITE_OK) return fail(rc, "preparing statements");

    std::string notes;
    std::unique_ptr<StoreJournal> journal;
    std::vector<Batch> unapplied;
    if (!inMemory && commits == SerialWorker::Form::Thread && sqlite3_threadsafe() != 0)
        journal = OpenJournal(db.get(), *stmts, path, notes, unapplied);

    Cache cache;
    if (!LoadCache(db.get(), path, cache, notes)) return fail(sqlite3_errcode(db.get()), "reading rows");
    for (const Batch& batch : unapplied) batch.ApplyTo(cache);

    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    warnings << notes;
    std::unique_ptr<SqliteStore> store(new SqliteStore(db.release(), std::move(stmts), std::move(cache), path,
                                                       warnings, commits, std::move(journal), inMemory));
    store->needsRewrite_ = !unapplied.empty();
    return store;
}

std::unique_ptr<StoreJournal> SqliteStore::OpenJournal(sqlite3* db, Statements& stmts, const std::string& path,
                                                       std::string& notes, std::vector<Batch>& unapplied) {
    std::string error;
    auto journal = StoreJournal::Open(path + "-pending", error);
    if (!journal) {
        // A second copy of the game on this file waits for its commits; the first one keeps
        // the journal and commits what it holds.
        if (error.rfind("in use", 0) != 0)
            notes += "SqliteStore: " + path + ": no journal (" + Printable(error) + "); every save waits for its commit\n";
        return nullptr;
    }
    if (!journal->damage().empty()) notes += "SqliteStore: " + path + "-pending: " + journal->damage() + "\n";
    std::vector<Batch> kept;
    if (!Batch::DecodeAll(journal->leftover(), kept))
        notes += "SqliteStore: " + path + "-pending: dropped a record it could not read, and what followed it\n";
    std::size_t done = 0;
    std::string failure;
    while (done < kept.size() && Apply(db, stmts, kept[done], failure)) ++done;
    if (done == kept.size()) {
        journal->ForgetUpTo(0);
        return journal;
    }
    notes += "SqliteStore: " + path + ": could not commit what the last run kept (" + Printable(failure) +
             "); it stays in memory and in the journal, and the next flush retries\n";
    unapplied.assign(std::make_move_iterator(kept.begin() + static_cast<std::ptrdiff_t>(done)),
                     std::make_move_iterator(kept.end()));
    return journal;
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const fs::path& file, std::ostream& warnings,
                                               SerialWorker::Form commits) {
    const std::string name = file.string();
    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            warnings << "SqliteStore: cannot create directory " << file.parent_path().string() << ": "
                     << ec.message() << '\n';
            return nullptr;
        }
    }
    if (Exists(file) && !fs::is_regular_file(file, ec)) {
        warnings << "SqliteStore: cannot open " << name << ": not a regular file\n";
        return nullptr;
    }

    OpenError first;
    if (auto store = TryOpen(name, false, warnings, first, commits)) return store;
    if (!first.damaged) {
        warnings << "SqliteStore: cannot open " << name << ": " << Printable(first.what) << '\n';
        return nullptr;
    }

    fs::path moved;
    std::string moveError;
    if (!MoveAside(file, moved, moveError)) {
        warnings << "SqliteStore: " << name << " is unreadable (" << Printable(first.what)
                 << ") and could not be moved aside: " << moveError << '\n';
        return nullptr;
    }
    OpenError fresh;
    auto store = TryOpen(name, false, warnings, fresh, commits);
    if (!store) {
        warnings << "SqliteStore: moved unreadable " << name << " to " << moved.string()
                 << " but could not create a fresh store: " << Printable(fresh.what) << '\n';
        return nullptr;
    }
    warnings << "SqliteStore: " << name << " was unreadable (" << Printable(first.what) << "); moved it to "
             << moved.string() << " and started a fresh store\n";
    return store;
}

std::unique_ptr<SqliteStore> SqliteStore::OpenInMemory(std::ostream& warnings, SerialWorker::Form commits) {
    OpenError error;
    auto store = TryOpen(":memory:", true, warnings, error, commits);
    if (!store) warnings << "SqliteStore: cannot open an in-memory store: " << Printable(error.what) << '\n';
    return store;
}

SqliteStore::SqliteStore(sqlite3* db, std::unique_ptr<Statements> statements, Cache cache,
                         std::string name, std::ostream& warnings, SerialWorker::Form commits,
                         std::unique_ptr<StoreJournal> journal, bool inMemory)
    : db_(db), stmts_(std::move(statements)), name_(std::move(name)), warnings_(&warnings),
      cache_(std::move(cache)), inMemory_(inMemory), journal_(std::move(journal)),
      // A library built without its mutexes must not be used from two threads at all.
      writer_(std::make_unique<SerialWorker>(sqlite3_threadsafe() == 0 ? SerialWorker::Form::Caller : commits)) {}

SqliteStore::~SqliteStore() {
    // What was handed over is kept; writes never flushed are dropped on purpose, as a
    // killed process would drop them.
    WaitForCommits();
    writer_.reset();
    journal_.reset();
    stmts_.reset();
    sqlite3_close_v2(db_);
}

std::optional<int> SqliteStore::AsInt(const Value& value) {
    if (const int* i = std::get_if<int>(&value)) return *i;
    if (const float* f = std::get_if<float>(&value)) {
        if (std::isfinite(*f) && std::trunc(*f) == *f && *f >= -2147483648.0f && *f < 2147483648.0f)
            return static_cast<int>(*f);
        return std::nullopt;
    }
    const std::string& text = std::get<std::string>(value);
    int out = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return out;
}

std::optional<float> SqliteStore::AsFloat(const Value& value) {
    if (const float* f = std::get_if<float>(&value)) return *f;
    if (const int* i = std::get_if<int>(&value)) return static_cast<float>(*i);
    const std::string& text = std::get<std::string>(value);
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    char* end = nullptr;
    const float out = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(out)) return std::nullopt;
    return out;
}

std::optional<std::string> SqliteStore::AsString(const Value& value) {
    // A number where text belongs is damage, not a text the game wrote.
    if (const std::string* s = std::get_if<std::string>(&value)) return *s;
    return std::nullopt;
}

std::string SqliteStore::Describe(const Value& value) {
    if (const int* i = std::get_if<int>(&value)) return "the whole number " + std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(*f));
        return std::string("the number ") + buf;
    }
    return "the text \"" + Printable(std::get<std::string>(value), 60) + "\"";
}

int SqliteStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = cache_.find(key);
    return it == cache_.end() ? defaultValue : AsInt(it->second).value_or(defaultValue);
}

float SqliteStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = cache_.find(key);
    return it == cache_.end() ? defaultValue : AsFloat(it->second).value_or(defaultValue);
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return std::string(defaultValue);
    return AsString(it->second).value_or(std::string(defaultValue));
}

void SqliteStore::SetInt(std::string_view key, int value) { Write(key, value); }
void SqliteStore::SetFloat(std::string_view key, float value) { Write(key, value); }
void SqliteStore::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }

bool SqliteStore::HasKey(std::string_view key) const { return cache_.find(key) != cache_.end(); }

void SqliteStore::Write(std::string_view key, Value value) {
    auto it = cache_.find(key);
    if (it != cache_.end() && it->second.index() == value.index()) {
        // Bitwise for floats, so 0.0 vs -0.0 and NaN still get written.
        const bool same = std::holds_alternative<float>(value)
                              ? std::memcmp(&std::get<float>(value), &std::get<float>(it->second), sizeof(float)) == 0
                              : value == it->second;
        if (same) return;  // games re-set the same prefs every frame
    }
    if (it != cache_.end() && it->second.index() != value.index() && !ConvertsTo(it->second, value.index())) {
        // The old value could not be read as the new kind, so the game never saw it:
        // keep it where a person can find it rather than overwrite it unseen.
        std::string aside = std::string(key) + "#recovered";
        for (int n = 2; cache_.count(aside); ++n) aside = std::string(key) + "#recovered-" + std::to_string(n);
        *warnings_ << "SqliteStore: " << name_ << ": \"" << Printable(key) << "\" held " << Describe(it->second)
                   << ", not of the kind the game saves there; kept it as \"" << Printable(aside) << "\"\n";
        Write(aside, it->second);
        it = cache_.find(key);
    }
    if (it == cache_.end())
        it = cache_.emplace(std::string(key), std::move(value)).first;
    else
        it->second = std::move(value);
    if (!needsRewrite_) pending_.rows.insert_or_assign(it->first, it->second);
}

bool SqliteStore::ConvertsTo(const Value& value, std::size_t kind) {
    switch (kind) {
        case 0: return AsInt(value).has_value();
        case 1: return AsFloat(value).has_value();
        default: return AsString(value).has_value();
    }
}

void SqliteStore::DeleteKey(std::string_view key) {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return;
    if (!needsRewrite_) pending_.rows.insert_or_assign(std::string(key), std::nullopt);
    cache_.erase(it);
}

void SqliteStore::DeleteAll() {
    cache_.clear();
    // Written even for an empty cache: it also clears rows that were skipped at open.
    pending_.clearAll = true;
    pending_.rows.clear();
}

bool SqliteStore::Flush() {
    FlushSoon();
    return WaitForCommits();
}

void SqliteStore::FlushSoon() {
    if (needsRewrite_) {
        pending_.clearAll = true;
        pending_.rows.clear();
        for (const auto& [key, value] : cache_) pending_.rows.emplace(key, value);
        needsRewrite_ = false;
    } else if (pending_.empty()) {
        return;
    }
    handedOver_ = true;
    Batch batch = std::exchange(pending_, Batch{});
    // Kept in the journal, the batch is safe now and its commit can wait for a cheap moment;
    // in memory nothing outlives the store anyway.
    const bool safe = inMemory_ || (journal_ && journal_->Add(batch.Encode()));
    const std::uint64_t upTo = journal_ ? journal_->added() : 0;
    auto job = [this, batch = std::move(batch), upTo] { Commit(batch, upTo); };
    if (safe) {
        writer_->Queue(std::move(job));
        unwoken_ = true;
        return;
    }
    mustWait_ = true;
    writer_->Post(std::move(job));
}

bool SqliteStore::WaitForFlushes() {
    if (!handedOver_) return !needsRewrite_;
    if (mustWait_ || commitFailed_.load(std::memory_order_acquire)) return WaitForCommits();
    // Woken at the frame's end, not at the hand-over: on some machines the wake costs the
    // waker tens of microseconds, and the game hands its saves over in light frames.
    if (unwoken_) {
        writer_->Wake();
        unwoken_ = false;
    }
    return !needsRewrite_;
}

bool SqliteStore::WaitForCommits() {
    if (!handedOver_) return !needsRewrite_;
    writer_->Wait();
    handedOver_ = mustWait_ = unwoken_ = false;
    if (outcome_.failed) {
        *warnings_ << "SqliteStore: " << name_ << ": flush failed (" << Printable(outcome_.error)
                   << "); values stay in memory and the next flush retries\n";
        outcome_ = Outcome{};
        commitFailed_.store(false, std::memory_order_relaxed);
        // The rows changed since are in the cache, which the retry writes whole.
        pending_ = Batch{};
        needsRewrite_ = true;
    }
    return !needsRewrite_;
}

void SqliteStore::Commit(const Batch& batch, std::uint64_t upTo) {
    // After a failure the file lacks that batch; the later ones would build on it, so
    // they wait for the rewrite from the cache, which holds them all.
    if (outcome_.failed) return;
    if (Apply(db_, *stmts_, batch, outcome_.error)) {
        Persist();
        if (journal_) journal_->ForgetUpTo(upTo);
        return;
    }
    outcome_.failed = true;
    commitFailed_.store(true, std::memory_order_release);
}

bool SqliteStore::Apply(sqlite3* db, Statements& stmts, const Batch& batch, std::string& error) {
    bool ok = Run(stmts.begin) == SQLITE_DONE;
    if (ok && batch.clearAll) ok = Run(stmts.removeAll) == SQLITE_DONE;
    for (auto it = batch.rows.begin(); ok && it != batch.rows.end(); ++it)
        ok = it->second ? Upsert(stmts, it->first, *it->second) : Remove(stmts, it->first);
    if (ok) ok = Run(stmts.commit) == SQLITE_DONE;
    if (ok) return true;
    error = sqlite3_errmsg(db);  // before the rollback, which has its own
    if (!sqlite3_get_autocommit(db)) Run(stmts.rollback);
    return false;
}

bool SqliteStore::Upsert(Statements& stmts, std::string_view key, const Value& value) {
    sqlite3_stmt* s = stmts.upsert;
    int rc = BindText(s, 1, key);
    if (const int* i = std::get_if<int>(&value)) {
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, kKindInt);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, kKindFloat);
        if (rc == SQLITE_OK) rc = sqlite3_bind_double(s, 3, *f);  // NaN is stored as NULL
    } else {
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, kKindString);
        if (rc == SQLITE_OK) rc = BindText(s, 3, std::get<std::string>(value));
    }
    if (rc != SQLITE_OK) {
        sqlite3_clear_bindings(s);
        return false;
    }
    return Run(s) == SQLITE_DONE;
}

bool SqliteStore::Remove(Statements& stmts, std::string_view key) {
    if (BindText(stmts.remove, 1, key) != SQLITE_OK) {
        sqlite3_clear_bindings(stmts.remove);
        return false;
    }
    return Run(stmts.remove) == SQLITE_DONE;
}

}  // namespace brim
