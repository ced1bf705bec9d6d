#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/hud/GameBroadcastEventType.h"
#include "game/spawning/SpawnServices.h"

namespace brim {

class GameManager;
class ItemCreater;
class SafePoint;

// The survivors that exist only as a number: on timers they die off until 20 are left,
// fight somewhere on the island, and supply drops land around the safe point. Every death
// lowers the match count through the manager, so it can bring the player's victory.
class SimulationEventSystem : public Behaviour<SimulationEventSystem>, public SimulationEventSystemApi {
public:
    // The steady chain and the fights stop once this few are left.
    static constexpr int SurvivorFloor = 20;
    static constexpr int SupplyDropRange = 50;
    static constexpr int PlaneCrashRange = 100;

    Ref<GameManager> gameManager;
    Ref<ItemCreater> itemCreater;
    Ref<SafePoint> safePoint;

    void Active() override;
    void Reset() override;

    void SurvivorDie();
    void SurvivorDie2();
    void Event1();
    void Event2();
    void Event3();

    // "第" + a random district A..N + "区".
    static std::string RandomPlaceText();
    static GameBroadcastEventType RandomDeathKind();

private:
    using Operation = void (SimulationEventSystem::*)();
    // A one-shot timer after a whole number of seconds from minSeconds to maxSeconds - 1.
    void Schedule(const char* name, int minSeconds, int maxSeconds, Operation op);
    void Post(GameBroadcastEventType type, const std::string& whoOrWhere);
    // One off-screen death with its line; false when nobody off-screen is left to die.
    bool SimulatedDeath();
    void DropItems(int count, int maxRange);
};

}  // namespace brim
