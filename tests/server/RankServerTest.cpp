/*
 * Talks to a local ranking server over HTTP and checks its answers, with every test run once per
 * storage engine. Requests go through Post, and the ranking ones through Rank and its short forms
 * Wins, WeekWins and Kills; each of those posts a total and gets the list back, which Rows splits
 * into fields. Time is the server's own `now`, which moves when a test calls Later, so limits and
 * week changes can be hit to the second. Tests usually make ids first and then let time pass,
 * because a player's allowed total grows with the age of the id.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/server/ServerTestKit.h"

namespace brim::testkit {
namespace {

// The ranking server as clients meet it, on both database engines.
class RankServerTest : public ::testing::TestWithParam<Storage> {
protected:
    // Runs before every test. The row counts expected below rely on the lists starting out empty.
    void SetUp() override {
        server = std::make_unique<LocalRankServer>(GetParam());
        ASSERT_TRUE(server->ready()) << server->error();
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    }

    struct Reply {
        int status = 0;
        std::string body;
    };
    Reply Post(const std::string& path, const std::string& body,
               const std::string& type = "application/x-www-form-urlencoded") {
        auto res = client->Post(path.c_str(), body, type.c_str());
        // No HTTP status is -1, so a lost connection fails the caller's status check instead of
        // dereferencing an empty result.
        if (!res) return {-1, "no answer"};
        return {res->status, res->body};
    }
    Reply Rank(const std::string& body) { return Post("/brimhaul_rank.php", body); }
    std::string NewId() {
        const Reply r = Rank("hash=test-token&method=GetNewID");
        // ASSERT cannot be used here, because it needs a function that returns void.
        EXPECT_EQ(r.status, 200);
        return r.body;
    }
    // Posts a total for one of the three lists and returns the list.
    Reply Update(const std::string& method, const std::string& field, const std::string& id, long total) {
        return Rank("hash=test-token&method=" + method + "&" + field + "=" + std::to_string(total) + "&id=" + id);
    }
    Reply Wins(const std::string& id, long total) { return Update("UpdateSurvivedTimesRank", "survivedTimes", id, total); }
    Reply WeekWins(const std::string& id, long total) {
        return Update("UpdateWeekSurvivedTimesRank", "weekSurvivedTimes", id, total);
    }
    Reply Kills(const std::string& id, long total) { return Update("UpdateKilledEnemyRank", "killedEnemy", id, total); }
    void Later(std::int64_t seconds) { server->now += seconds; }

    // Rows of a list answer, each split into its fields.
    static std::vector<std::vector<std::string>> Rows(const std::string& body) {
        std::vector<std::vector<std::string>> rows;
        std::size_t start = 0;
        // "1|ab|12/2|cd|9/" gives two rows of three fields. The inner loop stops at the last bar,
        // so the piece after it is added separately, even if it is empty.
        for (std::size_t slash; (slash = body.find('/', start)) != std::string::npos; start = slash + 1) {
            std::vector<std::string> fields;
            std::string piece = body.substr(start, slash - start);
            std::size_t f = 0;
            for (std::size_t bar; (bar = piece.find('|', f)) != std::string::npos; f = bar + 1)
                fields.push_back(piece.substr(f, bar - f));
            fields.push_back(piece.substr(f));
            rows.push_back(fields);
        }
        // Text after the last '/' never becomes a row, so this is what catches it. An empty body
        // passes and gives no rows.
        EXPECT_EQ(start, body.size()) << "every row ends with '/': " << body;
        return rows;
    }

    // Members are destroyed in reverse order, so the client goes before the server it is connected
    // to.
    std::unique_ptr<LocalRankServer> server;
    std::unique_ptr<httplib::Client> client;
};

TEST_P(RankServerTest, NewIdsAreRandomHexWithoutTheAnswersSeparators) {
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string id = NewId();
        EXPECT_EQ(id.size(), 32u) << id;
        // The hex digits include neither '|' nor '/', so an id cannot break the splitting done in
        // Rows.
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 20u);
}

TEST_P(RankServerTest, OthersAppearByAliasAndTheAskingPlayerByItsOwnId) {
    const std::string a = NewId(), b = NewId();
    // An hour allows 2 + 3600 / 90 = 42 wins, so both totals below are within the limit.
    Later(3600);
    ASSERT_EQ(Wins(a, 12).status, 200);
    const Reply seenByB = Wins(b, 9);
    ASSERT_EQ(seenByB.status, 200);
    const auto rows = Rows(seenByB.body);
    ASSERT_EQ(rows.size(), 2u) << seenByB.body;
    EXPECT_EQ(rows[0][0], "1");
    EXPECT_NE(rows[0][1], a) << "another player's real id must not leak";
    EXPECT_EQ(rows[0][1].size(), 32u);
    EXPECT_EQ(rows[0][2], "12");
    EXPECT_EQ(rows[1], (std::vector<std::string>{"2", b, "9"}));

    // Posting the same 12 again changes no total and just fetches the list as the first player
    // sees it.
    const auto seenByA = Rows(Wins(a, 12).body);
    ASSERT_EQ(seenByA.size(), 2u);
    EXPECT_EQ(seenByA[0][1], a);
    EXPECT_NE(seenByA[1][1], b);
}

TEST_P(RankServerTest, AnotherPlayersAliasOrAnUnknownIdCannotPostTotals) {
    const std::string victim = NewId(), attacker = NewId();
    Later(3600);
    ASSERT_EQ(Wins(victim, 3).status, 200);
    // The victim leads with 3 against 1, so row 0 of the other player's list carries the victim's
    // alias.
    const std::string alias = Rows(Wins(attacker, 1).body)[0][1];
    ASSERT_NE(alias, victim);

    // 40 is under the 42 wins an hour allows, so a refusal here comes from the id and not from the
    // total.
    EXPECT_EQ(Wins(alias, 40).status, 403);
    EXPECT_EQ(Kills(alias, 40).status, 403);
    // This id has the right length and only hex digits, so it is refused with 403 as unknown, not
    // with 400 as malformed.
    EXPECT_EQ(Wins(std::string(32, 'a'), 40).status, 403);
    const auto rows = Rows(Wins(victim, 3).body);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", victim, "3"})) << "the victim's total is untouched";
}

TEST_P(RankServerTest, TotalsNeverGoDownAndMayNotRiseFasterThanMatchesArePlayed) {
    // A total over the limit is dropped whole, not cut down to it: a new player posting 3 wins
    // stores 0, not 2. The answer is still 200. At 89 s the limit is still 2, at 90 s it is 3, and
    // at 990 s it is 2 + 11 = 13.
    struct Step {
        std::int64_t after;  // seconds since the previous step
        long posted;
        long stored;  // what the list then shows
    };
    // Each list's player is new at its first step. Wins: two, plus one per 90 s since the
    // id was made. Kills: 99 (one full match), plus one per 2 s. Posting often gains nothing.
    const Step wins[] = {{0, 3, 0},   {0, 2, 2},    {89, 3, 2},    {1, 3, 3},
                         {0, 1, 3},   {0, 4, 3},    {900, 13, 13}, {0, 14, 13}};
    // At 2 s the limit is 99 + 1 = 100, so 101 is dropped and 100 is stored. At 102 s it is 99 +
    // 51 = 150, so 300 is dropped and 150 is stored.
    const Step kills[] = {{0, 150, 0}, {0, 99, 99}, {2, 101, 99}, {0, 100, 100}, {100, 300, 100}, {0, 150, 150}};
    for (bool isKills : {false, true}) {
        const std::string id = NewId();
        for (const Step& s : isKills ? std::vector<Step>(std::begin(kills), std::end(kills))
                                     : std::vector<Step>(std::begin(wins), std::end(wins))) {
            Later(s.after);
            const Reply r = isKills ? Kills(id, s.posted) : Wins(id, s.posted);
            ASSERT_EQ(r.status, 200) << r.body;
            const auto rows = Rows(r.body);
            // The id is the only player on its list, so the last row is its own. No rows at all
            // means that no total is stored yet.
            const std::string shown = rows.empty() ? "0" : rows.back()[2];
            EXPECT_EQ(shown, std::to_string(s.stored))
                << (isKills ? "kills " : "wins ") << s.posted << " after " << s.after << " s";
        }
    }
}

TEST_P(RankServerTest, TheWeeksListStartsEmptyEachMondayUtc) {
    const std::string id = NewId(), other = NewId();
    // Six days and 11:59:59 end at Sunday 23:59:59 because the server's clock starts on a Monday
    // at 12:00:00.
    Later(6 * 86400 + 11 * 3600 + 3599);  // Sunday 23:59:59
    ASSERT_EQ(WeekWins(other, 2).status, 200);
    EXPECT_EQ(Rows(WeekWins(id, 2).body).size(), 2u);
    Later(1);  // Monday 00:00:00
    // Posting 0 stores nothing that ranks, so it serves as a plain look at the list.
    EXPECT_EQ(WeekWins(id, 0).body, "") << "a new week shows nobody yet";
    const auto rows = Rows(WeekWins(id, 1).body);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", id, "1"}));
    EXPECT_EQ(Rows(Wins(other, 0).body).size(), 0u) << "the weekly totals are not the all-time ones";
}

TEST_P(RankServerTest, AnswersTheTopHundredAndThenTheAskersOwnRow) {
    server::RankStore& store = server->store();
    const std::int64_t t0 = server->now;
    std::vector<std::string> ids;
    for (int i = 0; i < 101; ++i) ids.push_back(store.NewPlayer(t0));
    // Gives every id a limit of 2 + 1000 = 1002 wins, well above the highest total of 102.
    Later(1000 * 90);
    // Totals 102 down to 2: the last player is 101st.
    for (int i = 0; i < 101; ++i) store.Submit(server::RankBoard::TotalWins, ids[i], 102 - i, server->now);
    // Rank 101 falls outside the top hundred, so the asker's own row follows as an extra one.
    // Reposting the stored 2 leaves the ranking as it was.
    const auto rows = Rows(Wins(ids[100], 2).body);
    ASSERT_EQ(rows.size(), 101u);
    EXPECT_EQ(rows[99][0], "100");
    EXPECT_EQ(rows[100], (std::vector<std::string>{"101", ids[100], "2"}));
    const std::string newcomer = NewId();
    EXPECT_EQ(Rows(Wins(newcomer, 0).body).size(), 100u) << "a player without wins is unranked";
}

TEST_P(RankServerTest, MalformedRequestsAre400AndChangeNothing) {
    const std::string id = NewId();
    Later(3600);
    ASSERT_EQ(Wins(id, 1).status, 200);
    const std::string base = "hash=test-token&method=UpdateSurvivedTimesRank";
    // Leaving out `type` means a proper form; only the "not a form" case sets another. The hour
    // above allows 42 wins, so a 5 that slipped through would be stored and show up in the last
    // checks.
    struct Case {
        const char* what;
        std::string body;
        std::string type = "application/x-www-form-urlencoded";
    };
    const Case cases[] = {
        {"no method", "hash=test-token"},
        {"no token", "method=GetNewID"},
        {"unknown method", "hash=test-token&method=DropTables"},
        {"extra field", "hash=test-token&method=GetNewID&x=1"},
        {"field twice", base + "&survivedTimes=5&id=" + id + "&id=" + id},
        {"missing total", base + "&id=" + id},
        {"negative total", base + "&survivedTimes=-5&id=" + id},
        {"not a number", base + "&survivedTimes=5x&id=" + id},
        {"too many digits", base + "&survivedTimes=1234567890&id=" + id},
        {"wrong list field", base + "&killedEnemy=5&id=" + id},
        {"id not of ours", base + "&survivedTimes=5&id=1'%20OR%20'1'='1"},
        {"broken escape", base + "&survivedTimes=5&id=" + id + "%G1"},
        {"field without =", base + "&survivedTimes"},
        {"not a form", base + "&survivedTimes=5&id=" + id, "application/json"},
        {"oversized body", base + "&survivedTimes=5&id=" + id + "&pad=" + std::string(4096, 'x')},
    };
    for (const Case& c : cases) EXPECT_EQ(Post("/brimhaul_rank.php", c.body, c.type).status, 400) << c.what;
    // A wrong token is answered with 403, while a missing one counts as malformed and gets 400.
    EXPECT_EQ(Rank("hash=wrong&method=GetNewID").status, 403);
    EXPECT_EQ(Rows(Wins(id, 1).body)[0], (std::vector<std::string>{"1", id, "1"})) << "nothing changed";
    // Catches the case that sends killedEnemy with the wins method: the kills list must still be
    // empty.
    EXPECT_EQ(Rows(Kills(id, 0).body).size(), 0u);
}

TEST_P(RankServerTest, InHouseAnswerHasNineFieldsAndItsImagesAreServed) {
    const Reply r = Post("/ads_and_notice.php", "hash=test-token&method=GetAds_and_notice&myGameName=com.any.game");
    ASSERT_EQ(r.status, 200);
    std::vector<std::string> fields;
    std::size_t f = 0;
    for (std::size_t bar; (bar = r.body.find('|', f)) != std::string::npos; f = bar + 1)
        fields.push_back(r.body.substr(f, bar - f));
    fields.push_back(r.body.substr(f));
    ASSERT_EQ(fields.size(), 9u) << r.body;
    EXPECT_EQ(fields[2], "");
    // These four fields hold image addresses. rfind with position 0 finds a match only at the very
    // start, so it works as a "starts with" check.
    for (int image : {0, 1, 5, 7}) {
        ASSERT_EQ(fields[image].rfind(server->url("ads/"), 0), 0u) << fields[image];
        // Cutting one character before the end of the base address keeps its closing slash, so the
        // path sent starts with "/ads/".
        auto got = client->Get(fields[image].substr(server->url().size() - 1).c_str());
        ASSERT_TRUE(got);
        EXPECT_EQ(got->status, 200) << fields[image];
        // A PNG file starts with the byte 0x89, and the letters follow from index 1.
        EXPECT_EQ(got->body.substr(1, 3), "PNG");
    }
    // GetNewID is a valid method for the ranking address but not for this one.
    EXPECT_EQ(Post("/ads_and_notice.php", "hash=test-token&method=GetNewID&myGameName=x").status, 400);
    EXPECT_EQ(Post("/ads_and_notice.php", "hash=nope&method=GetAds_and_notice&myGameName=x").status, 403);
    // ads.json lies one level above the served folder, so a path that climbs out with ".." must
    // find nothing.
    EXPECT_EQ(client->Get("/ads/../ads.json")->status, 404);
}

INSTANTIATE_TEST_SUITE_P(Storage, RankServerTest, ::testing::Values(Storage::Sqlite, Storage::Postgres), StorageName);

}  // namespace
}  // namespace brim::testkit
