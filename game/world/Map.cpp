/*
 * Shows or hides one tile by its distance from the camera's reference point and creates its
 * objects on first use. CheckDistance is a self-renewing timer whose delay grows with distance, so
 * far tiles are tested less often. The InstantiateObjs overloads start the creation routine at
 * most once, with wasInstantiated as the guard, and isInstantiating keeps Hide away until the list
 * is done. A reset through ResetCheckDistanceTime can force creation, show the tracked objects
 * again and restart the timer.
 */
#include "game/world/Map.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace brim {

const std::array<std::string_view, 38> Map::GroundNames = {
    "Lawn(Clone)",          "Lawn(40X80)(Clone)",       "Lawn(40X320)(Clone)",
    "Lawn(80X480)(Clone)",  "Lawn(80X800)(Clone)",      "Lawn(80X1000)(Clone)",
    "Lawn(120X120)(Clone)", "Lawn(120x160)(Clone)",     "Lawn(120x480)(Clone)",
    "LawN(120X440)(Clone)", "Lawn(160X120)(Clone)",     "Lawn(160X280)(Clone)",
    "Lawn(160x1000)(Clone)", "Lawn(200X280)(Clone)",    "Lawn(200X320)(Clone)",
    "Lawn(200X360)(Clone)", "Lawn(200X400)(Clone)",     "Lawn(240x200)(Clone)",
    "Lawn(320X40)(Clone)",  "Lawn(360X120)(Clone)",     "Lawn(400X400)(Clone)",
    "Lawn(560X320)(Clone)", "Lawn(680x160)(Clone)",     "Lawn(760X200)(Clone)",
    "Lawn(920X40)(Clone)",  "Lawn(920X120)(Clone)",     "Lawn(920X200)(Clone)",
    "Desert(Clone)",        "road_square_mesh(Clone)",  "Env_Seawall_Straight(Clone)",
    "Env_Beach_Straight(Clone)", "Env_Beach_Straight1(Clone)", "Env_Beach_StraightShape2(Clone)",
    "Env_Beach_Straight_Long(Clone)", "Env_Water_Tile_01(Clone)", "Env_Water_Tile_02(Clone)",
    "hu(Clone)",            "QiPao(Clone)",
};

// The comparison is case-sensitive and covers the whole name, "(Clone)" included.
bool Map::IsGroundName(std::string_view name) {
    return std::find(GroundNames.begin(), GroundNames.end(), name) != GroundNames.end();
}

void Map::Start() {
    if (!gameCamera) {
        if (GameObject* rig = scene().FindWithTag("GameCamera")) gameCamera = rig->GetComponent<GameCamera>();
    }
    ScheduleFirstCheck();
}

void Map::ScheduleFirstCheck() {
    // A reset before our first frame has already scheduled one; keep a single test running.
    CancelInvoke("CheckDistance");
    // The random delay spreads the first tests of the tiles over about six seconds instead of one
    // frame.
    Invoke("CheckDistance", Random::Range(0.01f, 6.01f), [this] { CheckDistance(); });
}

void Map::Show() {
    if (isShow) return;
    isShow = true;
    gameObject().SetActive(true);
}

void Map::Hide() {
    // A tile still creating its objects stays; the next test can hide it.
    if (!isShow || isInstantiating) return;
    isShow = false;
    gameObject().SetActive(false);
}

void Map::ResetCheckDistanceTime(bool instantiateOneByOne, bool resetGOCList, bool showNow) {
    InstantiateObjs(instantiateOneByOne, showNow);
    if (resetGOCList) ResetGOCList();
    ScheduleFirstCheck();
}

void Map::ResetCheckDistanceTime(Callback delegatePresetPlant, bool instantiateOneByOne, bool showNow) {
    InstantiateObjs(std::move(delegatePresetPlant), instantiateOneByOne, showNow);
    ResetGOCList();
    ScheduleFirstCheck();
}

void Map::InstantiateObjs(bool instantiateOneByOne, bool showNow) {
    // Showing comes first because the routine below needs an active tile.
    if (showNow) Show();
    if (wasInstantiated) return;
    // Set before the routine starts, so a second call during a frame-by-frame creation doesn't
    // create the list twice.
    wasInstantiated = true;
    // A routine cannot start on a hidden tile; leave it to be created when next shown.
    if (!StartCoroutine("InstantiateObjs2", InstantiateObjs2(instantiateOneByOne, nullptr))) wasInstantiated = false;
}

void Map::InstantiateObjs(Callback delegatePresetPlant, bool instantiateOneByOne, bool showNow) {
    if (showNow) Show();
    // With creation already started there is no new routine to carry the callback, so it runs
    // right away.
    if (wasInstantiated) {
        if (delegatePresetPlant) delegatePresetPlant();
        return;
    }
    wasInstantiated = true;
    if (!StartCoroutine("InstantiateObjs2", InstantiateObjs2(instantiateOneByOne, std::move(delegatePresetPlant))))
        wasInstantiated = false;
}

void Map::ResetGOCList() {
    for (const Ref<GameObjectCheck>& goc : gocList)
        if (goc) goc->Show();
}

// Creates one entry per frame, or the whole list without a pause when instantiateOneByOne is
// false. The callback runs after isInstantiating is cleared, so it may already hide the tile.
Routine Map::InstantiateObjs2(bool instantiateOneByOne, Callback delegatePresetPlant) {
    isInstantiating = true;
    for (std::size_t i = 0; i < templateInstantiaInfos.size(); ++i) {
        CreateOne(templateInstantiaInfos[i]);
        if (instantiateOneByOne) co_await NextFrame();
    }
    isInstantiating = false;
    if (delegatePresetPlant) {
        delegatePresetPlant();
        co_await NextFrame();
    }
}

void Map::CreateOne(const TemplateInstantiaInfo& info) {
    if (!info.template_) return;
    // An entry without a parent of its own hangs directly under the tile, and the local values
    // below are relative to whichever parent was used.
    GameObject* parent = info.parent ? info.parent.get() : &gameObject();
    GameObject& copy = scene().Instantiate(*info.template_, parent);
    Transform& t = copy.transform();
    t.SetLocalPosition(info.localPosition);
    t.SetLocalEulerAngles(info.localEulerAngle);
    t.SetLocalScale(info.localSize);
    // Ground copies get no GameObjectCheck and stay out of gocList, so ResetGOCList doesn't touch
    // them.
    if (!IsGroundName(copy.name)) gocList.push_back(&copy.AddComponent<GameObjectCheck>());
}

// The upper bound works out as 2n - 0.99 seconds for band n. At 2500 units n is 3 and the delay
// lies between 1 and 5.01 seconds; at 500 units n is 1 and it lies between 1 and 1.01.
void Map::NextCheckRange(float d, float& lo, float& hi) {
    // At the tile's very position ceil gives 0; count it as the nearest band so the delay
    // never goes below a second.
    int n = std::max(1, static_cast<int>(std::ceil(d / kShowDistance)));
    lo = 1.0f;
    hi = 2.0f * n - 2.0f + 1.01f;
}

void Map::CheckDistance() {
    // These defaults stand when there is no camera: the tile keeps its state and tests again in
    // about a second.
    float lo = 1.0f, hi = 1.01f;
    if (gameCamera) {
        float d = Vector3::Distance(gameCamera->ReferencePoint(), transform().position());
        // The limit is exclusive, so a tile at exactly 1000 units is hidden.
        if (d < kShowDistance) {
            Show();
            // Cheap on later tests, since it returns once the list has been created.
            InstantiateObjs(false, true);
        } else if (isShow) {
            Hide();
        }
        NextCheckRange(d, lo, hi);
    }
    // Each test schedules the next, so a return before this line would end the chain until a reset
    // starts a new one.
    Invoke("CheckDistance", Random::Range(lo, hi), [this] { CheckDistance(); });
}

}  // namespace brim
