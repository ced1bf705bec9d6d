/*
 * Runs a self-renewing chain that brings computer cars into a match. InstantiateCar retries on a
 * timer until the conditions hold, then starts InstantiateCar2, which searches for ground, enters
 * a car and schedules InstantiateCar again. The search hands its result over through
 * instantiatePoint, and ChooseTemplate picks the model from the number of survivors left. Cars
 * come out of ready_, which PrepareCopies fills at load and on reset and Enter tops up after each
 * use.
 */
#include "game/spawning/CarCreater.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/GameManager.h"
#include "game/match/LaterFrames.h"
#include "game/spawning/GroundSearch.h"
#include "game/vehicles/Car.h"
#include "game/world/MyRandom.h"

namespace brim {

namespace {
bool SurvivorsWithoutCar() { return GameManager::leftSurvivorCount - GameManager::liveSurvivorCount > 0; }
}  // namespace

void CarCreater::Awake() { PrepareCopies(); }

void CarCreater::PrepareCopies() {
    PhysicsWorld* physics = scene().Get<PhysicsWorld>();
    for (const Ref<GameObject>& carTemplate : cars) {
        if (!carTemplate) continue;
        // Its body's shapes too, which Bullet would otherwise work out as the car enters.
        if (physics && !ready_.Keeps(*carTemplate)) physics->PrepareShapes(*carTemplate);
        // A model listed twice is drawn twice as often.
        const std::size_t want = ReadyPerEntry * static_cast<std::size_t>(std::count(cars.begin(), cars.end(), carTemplate));
        ready_.Keep(scene(), *carTemplate, want);
    }
}

// Places the copy unrotated; the caller sets the heading. The replacement is put off so that its
// cost does not fall in the frame of the entry.
GameObject& CarCreater::Enter(GameObject& carTemplate, const Vector3& at) {
    GameObject& made = ready_.Instantiate(scene(), carTemplate, at, Quaternion::identity());
    ready_.TopUpLater(*this, TopUpDelay, &LaterFrames::CopyInQuietFrame);
    return made;
}

std::size_t CarCreater::ReadyCopyCount(const GameObject& carTemplate) const { return ready_.Ready(carTemplate); }

// The chain starts at once, before the first rig lookup a second later. While player is empty
// InstantiateCar simply keeps retrying.
void CarCreater::Active() {
    InvokeRepeating("FindPlayer", 1.0, 1.0, [this] { FindPlayer(); });
    InstantiateCar();
}

// The chain is either waiting on an Invoke or inside InstantiateCar2, so both must be stopped
// before a new match calls Active.
void CarCreater::Reset() {
    CancelInvoke("InstantiateCar");
    // A search left running would end in a second chain beside the next match's one.
    StopCoroutine("InstantiateCar2");
    PrepareCopies();
}

// Repeats every second until the rig exists, then cancels its own repetition.
void CarCreater::FindPlayer() {
    GameObject* rig = scene().FindWithTag("GameCamera");
    if (!rig) return;
    player = rig;
    CancelInvoke("FindPlayer");
}

// Schedules itself only when no search starts. After a start the routine does the scheduling, and
// the early return keeps the chain single.
void CarCreater::InstantiateCar() {
    if (GameManager::gameState == GameState::Start && SurvivorsWithoutCar() && player) {
        StartCoroutine("InstantiateCar2", InstantiateCar2());
        return;
    }
    Invoke("InstantiateCar", RetryDelay, [this] { InstantiateCar(); });
}

Routine CarCreater::InstantiateCar2() {
    co_await FindInstantiatePoint(player, SearchRange);
    const GameState state = GameManager::gameState;
    // Checked again because the search takes at least one frame, in which the match may have ended
    // or the counts changed. A pause that began meanwhile does not stop the car from entering.
    if ((state == GameState::Start || state == GameState::Pause) && SurvivorsWithoutCar()) {
        const int index = ChooseTemplate();
        GameObject* carTemplate = index >= 0 ? cars[static_cast<std::size_t>(index)].get() : nullptr;
        if (carTemplate) {
            // Enters one unit above the ground point.
            GameObject& made = Enter(*carTemplate, instantiatePoint + Vector3{0.0f, 1.0f, 0.0f});
            if (Car* car = made.GetComponent<Car>()) car->Initialize(true, static_cast<float>(Random::Range(1, 101)));
            // The heading must be set before the velocity, which is taken along the car's forward
            // direction.
            made.transform().SetEulerAngles({0.0f, static_cast<float>(Random::Range(0, 360)), 0.0f});
            // It enters the scene already driving.
            if (auto* body = made.GetComponent<Rigidbody>()) body->SetVelocity(made.transform().forward() * EntrySpeed);
        }
    }
    // Reached whether or not a car was made, so a failed check or an empty template does not end
    // the chain.
    Invoke("InstantiateCar", static_cast<double>(Random::Range(2.5f, 5.0f)), [this] { InstantiateCar(); });
}

Routine CarCreater::FindInstantiatePoint(Ref<GameObject> target, float range) {
    for (;;) {
        std::optional<Vector3> point;
        // The rig moves with the player: read it afresh on every try.
        if (target) {
            const Vector3 candidate = target->transform().position() + MyRandom::SpheresSideRandomPoint2D(range);
            if (!IsOutRange(candidate))
                point = GroundSearch::Try(scene().Get<PhysicsWorld>(), candidate.x, candidate.z,
                                          GroundSearch::CarCastRadius, GroundSearch::SpawnSurfaces, layer, rayHit);
        }
        // Waits after every try, successful or not, which limits the search to one try a frame and
        // keeps the loop from blocking when there is no target or the candidate lies outside the
        // area.
        co_await NextFrame();
        if (point) {
            instantiatePoint = *point;
            co_return;
        }
    }
}

bool CarCreater::IsOutRange(const Vector3& position) const {
    return !GroundSearch::InArea(position, instantiateRangeX, instantiateRangeZ);
}

// Picks a row by survivors left, then the first tier whose bound is at least a. For s = 45 and a =
// 60 the row is 34, 52, 70 and so on, which gives tier 2. A bound of 0 rules a tier out, since a
// starts at 1, and each row must rise to 100.
int CarCreater::TierOf(int s, int a) {
    // Upper bounds of a for tiers 0..5, one row per band of survivors left.
    static constexpr int kBounds[5][TierCount] = {
        {80, 100, 100, 100, 100, 100},  // s >= 80
        {50, 80, 100, 100, 100, 100},   // 60..79
        {34, 52, 70, 88, 97, 100},      // 40..59
        {0, 30, 60, 80, 90, 100},       // 20..39
        {0, 0, 30, 60, 80, 100},        // below 20
    };
    const int band = s >= 80 ? 0 : s >= 60 ? 1 : s >= 40 ? 2 : s >= 20 ? 3 : 4;
    for (int tier = 0; tier < TierCount; ++tier)
        if (a <= kBounds[band][tier]) return tier;
    return TierCount - 1;
}

// Tiers are counted back from the end of the list, so extra ordinary models only widen tier 0.
// With 30 templates tier 0 is [0, 10), tier 2 is [16, 20) and tier 5 is [27, 30). Shorter lists
// can give negative bounds: tier 1 of 10 templates is [-10, -4), which ChooseTemplate clamps to 0.
std::pair<int, int> CarCreater::TierIndices(int tier, int count) {
    // Offsets from the end of the list where each tier begins; the ordinary tier starts at 0.
    static constexpr int kFromEnd[TierCount + 1] = {0, 20, 14, 10, 6, 3, 0};
    const int first = tier == 0 ? 0 : count - kFromEnd[tier];
    const int last = count - kFromEnd[tier + 1];
    return {first, last};
}

int CarCreater::ChooseTemplate() const {
    const int count = static_cast<int>(cars.size());
    if (count == 0) return -1;
    const int a = Random::Range(1, 101);
    const auto [first, last] = TierIndices(TierOf(GameManager::leftSurvivorCount, a), count);
    const int index = Random::Range(first, last);
    // Short lists (fewer than 21) still give a valid index.
    return index < 0 ? 0 : index >= count ? count - 1 : index;
}

}  // namespace brim
