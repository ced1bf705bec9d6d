#pragma once
// The narrow faces of the subsystems a car calls that are not built yet (fire control,
// car sounds, the driver's voice, the feed, pickups, markers, the computer driver, the
// reset registry, pooled particles). Each real class derives from its face beside
// Behaviour<T>; a car finds them on its own object, on the tagged scene objects, or, for
// what it adds to itself, through the scene service CarCompanionsApi. An absent one is skipped.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/hud/FlagType.h"
#include "game/hud/GameBroadcastEventType.h"
#include "game/match/WeaponType.h"

namespace brim {

class Car;

// FireControlSystem: one weapon mount of the car.
class FireControlApi {
public:
    virtual ~FireControlApi() = default;
    virtual void Initialize(int id, WeaponType defaultWeapon, WeaponType disposableWeapon, bool isAI, int hitRate) = 0;
    virtual void Initialize_BYOWeapon(int id, bool isAI, int hitRate) = 0;
    virtual void GetWeapon(int id, WeaponType weaponType) = 0;
    // The car's default weapon again; the weapon asks for it when its last magazine is spent.
    virtual void GetWeapon(int id) = 0;
    virtual void BeDestroy() = 0;
};

// CarAudio on the car.
class CarAudioApi {
public:
    virtual ~CarAudioApi() = default;
    virtual void PlayerEngineStart() = 0;
    virtual void PlayExplosion() = 0;
    virtual void PlayGetItem() = 0;
    // Every weapon mounting.
    virtual void PlayGetWeapon() = 0;
    virtual void PlayBeenPoison() = 0;
    virtual void PlayFellIntoWater() = 0;
    virtual void PlayBubbling() = 0;
};

// PersonSpeak on the object tagged "PersonSpeak".
class PersonSpeakApi {
public:
    virtual ~PersonSpeakApi() = default;
    virtual void PlayEatSomething() = 0;
    virtual void PlayHurt() = 0;
    virtual void PlayKill() = 0;
    virtual void PlayNormal() = 0;
    virtual void StopSpeak() = 0;
};

// BroadcastSystem on the object tagged "BroadcastSystem", as a car posts to it.
class CarBroadcastApi {
public:
    virtual ~CarBroadcastApi() = default;
    virtual void AddNewBroadcastMessage(GameBroadcastEventType type, const std::string& who) = 0;
};

// WeaponsAndItemsDepot on the object tagged "WeaponsAndItemsDepot".
class WeaponsAndItemsDepotApi {
public:
    virtual ~WeaponsAndItemsDepotApi() = default;
    // A new pickup of a random kind, or null.
    virtual GameObject* GetRandomWeaponsAndItems() = 0;
    // One placed at `position`; a depot may draw its kind now and bring it a frame later.
    virtual void DropRandomWeaponsAndItems(const Vector3& position) {
        if (GameObject* item = GetRandomWeaponsAndItems()) item->transform().SetPosition(position);
    }
};

// Flag, the screen-edge marker a computer car carries.
class FlagApi {
public:
    virtual ~FlagApi() = default;
    virtual void Initialize(FlagType flagType, bool needFixTextureAngle, bool isHideRealFlag) = 0;
    virtual void RecycleFlagUI() = 0;
};

// ParticleControl on a pooled particle object.
class ParticleControlApi {
public:
    virtual ~ParticleControlApi() = default;
    virtual void Active() = 0;
};

// A scene service (scene.Provide<CarCompanionsApi>) for what a car adds to itself or
// registers: the computer driver, the marker, and the reset registry of cars.
class CarCompanionsApi {
public:
    virtual ~CarCompanionsApi() = default;
    // Adds AICarControl to the car object.
    virtual void AddComputerDriver(GameObject& car) = 0;
    // Adds a Flag to the car object; null when markers are not available.
    virtual FlagApi* AddFlag(GameObject& car) = 0;
    // GameResetSystem.AddNewCar.
    virtual void AddNewCar(Car& car) = 0;
};

// The first live component on `obj` that implements I, or null.
template <class I>
I* FindApi(const GameObject& obj) {
    for (const auto& c : obj.components())
        if (auto* i = dynamic_cast<I*>(c.get()); i && c->IsAlive()) return i;
    return nullptr;
}

// The same on the first active object with `tag`.
template <class I>
I* FindTaggedApi(const Scene& scene, std::string_view tag) {
    GameObject* obj = scene.FindWithTag(tag);
    return obj ? FindApi<I>(*obj) : nullptr;
}

}  // namespace brim
