/*
 * Carries a car through its match, from setup to one of its ends. Initialize sets the id, health,
 * weapons and the computer's or player's side, and ActivePlayerControl later releases the player's
 * car. BeHit, Poison and Drowned can each end the car: they record the cause, send the feed line
 * and then call BeDestroy, while Win stops it without a death. beDestroy is the latch they share,
 * so the first end counts and later ones return at once. Services such as audio, speech and the
 * feed are looked up when needed and skipped if absent.
 */
#include "game/vehicles/Car.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/GameManager.h"
#include "game/match/GamePool.h"
#include "game/match/GameItemType.h"
#include "game/match/LaterFrames.h"
#include "game/vehicles/CarUIs.h"
#include "game/vehicles/PlayerCarControl.h"
#include "game/vehicles/SimpleCarController.h"

namespace brim {

namespace {
// Far above the cars, so a detached core is out of their way.
const Vector3 kCoreParking{0.0f, 10000.0f, 0.0f};
// Seconds between the driver's idle lines: a whole number from 30 to 59.
double SoliloquizeDelay() { return static_cast<double>(Random::Range(30, 60)); }
}  // namespace

void Car::Start() {
    if (CarAudioApi* audio = carAudio()) audio->PlayerEngineStart();
    InvokeRepeating("CheckHeight", 1.0, 1.0, [this] { CheckHeight(); });
}

// Keeps the found component in audio_, so the object is searched again only while that reference
// yields no audio.
CarAudioApi* Car::carAudio() const {
    if (auto* audio = dynamic_cast<CarAudioApi*>(audio_.get())) return audio;
    CarAudioApi* audio = FindApi<CarAudioApi>(gameObject());
    audio_ = dynamic_cast<Component*>(audio);
    return audio;
}

PersonSpeakApi* Car::personSpeak() const { return FindTaggedApi<PersonSpeakApi>(scene(), "PersonSpeak"); }

// Health is a percentage of maxHp rounded up: 50 percent of 5 gives 3 points. The weapons need the
// id, so it is fetched before they are set up.
void Car::Initialize(bool _isAI, float hpPercent) {
    if (GameObject* gm = scene().FindWithTag("GameManager")) gameManager = gm->GetComponent<GameManager>();
    if (gameManager) id = gameManager->GetID(!_isAI);
    // In doubles, so 1 % of 10 is 0.1 and rounds up to 1 rather than to 2 by float noise.
    nowHp = static_cast<int>(std::ceil(static_cast<double>(hpPercent) * 0.01 * static_cast<double>(maxHp) - 1e-9));
    if (nowHp < 0) nowHp = 0;
    isAI = _isAI;
    carUIs = gameObject().GetComponent<CarUIs>();
    if (carUIs) carUIs->InstantiateHpUI(HeartsPerLayer, nowHp);
    auto* companions = scene().Get<CarCompanionsApi>();
    if (isAI) {
        defaultWeapon = WeaponType::Pistol;
        disposableWeapon = WeaponType::None;
        if (companions) {
            companions->AddComputerDriver(gameObject());
            if (FlagApi* flag = companions->AddFlag(gameObject())) {
                if (!flag_) flag_ = dynamic_cast<Component*>(flag);
                flag->Initialize(flagType, true, true);
            }
        }
    } else if (simpleCarController) {
        // The player's car waits for the start.
        simpleCarController->SetEnabled(false);
    }
    // Has to follow the branch above, which replaces both weapon fields for a computer's car.
    if (auto* fire = fireControlSystem.get()) fire->Initialize(id, defaultWeapon, disposableWeapon, isAI, hitRate);
    for (auto& mount : fireControlSystem_BYOWeapons)
        if (auto* fire = mount.get()) fire->Initialize_BYOWeapon(id, isAI, hitRate);
    // Comes last, so the car is announced with its health, id and weapons in place.
    if (companions) companions->AddNewCar(*this);
}

void Car::ActivePlayerControl() {
    if (simpleCarController) simpleCarController->SetEnabled(true);
    // The check keeps a repeated call from adding a second control component.
    if (!gameObject().GetComponent<PlayerCarControl>()) gameObject().AddComponent<PlayerCarControl>();
    gameObject().SetTag("Player");
    Invoke("Soliloquize", SoliloquizeDelay(), [this] { Soliloquize(); });
}

void Car::Soliloquize() {
    if (PersonSpeakApi* speak = personSpeak()) speak->PlayNormal();
    // Books itself anew instead of repeating, so each pause gets its own random length.
    Invoke("Soliloquize", SoliloquizeDelay(), [this] { Soliloquize(); });
}

void Car::ShowHp() {
    if (carUIs) carUIs->SetHp(nowHp);
}

void Car::BeHit(int damage, int attackerID) {
    if (beDestroy) return;
    nowHp -= damage;
    if (nowHp < 0) nowHp = 0;
    ShowHp();
    if (!isAI)
        if (PersonSpeakApi* speak = personSpeak()) speak->PlayHurt();
    if (nowHp == 0) {
        // Named as the feed names it: one point is a bullet, more a blast.
        endCause = damage == 1 ? "gunned" : "blown";
        // What the death shows comes in the frames after it, in the order posted here: the
        // burst first, then the feed line and the pickup.
        Explosion();
        SendBroadcast(damage == 1 ? GameBroadcastEventType::SurvivorBeKilledWithGunDown
                                  : GameBroadcastEventType::SurvivorBeKilledWithExplosion,
                      "");
        InstantiateItem();
        // The attacker's id goes along so that BeDestroy can credit the kill.
        BeDestroy(attackerID);
    }
}

void Car::GetHeart() {
    // A medical flag type makes a heart worth 2 points instead of 1. The sum is not capped at
    // maxHp.
    nowHp += IsMedical(flagType) ? 2 : 1;
    ShowHp();
    if (CarAudioApi* audio = carAudio()) audio->PlayGetItem();
    if (!isAI) {
        if (gameManager) gameManager->GetItem(GameItemType::Heart, WeaponType::Pistol);
        if (PersonSpeakApi* speak = personSpeak()) speak->PlayEatSomething();
    }
}

void Car::GetWeapon(WeaponType weaponType) {
    if (auto* fire = fireControlSystem.get()) fire->GetWeapon(id, weaponType);
    if (!isAI) {
        if (gameManager) gameManager->GetItem(GameItemType::Weapon, weaponType);
        if (PersonSpeakApi* speak = personSpeak()) speak->PlayEatSomething();
    }
}

void Car::PoisonStart() {
    // A second timer would double the loss, so a call during running poison changes nothing. The
    // first point goes after a full PoisonPeriod, not on leaving the circle.
    if (IsInvoking("Poison")) return;
    if (!isAI && gameManager) gameManager->ShowWarning_LeaveThePoisonGas();
    InvokeRepeating("Poison", PoisonPeriod, PoisonPeriod, [this] { Poison(); });
}

// Works without running poison too: the gas volume also calls it for a car first seen inside.
void Car::PoisonStop() {
    CancelInvoke("Poison");
    if (!isAI && gameManager) gameManager->HideWarning_LeaveThePoisonGas();
}

void Car::Poison() {
    // The timer is not cancelled when the car ends, so its remaining ticks stop here.
    if (beDestroy) return;
    nowHp -= 1;
    if (nowHp < 0) nowHp = 0;
    ShowHp();
    if (nowHp == 0) {
        endCause = "gas";
        Explosion();
        SendBroadcast(GameBroadcastEventType::SurvivorDrowningBeKilledWithPoison, "");
        BeDestroy(NoAttacker);
    } else if (CarAudioApi* audio = carAudio()) {
        audio->PlayBeenPoison();
    }
}

void Car::CheckHeight() {
    // Checked once a second, so a car may be below the limit for up to that long before it drowns.
    if (transform().position().y <= DrownHeight) Drowned();
}

// Ends the car whatever health it has left, with a splash in place of the explosion.
void Car::Drowned() {
    if (beDestroy) return;
    endCause = "drowned";
    SendBroadcast(GameBroadcastEventType::SurvivorDrowned, "");
    SpawnParticle(false, transform().position());
    if (CarAudioApi* audio = carAudio()) audio->PlayFellIntoWater();
    // The wreck stays for 10 seconds after BeDestroy, which leaves time for this delayed sound.
    Invoke("PlayBubbling", 0.5, [this] {
        if (CarAudioApi* audio = carAudio()) audio->PlayBubbling();
    });
    // The higher drag slows the car as it sinks.
    if (auto* body = gameObject().GetComponent<Rigidbody>()) body->drag = 2.0f;
    BeDestroy(NoAttacker);
}

void Car::SpawnParticle(bool explosion, const Vector3& position) {
    const Ref<GameObjectPool>& pool = explosion ? GamePool::explosionPool : GamePool::sprayOfWaterPool;
    // A missing pool, or one that yields no object, costs only the effect; the death goes on.
    if (!pool) return;
    GameObject* particle = pool->Spawn(position, Quaternion::Euler(270.0f, 0.0f, 0.0f));
    if (!particle) return;
    if (auto* control = FindApi<ParticleControlApi>(*particle)) control->Active();
}

void Car::Explosion() {
    // Captured by value, so the burst appears where the car died even if the push has moved it by
    // then.
    const Vector3 at = transform().position();
    if (auto* body = gameObject().GetComponent<Rigidbody>()) body->AddExplosionForce(body->mass * 30.0f, at, 1.0f, 1.0f);
    // The push is what the match feels; the burst, the fire and the bang follow a frame
    // later, where they do not add to the death's own frame.
    LaterFrames::Run(*this, [this, at] { ExplosionEffects(at); });
}

void Car::ExplosionEffects(const Vector3& at) {
    SpawnParticle(true, at);
    if (ignitionPoint_Template && ignitionPoint) {
        GameObject& fire = scene().Instantiate(*ignitionPoint_Template, ignitionPoint->transform().position(),
                                               Quaternion::identity());
        // As a child of the ignition point, the fire moves with the wreck and goes when the wreck
        // does.
        fire.transform().SetParent(&ignitionPoint->transform());
    }
    if (CarAudioApi* audio = carAudio()) audio->PlayExplosion();
}

void Car::InstantiateItem() {
    if (!isAI) return;
    // The upper bound is excluded, so the draw is 0 or 1 and about half of the computer's cars
    // leave a pickup.
    if (Random::Range(0, 2) != 0) return;
    auto* depot = FindTaggedApi<WeaponsAndItemsDepotApi>(scene(), "WeaponsAndItemsDepot");
    if (!depot) return;
    depot->DropRandomWeaponsAndItems(transform().position() + Vector3{0.0f, 1.5f, 0.0f});
}

void Car::SendBroadcast(GameBroadcastEventType type, const std::string& who) {
    if (auto* feed = FindTaggedApi<CarBroadcastApi>(scene(), "BroadcastSystem")) feed->AddNewBroadcastMessage(type, who);
}

void Car::RecycleFlagUI() {
    FlagApi* flag = dynamic_cast<FlagApi*>(flag_.get());
    // The fallback finds a marker that was not stored in flag_ by Initialize.
    if (!flag) flag = FindApi<FlagApi>(gameObject());
    if (flag) flag->RecycleFlagUI();
}

void Car::DetachCore() {
    if (!carCore) return;
    // Unparented first, so that the core stays parked and no longer follows the car.
    carCore->transform().SetParent(nullptr);
    carCore->transform().SetPosition(kCoreParking);
}

// Both ends of a car's match: the wheels and the guns stop for good.
void Car::StopDrivingAndFiring() {
    beDestroy = true;
    if (simpleCarController) simpleCarController->BeDestroy();
    if (auto* fire = fireControlSystem.get()) fire->BeDestroy();
    for (auto& mount : fireControlSystem_BYOWeapons)
        if (auto* fire = mount.get()) fire->BeDestroy();
}

// The latch is set before anything is reported, so a further call changes nothing and the death is
// counted once.
void Car::BeDestroy(int attackerID) {
    if (beDestroy) return;
    StopDrivingAndFiring();
    if (carCore) {
        DetachCore();
        // Once detached, the core no longer goes with the car's object and needs its own removal.
        scene().Destroy(*carCore, 5.0);
    }
    if (carUIs) carUIs->RecycleHpUI();
    RecycleFlagUI();
    if (gameManager) {
        if (isAI) {
            gameManager->SurvivorDie(false);
        } else {
            gameManager->SurvivorDie(true);
            if (PersonSpeakApi* speak = personSpeak()) speak->StopSpeak();
            CancelInvoke("Soliloquize");
        }
        if (gameManager->IsMyID(attackerID)) {
            gameManager->PlayerKill();
            if (isAI)
                if (PersonSpeakApi* speak = personSpeak()) speak->PlayKill();
        }
    }
    // By then the health display and the marker have been handed back, so DestroyObj has only the
    // object to remove.
    Invoke("DestroyObj", 10.0, [this] { DestroyObj(); });
}

// Reports no death and books no removal, so the winning car stays in the scene. Setting the latch
// also makes later hits, poison ticks and drowning return early.
void Car::Win() {
    if (beDestroy) return;
    endCause = "victory";
    StopDrivingAndFiring();
    DetachCore();
    if (PersonSpeakApi* speak = personSpeak()) speak->StopSpeak();
    CancelInvoke("Soliloquize");
}

// Removes a car without a death, as when the player's car is swapped: no feed line, no count and
// no wreck. The screen elements go back first, because BeDestroy does not run here.
void Car::ForceDestroyObj() {
    if (carUIs) carUIs->RecycleHpUI();
    RecycleFlagUI();
    scene().Destroy(gameObject());
}

void Car::DestroyObj() { scene().Destroy(gameObject()); }

}  // namespace brim
