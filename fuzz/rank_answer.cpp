// Any bytes as the ranking server's answers: to a rank list request (rows shown in the
// list) and to a request for a new id. The list shows what it can, never crashes or grows
// past its rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/SqliteStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "fuzz/AnsweringHttp.h"
#include "game/match/PlayerInformation.h"
#include "game/menus/GameNetwork.h"
#include "game/menus/Leaderboard.h"
#include "game/menus/LeaderboardPlayerInfo.h"

namespace {

using namespace brim;

// The player's own row and the row template are both built here, so the two have the same children
// and every pointer in the info component is set.
void AddRow(Scene& s, GameObject& obj) {
    auto& info = obj.AddComponent<LeaderboardPlayerInfo>();
    info.num_UISprite = &s.CreateObject("Medal", &obj).AddComponent<Sprite>();
    info.num_UILabel = &s.CreateObject("Num", &obj).AddComponent<Label>();
    info.count_UILabel = &s.CreateObject("Count", &obj).AddComponent<Label>();
    info.label_UILabel = &s.CreateObject("Caption", &obj).AddComponent<Label>();
    info.bg = &s.CreateObject("Bg", &obj).AddComponent<Sprite>();
}

// One rank list and its client, built once: the answers are what changes.
struct RankList {
    // Declared ahead of the store, whose initialiser writes to it: members are initialised in
    // declaration order.
    std::ostringstream warnings;
    std::unique_ptr<SqliteStore> store = SqliteStore::OpenInMemory(warnings);
    fuzz::AnsweringHttp http;
    Scene scene;
    GameNetwork* network = nullptr;
    Leaderboard* list = nullptr;
    // The parent whose children are counted as rows after each rank answer.
    GameObject* point = nullptr;

    // The store and the HTTP client are given to the scene before any object is built, so
    // components can look them up as soon as they exist.
    RankList() {
        Log::SetSink([](std::string_view, std::string_view) {});
        PlayerInformation::SetStore(store.get());
        scene.Provide<KeyValueStore>(store.get());
        http.Attach(scene);
        scene.BuildScene("online", [this](Scene& s) {
            GameObject& net = s.CreateObject("GameNetwork");
            net.SetTag("GameNetwork");
            network = &net.AddComponent<GameNetwork>();
            GameObject& obj = s.CreateObject("List");
            list = &obj.AddComponent<Leaderboard>();
            GameObject& panel = s.CreateObject("Panel", &obj);
            list->uiPanel = &panel.AddComponent<Panel>();
            point = &s.CreateObject("InstantiatePoint", &panel);
            list->instantiatePoint = point;
            GameObject& bgs = s.CreateObject("Bgs", &obj);
            list->bgs = &bgs;
            list->connecting_UILabel = &s.CreateObject("Connecting", &bgs).AddComponent<Label>();
            GameObject& mine = s.CreateObject("MyRow", &obj);
            AddRow(s, mine);
            list->myLeaderboardPlayerInfo = mine.GetComponent<LeaderboardPlayerInfo>();
            GameObject& rowTemplate = s.CreateTemplate("RowTemplate");
            AddRow(s, rowTemplate);
            list->leaderboardPlayerInfo_Template = &rowTemplate;
        });
        // One frame passes before the first input, so the objects have started by the time a
        // request is made.
        scene.Tick(1.0 / 60.0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(1.0 / 60.0);
    }
};

}  // namespace

// Both requests get the same bytes as their answer, one after the other. The scene lives on
// between inputs, so rows and the stored id from one run are there when the next begins.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first input and never deleted, so no teardown runs at exit.
    static RankList* rankList = new RankList;
    RankList& r = *rankList;
    // Copied by length, so NUL bytes stay in the answer. Only the POST body is set; a GET would be
    // answered with an empty one.
    r.http.postAnswer.assign(reinterpret_cast<const char*>(data), size);

    // Puts a known id back, because the new-id request at the end of the previous run may have
    // stored another.
    PlayerInformation::SetPlayerNetworkID("me");
    r.network->StartCoroutine("UpdateKilledEnemyRank", r.network->UpdateKilledEnemyRank(Ref<Leaderboard>(r.list)));
    // An answer comes only at a later poll, so the coroutine needs several frames to send, receive
    // and fill the list.
    r.Frames(3);
    std::size_t rows = 0;
    // Empty slots and inactive children do not count; only rows that are switched on are held to
    // the limit.
    for (const auto& child : r.point->children())
        if (child && child->activeSelf()) ++rows;
    if (rows > static_cast<std::size_t>(Leaderboard::kMaxRows)) std::abort();

    r.network->StartCoroutine("GetNewID", r.network->GetNewID());
    r.Frames(2);
    // Whatever was stored, what the game reads back is an id it can send or none.
    if (PlayerInformation::GetPlayerNetworkID().find('/') != std::string::npos) std::abort();
    return 0;
}
