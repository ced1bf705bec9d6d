/*
 * Tests the key-value store through its public calls and by going behind its back to the file with
 * plain SQLite. Most tests follow one path: open, set values, flush, drop the store, open again
 * and compare what survived. Others damage the file first and check that it is moved aside
 * unharmed, or that a location or lock problem is reported without moving anything. Kills and full
 * disks are played out in forked children, which report through their exit status while the parent
 * reopens the file and judges it. No store is open in the parent when it forks, since an SQLite
 * connection must not be carried across a fork.
 */
#include "engine/platform/SqliteStore.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <bit>
#include <climits>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using brim::SqliteStore;

namespace {

using TempDir = brim::testkit::TempDir;

// A file that can't be opened reads as an empty string, not as an error.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on the file behind the store's back, as another program would.
// Returns the first column of the last row, or "error: ..." on failure.
std::string Raw(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    char* err = nullptr;
    // SQLite calls this once per row and each call replaces the text, so the last row wins. A NULL
    // column becomes an empty string, and returning 0 tells SQLite to go on.
    auto keep = [](void* o, int, char** cols, char**) { *static_cast<std::string*>(o) = cols[0] ? cols[0] : ""; return 0; };
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK || sqlite3_exec(db, sql.c_str(), keep, &out, &err) != SQLITE_OK)
        out = std::string("error: ") + (err ? err : sqlite3_errmsg(db));
    // Both calls accept null, so the clean-up is the same whether the open, the SQL or nothing
    // failed.
    sqlite3_free(err);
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
    // Directory order is unspecified, so the result is sorted to be the same on each run.
    std::sort(found.begin(), found.end());
    return found;
}

std::size_t Lines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

// Compares floats by their bits, because == calls -0.0 and +0.0 equal and would miss a lost sign.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

class StoreFileTest : public ::testing::Test {
protected:
    // Drops the current store without flushing, as a killed process would, and opens the file again.
    void Reopen() {
        // The old store is destroyed before the new one opens; a plain assignment would have both
        // open on the same file for a moment.
        store_.reset();
        store_ = SqliteStore::Open(file_, warnings_);
        ASSERT_NE(store_, nullptr) << warnings_.str();
    }

    // The directory and the warning stream are declared before the store and so are destroyed
    // after it. The store can still write to the stream long after Open, for example when a flush
    // fails.
    TempDir dir_{"store"};
    fs::path file_ = dir_.path() / "save" / "prefs.db";
    std::ostringstream warnings_;
    std::unique_ptr<SqliteStore> store_;
};

// An ASSERT inside Reopen only leaves Reopen. This wrapper makes the calling test return as well,
// so it doesn't go on with a null store.
#define REOPEN() ASSERT_NO_FATAL_FAILURE(Reopen())

// ---- Behaviour shared by the file and in-memory stores ----

class StoreBehaviourTest : public StoreFileTest, public ::testing::WithParamInterface<bool> {
protected:
    // The parameter is false for the file store and true for the one in memory.
    void SetUp() override {
        if (!GetParam()) return Reopen();
        store_ = SqliteStore::OpenInMemory(warnings_);
        ASSERT_NE(store_, nullptr) << warnings_.str();
    }
};

TEST_P(StoreBehaviourTest, MissingKeysReturnTheGivenDefaults) {
    EXPECT_EQ(store_->GetInt("missing"), 0);
    EXPECT_EQ(store_->GetFloat("missing"), 0.0f);
    EXPECT_EQ(store_->GetString("missing"), "");
    EXPECT_EQ(store_->GetInt("missing", -7), -7);
    EXPECT_EQ(store_->GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store_->GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(store_->HasKey("missing"));
    EXPECT_TRUE(store_->Flush());
    EXPECT_EQ(warnings_.str(), "");
}

TEST_P(StoreBehaviourTest, ReadingAnotherKindConvertsExactNumbersAndSettingReplacesTheKind) {
    // The lambdas capture nothing, so they convert to the plain function pointer held here. The
    // last three fields are what each getter must return after the set: 3.25 is no whole number,
    // so GetInt gives the default -1, while 7.0 reads as 7. Text counts as a number only if all of
    // it is one, so " 42" with its leading space gives both defaults. "99999999999" is too large
    // for an int but still reads as a float.
    struct Case { const char* name; void (*set)(SqliteStore&); int asInt; float asFloat; const char* asString; };
    // -1 / -1.5f / "dflt" are the defaults passed in, so a match means "no value of that kind".
    const Case cases[] = {
        {"int", [](SqliteStore& s) { s.SetInt("k", 42); }, 42, 42.0f, "dflt"},
        {"float", [](SqliteStore& s) { s.SetFloat("k", 3.25f); }, -1, 3.25f, "dflt"},
        {"whole float", [](SqliteStore& s) { s.SetFloat("k", 7.0f); }, 7, 7.0f, "dflt"},
        {"numeric text", [](SqliteStore& s) { s.SetString("k", "42"); }, 42, 42.0f, "42"},
        {"fraction text", [](SqliteStore& s) { s.SetString("k", "2.5"); }, -1, 2.5f, "2.5"},
        {"padded text", [](SqliteStore& s) { s.SetString("k", " 42"); }, -1, -1.5f, " 42"},
        {"other text", [](SqliteStore& s) { s.SetString("k", "lots"); }, -1, -1.5f, "lots"},
        {"huge text", [](SqliteStore& s) { s.SetString("k", "99999999999"); }, -1, 99999999999.0f, "99999999999"},
    };
    // Every kind is written over every other kind on the same key.
    for (const Case& before : cases) {
        // Eight kinds over eight kinds make 64 pairs on one key, including each kind over itself.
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
    store_->DeleteKey("b");
    // Deleting a key that was never set must be harmless and leave the others alone.
    store_->DeleteKey("never-set");
    EXPECT_EQ(store_->GetInt("a"), 1);
    EXPECT_EQ(store_->GetFloat("b", 9.0f), 9.0f);
    store_->DeleteAll();
    EXPECT_FALSE(store_->HasKey("a"));
    store_->SetInt("a", 5);  // usable after DeleteAll
    EXPECT_EQ(store_->GetInt("a"), 5);
    EXPECT_TRUE(store_->Flush());
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreBehaviourTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "InMemory" : "File"; });

// ---- Persistence ----

TEST_F(StoreFileTest, EveryKindRoundTripsExactlyAcrossReopen) {
    using Limits = std::numeric_limits<float>;
    const std::vector<std::pair<std::string, int>> ints = {{"zero", 0}, {"minus one", -1}, {"max", INT_MAX}, {"min", INT_MIN}};
    const std::vector<std::pair<std::string, float>> floats = {
        {"tenth", 0.1f},          {"negative zero", -0.0f},  {"denormal", Limits::denorm_min()},
        {"largest", Limits::max()}, {"lowest", Limits::lowest()}, {"tiny", 1e-30f},
        {"inf", Limits::infinity()}, {"-inf", -Limits::infinity()}, {"third", 1.0f / 3.0f}};
    // The lengths 3 and 7 are given because a string built from a bare literal would stop at the
    // NUL inside it.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"utf8", "Brimhaul — Straße ✓ 速度 🚗"},
        {"nul", std::string("a\0b", 3)},
        {std::string("key\0nul", 7), "key with a NUL"},
        {"big", std::string(64 * 1024, 'z')}};
    REOPEN();
    // Seed each key with another kind first, so replacing a kind must persist too;
    // +0.0 under -0.0 checks that equal-looking floats are still written.
    for (const auto& [k, v] : ints) store_->SetString(k, "7");
    for (const auto& [k, v] : floats) store_->SetFloat(k + " f", 0.0f);
    for (const auto& [k, v] : strings) store_->SetString(k, "other text");
    ASSERT_TRUE(store_->Flush());
    for (const auto& [k, v] : ints) store_->SetInt(k, v);
    for (const auto& [k, v] : floats) store_->SetFloat(k + " f", v);
    for (const auto& [k, v] : strings) store_->SetString(k, v);
    // NaN is kept out of the table and checked with isnan, since it doesn't compare equal even to
    // itself.
    store_->SetFloat("nan", Limits::quiet_NaN());
    // Default-constructed views have a null data pointer.
    store_->SetString(std::string_view{}, "the empty key");
    store_->SetString("empty value", std::string_view{});
    ASSERT_TRUE(store_->Flush());

    REOPEN();
    // The default 12345 is not among the stored values, so a lost key can't pass for a kept one.
    for (const auto& [k, v] : ints) EXPECT_EQ(store_->GetInt(k, 12345), v) << k;
    // These keys held the text "7" before. Getting the default back shows that the old kind didn't
    // survive beside the new one.
    for (const auto& [k, v] : ints) EXPECT_EQ(store_->GetString(k, "none"), "none") << k;
    for (const auto& [k, v] : floats) EXPECT_EQ(Bits(store_->GetFloat(k + " f", 12345.0f)), Bits(v)) << k;
    for (const auto& [k, v] : strings) EXPECT_EQ(store_->GetString(k, "missing"), v) << k;
    EXPECT_TRUE(std::isnan(store_->GetFloat("nan")));
    EXPECT_EQ(store_->GetString("", "missing"), "the empty key");
    EXPECT_EQ(store_->GetString("empty value", "missing"), "");
    EXPECT_FALSE(store_->HasKey("key")) << "a key with a NUL must not collide with its prefix";
    EXPECT_EQ(warnings_.str(), "");
}

TEST_F(StoreFileTest, OnlyFlushedWritesAndDeletesSurviveReopen) {
    REOPEN();
    for (const char* k : {"a", "b", "c", ""}) store_->SetInt(k, 1);
    ASSERT_TRUE(store_->Flush());
    store_->SetInt("a", 2);
    store_->SetFloat("new", 1.0f);
    store_->DeleteKey("b");
    REOPEN();  // the writes since the flush are dropped
    // The value is 1 and not 2, because the second SetInt was never flushed. The deletion of "b"
    // and the new key were lost in the same way.
    EXPECT_EQ(store_->GetInt("a"), 1);
    EXPECT_FALSE(store_->HasKey("new"));
    EXPECT_TRUE(store_->HasKey("b"));
    store_->DeleteKey("b");
    store_->DeleteKey(std::string_view{});  // null data pointer, same empty key
    ASSERT_TRUE(store_->Flush());
    REOPEN();
    EXPECT_FALSE(store_->HasKey("b"));
    EXPECT_FALSE(store_->HasKey(""));
    EXPECT_TRUE(store_->HasKey("a"));
    EXPECT_TRUE(store_->HasKey("c"));
    store_->DeleteAll();
    // Set after DeleteAll in the same flush, so the order matters: clearing last would remove this
    // key too.
    store_->SetString("after", "x");
    ASSERT_TRUE(store_->Flush());
    REOPEN();
    EXPECT_FALSE(store_->HasKey("a"));
    EXPECT_FALSE(store_->HasKey("c"));
    EXPECT_EQ(store_->GetString("after"), "x");
}

TEST_F(StoreFileTest, SqlLookingKeysAndValuesAreStoredLiterally) {
    // Quotes, comment marks, parameter names and LIKE wildcards, each used as a key and as part of
    // a value. Pasted into SQL unescaped, several of them would end the string early; the sentinel
    // shows whether other rows were touched.
    const std::vector<std::string> texts = {"'; DROP TABLE kv; --", "\"); DELETE FROM kv; --", "x' OR '1'='1",
                                            "?1", ":key", "it's \"quoted\"", "%_\\"};
    REOPEN();
    store_->SetInt("sentinel", 99);
    for (const std::string& t : texts) store_->SetString(t, t + " value");
    ASSERT_TRUE(store_->Flush());
    REOPEN();
    EXPECT_EQ(store_->GetInt("sentinel"), 99);
    for (const std::string& t : texts) EXPECT_EQ(store_->GetString(t), t + " value") << t;
    EXPECT_EQ(warnings_.str(), "");
    EXPECT_TRUE(MovedAside(file_).empty());
}

TEST_F(StoreFileTest, FileIsVersionedWalAndFlushWithNothingPendingWritesNothing) {
    REOPEN();
    store_->SetInt("score", 10);
    ASSERT_TRUE(store_->Flush());
    // In WAL mode a commit appends to this companion file, so an unchanged size means nothing was
    // committed. It is measured while the store is open, because SQLite normally folds the WAL
    // into the database and removes it when the last connection closes.
    const fs::path wal = file_.string() + "-wal";
    const auto walSize = fs::file_size(wal);
    for (int i = 0; i < 50; ++i) {
        store_->SetInt("score", 10);  // same value again
        ASSERT_TRUE(store_->Flush());
    }
    EXPECT_EQ(fs::file_size(wal), walSize);
    // Closed first so that the two settings are read from the file as the store left it.
    store_.reset();
    EXPECT_EQ(Raw(file_, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(Raw(file_, "PRAGMA user_version"), "1");
}

// ---- Damaged rows and files ----

TEST_F(StoreFileTest, RowsWithUnexpectedKindsAreSkippedAndTheRestKept) {
    REOPEN();
    store_->SetInt("good int", 5);
    store_->SetString("good string", "ok");
    ASSERT_TRUE(store_->Flush());
    store_.reset();
    // The columns are key, kind and value, and each row breaks a different rule. 1099511627776 is
    // 2 to the power of 40, far beyond a 32-bit int. The last row has the bytes of "kk" as a blob
    // where a text key belongs.
    ASSERT_EQ(Raw(file_, "INSERT INTO kv VALUES('unknown kind', 7, 1), ('int holding text', 1, 'abc'),"
                         "('int out of range', 1, 1099511627776), ('string holding int', 3, 12), ('blob value', 2, x'00ff'), (x'6b6b', 1, 1);"),
              "");
    REOPEN();
    EXPECT_EQ(store_->GetInt("good int"), 5);
    EXPECT_EQ(store_->GetString("good string"), "ok");
    for (const char* bad : {"unknown kind", "int holding text", "int out of range", "string holding int", "blob value"}) {
        EXPECT_FALSE(store_->HasKey(bad)) << bad;
        EXPECT_NE(warnings_.str().find(bad), std::string::npos) << bad;
    }
    EXPECT_FALSE(store_->HasKey("kk")) << "a key stored as a blob is not a text key";
    // Six bad rows, one warning line for each.
    EXPECT_EQ(Lines(warnings_.str()), 6u);
    store_->SetInt("unknown kind", 3);  // a skipped key can be written again
    ASSERT_TRUE(store_->Flush());
    REOPEN();
    EXPECT_TRUE(MovedAside(file_).empty());
    EXPECT_EQ(store_->GetInt("unknown kind"), 3);
    store_->DeleteAll();
    ASSERT_TRUE(store_->Flush());
    // Counted directly in the file, since HasKey can't tell a skipped row from a deleted one.
    EXPECT_EQ(Raw(file_, "SELECT count(*) FROM kv"), "0") << "DeleteAll must clear skipped rows too";
}

// A real store file spanning many pages, closed cleanly.
void MakeLargeStore(const fs::path& file) {
    std::ostringstream w;
    auto store = SqliteStore::Open(file, w);
    ASSERT_NE(store, nullptr) << w.str();
    // 400 values of 100 letters are about 40 KB of text, enough to fill many 4096-byte pages. The
    // letter changes with the index, so neighbouring rows differ.
    for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
    ASSERT_TRUE(store->Flush());
}

std::string SeededGarbage(std::size_t size) {
    // A fixed seed, and a generator whose output the C++ standard defines, give the same bytes on
    // every run.
    std::mt19937 rng(20240607);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

void Overwrite(const fs::path& file, std::streamoff at, const std::string& bytes) {
    // Opening for both reading and writing keeps the existing contents; an output stream alone
    // would empty the file first.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Reading every row still works after this; only the integrity check sees it,
// and the next write that reuses a free page would fail.
void DamageFreeList(const fs::path& f) {
    // Fills many pages, then empties the table so that they go on SQLite's list of free pages. The
    // inner scope closes the store, so the main file is complete before its bytes are read.
    MakeLargeStore(f);
    {
        std::ostringstream w;
        auto store = SqliteStore::Open(f, w);
        ASSERT_NE(store, nullptr);
        store->DeleteAll();
        store->SetInt("small", 1);
        ASSERT_TRUE(store->Flush());
    }
    const std::string bytes = ReadBytes(f);
    // SQLite stores the numbers in its header with the highest byte first, whatever the machine's
    // own order.
    auto bigEndian = [&](std::size_t at, int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    // The header holds the page size at byte 16 and the number of the first free-list page at byte
    // 32, where 0 means there are no free pages.
    const std::uint32_t pageSize = bigEndian(16, 2);
    const std::uint32_t trunk = bigEndian(32, 4);
    ASSERT_NE(trunk, 0u) << "expected free pages";
    // Pages are numbered from 1, and the leaf count comes after a four-byte link to the next list
    // page. With 4096-byte pages and list page 3, the write lands at 2 * 4096 + 4 = 8196.
    Overwrite(f, static_cast<std::streamoff>((trunk - 1) * pageSize + 4), std::string(4, '\x7f'));  // leaf count
}

// One way to leave a file at the store's path that the store can't use. The function runs before
// any store is opened by the test itself.
struct CorruptCase {
    const char* name;
    void (*damage)(const fs::path& file);
};

// gtest finds this by its name and prints the case with it; without it a failure would show the
// raw bytes of the struct.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

// The cases fall into two groups. The first six are damaged bytes: garbage, a cut file, an
// overwritten page or a broken free list. The last four are sound SQLite files that are not a
// usable store, because the tables, the columns or the version don't fit. The leaf page is hit at
// 3 * 4096 + 200 = 12488, inside the fourth page when pages are 4096 bytes.
const CorruptCase kCorruptCases[] = {
    {"GarbageBytes", [](const fs::path& f) { WriteBytes(f, SeededGarbage(8192)); }},
    {"GarbageWithStaleWal", [](const fs::path& f) { WriteBytes(f, SeededGarbage(4096)); WriteBytes(f.string() + "-wal", "old wal"); }},
    {"ShortText", [](const fs::path& f) { WriteBytes(f, "not a database\n"); }},
    {"TruncatedDatabase", [](const fs::path& f) { MakeLargeStore(f); fs::resize_file(f, fs::file_size(f) / 2); }},
    // Inside a leaf's cells: the page's bookkeeping no longer adds up.
    {"DamagedLeafPage", [](const fs::path& f) { MakeLargeStore(f); Overwrite(f, 3 * 4096 + 200, std::string(300, 'Z')); }},
    {"DamagedFreeList", DamageFreeList},
    {"ForeignTables", [](const fs::path& f) { ASSERT_EQ(Raw(f, "CREATE TABLE scores(who, points); INSERT INTO scores VALUES('kept', 1);"), ""); }},
    {"KvWithWrongColumns",
     [](const fs::path& f) { ASSERT_EQ(Raw(f, "CREATE TABLE kv(key TEXT PRIMARY KEY, value); INSERT INTO kv VALUES('kept', 1); PRAGMA user_version = 1;"), ""); }},
    {"KvMissing", [](const fs::path& f) { ASSERT_EQ(Raw(f, "CREATE TABLE other(kept); PRAGMA user_version = 1;"), ""); }},
    {"NewerSchemaVersion", [](const fs::path& f) { MakeLargeStore(f); ASSERT_EQ(Raw(f, "PRAGMA user_version = 2;"), ""); }},
};

class CorruptFileTest : public StoreFileTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptFileTest, IsMovedAsideWithOneWarningAndAFreshStoreWorks) {
    // The damage is done before any store has been opened here, so the directory must be made by
    // hand.
    fs::create_directories(file_.parent_path());
    ASSERT_NO_FATAL_FAILURE(GetParam().damage(file_));
    // Copies are taken before the store sees the file, so the moved files can be compared byte for
    // byte.
    const std::string original = ReadBytes(file_);
    const fs::path staleWal = file_.string() + "-wal";
    const bool hadWal = fs::exists(staleWal);
    const std::string originalWal = hadWal ? ReadBytes(staleWal) : "";

    REOPEN();
    // "key5" would come from the large store and "kept" from the foreign tables. Neither may show
    // up in the fresh store.
    EXPECT_FALSE(store_->HasKey("key5"));
    EXPECT_FALSE(store_->HasKey("kept"));
    store_->SetInt("fresh", 1);
    ASSERT_TRUE(store_->Flush());
    store_.reset();
    const auto moved = MovedAside(file_);
    ASSERT_EQ(moved.size(), 1u) << warnings_.str();
    EXPECT_EQ(ReadBytes(moved[0]), original) << "the damaged file must be kept as it was";
    if (hadWal) {
        EXPECT_EQ(ReadBytes(moved[0].string() + "-wal"), originalWal) << "its WAL must move with it";
    }
    EXPECT_EQ(Lines(warnings_.str()), 1u) << warnings_.str();
    EXPECT_NE(warnings_.str().find(moved[0].string()), std::string::npos) << warnings_.str();

    // Cleared so that the second open has to be silent: the replacement is a sound store and must
    // not be moved aside in its turn.
    warnings_.str("");
    REOPEN();
    EXPECT_EQ(store_->GetInt("fresh"), 1);
    EXPECT_EQ(warnings_.str(), "");
    EXPECT_EQ(MovedAside(file_).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, CorruptFileTest, ::testing::ValuesIn(kCorruptCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreFileTest, RepeatedCorruptionNeverOverwritesAnEarlierMovedFile) {
    fs::create_directories(file_.parent_path());
    // Already in alphabetical order, so the sorted contents of the moved files can be compared
    // with it directly.
    std::vector<std::string> garbage = {"first garbage", "second garbage", "third garbage"};
    for (const std::string& bytes : garbage) {
        // The store from the previous round is closed before its file is overwritten.
        store_.reset();
        WriteBytes(file_, bytes);
        REOPEN();
    }
    std::vector<std::string> contents;
    for (const auto& p : MovedAside(file_)) contents.push_back(ReadBytes(p));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, garbage);
}

TEST_F(StoreFileTest, UnusableLocationReturnsNullWithAWarningAndMovesNothing) {
    struct Case {
        const char* name;
        bool needsNonRoot;
        fs::path (*prepare)(const fs::path& dir);  // returns the store path
    };
    const Case cases[] = {
        {"parent is a regular file", false, [](const fs::path& d) { WriteBytes(d / "f", "x"); return d / "f" / "prefs.db"; }},
        {"path is a directory", false, [](const fs::path& d) { fs::create_directory(d / "prefs.db"); return d / "prefs.db"; }},
        {"directory not writable", true, [](const fs::path& d) {
             // Reading and entering stay allowed but writing doesn't, so the database file can't
             // be created.
             fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
             return d / "prefs.db";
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
        // Searches the whole tree below the case's directory, as nothing may have been renamed at
        // any level.
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
    }
}

TEST_F(StoreFileTest, FileLockedByAnotherProgramIsReportedNotMovedAside) {
    REOPEN();
    store_->SetInt("mine", 1);
    ASSERT_TRUE(store_->Flush());
    store_.reset();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // In exclusive locking mode a connection keeps its lock after COMMIT until it closes, so the
    // file stays locked while no transaction is open.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    std::ostringstream warnings;
    EXPECT_EQ(SqliteStore::Open(file_, warnings), nullptr);
    EXPECT_NE(warnings.str().find(file_.string()), std::string::npos) << warnings.str();
    EXPECT_TRUE(MovedAside(file_).empty());
    // Closing releases the lock. The same file must then open with its value intact, which shows
    // that the refusal did no harm.
    sqlite3_close(other);
    REOPEN();
    EXPECT_EQ(store_->GetInt("mine"), 1);
}

// ---- Kills and write failures, in child processes ----

// Exits the child with `code` when a check fails; a child must not use gtest.
void Require(bool ok, int code) { if (!ok) _exit(code); }

int WaitFor(pid_t pid) {
    int status = 0;
    // waitpid can be interrupted by a signal before the child ends; only that failure is retried.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return status;
}

TEST_F(StoreFileTest, KilledChildLeavesExactlyTheFlushedState) {
    for (const bool sigkill : {true, false}) {  // _exit skips destructors just as SIGKILL does
        SCOPED_TRACE(sigkill ? "SIGKILL" : "_exit");
        file_ = dir_.path() / (sigkill ? "killed" : "exited") / "prefs.db";
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child leaves through raise or _exit on every path, so it neither returns into gtest
        // nor runs the fixture's destructors on files the parent still needs.
        if (pid == 0) {
            std::ostringstream w;
            auto store = SqliteStore::Open(file_, w);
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
            if (sigkill) raise(SIGKILL);
            _exit(0);
        }
        const int status = WaitFor(pid);
        ASSERT_TRUE(sigkill ? WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL : WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << status;
        REOPEN();
        EXPECT_EQ(warnings_.str(), "");
        EXPECT_EQ(store_->GetInt("flushed"), 1);
        EXPECT_EQ(store_->GetString("name"), "rook");
        EXPECT_EQ(store_->GetFloat("speed"), 12.5f);
        // The first and last of the bulk keys, and the one set after the clearing.
        for (const char* k : {"unflushed0", "unflushed2999", "after delete all"}) EXPECT_FALSE(store_->HasKey(k)) << k;
        // Closed so that the next round forks without an open connection.
        store_.reset();
    }
}

TEST_F(StoreFileTest, CopiesOpeningANewFileAtOnceAllGetTheOneStore) {
    constexpr int kCopies = 6;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        file_ = dir_.path() / ("round" + std::to_string(round)) / "prefs.db";
        // A pipe used as a starting gate. Nothing is ever written to it: the children block in
        // read until the last write end is closed, which gives them end of file.
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        std::vector<pid_t> copies;
        for (int i = 0; i < kCopies; ++i) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                // Each child inherits a write end of its own. Keeping it open would hold the gate
                // shut for itself and for the other copies.
                close(gate[1]);
                char byte;
                Require(read(gate[0], &byte, 1) == 0, 9);  // every copy starts when the gate closes
                std::ostringstream w;
                auto store = SqliteStore::Open(file_, w);
                // The parent sees only an exit status, so the warning text is printed here before
                // the check ends the child.
                if (!store || !w.str().empty()) std::fprintf(stderr, "copy %d: %s", i, w.str().c_str());
                Require(store != nullptr, 10);
                Require(w.str().empty(), 11);
                store->SetInt("copy" + std::to_string(i), i + 1);
                Require(store->Flush(), 12);
                _exit(0);
            }
            copies.push_back(pid);
        }
        close(gate[0]);
        // This drops the parent's write end and lets the waiting children go at nearly the same
        // moment.
        close(gate[1]);
        for (pid_t pid : copies) {
            const int status = WaitFor(pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        // A file that another copy is still setting up must not be taken for a damaged one.
        EXPECT_TRUE(MovedAside(file_).empty());
        REOPEN();
        // Each copy wrote its own key, so a missing one would mean that one copy's flush wiped out
        // another's.
        for (int i = 0; i < kCopies; ++i) EXPECT_EQ(store_->GetInt("copy" + std::to_string(i)), i + 1) << i;
        EXPECT_EQ(warnings_.str(), "");
        store_.reset();
    }
}

TEST_F(StoreFileTest, AValueTheGameCannotReadIsKeptAsideBeforeItIsSavedOver) {
    REOPEN();
    store_->SetString("Money", "lots");
    store_->SetString("Kills", "12");
    store_->SetFloat("Name", 1.5f);
    ASSERT_TRUE(store_->Flush());
    // Reopened so that the odd values come from the file, as if an earlier session had left them.
    REOPEN();
    store_->SetInt("Money", 5);    // "lots" is no number: kept aside
    store_->SetInt("Kills", 13);   // "12" was read as 12: nothing lost
    // The stored 1.5 is no text, so it goes to "Name#recovered" first.
    store_->SetString("Name", "rook");
    store_->SetString("Money", "again");  // 5 is no text: kept aside too, under a new name
    ASSERT_TRUE(store_->Flush());
    REOPEN();
    EXPECT_EQ(store_->GetString("Money"), "again");
    EXPECT_EQ(store_->GetString("Money#recovered"), "lots");
    // "Money#recovered" already holds "lots", so the 5 gets the next free name with "-2" at the
    // end.
    EXPECT_EQ(store_->GetInt("Money#recovered-2"), 5);
    EXPECT_EQ(store_->GetInt("Kills"), 13);
    EXPECT_FALSE(store_->HasKey("Kills#recovered"));
    EXPECT_EQ(store_->GetFloat("Name#recovered"), 1.5f);
    // One warning each for "lots", 1.5 and 5. Replacing "12" with 13 adds none.
    EXPECT_EQ(Lines(warnings_.str()), 3u) << warnings_.str();
    EXPECT_NE(warnings_.str().find("\"Money\" held the text \"lots\""), std::string::npos) << warnings_.str();
}

TEST_F(StoreFileTest, ChildKilledMidLoopAtSeededMomentsLeavesAConsistentStore) {
    // The seed fixes how many flushes are awaited in each round. Where exactly the kill then lands
    // still depends on timing.
    std::mt19937 rng(77);
    std::uniform_int_distribution<int> flushesBeforeKill(1, 60);
    int durable = 0;  // the counter value of the last flush the parent knows completed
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
            // Continues from the stored counter, so the file carries on from round to round. The
            // first round starts at 0 + 1.
            for (int i = store->GetInt("counter") + 1;; ++i) {
                // Every flush keeps these keys in step; a torn flush would split them.
                store->SetInt("counter", i);
                store->SetString("mirror", std::to_string(i));
                store->SetFloat("half", static_cast<float>(i) * 0.5f);
                // Seven pad keys are rewritten in turn with growing sizes, 510 bytes at i = 10 for
                // example, and every fifth step deletes one. This makes the pages change and move
                // between flushes.
                store->SetString("pad" + std::to_string(i % 7), std::string(static_cast<std::size_t>(500 + i % 3000), 'p'));
                if (i % 5 == 0) store->DeleteKey("pad" + std::to_string((i + 3) % 7));
                Require(store->Flush(), 11);
                const char done = 1;
                // The byte is sent only after Flush returned true, so each byte the parent reads
                // stands for one completed flush.
                Require(write(fds[1], &done, 1) == 1, 12);
            }
        }
        // With the parent's write end closed, read returns 0 if the child dies early. Otherwise
        // the loop below would block forever.
        close(fds[1]);
        int seen = 0;
        char byte;
        while (seen < wanted && read(fds[0], &byte, 1) == 1) ++seen;
        kill(pid, SIGKILL);  // lands wherever the child is, often inside a flush
        const int status = WaitFor(pid);
        close(fds[0]);
        ASSERT_EQ(seen, wanted) << "child stopped early, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        // The child counts on from the last known value, so with 10 durable and 4 flushes seen,
        // the counter must have reached at least 14.
        durable += wanted;

        REOPEN();
        EXPECT_EQ(warnings_.str(), "");
        const int counter = store_->GetInt("counter", -1);
        // The counter may be higher, because the child keeps flushing between the last byte read
        // and the kill.
        EXPECT_GE(counter, durable) << "a flush that returned true was lost";
        EXPECT_EQ(store_->GetString("mirror"), std::to_string(counter));
        EXPECT_EQ(store_->GetFloat("half", -1.0f), static_cast<float>(counter) * 0.5f);
        // Takes the value really found, not the lower bound, since the next child counts on from
        // there.
        durable = counter;
        store_.reset();
    }
    EXPECT_TRUE(MovedAside(file_).empty());
}

// A file size limit makes every write past it fail, as a full disk would.
struct FileSizeLimit {
    // SIGXFSZ would end the process at the first write past the limit. With the signal ignored,
    // the write returns an error that the store can handle.
    FileSizeLimit() { signal(SIGXFSZ, SIG_IGN); Require(getrlimit(RLIMIT_FSIZE, &original) == 0, 30); }
    void Tighten() {
        rlimit tight = original;
        // Only the soft limit is lowered, to 64 KB. The hard limit stays as it was, so Lift may
        // raise the soft one again without special rights.
        tight.rlim_cur = 64 * 1024;
        Require(setrlimit(RLIMIT_FSIZE, &tight) == 0, 31);
    }
    void Lift() { Require(setrlimit(RLIMIT_FSIZE, &original) == 0, 32); }
    rlimit original{};
};

TEST_F(StoreFileTest, WriteFailuresKeepValuesInMemoryUntilAFlushSucceeds) {
    struct Case {
        const char* name;
        // Runs in the child on a store holding small=1 and doomed=1, flushed.
        void (*whileFull)(SqliteStore& store, std::ostringstream& warnings, FileSizeLimit& limit, const fs::path& file);
    };
    // Each function runs in a child and uses its own exit codes, 40 to 44 and 50 to 55, so the
    // status names the check that failed. Both must end with the limit lifted and a flush that
    // succeeds, because the parent compares the file afterwards.
    const Case cases[] = {
        {"failing at commit",
         [](SqliteStore& store, std::ostringstream& w, FileSizeLimit& limit, const fs::path&) {
             limit.Tighten();
             // 200 KB can't fit under a limit of 64 KB, so this commit is certain to fail.
             store.SetString("payload0", std::string(200 * 1024, 'p'));  // fits the page cache
             store.SetInt("small", 2);
             store.DeleteKey("doomed");
             Require(!store.Flush(), 40);
             Require(w.str().find("flush failed") != std::string::npos, 41);
             store.SetInt("while full", 3);
             Require(!store.Flush(), 42);  // still full
             // Reads must still give the new values, although no flush has put them on disk yet.
             Require(store.GetString("payload0").size() == 200 * 1024 && store.GetInt("while full") == 3, 43);
             limit.Lift();
             // This flush has to carry everything since the last success, including the deletion
             // of "doomed" and the values from both failed attempts.
             Require(store.Flush(), 44);
         }},
        {"failing on the writer while the game goes on",
         [](SqliteStore& store, std::ostringstream& w, FileSizeLimit& limit, const fs::path& file) {
             limit.Tighten();
             // More than the page cache holds, so pages spill to the WAL during the commit.
             for (int i = 0; i < 3; ++i) store.SetString("payload" + std::to_string(i), std::string(1 << 20, 'p'));
             store.FlushSoon();
             Require(w.str().empty(), 50);  // a Set or a hand-over never touches the disk
             store.SetInt("small", 2);
             store.DeleteKey("doomed");
             store.FlushSoon();  // handed over behind the doomed commit
             // The failure comes back here and not from FlushSoon, which only hands the work over.
             Require(!store.WaitForFlushes(), 51);
             Require(w.str().find("flush failed") != std::string::npos, 52);
             Require(!store.WaitForFlushes(), 53);  // not retried yet, so still not on disk
             // Neither commit reached the file: the second builds on the first, so it waits
             // for the rewrite rather than land without it.
             Require(Raw(file, "SELECT group_concat(key) FROM kv") == "doomed,small", 54);
             store.SetInt("while full", 3);
             limit.Lift();
             // Must write the changes of both failed commits again, together with the key set
             // since.
             Require(store.Flush(), 55);  // the disk recovered before the flush
         }},
    };
    for (const Case& c : cases)
    for (const auto form : {brim::SerialWorker::Form::Thread, brim::SerialWorker::Form::Caller}) {
        // Two cases in two forms give four children, each with its own directory, so no run starts
        // from another's file.
        const bool threaded = form == brim::SerialWorker::Form::Thread;
        SCOPED_TRACE(std::string(c.name) + (threaded ? ", on the writer thread" : ", on the caller"));
        file_ = dir_.path() / c.name / (threaded ? "thread" : "caller") / "prefs.db";
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Saves the original limit and ignores the signal before the store is opened; the
            // limit itself isn't lowered until the case asks for it.
            FileSizeLimit limit;
            std::ostringstream w;
            auto store = SqliteStore::Open(file_, w, form);
            Require(store != nullptr, 10);
            store->SetInt("small", 1);
            store->SetInt("doomed", 1);
            Require(store->Flush(), 11);
            c.whileFull(*store, w, limit, file_);
            // Leaves without destroying the store, so the file holds what the flushes wrote and
            // nothing that a destructor might add.
            _exit(0);
        }
        const int status = WaitFor(pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child failed check " << WEXITSTATUS(status);
        REOPEN();
        EXPECT_EQ(warnings_.str(), "");
        EXPECT_EQ(store_->GetInt("small"), 2);
        EXPECT_EQ(store_->GetInt("while full"), 3);
        EXPECT_FALSE(store_->HasKey("doomed"));
        // The payload is 200 KB in the first case and 1 MB in the second, so a lower bound serves
        // both.
        EXPECT_GE(store_->GetString("payload0").size(), 200u * 1024);
        store_.reset();
    }
}

}  // namespace
