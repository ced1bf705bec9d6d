// The store's commits run on its writer, away from the game's thread. What the game hands
// over must reach the disk in the order handed over, be on disk (in the file or its journal)
// once the frame that made it has ended, and survive the store being dropped; on the caller
// (the browser's form) all of it holds the same way.
#include "engine/platform/SqliteStore.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <string>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "tests/support/TempDir.h"

namespace brim {
namespace {

namespace fs = std::filesystem;
using Form = SerialWorker::Form;

// Every row in the file as "key=value", in key order, read as another program would.
std::string RowsInTheFile(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string out = "error";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT key, value FROM kv ORDER BY key", -1, &stmt, nullptr) == SQLITE_OK) {
        out.clear();
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            if (!out.empty()) out += ',';
            out += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            out += '=';
            const auto* value = sqlite3_column_text(stmt, 1);
            out += value ? reinterpret_cast<const char*>(value) : "NULL";
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

// The same once the game has opened the file again, which commits what a killed run left
// in its journal.
std::string Rows(const fs::path& file) {
    {
        std::ostringstream w;
        if (!SqliteStore::Open(file, w) || !w.str().empty()) return "error: " + w.str();
    }
    return RowsInTheFile(file);
}

// Exits the child with `code` when a check fails; a child must not use gtest.
void Require(bool ok, int code) {
    if (!ok) _exit(code);
}

// Ends the child where it stands, with its store still open.
[[noreturn]] void KillNow() {
    raise(SIGKILL);
    _exit(99);
}

// Runs `play`, which ends in KillNow, in a child; returns the child's status.
template <class Play>
int InKilledChild(Play play) {
    const pid_t pid = fork();
    if (pid == 0) {
        play();
        _exit(98);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return status;
}

bool Killed(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

class StoreWriterTest : public ::testing::TestWithParam<Form> {
protected:
    std::unique_ptr<SqliteStore> Open() {
        auto store = SqliteStore::Open(file_, warnings_, GetParam());
        EXPECT_NE(store, nullptr) << warnings_.str();
        return store;
    }

    testkit::TempDir dir_{"store-writer"};
    fs::path file_ = dir_.path() / "prefs.db";
    std::ostringstream warnings_;
};

TEST_P(StoreWriterTest, FlushesLandInTheOrderHandedOverAndSurviveAKillRightAfterTheWait) {
    struct Case {
        const char* name;
        void (*play)(SqliteStore& store);  // the wait and the kill follow
        const char* onDisk;
    };
    const Case cases[] = {
        {"the last of several flushes wins",
         [](SqliteStore& s) {
             for (int coins = 1; coins <= 5; ++coins) {
                 s.SetInt("coins", coins);
                 s.FlushSoon();
             }
         },
         "coins=5"},
        {"a delete in a later flush removes the row",
         [](SqliteStore& s) {
             s.SetInt("a", 1);
             s.SetInt("b", 2);
             s.FlushSoon();
             s.DeleteKey("a");
             s.FlushSoon();
         },
         "b=2"},
        {"a row set again after its delete",
         [](SqliteStore& s) {
             s.SetInt("a", 1);
             s.FlushSoon();
             s.DeleteKey("a");
             s.FlushSoon();
             s.SetString("a", "back");
             s.FlushSoon();
         },
         "a=back"},
        {"DeleteAll clears what came before it and nothing after",
         [](SqliteStore& s) {
             s.SetInt("a", 1);
             s.SetInt("b", 2);
             s.FlushSoon();
             s.SetInt("c", 3);
             s.DeleteAll();
             s.SetInt("d", 4);
             s.FlushSoon();
             s.SetInt("e", 5);
             s.FlushSoon();
         },
         "d=4,e=5"},
        {"DeleteAll as the last flush",
         [](SqliteStore& s) {
             s.SetInt("a", 1);
             s.FlushSoon();
             s.DeleteAll();
             s.FlushSoon();
         },
         ""},
        {"a change never handed over is not written",
         [](SqliteStore& s) {
             s.SetInt("a", 1);
             s.FlushSoon();
             s.SetInt("a", 2);
             s.SetInt("b", 3);
         },
         "a=1"},
        {"a Flush between hand-overs keeps their order",
         [](SqliteStore& s) {
             s.SetInt("a", 1);
             s.FlushSoon();
             s.SetInt("b", 2);
             Require(s.Flush(), 21);
             s.SetInt("a", 3);
             s.FlushSoon();
         },
         "a=3,b=2"},
        {"a value of another kind kept aside in the same flush",
         [](SqliteStore& s) {
             s.SetString("x", "abc");
             s.FlushSoon();
             s.SetInt("x", 5);
             s.FlushSoon();
         },
         "x=5,x#recovered=abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        file_ = dir_.path() / c.name / "prefs.db";
        {
            auto store = Open();
            ASSERT_NE(store, nullptr);
            store->SetString("from before", "gone after the first DeleteAll");
            store->DeleteAll();
            ASSERT_TRUE(store->Flush());
        }
        const int status = InKilledChild([&] {
            std::ostringstream w;
            auto store = SqliteStore::Open(file_, w, GetParam());
            Require(store != nullptr, 20);
            c.play(*store);
            Require(store->WaitForFlushes(), 22);
            KillNow();
        });
        ASSERT_TRUE(Killed(status)) << "child failed check " << WEXITSTATUS(status);
        EXPECT_EQ(Rows(file_), c.onDisk);
    }
}

// Writes a value and hands it over in each frame's Update, as the game's profile does.
class FrameStamp : public Behaviour<FrameStamp> {
public:
    KeyValueStore* store = nullptr;
    void Update() override {
        store->SetInt("frame", static_cast<int>(scene().time().frameCount));
        store->SetString("padding", std::string(static_cast<std::size_t>(scene().time().frameCount) * 3000, 'p'));
        store->FlushSoon();
    }
};

TEST_P(StoreWriterTest, WhatAFrameHandedOverIsOnDiskOnceTheFrameHasEnded) {
    for (const int frames : {1, 2, 7}) {
        SCOPED_TRACE(std::to_string(frames) + " frames");
        file_ = dir_.path() / std::to_string(frames) / "prefs.db";
        const int status = InKilledChild([&] {
            std::ostringstream w;
            auto store = SqliteStore::Open(file_, w, GetParam());
            Require(store != nullptr, 20);
            Scene scene;
            scene.Provide<KeyValueStore>(store.get());
            scene.CreateObject("Stamp").AddComponent<FrameStamp>().store = store.get();
            for (int i = 0; i < frames; ++i) scene.Tick(1.0 / 60.0);
            KillNow();
        });
        ASSERT_TRUE(Killed(status)) << "child failed check " << WEXITSTATUS(status);
        std::ostringstream w;
        auto store = SqliteStore::Open(file_, w);
        ASSERT_NE(store, nullptr) << w.str();
        EXPECT_EQ(store->GetInt("frame"), frames);
        EXPECT_EQ(store->GetString("padding").size(), static_cast<std::size_t>(frames) * 3000);
        EXPECT_EQ(w.str(), "");
    }
}

TEST_P(StoreWriterTest, DroppingTheStoreKeepsEveryCommitHandedOverAndNothingElse) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        // A commit of a few megabytes, still in flight when the store goes.
        for (int i = 0; i < 3000; ++i) store->SetString("row" + std::to_string(i), std::string(1000, 'r'));
        store->FlushSoon();
        store->SetString("row7", "seven");
        store->FlushSoon();
        store->SetInt("never flushed", 1);
    }
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("row0"), std::string(1000, 'r'));
    EXPECT_EQ(store->GetString("row2999"), std::string(1000, 'r'));
    EXPECT_EQ(store->GetString("row7"), "seven");
    EXPECT_FALSE(store->HasKey("never flushed"));
    EXPECT_EQ(warnings_.str(), "");
}

TEST_P(StoreWriterTest, ReadsSeeEveryWriteAtOnceWhileItsCommitIsInFlight) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < 200; ++i) {
        store->SetInt("coins", i);
        store->SetString("name" + std::to_string(i % 3), std::to_string(i));
        if (i % 10 == 0) store->DeleteKey("name" + std::to_string((i + 1) % 3));
        store->FlushSoon();
        ASSERT_EQ(store->GetInt("coins"), i);
        ASSERT_EQ(store->GetString("name" + std::to_string(i % 3)), std::to_string(i));
        if (i % 10 == 0) {
            ASSERT_FALSE(store->HasKey("name" + std::to_string((i + 1) % 3)));
        }
    }
    EXPECT_TRUE(store->WaitForFlushes());
    store.reset();
    EXPECT_EQ(Rows(file_), "coins=199,name0=198,name1=199,name2=197");
}

// The frame's wait does not wait for the commit: here the writer cannot commit at all (another
// program holds the file's write lock), yet every frame's wait returns at once and true, and
// what the frames handed over is there when the game opens the file again.
TEST(StoreWriterJournalTest, FramesEndBeforeTheirCommitAndWhatTheyHandedOverStillSurvivesAKill) {
    testkit::TempDir dir{"store-journal-frames"};
    const fs::path file = dir.path() / "prefs.db";
    const int status = InKilledChild([&] {
        std::ostringstream w;
        auto store = SqliteStore::Open(file, w, Form::Thread);
        Require(store != nullptr, 20);
        sqlite3* other = nullptr;
        Require(sqlite3_open(file.c_str(), &other) == SQLITE_OK, 21);
        Require(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK, 22);
        for (int frame = 1; frame <= 4; ++frame) {
            store->SetInt("coins", frame);
            if (frame == 2) store->DeleteKey("coins");
            store->SetInt("frame" + std::to_string(frame), frame);
            store->FlushSoon();
            Require(store->WaitForFlushes(), 23);
        }
        Require(w.str().empty(), 24);
        KillNow();
    });
    ASSERT_TRUE(Killed(status)) << "child failed check " << WEXITSTATUS(status);
    EXPECT_EQ(RowsInTheFile(file), "") << "the commit was not held back";
    EXPECT_EQ(Rows(file), "coins=4,frame1=1,frame2=2,frame3=3,frame4=4");
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.db-pending"));
}

INSTANTIATE_TEST_SUITE_P(Forms, StoreWriterTest, ::testing::Values(Form::Thread, Form::Caller),
                         [](const ::testing::TestParamInfo<Form>& info) {
                             return info.param == Form::Thread ? "OnItsThread" : "OnTheCaller";
                         });

}  // namespace
}  // namespace brim
