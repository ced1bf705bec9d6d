#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/match/WeaponType.h"
#include "game/vehicles/CarServices.h"

namespace brim {

class PhysicsWorld;

// The one scene object (tagged "WeaponsAndItemsDepot") that holds the pickup and mountable
// weapon templates and hands out new copies at the template's own position.
class WeaponsAndItemsDepot : public Behaviour<WeaponsAndItemsDepot>, public WeaponsAndItemsDepotApi {
public:
    Ref<GameObject> heartItem, shotgunItem, machineGunItem, rpgItem, grenadeItem, ak47Item;
    Ref<GameObject> pistolWeapon, shotgunWeapon, machineGunWeapon, rpgWeapon, grenadeWeapon, ak47Weapon;

    // A heart or one of the five weapon crates, each one time in six; null without its template.
    GameObject* GetRandomWeaponsAndItems() override;
    // A new weapon of the kind; null for TankGun and None, which the depot does not hold.
    GameObject* GetWeapon(WeaponType weaponType);
    GameObject* GetHeart();
    // Works out now what each of its weapons needs to be thrown from `mount`.
    void PrepareThrows(PhysicsWorld& physics, const Transform& mount) const;

private:
    GameObject* Copy(const Ref<GameObject>& templ);
};

}  // namespace brim
