#include "game/combat/GameItem.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/audio/AudioManager.h"
#include "game/combat/ParticleControl.h"
#include "game/combat/ProjectileContact.h"
#include "game/match/GameResetSystem.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarServices.h"

namespace brim {

void GameItem::Start() {
    if (auto* companions = scene().Get<CarCompanionsApi>())
        if ((flag_ = companions->AddFlag(gameObject()))) {
            flagOwner_ = dynamic_cast<Component*>(flag_);
            flag_->Initialize(flagType, true, true);
        }
    GameResetSystem::AddNewGameItem(*this);
    Invoke("AutoDestroyObj", LifeTime, [this] { AutoDestroyObj(); });
}

void GameItem::Update() {
    if (!test) return;
    test = false;
    BeHitEffect();
    DestroyObj();
}

void GameItem::OnTriggerEnter(Collider& other) {
    if (beDestroy || !other.CompareTag("CarBody")) return;
    Car* car = CarOf(other);
    // A wreck, or a winner on its way out, takes nothing.
    if (!car || car->beDestroy) return;
    if (gameItemType == GameItemType::Weapon) car->GetWeapon(weaponType);
    else car->GetHeart();
    DestroyObj();
}

void GameItem::RecycleFlag() {
    if (flag_ && flagOwner_) flag_->RecycleFlagUI();
    flag_ = nullptr;
}

void GameItem::DestroyObj() {
    beDestroy = true;
    RecycleFlag();
    scene().Destroy(gameObject());
}

void GameItem::AutoDestroyObj() {
    if (beDestroy) return;
    RecycleFlag();
    scene().Destroy(gameObject());
}

void GameItem::BeHitEffect() {
    const Vector3 at = transform().position();
    AudioManager::PlayAudioClip_OneShot(scene(), beHitSound, at, 30.0f, 1.0f, 1.0f);
    if (!beHitEffect) return;
    GameObject& burst = scene().Instantiate(*beHitEffect, at, beHitEffect->transform().rotation());
    // Not pooled: it removes itself once played.
    if (auto* control = burst.GetComponent<ParticleControl>()) control->Active();
}

}  // namespace brim
