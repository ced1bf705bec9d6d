/*
 * Drops items from a depot onto the ground, in two ways. Active starts a repeating chain that
 * searches in a ring round the player, with InstantiateItem and its routine taking turns to
 * schedule each other. The overload with a position makes a single drop near that point and
 * schedules nothing. Both routines wait on FindInstantiatePoint, read its result from
 * instantiatePoint and move whatever TakeItem returns to just above it.
 */
#include "game/spawning/ItemCreater.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/match/GameManager.h"
#include "game/spawning/GroundSearch.h"
#include "game/world/MyRandom.h"

namespace brim {

// Whole seconds from 5 to 30; the upper bound is exclusive.
double ItemCreater::NextDelay() { return static_cast<double>(Random::Range(5, 31)); }

void ItemCreater::Active() {
    gameObject().SetActive(true);
    InvokeRepeating("FindPlayer", 1.0, 1.0, [this] { FindPlayer(); });
    Invoke("InstantiateItem", FirstDelay, [this] { InstantiateItem(); });
}

void ItemCreater::Reset() {
    // Going inactive ends the search under way.
    gameObject().SetActive(false);
    // Between drops the chain is only a pending call, which would otherwise carry over into the
    // next match.
    CancelInvoke("InstantiateItem");
}

void ItemCreater::FindPlayer() {
    GameObject* rig = scene().FindWithTag("GameCamera");
    if (!rig) return;
    player = rig;
    CancelInvoke("FindPlayer");
}

// When the routine starts, it schedules the next round itself, so returning here avoids a second
// chain. If the state, the player or the start itself fails, the chain goes on from here after
// another delay.
void ItemCreater::InstantiateItem() {
    if (GameManager::gameState == GameState::Start && player && StartCoroutine("InstantiateItem2", InstantiateItem2()))
        return;
    Invoke("InstantiateItem", NextDelay(), [this] { InstantiateItem(); });
}

void ItemCreater::InstantiateItem(const Vector3& instantiatePosition, int maxRange) {
    StartCoroutine(InstantiateItem2(instantiatePosition, maxRange));
}

Routine ItemCreater::InstantiateItem2() {
    // The player's position is read once, as the search begins, so the ring does not follow a
    // player who moves meanwhile.
    co_await FindInstantiatePoint(player ? player->transform().position() : Vector3{}, RingMin, RingMax);
    if (GameObject* item = TakeItem()) {
        Vector3 at = instantiatePoint + Vector3{0.0f, DropHeight, 0.0f};
        at.x = std::clamp(at.x, instantiateRangeX.x, instantiateRangeX.y);
        at.z = std::clamp(at.z, instantiateRangeZ.x, instantiateRangeZ.y);
        item->transform().SetPosition(at);
    }
    // Outside the test, so the chain continues even when the depot gave no item.
    Invoke("InstantiateItem", NextDelay(), [this] { InstantiateItem(); });
}

// Takes the position by value because the routine runs on after InstantiateItem has returned, when
// a reference to the caller's vector could dangle.
Routine ItemCreater::InstantiateItem2(Vector3 instantiatePosition, int maxRange) {
    co_await FindInstantiatePoint(instantiatePosition, 0, maxRange);
    if (GameObject* item = TakeItem()) item->transform().SetPosition(instantiatePoint + Vector3{0.0f, DropHeight, 0.0f});
}

Routine ItemCreater::FindInstantiatePoint(Vector3 originPosition, int minRange, int maxRange) {
    for (;;) {
        std::optional<Vector3> point;
        const Vector3 candidate = originPosition + MyRandom::BetweenTwoSpheresRandomPoint2D(
                                                       static_cast<float>(minRange), static_cast<float>(maxRange));
        if (!IsOutRange(candidate))
            point = GroundSearch::Try(scene().Get<PhysicsWorld>(), candidate.x, candidate.z,
                                      GroundSearch::ItemCastRadius, GroundSearch::SpawnSurfaces, layer, rayHit);
        // Yields after every try, so a search costs at most one try a frame and a candidate
        // outside the area cannot make the loop spin.
        co_await NextFrame();
        if (point) {
            instantiatePoint = *point;
            co_return;
        }
    }
}

bool ItemCreater::IsOutRange(const Vector3& position) const {
    return !GroundSearch::InArea(position, instantiateRangeX, instantiateRangeZ);
}

// An assigned depot takes precedence. Otherwise the first live component on the tagged object that
// implements the interface is used, and a lookup that finds none is repeated on the next call.
// Returns null without a depot, and the callers then drop nothing.
GameObject* ItemCreater::TakeItem() {
    WeaponsAndItemsDepotApi* depot = weaponsAndItemsDepot.get();
    if (!depot) {
        // Looked up once and kept.
        if (!foundDepot_)
            if (GameObject* obj = scene().FindWithTag("WeaponsAndItemsDepot"))
                for (const auto& c : obj->components())
                    if (dynamic_cast<WeaponsAndItemsDepotApi*>(c.get()) && c->IsAlive()) {
                        foundDepot_ = c.get();
                        break;
                    }
        depot = dynamic_cast<WeaponsAndItemsDepotApi*>(foundDepot_.get());
    }
    return depot ? depot->GetRandomWeaponsAndItems() : nullptr;
}

}  // namespace brim
