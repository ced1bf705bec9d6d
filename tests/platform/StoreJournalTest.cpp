// The store's journal keeps what was handed to the writer until it is committed: every record
// added survives the process ending at once, a damaged file gives back the records before the
// damage and never a wrong one, and records are forgotten only once all of them are committed.
#include "engine/platform/StoreJournal.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace brim {
namespace {

namespace fs = std::filesystem;
using Records = std::vector<std::string>;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Overwrite(const fs::path& file, std::size_t at, const std::string& bytes) {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(at));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class StoreJournalTest : public ::testing::Test {
protected:
    std::unique_ptr<StoreJournal> Open() {
        std::string error;
        auto journal = StoreJournal::Open(file_, error);
        EXPECT_NE(journal, nullptr) << error;
        return journal;
    }
    // Leaves `records` in the file, as a run that ended before committing them would.
    void Leave(const Records& records) {
        auto journal = Open();
        ASSERT_NE(journal, nullptr);
        for (const std::string& r : records) ASSERT_TRUE(journal->Add(r));
    }

    testkit::TempDir dir_{"store-journal"};
    fs::path file_ = dir_.path() / "prefs.db-pending";
};

TEST_F(StoreJournalTest, RecordsAddedSurviveTheProcessBeingKilledRightAfter) {
    const Records records = {"coins=1", std::string(3000, 'x'), std::string("\0with\0zeros", 11), "coins=2"};
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::string error;
        auto journal = StoreJournal::Open(file_, error);
        if (!journal) _exit(10);
        for (const std::string& r : records)
            if (!journal->Add(r)) _exit(11);
        raise(SIGKILL);
        _exit(12);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    ASSERT_TRUE(WIFSIGNALED(status)) << "child failed check " << WEXITSTATUS(status);
    auto journal = Open();
    ASSERT_NE(journal, nullptr);
    EXPECT_EQ(journal->leftover(), records);
    EXPECT_EQ(journal->damage(), "");
}

TEST_F(StoreJournalTest, ADamagedFileGivesBackOnlyTheRecordsBeforeTheDamage) {
    // Offsets in a journal holding "first" and "second": a 16-byte header, then per record
    // 16 bytes ahead of its bytes.
    constexpr std::size_t kSecond = 16 + 16 + 5;
    struct Case {
        const char* name;
        std::string at;  // what is written over the file
        std::size_t offset;
        Records left;
        const char* damage;
    };
    const Case cases[] = {
        {"a byte of the last record changed", "S", kSecond + 16, {"first"}, "dropped a torn record"},
        {"the last record's check changed", "\x01", kSecond + 8, {"first"}, "dropped a torn record"},
        {"a length running past the end", std::string("\xff\xff\x00\x00", 4), kSecond, {"first"},
         "dropped a record cut short"},
        {"the first record torn", "F", 16 + 16, {}, "dropped a torn record"},
        {"another program's file", "SQLite format 3", 0, {}, "it was not a journal; started a new one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Leave({"first", "second"});
        Overwrite(file_, c.offset, c.at);
        {
            auto journal = Open();
            ASSERT_NE(journal, nullptr);
            EXPECT_EQ(journal->leftover(), c.left);
            EXPECT_EQ(journal->damage(), c.damage);
            // Later records go after the good ones and are read back without the damage.
            ASSERT_TRUE(journal->Add("third"));
        }
        auto journal = Open();
        ASSERT_NE(journal, nullptr);
        Records expected = c.left;
        expected.push_back("third");
        EXPECT_EQ(journal->leftover(), expected);
        EXPECT_EQ(journal->damage(), "");
        journal->ForgetUpTo(journal->added());
    }
}

TEST_F(StoreJournalTest, RecordsAreForgottenOnlyOnceEveryOneAddedIsCommitted) {
    auto journal = Open();
    ASSERT_NE(journal, nullptr);
    const auto a = journal->Add("a");
    const auto b = journal->Add("b");
    ASSERT_TRUE(a && b);
    journal->ForgetUpTo(*a);  // b was added after a's commit began
    EXPECT_FALSE(journal->empty());
    journal->ForgetUpTo(*b);
    EXPECT_TRUE(journal->empty());
    ASSERT_TRUE(journal->Add("c"));
    journal.reset();
    journal = Open();
    ASSERT_NE(journal, nullptr);
    EXPECT_EQ(journal->leftover(), Records{"c"});
}

TEST_F(StoreJournalTest, ARecordThatDoesNotFitIsRefusedAndSoIsEveryOneAfterItUntilEmptied) {
    auto journal = Open();
    ASSERT_NE(journal, nullptr);
    ASSERT_TRUE(journal->Add("before"));
    EXPECT_FALSE(journal->Add(std::string(StoreJournal::kBytes, 'x')));
    // A small one now would reach a later run without the large one before it.
    EXPECT_FALSE(journal->Add("small"));
    journal->ForgetUpTo(journal->added());
    EXPECT_TRUE(journal->Add("small"));
    journal.reset();
    journal = Open();
    ASSERT_NE(journal, nullptr);
    EXPECT_EQ(journal->leftover(), Records{"small"});
}

TEST_F(StoreJournalTest, OnlyOneProcessHasTheJournalAndAnEmptyOneIsRemovedWhenClosed) {
    auto journal = Open();
    ASSERT_NE(journal, nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child's own open of the file, not the one it inherited.
        std::string error;
        _exit(StoreJournal::Open(file_, error) == nullptr && error.rfind("in use", 0) == 0 ? 0 : 1);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a second process got the journal";
    ASSERT_TRUE(journal->Add("kept"));
    journal.reset();
    EXPECT_TRUE(fs::exists(file_));
    EXPECT_NE(Bytes(file_).find("kept"), std::string::npos);
    journal = Open();
    ASSERT_NE(journal, nullptr);
    journal->ForgetUpTo(journal->added());
    journal.reset();
    EXPECT_FALSE(fs::exists(file_));
}

}  // namespace
}  // namespace brim
