#include "game/combat/FireControlSystem.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/Weapon.h"
#include "game/combat/WeaponsAndItemsDepot.h"
#include "game/vehicles/SimpleCarController.h"

namespace brim {

bool FireControlSystem::IsSameEnemy(const GameObject& newEnemy) const {
    for (const auto& enemy : enemyList)
        if (enemy.get() == &newEnemy) return true;
    return false;
}

void FireControlSystem::OnTriggerEnter(Collider& other) {
    if (beDestroy) return;
    GameObject& core = other.gameObject();
    if (!IsSameEnemy(core)) enemyList.emplace_back(&core);
}

void FireControlSystem::Update() {
    if (beDestroy) return;
    DropOutOfRangeEnemies();
    ChooseTarget();
    React();
    if (!wasReaction || !target) return;
    Aim();
    if (weapon) weapon->Fire();
}

// Only the head is tested; the others are looked at when they reach it.
void FireControlSystem::DropOutOfRangeEnemies() {
    const Vector3 here = transform().position();
    while (!enemyList.empty()) {
        GameObject* head = enemyList.front().get();
        if (head && Vector3::Distance(head->transform().position(), here) <= outRange) break;
        enemyList.erase(enemyList.begin());
    }
}

void FireControlSystem::ChooseTarget() {
    if (enemyList.empty()) {
        target = nullptr;
        return;
    }
    GameObject* head = enemyList.front().get();
    if (target.get() == head) return;
    target = head;
    GameObject* car = head->parent();
    targetSimpleCarController = car ? car->GetComponent<SimpleCarController>() : nullptr;
}

void FireControlSystem::React() {
    if (!target) {
        RestartReaction();
        return;
    }
    if (!discoverEnemy) {
        discoverEnemy = true;
        reactionTime = Random::Range(MinReactionTime, isAI ? MaxReactionTimeAI : MaxReactionTimePlayer);
    }
    if (!wasReaction && time().time - lastReactionTime > reactionTime) wasReaction = true;
}

void FireControlSystem::RestartReaction() {
    lastReactionTime = time().time;
    discoverEnemy = false;
    wasReaction = false;
}

Transform* FireControlSystem::Muzzle() const {
    if (!weapon) return nullptr;
    return weapon->firePoint ? &weapon->firePoint->transform() : &weapon->transform();
}

void FireControlSystem::Aim() {
    Transform& aimAt = target->transform();
    if (turret) {
        Transform& t = turret->transform();
        t.LookAt(aimAt.position());
        t.SetLocalEulerAngles({0.0f, t.localEulerAngles().y, 0.0f});
    }
    if (!weapon) return;
    if (isAI) {
        weapon->LookAtCarCore(aimAt);
        return;
    }
    if (weapon->isReady != isWeaponReady) {
        isWeaponReady = weapon->isReady;
        // The weapon has just gone into its pause after a shot: roll for the next ones.
        if (!isWeaponReady) isPreciseShot = Random::Range(1, 101) < hitRate;
    }
    Transform* muzzle = Muzzle();
    if (isPreciseShot && muzzle) {
        const float speed = targetSimpleCarController ? targetSimpleCarController->CurrentSpeed() : 0.0f;
        weapon->LookAtPosition(TrajectoryComputation(aimAt, *muzzle, speed, weapon->bulletSpeed));
    } else {
        weapon->LookAtCarCore(aimAt);
    }
}

Vector3 FireControlSystem::TrajectoryComputation(const Transform& target, const Transform& firePoint,
                                                 float targetVelocity, float bulletVelocity) {
    const Vector3 targetPosition = target.position();
    if (targetVelocity == 0.0f || bulletVelocity <= 0.0f) return targetPosition;
    Vector3 f = target.forward().normalized();
    if (targetVelocity < 0.0f) {
        f = -f;
        targetVelocity = -targetVelocity;
    }
    const Vector3 D = firePoint.position() - targetPosition;
    const float d = D.magnitude();
    if (d == 0.0f) return targetPosition;
    const float theta = Vector3::Angle(D, f) * 0.017453292f;
    const float k = bulletVelocity / targetVelocity;
    const float a = 1.0f - k * k;
    const float b = -2.0f * d * std::cos(theta);
    const float c = d * d;
    float t = 0.0f;
    if (std::fabs(a) < 1e-6f) {
        // As fast as the shot: one meeting, and only when the target comes closer.
        if (b >= 0.0f) return targetPosition;
        t = -c / b;
    } else {
        const float disc = b * b - 4.0f * a * c;
        if (disc < 0.0f) return targetPosition;
        const float r = std::sqrt(disc);
        t = std::fmax((-b + r) / (2.0f * a), (-b - r) / (2.0f * a));
    }
    // A meeting in the past is no meeting.
    if (t < 0.0f) return targetPosition;
    return targetPosition + f * t;
}

void FireControlSystem::SeparateDetectionLayers(PhysicsWorld& physics, int carCoreLayer) {
    for (int layer = 0; layer < PhysicsWorld::kLayerCount; ++layer) {
        physics.IgnoreLayerCollision(SphereLayer, layer, layer != carCoreLayer);
        physics.IgnoreLayerCollision(carCoreLayer, layer, layer != SphereLayer);
    }
}

Transform& FireControlSystem::WeaponMount() const { return turret ? turret->transform() : transform(); }

void FireControlSystem::InstantiateWeapon(WeaponType weaponType) {
    GameObject* depotObj = scene().FindWithTag("WeaponsAndItemsDepot");
    auto* depot = depotObj ? depotObj->GetComponent<WeaponsAndItemsDepot>() : nullptr;
    GameObject* made = depot ? depot->GetWeapon(weaponType) : nullptr;
    Weapon* fresh = made ? made->GetComponent<Weapon>() : nullptr;
    // No such weapon in the depot (a built-in tank gun): the mounted one stays.
    if (!fresh) return;
    made->transform().SetParent(&WeaponMount(), false);
    made->transform().SetLocalPosition(Vector3::zero());
    made->transform().SetLocalRotation(Quaternion::identity());
    if (Weapon* old = weapon.get(); old && old != fresh) old->ThrowDown();
    weapon = fresh;
}

void FireControlSystem::SetFireControlSystem() {
    if (weapon) {
        weapon->Initialize(id, isAI);
        range = static_cast<float>(weapon->range);
    }
    outRange = range + OutRangeMargin;
    if (sphereCollider) {
        sphereCollider->radius = range;
        sphereCollider->SetEnabled(true);
    }
    isWeaponReady = true;
    isPreciseShot = false;
}

void FireControlSystem::Initialize(int _id, WeaponType _defaultWeapon, WeaponType _disposableWeapon, bool _isAI,
                                   int _hitRate) {
    id = _id;
    isAI = _isAI;
    hitRate = _hitRate;
    beDestroy = false;
    defaultWeapon = _defaultWeapon;
    disposableWeapon = _disposableWeapon;
    InstantiateWeapon(disposableWeapon != WeaponType::None ? disposableWeapon : defaultWeapon);
    SetFireControlSystem();
}

void FireControlSystem::Initialize_BYOWeapon(int _id, bool _isAI, int _hitRate) {
    id = _id;
    isAI = _isAI;
    hitRate = _hitRate;
    beDestroy = false;
    if (!weapon) InstantiateWeapon(disposableWeapon != WeaponType::None ? disposableWeapon : defaultWeapon);
    SetFireControlSystem();
}

void FireControlSystem::GetWeapon(int /*id*/, WeaponType weaponType) {
    RestartReaction();
    InstantiateWeapon(weaponType);
    SetFireControlSystem();
    if (auto* audio = FindApi<CarAudioApi>(transform().root().gameObject())) audio->PlayGetWeapon();
}

void FireControlSystem::GetWeapon(int _id) { GetWeapon(_id, defaultWeapon); }

void FireControlSystem::BeDestroy() {
    beDestroy = true;
    if (sphereCollider) sphereCollider->SetEnabled(false);
    if (weapon) weapon->BeDestroy();
}

}  // namespace brim
