#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/hud/FlagType.h"
#include "game/match/GameItemType.h"
#include "game/match/WeaponType.h"
#include "game/spawning/SpawnServices.h"

namespace brim {

class Collider;
class FlagApi;

// A pickup on the map: a heart or a weapon crate, taken by the first live car that drives
// into it, gone after 60 s otherwise.
class GameItem : public Behaviour<GameItem>, public GameItemApi {
public:
    static constexpr double LifeTime = 60.0;

    GameItemType gameItemType = GameItemType::Heart;
    WeaponType weaponType = WeaponType::None;
    FlagType flagType = FlagType::Heart;
    Ref<GameObject> beHitEffect;
    AudioClip beHitSound;
    bool beDestroy = false;
    bool test = false;  // breaks the pickup on the next frame, to try the effect out

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    void DestroyObj() override;
    void AutoDestroyObj();
    void BeHitEffect();

private:
    void RecycleFlag();
    FlagApi* flag_ = nullptr;
    Ref<Component> flagOwner_;  // the marker component, to know it still exists
};

}  // namespace brim
