#pragma once
#include "engine/core/Component.h"
#include "engine/core/CopyReserve.h"
#include "engine/core/GameObject.h"
#include "game/match/WeaponType.h"
#include "game/vehicles/CarServices.h"

namespace brim {

class PhysicsWorld;

// The one scene object (tagged "WeaponsAndItemsDepot") that holds the pickup and mountable
// weapon templates and hands out new copies at the template's own position.
//
// A wreck drops its pickup, and a car takes up its gun, in the frame that already pays for
// the kill or the car's entry, so the copies are made ahead: ReadyPerTemplate of each
// template at load, and one at a time TopUpDelay after one is taken.
class WeaponsAndItemsDepot : public Behaviour<WeaponsAndItemsDepot>, public WeaponsAndItemsDepotApi {
public:
    static constexpr std::size_t ReadyPerTemplate = 2;
    static constexpr double TopUpDelay = 1.0;

    Ref<GameObject> heartItem, shotgunItem, machineGunItem, rpgItem, grenadeItem, ak47Item;
    Ref<GameObject> pistolWeapon, shotgunWeapon, machineGunWeapon, rpgWeapon, grenadeWeapon, ak47Weapon;

    // A heart or one of the five weapon crates, each one time in six; null without its template.
    GameObject* GetRandomWeaponsAndItems() override;
    // The kind is drawn at once and the pickup placed a frame later (LaterFrames).
    void DropRandomWeaponsAndItems(const Vector3& position) override;
    // A new weapon of the kind; null for TankGun and None, which the depot does not hold.
    GameObject* GetWeapon(WeaponType weaponType);
    GameObject* GetHeart();
    // Works out now what each of its weapons needs to be thrown from `mount`.
    void PrepareThrows(PhysicsWorld& physics, const Transform& mount) const;

    // The copies are made at load; a depot given its templates only after waking makes
    // them before its first frame.
    void Awake() override;
    void Start() override;
    std::size_t ReadyCopyCount(const GameObject& templ) const { return ready_.Ready(templ); }

private:
    GameObject* Copy(const Ref<GameObject>& templ);
    const Ref<GameObject>& RandomItem() const;
    void KeepReady();

    CopyReserve ready_;
};

}  // namespace brim
