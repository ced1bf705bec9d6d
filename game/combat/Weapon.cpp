#include "game/combat/Weapon.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/WeaponAudio.h"
#include "game/combat/Bullet.h"
#include "game/combat/FireEffect.h"
#include "game/combat/Grenade.h"
#include "game/combat/Rocket.h"
#include "game/match/GameManager.h"
#include "game/match/GamePool.h"
#include "game/vehicles/CarServices.h"

namespace brim {

namespace {
constexpr int kShotgunPellets = 5;
constexpr float kShotgunSpread = 20.0f;
constexpr double kAK47Gap = 0.1;
constexpr double kThrowDelay = 0.5;
constexpr double kThrownLife = 2.0;
}  // namespace

void Weapon::Initialize(int _id, bool _isAI) {
    weaponAudio = gameObject().GetComponent<WeaponAudio>();
    isAI = _isAI;
    id = _id;
    beDestroy = false;
    nowBandolier = maxBandolier;
    ammunitionQuantity = ammunitionQuantityPerBandolier;
    if (GameObject* gm = scene().FindWithTag("GameManager")) gameManager = gm->GetComponent<GameManager>();
    // Remounting the same weapon must not double the scatter again.
    if (templateAccuracy_ < 0.0f) templateAccuracy_ = accuracy;
    accuracy = isAI ? templateAccuracy_ * 2.0f : 0.0f;
}

void Weapon::Fire() { Shot(); }

float Weapon::DrawScatter() const { return accuracy == 0.0f ? 0.0f : Random::Range(-accuracy, accuracy + 0.1f); }

Quaternion Weapon::MuzzleRotation(float yawOffset) const {
    const Vector3 e = firePoint ? firePoint->transform().eulerAngles() : transform().eulerAngles();
    return Quaternion::Euler(e.x, e.y + yawOffset, e.z);
}

Vector3 Weapon::MuzzlePosition() const {
    return firePoint ? firePoint->transform().position() : transform().position();
}

void Weapon::Shot() {
    if (reloading) return;
    const float now = static_cast<float>(time().time);
    if (!(now - lastShotTime > shotInterval)) {
        isReady = false;
        return;
    }
    lastShotTime = now;
    isReady = true;
    switch (weaponType) {
        case WeaponType::AK47:
            ak47ShotCount = 3;
            AK47Shot();
            break;
        case WeaponType::Shotgun:
            for (int i = 0; i < kShotgunPellets; ++i)
                LaunchBullet(Random::Range(-kShotgunSpread, kShotgunSpread + 0.1f));
            PlayFireSound();
            PlayFlash();
            break;
        case WeaponType::RPG:
        case WeaponType::TankGun:
            LaunchRocket(DrawScatter());
            PlayFireSound();
            PlayFlash();
            break;
        case WeaponType::Grenade:
            Invoke("ThrowGrenade", kThrowDelay, [this] { ThrowGrenade(); });
            PlayFireSound();
            break;
        case WeaponType::Pistol:
        case WeaponType::MachineGun:
        case WeaponType::None:
            LaunchBullet(DrawScatter());
            PlayFireSound();
            PlayFlash();
            break;
    }
    SpendAmmunition();
}

void Weapon::SpendAmmunition() {
    ammunitionQuantity -= 1;
    if (ammunitionQuantity > 0) return;
    reloading = true;
    if (nowBandolier > 0) {
        nowBandolier -= 1;
        Invoke("Reloaded", reloadingTime, [this] { Reloaded(); });
        if (!isAI) {
            StartReloadSound();
            if (gameManager) gameManager->WeaponReloading();
        }
        return;
    }
    nowBandolier = -1;
    // Muzzle's weapon object → turret → fire-control object; it throws this weapon away.
    GameObject* turret = gameObject().parent();
    GameObject* mount = turret ? turret->parent() : nullptr;
    if (auto* fire = mount ? FindApi<FireControlApi>(*mount) : nullptr) fire->GetWeapon(id);
}

void Weapon::AK47Shot() {
    LaunchBullet(DrawScatter());
    PlayFireSound();
    PlayFlash();
    ak47ShotCount -= 1;
    if (ak47ShotCount > 0) Invoke("AK47Shot", kAK47Gap, [this] { AK47Shot(); });
}

void Weapon::LaunchBullet(float yawOffset) {
    if (!GamePool::bulletPool) return;
    GameObject* obj = GamePool::bulletPool->Spawn(MuzzlePosition(), MuzzleRotation(yawOffset));
    if (auto* bullet = obj ? obj->GetComponent<Bullet>() : nullptr) bullet->Active(id, damage);
}

void Weapon::LaunchRocket(float yawOffset) {
    if (!GamePool::rocketPool) return;
    GameObject* obj = GamePool::rocketPool->Spawn(MuzzlePosition(), MuzzleRotation(yawOffset));
    if (auto* rocket = obj ? obj->GetComponent<Rocket>() : nullptr) rocket->Active(id, damage);
}

void Weapon::ThrowGrenade() {
    if (!grenadeTemplate) return;
    GameObject& obj = scene().Instantiate(*grenadeTemplate, MuzzlePosition(), MuzzleRotation(DrawScatter()));
    if (auto* grenade = obj.GetComponent<Grenade>()) grenade->Active(id, damage);
}

void Weapon::Reloaded() {
    reloading = false;
    ammunitionQuantity = ammunitionQuantityPerBandolier;
    if (!isAI && gameManager) gameManager->HideWeaponReloadingUI();
}

void Weapon::PlayFireSound() {
    if (weaponAudio) weaponAudio->PlayFire();
}

void Weapon::PlayFlash() {
    if (fireEffect) fireEffect->Play();
}

void Weapon::StartReloadSound() {
    if (!weaponAudio) return;
    switch (weaponType) {
        case WeaponType::Pistol:
        case WeaponType::AK47: weaponAudio->PlayPistolReload(1.0f); break;
        case WeaponType::Shotgun: weaponAudio->PlayShotgunReload(0.5f); break;
        case WeaponType::MachineGun: weaponAudio->PlayMachineGunReload(1.0f); break;
        case WeaponType::RPG: weaponAudio->PlayRPGReload(0.5f); break;
        case WeaponType::Grenade:
        case WeaponType::TankGun:
        case WeaponType::None: break;
    }
}

void Weapon::StopReloadSound() {
    if (!weaponAudio) return;
    switch (weaponType) {
        case WeaponType::Pistol:
        case WeaponType::AK47: weaponAudio->StopPistolReload(); break;
        case WeaponType::Shotgun: weaponAudio->StopShotgunReload(); break;
        case WeaponType::MachineGun: weaponAudio->StopMachineGunReload(); break;
        case WeaponType::RPG: weaponAudio->StopRPGReload(); break;
        case WeaponType::Grenade:
        case WeaponType::TankGun:
        case WeaponType::None: break;
    }
}

void Weapon::LookAtCarCore(Transform& carCore) { LookAtPosition(carCore.position()); }

void Weapon::LookAtPosition(const Vector3& position) {
    if (firePoint) firePoint->transform().LookAt(position);
}

void Weapon::ThrowDown() {
    transform().SetParent(nullptr);
    if (myMeshRenderer) myMeshRenderer->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    // Something to land on, so the gun tumbles onto the ground rather than through it.
    if (!gameObject().GetComponent<BoxCollider>()) gameObject().AddComponent<BoxCollider>().size = thrownSize;
    auto& body = gameObject().GetComponent<Rigidbody>() ? *gameObject().GetComponent<Rigidbody>()
                                                        : gameObject().AddComponent<Rigidbody>();
    body.maxAngularVelocity = 50.0f;
    body.AddForce({static_cast<float>(Random::Range(-10, 10)), 10.0f, static_cast<float>(Random::Range(-10, 10))},
                  ForceMode::Impulse);
    body.AddTorque({static_cast<float>(Random::Range(-100, 100)), static_cast<float>(Random::Range(-100, 100)),
                    static_cast<float>(Random::Range(-100, 100))},
                   ForceMode::Impulse);
    Flicker();
    beDestroy = true;
    scene().Destroy(gameObject(), kThrownLife);
    if (!isAI) {
        StopReloadSound();
        if (gameManager) gameManager->HideWeaponReloadingUI();
    }
}

void Weapon::PrepareThrow(PhysicsWorld& physics, const Transform& mount) const {
    // Mounted, it keeps its own scale under the mount's; thrown, it keeps the product.
    physics.PrepareBox(thrownSize, Vector3::Scale(mount.lossyScale(), transform().localScale()));
}

void Weapon::Flicker() {
    if (!myMeshRenderer) return;
    const bool shown = myMeshRenderer->activeSelf();
    myMeshRenderer->SetActive(!shown);
    Invoke("Flicker", shown ? 0.1 : 0.2, [this] { Flicker(); });
}

void Weapon::BeDestroy() { beDestroy = true; }

}  // namespace brim
