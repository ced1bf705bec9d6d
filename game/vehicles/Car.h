#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/hud/FlagType.h"
#include "game/hud/GameBroadcastEventType.h"
#include "game/match/MatchServices.h"
#include "game/match/ServiceRef.h"
#include "game/match/WeaponType.h"
#include "game/vehicles/CarServices.h"
#include "game/world/WorldServices.h"

namespace brim {

class CarUIs;
class GameManager;
class SimpleCarController;

// The car as a combatant: survivor id, health, weapons through its fire controls, and the
// whole of its death by weapons, gas or water. The same template serves the player and the
// computer; Initialize decides which.
class Car : public Behaviour<Car>, public PlayerCarApi, public WorldCarApi {
public:
    // Attacker id of a death without one (gas, water); never a survivor id.
    static constexpr int NoAttacker = 999999;
    static constexpr int HeartsPerLayer = 5;
    static constexpr float DrownHeight = -20.0f;
    static constexpr double PoisonPeriod = 3.0;

    FlagType flagType = FlagType::UnknownPoint;
    int id = 0;
    bool isAI = false;
    int maxHp = 1;
    int nowHp = 0;
    int hitRate = 0;
    WeaponType defaultWeapon = WeaponType::Pistol;
    WeaponType disposableWeapon = WeaponType::None;
    Ref<SimpleCarController> simpleCarController;
    ServiceRef<FireControlApi> fireControlSystem;
    std::vector<ServiceRef<FireControlApi>> fireControlSystem_BYOWeapons;
    Ref<GameObject> checkFrontPoint;
    Ref<GameObject> carCore;
    Ref<GameObject> ignitionPoint_Template;
    Ref<GameObject> ignitionPoint;
    bool beDestroy = false;
    // The model's name in the car data, and how this car's match ended (see PlayerCarApi).
    std::string modelName;
    std::string_view endCause;

    Ref<GameManager> gameManager;
    Ref<CarUIs> carUIs;

    void Start() override;

    void Initialize(bool isAI, float hpPercent = 100.0f);
    void ActivePlayerControl();
    void BeHit(int damage, int attackerID);
    void GetHeart();
    void GetWeapon(WeaponType weaponType);
    void PoisonStart();
    void PoisonStop();
    void Drowned() override;
    void Win() override;
    void ForceDestroyObj();
    void BeDestroy(int attackerID = NoAttacker);

    void Explosion();
    void InstantiateItem();
    void SendBroadcast(GameBroadcastEventType type, const std::string& who);
    void RecycleFlagUI();

    void Poison();
    void CheckHeight();
    void Soliloquize();
    void DestroyObj();

    // As the world (districts, the sea) sees the car.
    int SurvivorId() const override { return id; }
    bool IsComputerDriven() const override { return isAI; }
    bool IsDestroyed() const override { return beDestroy; }
    std::string_view EndCause() const override { return endCause; }
    std::string_view ModelName() const override { return modelName; }

    // The kinds whose hearts count double.
    static bool IsMedical(FlagType type) { return type == FlagType::Ambo || type == FlagType::TruckMedic; }

private:
    CarAudioApi* carAudio() const;
    PersonSpeakApi* personSpeak() const;
    void ShowHp();
    void DetachCore();
    void StopDrivingAndFiring();
    void SpawnParticle(bool explosion, const Vector3& position);
    void ExplosionEffects(const Vector3& at);

    // The components found for carAudio() and given by AddFlag, so that a death looks
    // through none of the car's components; found again once gone.
    mutable Ref<Component> audio_;
    Ref<Component> flag_;
};

}  // namespace brim
