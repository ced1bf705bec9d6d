/*
 * Keeps the match busy with named one-shot timers that either rearm themselves or end. Active
 * starts four of them, and Event3 queues the fifth, SurvivorDie2, as a short burst of deaths.
 * Deaths pass through SimulatedDeath, which checks the shared GameManager counts, posts a line and
 * tells the manager. Drops go through DropItems to the item creator.
 */
#include "game/match/SimulationEventSystem.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/match/GameManager.h"
#include "game/spawning/ItemCreater.h"
#include "game/spawning/SafePoint.h"
#include "game/vehicles/CarServices.h"
#include "game/world/DistrictName.h"

namespace brim {

namespace {
// Holds every name passed to Schedule; a timer missing here would survive Reset.
constexpr const char* kTimers[] = {"SurvivorDie", "SurvivorDie2", "Event1", "Event2", "Event3"};
constexpr int kDistrictCount = static_cast<int>(DistrictName::N) + 1;
}  // namespace

void SimulationEventSystem::Schedule(const char* name, int minSeconds, int maxSeconds, Operation op) {
    Invoke(name, Random::Range(minSeconds, maxSeconds), [this, op] { (this->*op)(); });
}

void SimulationEventSystem::Active() {
    // Only the first wait is this wide, 15 to 299 seconds; SurvivorDie then rearms itself with 15
    // to 29.
    Schedule("SurvivorDie", 15, 300, &SimulationEventSystem::SurvivorDie);
    Schedule("Event1", 60, 180, &SimulationEventSystem::Event1);
    Schedule("Event2", 120, 600, &SimulationEventSystem::Event2);
    Schedule("Event3", 120, 600, &SimulationEventSystem::Event3);
}

void SimulationEventSystem::Reset() {
    for (const char* name : kTimers) CancelInvoke(name);
}

GameBroadcastEventType SimulationEventSystem::RandomDeathKind() {
    return static_cast<GameBroadcastEventType>(Random::Range(0, 3) + 1);
}

std::string SimulationEventSystem::RandomPlaceText() {
    const int d = Random::Range(1, kDistrictCount);
    return std::string("第") + static_cast<char>('A' + d - 1) + "区";
}

void SimulationEventSystem::Post(GameBroadcastEventType type, const std::string& whoOrWhere) {
    if (auto* feed = FindTaggedApi<CarBroadcastApi>(scene(), "BroadcastSystem"))
        feed->AddNewBroadcastMessage(type, whoOrWhere);
}

bool SimulationEventSystem::SimulatedDeath() {
    // Only survivors without a car can die out of sight; the cars that exist die as cars.
    if (GameManager::leftSurvivorCount <= GameManager::liveSurvivorCount) return false;
    // Outside Start the death still counts but no line is posted.
    if (GameManager::gameState == GameState::Start) Post(RandomDeathKind(), "");
    if (gameManager) gameManager->SurvivorDie_Simulation();
    return true;
}

void SimulationEventSystem::SurvivorDie() {
    // Returning before Schedule is what ends the chain for good; a round in which nobody could die
    // still rearms it.
    if (GameManager::leftSurvivorCount <= SurvivorFloor) return;
    SimulatedDeath();
    Schedule("SurvivorDie", 15, 30, &SimulationEventSystem::SurvivorDie);
}

void SimulationEventSystem::SurvivorDie2() {
    // Unlike SurvivorDie, this does nothing outside Start and never rearms itself.
    if (GameManager::gameState != GameState::Start) return;
    SimulatedDeath();
}

void SimulationEventSystem::DropItems(int count, int maxRange) {
    if (!itemCreater || !safePoint) return;
    const Vector3 centre = safePoint->transform().position();
    for (int i = 0; i < count; ++i) itemCreater->InstantiateItem(centre, maxRange);
}

void SimulationEventSystem::Event1() {
    if (GameManager::gameState == GameState::Start) {
        Post(GameBroadcastEventType::SuppliesHaveBeenPutToTheSafetyPoint, RandomPlaceText());
        DropItems(1, SupplyDropRange);
    }
    // Rearmed even when the state skipped the drop, so the event resumes once the match is in
    // Start.
    Schedule("Event1", 60, 180, &SimulationEventSystem::Event1);
}

void SimulationEventSystem::Event2() {
    if (GameManager::gameState == GameState::Start) {
        Post(GameBroadcastEventType::SupplyPlaneCrashedInACertainAreaALargeNumberOfScatteredSupplies,
             RandomPlaceText());
        // The upper bound is exclusive, so 3 or 4 items fall.
        DropItems(Random::Range(3, 5), PlaneCrashRange);
    }
    Schedule("Event2", 120, 600, &SimulationEventSystem::Event2);
}

void SimulationEventSystem::Event3() {
    if (GameManager::gameState == GameState::Start)
        Post(GameBroadcastEventType::ACertainAreaIsFierceFighting, RandomPlaceText());
    // One to three deaths, in widening windows: 5 to 9 seconds for i = 0, 10 to 19 for i = 1, 15
    // to 29 for i = 2.
    const int n = Random::Range(1, 4);
    for (int i = 0; i < n; ++i) Schedule("SurvivorDie2", 5 + 5 * i, 10 + 10 * i, &SimulationEventSystem::SurvivorDie2);
    if (GameManager::leftSurvivorCount > SurvivorFloor) Schedule("Event3", 120, 600, &SimulationEventSystem::Event3);
}

}  // namespace brim
