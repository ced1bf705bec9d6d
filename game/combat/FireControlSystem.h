#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/match/WeaponType.h"
#include "game/vehicles/CarServices.h"

namespace brim {

class Collider;
class PhysicsWorld;
class SimpleCarController;
class SphereCollider;
class Transform;
class Weapon;

// The gunner of one weapon mount: collects the enemy cores that enter its sphere, keeps the
// oldest one in range as its target, waits a reaction time, turns the turret, points the
// muzzle (with a lead for the player on a good roll) and pulls the trigger every frame.
// It also mounts weapons: the first one, pickups, and the default one when a gun is spent.
class FireControlSystem : public Behaviour<FireControlSystem>, public FireControlApi {
public:
    // The detection spheres' layer; the scene lets it meet only the car cores' layer.
    static constexpr int SphereLayer = 12;
    static constexpr float OutRangeMargin = 10.0f;
    static constexpr float MinReactionTime = 0.25f;
    static constexpr float MaxReactionTimeAI = 2.1f;
    static constexpr float MaxReactionTimePlayer = 1.1f;

    Ref<Weapon> weapon;
    Ref<GameObject> turret;
    Ref<SphereCollider> sphereCollider;
    WeaponType defaultWeapon = WeaponType::Pistol;
    WeaponType disposableWeapon = WeaponType::None;
    float range = 0.0f;
    float outRange = 0.0f;
    // Enemy cores, oldest first.
    std::vector<Ref<GameObject>> enemyList;
    Ref<GameObject> target;
    Ref<SimpleCarController> targetSimpleCarController;
    int id = 0;
    bool isAI = false;
    int hitRate = 0;
    double lastReactionTime = 0.0;
    float reactionTime = 0.0f;
    bool discoverEnemy = false;
    bool wasReaction = false;
    bool isWeaponReady = true;
    bool isPreciseShot = false;
    bool beDestroy = false;

    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    void Initialize(int id, WeaponType defaultWeapon, WeaponType disposableWeapon, bool isAI, int hitRate) override;
    void Initialize_BYOWeapon(int id, bool isAI, int hitRate) override;
    void GetWeapon(int id, WeaponType weaponType) override;
    void GetWeapon(int id) override;
    void BeDestroy() override;

    // Where a projectile of `bulletVelocity` meets a target running straight along its forward
    // axis at the signed `targetVelocity`. With no meeting point (the target outruns the shot,
    // or it stands still) the answer is the target's own position: aiming straight at it is
    // exact for a standing target and the best guess for one that cannot be caught. A
    // reversing target is led along the way it really moves, behind its nose.
    static Vector3 TrajectoryComputation(const Transform& target, const Transform& firePoint, float targetVelocity,
                                         float bulletVelocity);
    bool IsSameEnemy(const GameObject& newEnemy) const;
    // Where the weapons it arms sit: the turret, or the gunner itself without one.
    Transform& WeaponMount() const;

    // The collision matrix rows that let a detection sphere see car cores and nothing else,
    // and keep the cores out of every other trigger.
    static void SeparateDetectionLayers(PhysicsWorld& physics, int carCoreLayer);

private:
    void DropOutOfRangeEnemies();
    void ChooseTarget();
    void React();
    void Aim();
    void RestartReaction();
    void InstantiateWeapon(WeaponType weaponType);
    void SetFireControlSystem();
    Transform* Muzzle() const;
};

}  // namespace brim
