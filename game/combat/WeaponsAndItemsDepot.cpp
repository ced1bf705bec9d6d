#include "game/combat/WeaponsAndItemsDepot.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/combat/Weapon.h"
#include "game/match/LaterFrames.h"

namespace brim {

void WeaponsAndItemsDepot::Awake() { KeepReady(); }

void WeaponsAndItemsDepot::Start() { KeepReady(); }

void WeaponsAndItemsDepot::KeepReady() {
    // Only templates not kept yet: taken copies come back one at a time, never all at once.
    for (const Ref<GameObject>* templ : {&heartItem, &shotgunItem, &machineGunItem, &rpgItem, &grenadeItem, &ak47Item,
                                         &pistolWeapon, &shotgunWeapon, &machineGunWeapon, &rpgWeapon, &grenadeWeapon,
                                         &ak47Weapon})
        if (*templ && !ready_.Keeps(**templ)) ready_.Keep(scene(), **templ, ReadyPerTemplate);
}

GameObject* WeaponsAndItemsDepot::Copy(const Ref<GameObject>& templ) {
    if (!templ) return nullptr;
    GameObject& copy = ready_.Instantiate(scene(), *templ);
    ready_.TopUpLater(*this, TopUpDelay, &LaterFrames::CopyInQuietFrame);
    return &copy;
}

const Ref<GameObject>& WeaponsAndItemsDepot::RandomItem() const {
    switch (Random::Range(0, 6)) {
        case 0: return heartItem;
        case 1: return shotgunItem;
        case 2: return machineGunItem;
        case 3: return rpgItem;
        case 4: return grenadeItem;
        default: return ak47Item;
    }
}

GameObject* WeaponsAndItemsDepot::GetRandomWeaponsAndItems() { return Copy(RandomItem()); }

void WeaponsAndItemsDepot::DropRandomWeaponsAndItems(const Vector3& position) {
    // Drawn now, so the match's draws keep their order; the wreck's frame has enough to do.
    LaterFrames::Run(*this, [this, templ = RandomItem(), position] {
        if (GameObject* item = Copy(templ)) item->transform().SetPosition(position);
    });
}

GameObject* WeaponsAndItemsDepot::GetWeapon(WeaponType weaponType) {
    switch (weaponType) {
        case WeaponType::Pistol: return Copy(pistolWeapon);
        case WeaponType::Shotgun: return Copy(shotgunWeapon);
        case WeaponType::MachineGun: return Copy(machineGunWeapon);
        case WeaponType::RPG: return Copy(rpgWeapon);
        case WeaponType::Grenade: return Copy(grenadeWeapon);
        case WeaponType::AK47: return Copy(ak47Weapon);
        case WeaponType::TankGun:
        case WeaponType::None: return nullptr;
    }
    return nullptr;
}

GameObject* WeaponsAndItemsDepot::GetHeart() { return Copy(heartItem); }

void WeaponsAndItemsDepot::PrepareThrows(PhysicsWorld& physics, const Transform& mount) const {
    for (const Ref<GameObject>* templ :
         {&pistolWeapon, &shotgunWeapon, &machineGunWeapon, &rpgWeapon, &grenadeWeapon, &ak47Weapon})
        if (const Weapon* weapon = *templ ? (*templ)->GetComponent<Weapon>() : nullptr)
            weapon->PrepareThrow(physics, mount);
}

}  // namespace brim
