#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/KeyValueStore.h"
#include "engine/platform/SerialWorker.h"
#include "engine/platform/StoreBatch.h"
#include "engine/platform/StoreJournal.h"

struct sqlite3;
struct sqlite3_stmt;

namespace brim {

// Player prefs in one SQLite file (WAL, synchronous=NORMAL).
//
// Reads come from a cache loaded at open. Writes update the cache at once and
// are kept as the rows changed since the last flush. A flush hands copies of those
// rows to the store's writer, which commits them as one transaction on a thread of
// its own (or on the caller's: in the browser, or with a SQLite built without its
// mutexes), in the order they were handed over. After open only those commits touch
// the connection, one at a time. After Flush() or WaitForFlushes() returns true the
// data survives the process being killed; a power cut may still drop the last few
// flushes, but never leaves a half-written store.
//
// A file's store keeps what it hands over in a journal beside it (<file>-pending, see
// StoreJournal) until the writer has committed it, so the frame's wait need not wait for
// the commit, and the writer is woken there rather than in the middle of the frame. Open commits what a run ended too early to commit. A batch the
// journal cannot hold (a large one, or a second copy of the game on the same file) is
// waited for as before.
//
// The destructor waits for the commits already handed over, but does NOT flush:
// writes never flushed are lost, exactly as if the process had been killed. Call
// Flush() yourself, e.g. when the game goes to the background.
//
// A key holds one kind of value. Reading it as another kind converts it when
// the text or number says exactly one number of that kind ("12" reads as 12,
// 3 as 3.0f, 2.0f as 2), else returns the default. Setting it as another kind replaces
// the kind; an old value that did not convert is first kept under
// "<key>#recovered", with a warning, so nothing is overwritten unseen.
//
// Not thread-safe; use from one thread (the writer is the store's own business).
class SqliteStore final : public KeyValueStore {
public:
    // Opens or creates `file`, making parent directories as needed. A file that
    // is corrupt or was written with a schema we cannot read is renamed to
    // `<file>.corrupt-<UTC timestamp>` (with its -wal/-shm) and a fresh store is
    // started, with one line on `warnings`. Rows of an unknown kind are skipped
    // with a warning each; the rest load. Returns nullptr, after a warning,
    // only when no usable store can be had at that path (unwritable directory,
    // file locked or read-only). `warnings` must outlive the store: later
    // write failures are reported there too.
    // `commits` says where the writer runs.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file, std::ostream& warnings,
                                             SerialWorker::Form commits = SerialWorker::ForThisPlatform());

    // A store that never touches disk, for headless runs and tests; its commits
    // take the same way as a file's, but nothing outlives the object.
    static std::unique_ptr<SqliteStore> OpenInMemory(std::ostream& warnings,
                                                     SerialWorker::Form commits = SerialWorker::ForThisPlatform());

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    // Commits pending writes and waits for every commit handed over. On failure
    // (disk full, I/O error) writes a warning and returns false; the cache keeps
    // every value and the next flush writes every row again from it.
    bool Flush() override;
    // Hands the rows changed since the last flush to the writer and returns.
    void FlushSoon() override;
    // Returns once everything handed over survives the process being killed: at once for
    // what the journal holds, else after its commit. A commit that failed is reported here
    // (after waiting for the writer), as in Flush().
    bool WaitForFlushes() override;

private:
    using Value = StoreBatch::Value;
    using Cache = StoreBatch::Rows;
    using Batch = StoreBatch;
    struct Statements;
    struct OpenError;
    // Written by the writer's commits, read by the game's thread after a wait.
    struct Outcome {
        bool failed = false;
        std::string error;
    };

    SqliteStore(sqlite3* db, std::unique_ptr<Statements> statements, Cache cache,
                std::string name, std::ostream& warnings, SerialWorker::Form commits,
                std::unique_ptr<StoreJournal> journal, bool inMemory);

    static std::unique_ptr<SqliteStore> TryOpen(const std::string& path, bool inMemory,
                                                std::ostream& warnings, OpenError& error,
                                                SerialWorker::Form commits);
    static bool LoadCache(sqlite3* db, const std::string& name, Cache& cache,
                          std::string& skipped);

    static std::optional<int> AsInt(const Value& value);
    static std::optional<float> AsFloat(const Value& value);
    static std::optional<std::string> AsString(const Value& value);
    static std::string Describe(const Value& value);
    static bool ConvertsTo(const Value& value, std::size_t kind);

    void Write(std::string_view key, Value value);

    // Opens the journal beside `path` and commits what it kept from the last run; what
    // could not be committed is left in `unapplied` (and in the journal).
    static std::unique_ptr<StoreJournal> OpenJournal(sqlite3* db, Statements& stmts, const std::string& path,
                                                     std::string& notes, std::vector<Batch>& unapplied);
    // Waits for every commit handed over and reports a failure among them.
    bool WaitForCommits();

    // On the writer only, apart from the journal's replay at open. `upTo`: the journal's
    // last record when the batch was handed over.
    void Commit(const Batch& batch, std::uint64_t upTo);
    // One transaction; on failure rolled back, with SQLite's message in `error`.
    static bool Apply(sqlite3* db, Statements& stmts, const Batch& batch, std::string& error);
    static bool Upsert(Statements& stmts, std::string_view key, const Value& value);
    static bool Remove(Statements& stmts, std::string_view key);

    sqlite3* db_;
    std::unique_ptr<Statements> stmts_;
    std::string name_;
    std::ostream* warnings_;
    Cache cache_;
    Batch pending_;
    // Set when the file may no longer match the cache; the next flush then rewrites
    // every row from the cache instead of the rows changed.
    bool needsRewrite_ = false;
    bool handedOver_ = false;  // a commit may still be in flight
    bool mustWait_ = false;    // of them, one the journal does not hold
    bool unwoken_ = false;     // given to the writer without waking it
    bool inMemory_;
    Outcome outcome_;
    std::atomic<bool> commitFailed_{false};  // outcome_.failed, for a look without a wait
    std::unique_ptr<StoreJournal> journal_;  // null: in memory, in the browser, or none to be had
    std::unique_ptr<SerialWorker> writer_;
};

}  // namespace brim
