#include "engine/platform/SqliteStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using brim::SqliteStore;

namespace {

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "brimhaul-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on the file behind the store's back, as another program would.
void RawExec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    const std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

std::string RawQuery(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}

// Files the store moved aside, without their -wal/-shm companions.
std::vector<fs::path> MovedAside(const fs::path& file) {
    std::vector<fs::path> found;
    const std::string prefix = file.filename().string() + ".corrupt-";
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.starts_with(prefix) && !companion) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::size_t Lines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

class StoreFileTest : public ::testing::Test {
protected:
    std::unique_ptr<SqliteStore> Open() {
        auto store = SqliteStore::Open(file_, warnings_);
        EXPECT_NE(store, nullptr) << warnings_.str();
        return store;
    }

    TempDir dir_;
    fs::path file_ = dir_.path() / "save" / "prefs.db";
    std::ostringstream warnings_;
};

// ---- Behaviour shared by the file and in-memory stores ----

class StoreBehaviourTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        store_ = GetParam() ? SqliteStore::OpenInMemory(warnings_) : SqliteStore::Open(dir_.path() / "p.db", warnings_);
        ASSERT_NE(store_, nullptr) << warnings_.str();
    }
    TempDir dir_;
    std::ostringstream warnings_;
    std::unique_ptr<SqliteStore> store_;
};

TEST_P(StoreBehaviourTest, MissingKeysReturnTheGivenDefaults) {
    EXPECT_EQ(store_->GetInt("missing"), 0);
    EXPECT_EQ(store_->GetInt("missing", -7), -7);
    EXPECT_EQ(store_->GetFloat("missing"), 0.0f);
    EXPECT_EQ(store_->GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store_->GetString("missing"), "");
    EXPECT_EQ(store_->GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(store_->HasKey("missing"));
    EXPECT_TRUE(store_->Flush());
    EXPECT_EQ(warnings_.str(), "");
}

TEST_P(StoreBehaviourTest, ReadingAnotherKindReturnsTheDefaultAndSettingReplacesTheKind) {
    struct Case {
        const char* name;
        std::function<void(SqliteStore&)> set;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // -1 / -1.5f / "dflt" are the defaults passed in, so a match means "no value of that kind".
    const Case cases[] = {
        {"int", [](SqliteStore& s) { s.SetInt("k", 42); }, 42, -1.5f, "dflt"},
        {"float", [](SqliteStore& s) { s.SetFloat("k", 3.25f); }, -1, 3.25f, "dflt"},
        {"string", [](SqliteStore& s) { s.SetString("k", "42"); }, -1, -1.5f, "42"},
    };
    // Every kind is written over every other kind on the same key.
    for (const Case& before : cases) {
        for (const Case& after : cases) {
            SCOPED_TRACE(std::string(before.name) + " then " + after.name);
            before.set(*store_);
            after.set(*store_);
            EXPECT_TRUE(store_->HasKey("k"));
            EXPECT_EQ(store_->GetInt("k", -1), after.asInt);
            EXPECT_EQ(store_->GetFloat("k", -1.5f), after.asFloat);
            EXPECT_EQ(store_->GetString("k", "dflt"), after.asString);
        }
    }
    EXPECT_TRUE(store_->Flush());
}

TEST_P(StoreBehaviourTest, DeleteKeyAndDeleteAllRemoveOnlyWhatTheySay) {
    store_->SetInt("a", 1);
    store_->SetFloat("b", 2.0f);
    store_->SetString("c", "three");
    store_->DeleteKey("b");
    store_->DeleteKey("never-set");
    EXPECT_TRUE(store_->HasKey("a"));
    EXPECT_FALSE(store_->HasKey("b"));
    EXPECT_EQ(store_->GetFloat("b", 9.0f), 9.0f);
    EXPECT_EQ(store_->GetString("c"), "three");
    store_->DeleteAll();
    EXPECT_FALSE(store_->HasKey("a"));
    EXPECT_FALSE(store_->HasKey("c"));
    store_->SetInt("a", 5);  // usable after DeleteAll
    EXPECT_EQ(store_->GetInt("a"), 5);
    EXPECT_TRUE(store_->Flush());
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreBehaviourTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "InMemory" : "File"; });

// ---- Persistence ----

TEST_F(StoreFileTest, EveryKindRoundTripsExactlyAcrossReopen) {
    const std::string withNul("a\0b", 3);
    const std::string big(64 * 1024, 'z');
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"minus one", -1}, {"max", INT_MAX}, {"min", INT_MIN}};
    const std::vector<std::pair<std::string, float>> floats = {
        {"tenth", 0.1f},
        {"negative zero", -0.0f},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"largest", std::numeric_limits<float>::max()},
        {"lowest", std::numeric_limits<float>::lowest()},
        {"tiny", 1e-30f},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"minus infinity", -std::numeric_limits<float>::infinity()},
        {"third", 1.0f / 3.0f}};
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"utf8", "Brimhaul — Straße ✓ 速度 🚗"},
        {"nul", withNul},
        {std::string("key\0nul", 7), "key with a NUL"},
        {"big", big}};
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        for (const auto& [k, v] : ints) store->SetInt(k, v);
        for (const auto& [k, v] : floats) store->SetFloat(k + " f", v);
        for (const auto& [k, v] : strings) store->SetString(k, v);
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        // Default-constructed views have a null data pointer.
        store->SetString(std::string_view{}, "the empty key");
        store->SetString("empty value", std::string_view{});
        ASSERT_TRUE(store->Flush());
    }
    auto store = Open();
    ASSERT_NE(store, nullptr);
    for (const auto& [k, v] : ints) EXPECT_EQ(store->GetInt(k, 12345), v) << k;
    for (const auto& [k, v] : floats) EXPECT_EQ(Bits(store->GetFloat(k + " f", 12345.0f)), Bits(v)) << k;
    for (const auto& [k, v] : strings) {
        EXPECT_TRUE(store->HasKey(k)) << k;
        EXPECT_EQ(store->GetString(k, "missing"), v) << k;
    }
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
    EXPECT_EQ(store->GetString("", "missing"), "the empty key");
    EXPECT_TRUE(store->HasKey("empty value"));
    EXPECT_EQ(store->GetString("empty value", "missing"), "");
    EXPECT_EQ(store->GetString("key"), "") << "a key with a NUL must not collide with its prefix";
    EXPECT_EQ(warnings_.str(), "");
}

TEST_F(StoreFileTest, OnlyFlushedWritesSurviveReopen) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        store->SetInt("level", 1);
        store->SetString("name", "rook");
        ASSERT_TRUE(store->Flush());
        store->SetInt("level", 2);
        store->SetFloat("new", 1.0f);
        store->DeleteKey("name");
    }  // destroyed without a flush
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("level"), 1);
    EXPECT_EQ(store->GetString("name"), "rook");
    EXPECT_FALSE(store->HasKey("new"));
}

TEST_F(StoreFileTest, DeletesPersistOnlyOnceFlushed) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetInt("c", 3);
        ASSERT_TRUE(store->Flush());
        store->DeleteKey("b");
    }
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("b"), 2) << "unflushed delete must be lost";
        store->DeleteKey("b");
        ASSERT_TRUE(store->Flush());
    }
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_EQ(store->GetInt("a"), 1);
        EXPECT_EQ(store->GetInt("c"), 3);
        store->DeleteAll();
        store->SetString("after", "x");
        ASSERT_TRUE(store->Flush());
    }
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_EQ(store->GetString("after"), "x");
}

TEST_F(StoreFileTest, KindReplacedAndRewrittenValuesPersist) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        store->SetInt("slot", 7);
        store->SetFloat("zero", 0.0f);
        ASSERT_TRUE(store->Flush());
        store->SetString("slot", "seven");
        store->SetFloat("zero", -0.0f);  // equal as a float, different bits
        ASSERT_TRUE(store->Flush());
    }
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("slot", -1), -1);
    EXPECT_EQ(store->GetString("slot"), "seven");
    EXPECT_TRUE(std::signbit(store->GetFloat("zero", 1.0f)));
}

TEST_F(StoreFileTest, SqlLookingKeysAndValuesAreStoredLiterally) {
    const std::vector<std::string> texts = {
        "'; DROP TABLE kv; --",
        "\"); DELETE FROM kv; --",
        "x' OR '1'='1",
        "?1",
        ":key",
        "it's \"quoted\"",
        "%_\\",
    };
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        store->SetInt("sentinel", 99);
        for (const std::string& t : texts) store->SetString(t, t + " value");
        ASSERT_TRUE(store->Flush());
    }
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("sentinel"), 99);
    for (const std::string& t : texts) EXPECT_EQ(store->GetString(t), t + " value") << t;
    EXPECT_EQ(warnings_.str(), "");
    EXPECT_TRUE(MovedAside(file_).empty());
}

TEST_F(StoreFileTest, FileIsWalWithASchemaVersion) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        store->SetInt("a", 1);
        ASSERT_TRUE(store->Flush());
    }
    EXPECT_EQ(RawQuery(file_, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(RawQuery(file_, "PRAGMA user_version"), "1");
}

TEST_F(StoreFileTest, FlushWithNothingPendingWritesNothing) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    store->SetInt("score", 10);
    ASSERT_TRUE(store->Flush());
    const fs::path wal = file_.string() + "-wal";
    const auto walSize = fs::file_size(wal);
    for (int i = 0; i < 50; ++i) {
        store->SetInt("score", 10);  // same value again
        ASSERT_TRUE(store->Flush());
    }
    EXPECT_EQ(fs::file_size(wal), walSize);
}

// ---- Damaged rows and files ----

TEST_F(StoreFileTest, RowsWithUnexpectedKindsAreSkippedAndTheRestKept) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        store->SetInt("good int", 5);
        store->SetString("good string", "ok");
        ASSERT_TRUE(store->Flush());
    }
    RawExec(file_,
            "INSERT INTO kv VALUES('unknown kind', 7, 1);"
            "INSERT INTO kv VALUES('int holding text', 1, 'abc');"
            "INSERT INTO kv VALUES('int out of range', 1, 1099511627776);"
            "INSERT INTO kv VALUES('string holding int', 3, 12);"
            "INSERT INTO kv VALUES('blob value', 2, x'00ff');");
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("good int"), 5);
        EXPECT_EQ(store->GetString("good string"), "ok");
        for (const char* bad : {"unknown kind", "int holding text", "int out of range", "string holding int", "blob value"}) {
            EXPECT_FALSE(store->HasKey(bad)) << bad;
            EXPECT_NE(warnings_.str().find(bad), std::string::npos) << bad;
        }
        EXPECT_EQ(Lines(warnings_.str()), 5u);
        store->SetInt("unknown kind", 3);  // a skipped key can be written again
        ASSERT_TRUE(store->Flush());
    }
    EXPECT_TRUE(MovedAside(file_).empty());
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("unknown kind"), 3);
    store->DeleteAll();
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(RawQuery(file_, "SELECT count(*) FROM kv"), "0") << "DeleteAll must clear skipped rows too";
}

struct CorruptCase {
    const char* name;
    void (*damage)(const fs::path& file);
};

class CorruptFileTest : public StoreFileTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptFileTest, IsMovedAsideWithOneWarningAndAFreshStoreWorks) {
    fs::create_directories(file_.parent_path());
    GetParam().damage(file_);
    ASSERT_FALSE(HasFailure());
    warnings_.str("");
    const std::string original = ReadBytes(file_);
    const fs::path staleWal = file_.string() + "-wal";
    const bool hadWal = fs::exists(staleWal);
    const std::string originalWal = hadWal ? ReadBytes(staleWal) : "";

    {
        auto store = SqliteStore::Open(file_, warnings_);
        ASSERT_NE(store, nullptr) << warnings_.str();
        EXPECT_FALSE(store->HasKey("key5"));
        EXPECT_FALSE(store->HasKey("kept"));
        store->SetInt("fresh", 1);
        ASSERT_TRUE(store->Flush());
    }
    const auto moved = MovedAside(file_);
    ASSERT_EQ(moved.size(), 1u) << warnings_.str();
    EXPECT_EQ(ReadBytes(moved[0]), original) << "the damaged file must be kept as it was";
    if (hadWal) {
        EXPECT_EQ(ReadBytes(moved[0].string() + "-wal"), originalWal) << "its WAL must move with it";
    }
    EXPECT_EQ(Lines(warnings_.str()), 1u) << warnings_.str();
    EXPECT_NE(warnings_.str().find(moved[0].string()), std::string::npos) << warnings_.str();

    warnings_.str("");
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("fresh"), 1);
    EXPECT_EQ(warnings_.str(), "");
    EXPECT_EQ(MovedAside(file_).size(), 1u);
}

// A real store file spanning many pages, closed cleanly.
void MakeLargeStore(const fs::path& file) {
    std::ostringstream w;
    auto store = SqliteStore::Open(file, w);
    ASSERT_NE(store, nullptr) << w.str();
    for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
    ASSERT_TRUE(store->Flush());
}

std::string SeededGarbage(std::size_t size) {
    std::mt19937 rng(20240607);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

void Overwrite(const fs::path& file, std::streamoff at, const std::string& bytes) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

const CorruptCase kCorruptCases[] = {
    {"GarbageBytes", [](const fs::path& f) { WriteBytes(f, SeededGarbage(8192)); }},
    {"GarbageWithStaleWal",
     [](const fs::path& f) {
         WriteBytes(f, SeededGarbage(4096));
         WriteBytes(f.string() + "-wal", "stale wal bytes");
     }},
    {"ShortText", [](const fs::path& f) { WriteBytes(f, "not a database\n"); }},
    {"TruncatedDatabase",
     [](const fs::path& f) {
         MakeLargeStore(f);
         fs::resize_file(f, fs::file_size(f) / 2);
     }},
    {"FailedIntegrityCheck",
     [](const fs::path& f) {
         MakeLargeStore(f);
         Overwrite(f, 2 * 4096, std::string(64, '\xff'));  // page 3's b-tree header
     }},
    {"ForeignTables",
     [](const fs::path& f) { RawExec(f, "CREATE TABLE scores(who, points); INSERT INTO scores VALUES('kept', 1);"); }},
    {"KvWithWrongColumns",
     [](const fs::path& f) {
         RawExec(f, "CREATE TABLE kv(key TEXT PRIMARY KEY, value); INSERT INTO kv VALUES('kept', 1); PRAGMA user_version = 1;");
     }},
    {"KvMissing",
     [](const fs::path& f) { RawExec(f, "CREATE TABLE other(kept); PRAGMA user_version = 1;"); }},
    {"NewerSchemaVersion",
     [](const fs::path& f) {
         MakeLargeStore(f);
         RawExec(f, "PRAGMA user_version = 2;");
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, CorruptFileTest, ::testing::ValuesIn(kCorruptCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreFileTest, RepeatedCorruptionNeverOverwritesAnEarlierMovedFile) {
    fs::create_directories(file_.parent_path());
    const std::string garbage[] = {"first garbage", "second garbage", "third garbage"};
    for (const std::string& bytes : garbage) {
        WriteBytes(file_, bytes);
        ASSERT_NE(SqliteStore::Open(file_, warnings_), nullptr) << warnings_.str();
    }
    const auto moved = MovedAside(file_);
    ASSERT_EQ(moved.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& p : moved) contents.push_back(ReadBytes(p));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage", "third garbage"}));
}

TEST_F(StoreFileTest, UnusableLocationReturnsNullWithAWarningAndMovesNothing) {
    struct Case {
        const char* name;
        bool needsNonRoot;
        std::function<fs::path(const fs::path&)> prepare;  // returns the store path
    };
    const Case cases[] = {
        {"parent is a regular file", false,
         [](const fs::path& d) {
             WriteBytes(d / "blocker", "x");
             return d / "blocker" / "prefs.db";
         }},
        {"path is a directory", false,
         [](const fs::path& d) {
             fs::create_directories(d / "prefs.db");
             return d / "prefs.db";
         }},
        {"directory not writable", true,
         [](const fs::path& d) {
             fs::create_directories(d / "locked");
             fs::permissions(d / "locked", fs::perms::owner_read | fs::perms::owner_exec);
             return d / "locked" / "prefs.db";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && geteuid() == 0) continue;  // root writes anywhere
        const fs::path dir = dir_.path() / c.name;
        fs::create_directories(dir);
        const fs::path path = c.prepare(dir);
        std::ostringstream warnings;
        EXPECT_EQ(SqliteStore::Open(path, warnings), nullptr);
        EXPECT_NE(warnings.str().find(path.parent_path().string()), std::string::npos) << warnings.str();
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
    }
}

// ---- Kills and write failures, in child processes ----

// Exits the child with `code` when a check fails; a child must not use gtest.
void Require(bool ok, int code) {
    if (!ok) _exit(code);
}

int WaitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    return status;
}

TEST_F(StoreFileTest, KilledChildLeavesExactlyTheFlushedState) {
    struct Case {
        const char* name;
        bool sigkill;  // otherwise _exit, which skips destructors just the same
    };
    for (const Case c : {Case{"SIGKILL", true}, Case{"_exit", false}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path() / "prefs.db";
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::ostringstream w;
            auto store = SqliteStore::Open(file, w);
            Require(store != nullptr, 10);
            store->SetInt("flushed", 1);
            store->SetString("name", "rook");
            store->SetFloat("speed", 12.5f);
            Require(store->Flush(), 11);
            // More than the page cache holds, so uncommitted pages reach the WAL.
            store->SetInt("flushed", 2);
            store->DeleteKey("name");
            for (int i = 0; i < 3000; ++i) store->SetString("unflushed" + std::to_string(i), std::string(1000, 'u'));
            store->DeleteAll();
            store->SetInt("after delete all", 1);
            if (c.sigkill) raise(SIGKILL);
            _exit(0);
        }
        const int status = WaitFor(pid);
        if (c.sigkill) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        std::ostringstream w;
        auto store = SqliteStore::Open(file, w);
        ASSERT_NE(store, nullptr) << w.str();
        EXPECT_EQ(w.str(), "");
        EXPECT_EQ(store->GetInt("flushed"), 1);
        EXPECT_EQ(store->GetString("name"), "rook");
        EXPECT_EQ(store->GetFloat("speed"), 12.5f);
        EXPECT_FALSE(store->HasKey("unflushed0"));
        EXPECT_FALSE(store->HasKey("unflushed2999"));
        EXPECT_FALSE(store->HasKey("after delete all"));
    }
}

TEST_F(StoreFileTest, ChildKilledMidLoopAtSeededMomentsLeavesAConsistentStore) {
    std::mt19937 rng(77);
    std::uniform_int_distribution<int> flushesBeforeKill(1, 60);
    int durable = 0;  // flushes the parent knows completed
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int wanted = flushesBeforeKill(rng);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            std::ostringstream w;
            auto store = SqliteStore::Open(file_, w);
            Require(store != nullptr && w.str().empty(), 10);
            for (int i = store->GetInt("counter") + 1;; ++i) {
                // Every flush keeps these keys in step; a torn flush would split them.
                store->SetInt("counter", i);
                store->SetString("mirror", std::to_string(i));
                store->SetFloat("half", static_cast<float>(i) * 0.5f);
                store->SetString("pad" + std::to_string(i % 7), std::string(static_cast<std::size_t>(500 + i % 3000), 'p'));
                if (i % 5 == 0) store->DeleteKey("pad" + std::to_string((i + 3) % 7));
                Require(store->Flush(), 11);
                const char done = 1;
                Require(write(fds[1], &done, 1) == 1, 12);
            }
        }
        close(fds[1]);
        int seen = 0;
        char byte;
        while (seen < wanted && read(fds[0], &byte, 1) == 1) ++seen;
        kill(pid, SIGKILL);  // lands wherever the child is, often inside a flush
        const int status = WaitFor(pid);
        close(fds[0]);
        ASSERT_EQ(seen, wanted) << "child stopped early, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        durable += wanted;

        warnings_.str("");
        auto store = Open();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(warnings_.str(), "");
        const int counter = store->GetInt("counter", -1);
        EXPECT_GE(counter, durable) << "a flush that returned true was lost";
        EXPECT_EQ(store->GetString("mirror"), std::to_string(counter));
        EXPECT_EQ(store->GetFloat("half", -1.0f), static_cast<float>(counter) * 0.5f);
        durable = counter;
    }
    EXPECT_TRUE(MovedAside(file_).empty());
}

TEST_F(StoreFileTest, DiskFullFlushFailsWithAWarningKeepsValuesAndRecovers) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A file size limit makes every write past it fail, as a full disk would.
        signal(SIGXFSZ, SIG_IGN);
        std::ostringstream w;
        auto store = SqliteStore::Open(file_, w);
        Require(store != nullptr, 10);
        store->SetInt("small", 1);
        Require(store->Flush(), 11);
        rlimit original{};
        Require(getrlimit(RLIMIT_FSIZE, &original) == 0, 12);
        rlimit tight = original;
        tight.rlim_cur = 64 * 1024;
        Require(setrlimit(RLIMIT_FSIZE, &tight) == 0, 13);

        const std::string big(1 << 20, 'b');
        for (int i = 0; i < 3; ++i) store->SetString("big" + std::to_string(i), big);  // beyond the page cache
        store->SetInt("small", 2);
        Require(!store->Flush(), 14);
        Require(!w.str().empty(), 15);
        Require(store->GetString("big2") == big && store->GetInt("small") == 2, 16);
        store->SetInt("while full", 3);
        Require(!store->Flush(), 17);
        Require(store->GetInt("while full") == 3, 18);

        Require(setrlimit(RLIMIT_FSIZE, &original) == 0, 19);
        Require(store->Flush(), 20);
        _exit(0);
    }
    const int status = WaitFor(pid);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    ASSERT_EQ(WEXITSTATUS(status), 0) << "child failed check " << WEXITSTATUS(status);
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("small"), 2);
    EXPECT_EQ(store->GetInt("while full"), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(store->GetString("big" + std::to_string(i)).size(), 1u << 20);
    EXPECT_EQ(warnings_.str(), "");
}

}  // namespace
