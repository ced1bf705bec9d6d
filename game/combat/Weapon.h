#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/match/WeaponType.h"

namespace brim {

class FireEffect;
class GameManager;
class PhysicsWorld;
class Transform;
class WeaponAudio;

// A gun on a car's turret. Fire control points the muzzle and pulls the trigger every
// frame; the weapon keeps its own rate, scatter, magazines and reloads, and asks for the
// car's default weapon when its last magazine is spent.
class Weapon : public Behaviour<Weapon> {
public:
    WeaponType weaponType = WeaponType::Pistol;
    int damage = 1;
    float shotInterval = 0.5f;
    int ammunitionQuantityPerBandolier = 10;
    int maxBandolier = 2;
    float reloadingTime = 2.0f;
    float accuracy = 0.0f;  // half-width of the sideways scatter, degrees
    int range = 40;
    float bulletSpeed = 150.0f;  // equal to the projectile's own speed, so the lead hits
    Ref<GameObject> firePoint;   // the muzzle: projectiles appear here, facing its way
    Ref<GameObject> myMeshRenderer;
    Ref<FireEffect> fireEffect;
    Ref<GameObject> grenadeTemplate;

    int id = 0;
    bool isAI = false;
    int nowBandolier = 0;
    int ammunitionQuantity = 0;
    bool reloading = false;
    bool isReady = true;
    float lastShotTime = -1.0e9f;
    int ak47ShotCount = 0;
    bool beDestroy = false;
    Ref<WeaponAudio> weaponAudio;
    Ref<GameManager> gameManager;
    // The box a thrown-down weapon lands on.
    Vector3 thrownSize{0.3f, 0.3f, 1.0f};

    void Initialize(int id, bool isAI);
    void Fire();
    void LookAtCarCore(Transform& carCore);
    void LookAtPosition(const Vector3& position);
    void ThrowDown();
    // Works out now what the box it lands on when thrown from `mount` needs, so that the
    // pickup frame that throws it does not.
    void PrepareThrow(PhysicsWorld& physics, const Transform& mount) const;
    void BeDestroy();
    void Reloaded();
    void ThrowGrenade();
    void AK47Shot();
    void Flicker();

    // Sideways scatter of one shot, degrees: 0 without accuracy, else −accuracy..accuracy + 0.1.
    float DrawScatter() const;

private:
    void Shot();
    void SpendAmmunition();
    void LaunchBullet(float yawOffset);
    void LaunchRocket(float yawOffset);
    void PlayFireSound();
    void PlayFlash();
    void StartReloadSound();
    void StopReloadSound();
    // The muzzle's angles with `yawOffset` degrees added to its yaw.
    Quaternion MuzzleRotation(float yawOffset) const;
    Vector3 MuzzlePosition() const;

    float templateAccuracy_ = -1.0f;  // the template's scatter before the owner's adjustment
};

}  // namespace brim
