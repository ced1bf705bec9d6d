/*
 * Sets up the edge markers: it moves the object tagged "FlagUIManager" onto the UI overlay, builds
 * one marker template with a pool that copies it, and gives the car companions a callback that
 * puts a Flag on an object. When the tagged object is missing, Build returns null before creating
 * anything, so neither pool nor callback is set. The UI root and its "MatchHud" child are found by
 * type and by name, so they have to be built before the call.
 */
#include "game/scene/MarkerAssembly.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIRoot.h"
#include "game/hud/Flag.h"
#include "game/hud/FlagUI.h"
#include "game/hud/FlagUIManager.h"
#include "game/hud/HudLayout.h"
#include "game/match/GameObjectPool.h"
#include "game/match/GamePool.h"
#include "game/scene/VehicleAssembly.h"
#include "game/spawning/CarCompanions.h"

namespace brim {

namespace {
// Index in gameObjectPools that the marker pool takes when the scene has a GamePool.
constexpr std::size_t kFlagUIPoolSlot = 5;

// Tries the roots in order and returns the first match, or null, which both callers below handle.
template <class T>
T* FindInScene(Scene& scene) {
    for (const auto& r : scene.roots())
        if (T* found = r->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

Sprite& Part(Scene& scene, GameObject& parent, const char* name, const char* spriteName, float y, float side,
             int depth) {
    GameObject& obj = scene.CreateObject(name, &parent);
    obj.transform().SetLocalPosition({0, y, 0});
    auto& sprite = obj.AddComponent<Sprite>();
    sprite.spriteName = spriteName;
    sprite.size = {side, side};
    sprite.depth = depth;
    return sprite;
}
}  // namespace

GameObject& MarkerAssembly::BuildTemplate(Scene& scene, const std::string& assetsRoot) {
    GameObject& marker = scene.CreateTemplate("FlagUI");
    auto& ui = marker.AddComponent<FlagUI>();
    // The marker's origin sits on the screen edge with its up toward the target: the arrow's
    // tip touches the edge and the icon lies just inside it.
    ui.arrow_uiSprite = &Part(scene, marker, "Arrow", "Marker_Arrow", -22, 36, 11);
    // Depth 10 against the arrow's 11 keeps the arrow on top where the two overlap.
    ui.uiSprite = &Part(scene, marker, "Icon", "Question_circle_blue", -HudLayout::MarkerIconOffset, 56, 10);
    auto& pop = marker.AddComponent<TweenScale>();
    pop.from = {1.6f, 1.6f, 1};
    pop.to = {1, 1, 1};
    pop.duration = 0.25f;
    pop.method = TweenMethod::EaseOut;
    // Left off so the tween does not run by itself; FlagUI gets the pointer to it on the next
    // line.
    pop.SetEnabled(false);
    ui.flagUI_TweenScale = &pop;
    ui.showSound = AudioClip::Load(assetsRoot + "/sounds/MarkerPop.wav");
    return marker;
}

GameObjectPool* MarkerAssembly::Build(Scene& scene, CarCompanions& companions) {
    return Build(scene, companions, VehicleAssembly::DefaultAssetsRoot());
}

GameObjectPool* MarkerAssembly::Build(Scene& scene, CarCompanions& companions, const std::string& assetsRoot) {
    GameObject* managerObj = scene.FindWithTag("FlagUIManager");
    if (!managerObj) {
        Log::Warning("no FlagUIManager object: edge markers are off");
        return nullptr;
    }
    if (!managerObj->GetComponent<FlagUIManager>()) managerObj->AddComponent<FlagUIManager>();
    if (UIRoot* root = FindInScene<UIRoot>(scene)) {
        // Into the match HUD's layer when there is one, so the markers lie under the screens.
        GameObject* hud = nullptr;
        // The loop does not stop at a match, so the last child named "MatchHud" wins; with none,
        // the root itself becomes the parent.
        for (const auto& child : root->gameObject().children())
            if (child->name == "MatchHud") hud = child.get();
        managerObj->transform().SetParent(hud ? &hud->transform() : &root->transform(), false);
    }
    else Log::Warning("no UI root: edge markers have no overlay to show on");

    GameObject& poolObj = scene.CreateObject("FlagUIPool");
    auto& pool = poolObj.AddComponent<GameObjectPool>();
    pool.objTemplate = &BuildTemplate(scene, assetsRoot);
    pool.initializationCount = PoolPrefill;
    pool.maxInitializationCount = PoolCapacity;
    // With a GamePool the pool goes into its slot; without one the static pointer is set directly.
    if (GamePool* gamePool = FindInScene<GamePool>(scene)) gamePool->gameObjectPools[kFlagUIPoolSlot] = &pool;
    else GamePool::flagUIPool = &pool;

    // Captures nothing, so it stays valid after Build returns. Each call adds a Flag to the object
    // it is given.
    companions.addFlag = [](GameObject& obj) -> FlagApi* { return &obj.AddComponent<Flag>(); };
    return &pool;
}

}  // namespace brim
