#pragma once
#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/hud/GameCamera.h"
#include "game/match/GameObjectCheck.h"
#include "game/world/TemplateInstantiaInfo.h"

namespace brim {

// One tile of the island. Shown while the player is within 1000 units of the tile's own
// position; its creation list is built the first time it is shown and then only shown and
// hidden with the tile, for the rest of the run.
class Map : public Behaviour<Map> {
public:
    using Callback = std::function<void()>;

    static constexpr float kShowDistance = 1000.0f;
    // Copies with these names are ground: they stay active as long as their tile is shown.
    // Compared exactly, mixed "X"/"x" and the capital N included.
    static const std::array<std::string_view, 38> GroundNames;
    static bool IsGroundName(std::string_view name);

    Ref<GameCamera> gameCamera;  // set in the scene, else found by tag "GameCamera"
    bool isShow = true;
    std::vector<TemplateInstantiaInfo> templateInstantiaInfos;
    bool wasInstantiated = false;
    bool isInstantiating = false;
    std::vector<Ref<GameObjectCheck>> gocList;

    void Start() override;

    void Show();
    void Hide();
    void ResetCheckDistanceTime(bool instantiateOneByOne, bool resetGOCList, bool showNow);
    void ResetCheckDistanceTime(Callback delegatePresetPlant, bool instantiateOneByOne, bool showNow);
    void InstantiateObjs(bool instantiateOneByOne, bool showNow);
    void InstantiateObjs(Callback delegatePresetPlant, bool instantiateOneByOne, bool showNow);
    void ResetGOCList();
    void CheckDistance();

    // The delay range of the next distance test at distance d.
    static void NextCheckRange(float d, float& lo, float& hi);

private:
    Routine InstantiateObjs2(bool instantiateOneByOne, Callback delegatePresetPlant);
    void CreateOne(const TemplateInstantiaInfo& info);
    void ScheduleFirstCheck();
};

}  // namespace brim
