#pragma once
// The munitions as the game builds them (templates, pools, depot) in a headless scene with
// physics, beside the car entity fixture's match manager and doubles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/AreaDamage.h"
#include "game/combat/Bullet.h"
#include "game/combat/Grenade.h"
#include "game/combat/Rocket.h"
#include "game/combat/Weapon.h"
#include "game/combat/WeaponsAndItemsDepot.h"
#include "game/match/GamePool.h"
#include "game/scene/CombatAssembly.h"
#include "tests/vehicles/CarEntityFixture.h"

namespace brim::combatkit {

// Stands in for the fire control two levels above a weapon.
class FireControlDouble : public Behaviour<FireControlDouble>, public FireControlApi {
public:
    int defaultRequests = 0;
    void Initialize(int, WeaponType, WeaponType, bool, int) override {}
    void Initialize_BYOWeapon(int, bool, int) override {}
    void GetWeapon(int, WeaponType) override {}
    void GetWeapon(int) override { ++defaultRequests; }
    void BeDestroy() override {}
};

class CombatFixture : public carkit::CarEntityFixture {
protected:
    void SetUp() override {
        CarEntityFixture::SetUp();
        scene.BuildScene("combat", [&](Scene& s) { depot = &CombatAssembly::Build(s); });
        // Let the pools fill.
        scene.Tick(0.02);
    }
    void TearDown() override {
        for (Ref<GameObjectPool>* p : {&GamePool::bulletPool, &GamePool::rocketPool, &GamePool::bulletSmokePool,
                                       &GamePool::rocketSmokePool, &GamePool::sparkParticlePool,
                                       &GamePool::explosionPool, &GamePool::sprayOfWaterPool,
                                       &GamePool::treeParticlePool})
            *p = nullptr;
        CarEntityFixture::TearDown();
    }

    // A car whose body is tagged "CarBody", at rest where it is put.
    Car& Target(const Vector3& at, int maxHp = 10, bool isAI = true) {
        Car& car = MakeCar(isAI, maxHp, 100.0f, FlagType::Taxi, at);
        car.gameObject().SetTag("CarBody");
        return car;
    }

    // Active root objects carrying T: projectiles, blasts and pooled effects are roots.
    template <class T>
    std::vector<T*> Live() const {
        std::vector<T*> out;
        for (const auto& r : scene.roots())
            if (T* t = r->GetComponent<T>(); t && r->activeInHierarchy()) out.push_back(t);
        return out;
    }

    Bullet& ShootBullet(const Vector3& from, const Vector3& angles, int owner, int damage = 1) {
        GameObject* obj = GamePool::bulletPool->Spawn(from, angles);
        auto* b = obj->GetComponent<Bullet>();
        b->Active(owner, damage);
        return *b;
    }
    Rocket& ShootRocket(const Vector3& from, const Vector3& angles, int owner, int damage = 2) {
        GameObject* obj = GamePool::rocketPool->Spawn(from, angles);
        auto* r = obj->GetComponent<Rocket>();
        r->Active(owner, damage);
        return *r;
    }

    // A weapon of the depot mounted under fire control → turret, as fire control mounts it.
    Weapon& Mount(WeaponType type, int owner, bool isAI) {
        GameObject& mount = scene.CreateObject("FireControl");
        fireControl = &mount.AddComponent<FireControlDouble>();
        GameObject& turret = scene.CreateObject("Turret", &mount);
        GameObject* obj = depot->GetWeapon(type);
        obj->transform().SetParent(&turret.transform(), false);
        obj->transform().SetLocalPosition(Vector3::zero());
        auto* w = obj->GetComponent<Weapon>();
        w->Initialize(owner, isAI);
        return *w;
    }

    WeaponsAndItemsDepot* depot = nullptr;
    FireControlDouble* fireControl = nullptr;
};

}  // namespace brim::combatkit
