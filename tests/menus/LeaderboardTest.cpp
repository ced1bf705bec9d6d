/*
 * Drives a rank list from opening to shown rows, over real HTTP requests to a server on loopback
 * or to one with scripted answers. Opening the list makes the ranking client post the device's
 * total; the answer, taken in while the scene ticks, becomes rows under the instantiate point and
 * fills the player's own row. Tests read the result from those widgets and the requests from the
 * recording client. The totals and the player's id are static state in PlayerInformation, so each
 * test starts and ends by forgetting them. A list that has just been answered does not ask again
 * for ten seconds, so tests that need another request wait or set canUpdate themselves.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/platform/SqliteStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "game/match/OnlineSettings.h"
#include "game/match/PlayerInformation.h"
#include "game/menus/GameNetwork.h"
#include "game/menus/Leaderboard.h"
#include "game/menus/LeaderboardPlayerInfo.h"
#include "tests/menus/OnlineTestKit.h"
#include "tests/server/ServerTestKit.h"

namespace brim::testkit {
namespace {

// One rank list wired to the ranking client, against the real server on loopback. The
// player's device holds `B`'s id; another player `A` posts through the server directly.
class LeaderboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failure here skips the test body but still runs TearDown, which touches static state
        // alone and so does not need the rest of this setup.
        ASSERT_TRUE(server.ready()) << server.error();
        // Values loaded by an earlier test are static and would otherwise carry over; they are
        // dropped before the new store is set.
        PlayerInformation::ForgetLoadedDatas();
        store = SqliteStore::OpenInMemory(warnings);
        PlayerInformation::SetStore(store.get());
        scene.Provide<KeyValueStore>(store.get());
        settings.serverUrl = server.url();
        settings.token = "test-token";
        scene.Provide<OnlineSettings>(&settings);
        http.Attach(scene);
        scene.BuildScene("online", [this](Scene& s) { Build(s); });
        scene.Tick(1.0 / 60.0);
    }
    void TearDown() override {
        // The store dies with the fixture while PlayerInformation's pointer to it is static, so
        // the pointer has to be cleared first.
        PlayerInformation::SetStore(nullptr);
        PlayerInformation::ForgetLoadedDatas();
    }

    // A row: medal, rank text, total, caption and background, as the screen has them.
    LeaderboardPlayerInfo& Row(Scene& s, GameObject& obj) {
        auto& info = obj.AddComponent<LeaderboardPlayerInfo>();
        info.num_UISprite = &s.CreateObject("Medal", &obj).AddComponent<Sprite>();
        info.num_UILabel = &s.CreateObject("Num", &obj).AddComponent<Label>();
        info.count_UILabel = &s.CreateObject("Count", &obj).AddComponent<Label>();
        info.label_UILabel = &s.CreateObject("Caption", &obj).AddComponent<Label>();
        info.bg = &s.CreateObject("Bg", &obj).AddComponent<Sprite>();
        return info;
    }
    void Build(Scene& s) {
        GameObject& net = s.CreateObject("GameNetwork");
        net.SetTag("GameNetwork");
        network = &net.AddComponent<GameNetwork>();
        date = &net.AddComponent<NetworkDate>();
        // The weekly list needs a network date. Tests supply one by filling in this component's
        // completed and date fields, and leave them alone to get the failure.
        network->freeGiftTimer = date;

        GameObject& obj = s.CreateObject("List");
        list = &obj.AddComponent<Leaderboard>();
        GameObject& panel = s.CreateObject("Panel", &obj);
        list->uiPanel = &panel.AddComponent<Panel>();
        list->uiPanel->clipping = true;
        point = &s.CreateObject("InstantiatePoint", &panel);
        point->transform().SetLocalPosition({0, 150, 0});
        list->instantiatePoint = point;
        GameObject& bgs = s.CreateObject("Bgs", &obj);
        list->bgs = &bgs;
        list->connecting_UILabel = &s.CreateObject("Connecting", &bgs).AddComponent<Label>();
        mine = &Row(s, s.CreateObject("MyRow", &obj));
        list->myLeaderboardPlayerInfo = mine;
        GameObject& rowTemplate = s.CreateTemplate("RowTemplate");
        Row(s, rowTemplate);
        list->leaderboardPlayerInfo_Template = &rowTemplate;
        // The list starts closed, so the first request comes from a test's own Open.
        obj.SetActive(false);
    }

    // Opens the list and waits for its request to be answered.
    void OpenAndWait() {
        // pending() is also 0 before anything is sent, so the wait needs the count to grow as
        // well. Use this only where a request is due: an opening within the ten seconds sends none
        // and the wait would fail. That failure ends this helper, not the calling test.
        const std::size_t before = http.sent.size();
        list->Open();
        ASSERT_TRUE(TickUntil(scene, [&] { return http.sent.size() > before && http.pending() == 0; }));
        scene.Tick(1.0 / 60.0);  // the answer's row removals land at the end of a frame
    }
    std::vector<LeaderboardPlayerInfo*> Rows() const {
        std::vector<LeaderboardPlayerInfo*> rows;
        // Looks at the row's own active flag, so rows of a closed list still count.
        for (const auto& child : point->children())
            if (child && child->activeSelf()) rows.push_back(child->GetComponent<LeaderboardPlayerInfo>());
        return rows;
    }
    // A rank is shown either as a medal sprite or as text, so this gives the sprite's name if the
    // medal is active, else the text: "GoldMedal" for rank 1, "5" for rank 5.
    static std::string Shown(const LeaderboardPlayerInfo& row) {
        if (row.num_UISprite->gameObject().activeSelf()) return row.num_UISprite->spriteName;
        return row.num_UILabel->gameObject().activeSelf() ? row.num_UILabel->text : "<nothing>";
    }
    // Makes a player in the server's store without a request, so http.sent stays empty and the
    // device does not know the id until GiveDeviceId.
    std::string NewServerId() { return server.store().NewPlayer(server.now); }
    void GiveDeviceId(const std::string& id) { PlayerInformation::SetPlayerNetworkID(id); }

    LocalRankServer server{Storage::Sqlite};
    std::ostringstream warnings;
    std::unique_ptr<SqliteStore> store;
    Scene scene;
    OnlineSettings settings;
    RecordingHttp http;
    // The scene owns these objects; the pointers are set in Build.
    GameNetwork* network = nullptr;
    NetworkDate* date = nullptr;
    Leaderboard* list = nullptr;
    LeaderboardPlayerInfo* mine = nullptr;
    GameObject* point = nullptr;
};

TEST_F(LeaderboardTest, TwoRowsGiveGoldAndATintedSilverAndTheOwnRowShowsTheDevicesTotal) {
    const std::string a = NewServerId(), b = NewServerId();
    server.now += 3600;
    server.store().Submit(server::RankBoard::TotalWins, a, 12, server.now);
    GiveDeviceId(b);
    // B's 9 wins are below A's 12, and they reach the server only through the list's own request.
    // B therefore comes second, and its row carries the tint that marks the player's own.
    PlayerInformation::surviveQuantity = 9;

    OpenAndWait();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Shown(*rows[0]), "GoldMedal");
    EXPECT_EQ(rows[0]->count_UILabel->text, "12");
    EXPECT_EQ(rows[0]->bg->color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(Shown(*rows[1]), "SilverMedal");
    EXPECT_EQ(rows[1]->count_UILabel->text, "9");
    EXPECT_EQ(rows[1]->bg->color, (Color{1, 1, 0.2488f, 1}));
    // One row step below the first row, measured from the instantiate point and not from the
    // panel.
    EXPECT_EQ(rows[1]->gameObject().transform().localPosition().y, -74.5f);

    EXPECT_EQ(mine->label_UILabel->key, "You rank");
    EXPECT_TRUE(mine->label_UILabel->gameObject().activeSelf());
    EXPECT_EQ(Shown(*mine), "SilverMedal");
    EXPECT_EQ(list->playerNum, "2");
    EXPECT_FALSE(list->bgs->activeSelf()) << "the loading cover goes once the rows are in";

    PlayerInformation::surviveQuantity = 10;  // a win since, not yet sent
    list->Close();
    // No tick or wait follows, as no request is due. The own row keeps the 9 from the last answer
    // although the device now holds 10.
    list->Open();
    EXPECT_EQ(mine->count_UILabel->text, "9") << "within 10 s nothing is asked and the rows stay";
}

TEST_F(LeaderboardTest, EachListPostsItsFieldsInTheWiresOrder) {
    GiveDeviceId(NewServerId());
    // Needed for the weekly list alone, the second pass of the loop.
    date->completed = true;
    date->date = DateTime(2026, 12, 21, 12, 0, 0);
    // Both win totals are 1, so the first two lists are told apart by their method and field
    // names, not by the value.
    PlayerInformation::surviveQuantity = 1;
    PlayerInformation::weekSurviveQuantity = 1;
    PlayerInformation::totalKillsQuantity = 7;
    const std::vector<std::vector<std::string>> expected = {{"hash", "method", "survivedTimes", "id"},
                                                            {"hash", "method", "weekSurvivedTimes", "id"},
                                                            {"hash", "method", "killedEnemy", "id"}};
    const char* methods[] = {"UpdateSurvivedTimesRank", "UpdateWeekSurvivedTimesRank", "UpdateKilledEnemyRank"};
    for (int n = 0; n < 3; ++n) {
        list->Close();
        // Lifts the ten second wait left by the previous pass; without it the next opening would
        // send nothing.
        list->canUpdate = true;
        list->leaderboardNum = n;
        OpenAndWait();
        const HttpForm& form = http.sent.back().form;
        std::vector<std::string> names;
        // The form is walked in the order it was filled, so this comparison checks the order of
        // the fields as well as their names.
        for (const auto& [name, value] : form) names.push_back(name);
        EXPECT_EQ(names, expected[n]);
        EXPECT_EQ(http.sent.back().url, server.url("brimhaul_rank.php"));
        EXPECT_EQ(form[0].second, "test-token");
        EXPECT_EQ(form[1].second, methods[n]);
        EXPECT_EQ(form[2].second, n == 2 ? "7" : "1");
        // Nobody else has posted and the device's total is above zero, so each board holds exactly
        // the device's own row.
        EXPECT_EQ(Rows().size(), 1u) << methods[n];
    }
}

TEST_F(LeaderboardTest, WithoutTheOwnIdInTheAnswerTheOwnRowIsUnranked) {
    const std::string a = NewServerId(), b = NewServerId();
    server.now += 3600;
    server.store().Submit(server::RankBoard::Kills, a, 5, server.now);
    GiveDeviceId(b);
    // A zero total earns no place on a board: on the kills list only A's row comes back, and on
    // the weekly list, where nobody has posted, none does.
    PlayerInformation::totalKillsQuantity = 0;
    PlayerInformation::weekSurviveQuantity = 0;
    date->completed = true;
    date->date = DateTime(2026, 12, 21, 12, 0, 0);
    struct Case {
        int list;
        std::size_t rows;  // 0: the server's answer was empty
    };
    // The order matters: the kills list leaves one row on screen, so the empty weekly answer also
    // has to clear it.
    for (const Case c : {Case{2, 1}, Case{1, 0}}) {
        list->Close();
        list->canUpdate = true;
        list->leaderboardNum = c.list;
        OpenAndWait();
        EXPECT_EQ(Rows().size(), c.rows) << "list " << c.list;
        EXPECT_EQ(mine->label_UILabel->key, "Unranked");
        EXPECT_EQ(mine->num_UILabel->text, "--");
        EXPECT_TRUE(mine->num_UILabel->gameObject().activeSelf());
        EXPECT_FALSE(mine->num_UISprite->gameObject().activeSelf());
        EXPECT_EQ(mine->count_UILabel->text, "0");
    }
}

TEST_F(LeaderboardTest, TwoOpeningsWithinTenSecondsMakeOneRequestAndAfterThatAnother) {
    GiveDeviceId(NewServerId());
    OpenAndWait();
    ASSERT_EQ(http.sent.size(), 1u);
    EXPECT_FALSE(list->canUpdate);
    list->Close();
    list->Open();
    // Nine seconds. Reopening after them must neither ask again nor restart the wait.
    for (int i = 0; i < 9 * 60; ++i) scene.Tick(1.0 / 60.0);
    list->Close();
    list->Open();
    EXPECT_EQ(http.sent.size(), 1u);
    // 540 + 61 = 601 frames, just over ten seconds, with a frame to spare for rounding in the
    // summed time.
    for (int i = 0; i < 61; ++i) scene.Tick(1.0 / 60.0);
    EXPECT_TRUE(list->canUpdate);
    list->Close();
    // Closing may remove the rows or merely hide them; either passes.
    EXPECT_TRUE(Rows().empty() || !Rows()[0]->gameObject().activeInHierarchy());
    OpenAndWait();
    EXPECT_EQ(http.sent.size(), 2u);
}

TEST_F(LeaderboardTest, FailuresShowTheRetryTextAndKeepTheListReadyToAsk) {
    GiveDeviceId(NewServerId());
    // The weekly list without a network date fails at once, asking nothing.
    list->leaderboardNum = 1;
    // No tick comes between this and the checks, so the failure has to be reported within Open
    // itself.
    list->Open();
    EXPECT_TRUE(http.sent.empty());
    EXPECT_EQ(list->connecting_UILabel->key, "Connection fails，Please retry");
    EXPECT_TRUE(list->bgs->activeSelf());
    // A failed try does not start the ten second wait, so the player can retry at once.
    EXPECT_TRUE(list->canUpdate);

    // A server that cannot be reached.
    list->Close();
    list->leaderboardNum = 0;
    // Nothing is expected to listen on this port, so the connection fails without stopping the
    // test server.
    network->receiveUpdatePlayerThingsURL = "http://127.0.0.1:1/brimhaul_rank.php";
    list->Open();
    EXPECT_EQ(list->connecting_UILabel->key, "Connecting...");
    ASSERT_TRUE(TickUntil(scene, [&] { return list->connecting_UILabel->key != "Connecting..."; }));
    EXPECT_EQ(list->connecting_UILabel->key, "Connection fails，Please retry");
    EXPECT_TRUE(list->bgs->activeSelf());
    EXPECT_TRUE(list->canUpdate);
    EXPECT_TRUE(Rows().empty());
}

TEST_F(LeaderboardTest, WithoutAnIdTheFirstOpeningGetsOneAndFailsAndTheNextUsesIt) {
    ASSERT_EQ(PlayerInformation::GetPlayerNetworkID(), "");
    PlayerInformation::surviveQuantity = 1;
    list->Open();
    // Waits for the text and not for the request, since the opening ends in the failure text even
    // though the id request is answered.
    ASSERT_TRUE(TickUntil(scene, [&] { return list->connecting_UILabel->key != "Connecting..."; }));
    EXPECT_EQ(list->connecting_UILabel->key, "Connection fails，Please retry");
    const std::string id = PlayerInformation::GetPlayerNetworkID();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(store->GetString("NetworkID"), id);
    // The single request was the one for an id; no total was posted on this opening.
    ASSERT_EQ(http.sent.size(), 1u);

    server.now += 3600;
    list->Close();
    // canUpdate needs no help here because the failed opening left it true. The new id is then
    // used for the post, and the tint on the returned row shows the server listed it as this
    // player.
    OpenAndWait();
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0]->bg->color, (Color{1, 1, 0.2488f, 1}));
}

// Answers the real server never sends.
class OddAnswersTest : public LeaderboardTest {
protected:
    void SetUp() override {
        // The base goes first because it creates the network object whose address is replaced
        // below. The real server keeps running, but the client now asks the scripted one.
        LeaderboardTest::SetUp();
        network->receiveUpdatePlayerThingsURL = odd.url("brimhaul_rank.php");
    }
    ScriptedServer odd;
};

TEST_F(OddAnswersTest, AnIdWithASlashIsStoredAsNone) {
    // A slash separates rows in a rank answer, so an id holding one could not be matched there.
    odd.Answer("ab/cd");
    network->StartCoroutine("GetNewID", network->GetNewID());
    ASSERT_TRUE(TickUntil(scene, [&] { return !http.sent.empty() && http.pending() == 0 && scene.Get<HttpClient>(); }));
    // The reply has arrived by now; this frame lets the coroutine take it in and store the result.
    scene.Tick(1.0 / 60.0);
    EXPECT_EQ(PlayerInformation::playerNetworkID, "");
    EXPECT_EQ(PlayerInformation::GetPlayerNetworkID(), "");
    EXPECT_EQ(store->GetString("NetworkID"), "");
}

TEST_F(OddAnswersTest, ShortRowsAreLeftOutAndRanksFromFourAreText) {
    GiveDeviceId("me");
    // Rows are split at slashes and fields at bars. "broken", "4|y" and "tail" have fewer than
    // three fields and are dropped; "12|z|3|extra" is kept and its fourth field ignored. That
    // leaves ranks 1, 5 and 12, with the second holding the device's id.
    odd.Answer("1|x|50/broken/4|y/5|me|7/12|z|3|extra/tail");
    OpenAndWait();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Shown(*rows[0]), "GoldMedal");
    EXPECT_EQ(Shown(*rows[1]), "5");
    EXPECT_EQ(rows[1]->gameObject().transform().localPosition().y, -74.5f) << "no gap where the short rows were";
    EXPECT_EQ(Shown(*rows[2]), "12");
    EXPECT_EQ(rows[2]->count_UILabel->text, "3");
    EXPECT_EQ(list->playerNum, "5");
    EXPECT_EQ(mine->label_UILabel->key, "You rank");
    EXPECT_EQ(Shown(*mine), "5");
}

// A broken or hostile server cannot fill the screen with rows or a row with digits.
TEST_F(OddAnswersTest, NoMoreRowsThanTheListHoldsAndNoOversizedFieldsAreShown) {
    GiveDeviceId("me");
    // Two bad rows come first: one with a 33 character id and a 40 digit total, one with a 33
    // digit rank. Ids from the real server have 32 characters.
    std::string answer = "1|" + std::string(33, '9') + "|" + std::string(40, '7') + "/" + std::string(33, '1') + "|x|5/";
    for (int rank = 1; rank <= 5000; ++rank) answer += std::to_string(rank) + "|p" + std::to_string(rank) + "|9/";
    odd.Answer(answer);
    OpenAndWait();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(Leaderboard::kMaxRows));
    EXPECT_EQ(rows.front()->count_UILabel->text, "9") << "the oversized rows take no place";
    // Ranks run from 1 without gaps, so the last row shows kMaxRows only if neither bad row was
    // counted toward the limit; counting both would end the list two ranks earlier.
    EXPECT_EQ(Shown(*rows.back()), std::to_string(Leaderboard::kMaxRows));
}

}  // namespace
}  // namespace brim::testkit
