/*
 * Dresses one edge marker and gives it up when it is done. The kind passed to Initialize is kept
 * in realFlagType, so ShowUnknownFlag can swap in the neutral icon and ShowRealFlag can restore
 * the right one without being told the kind again. Initialize has to run on every spawn, since a
 * pooled marker may still carry the icon, colours and icon angle of its last use.
 */
#include "game/hud/FlagUI.h"

#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UiSpace.h"
#include "game/audio/AudioManager.h"
#include "game/match/GamePool.h"

namespace brim {

namespace {
// Indexed by the numeric value of FlagType, so the order must match the enum and a new kind needs
// its entry at the same position: Pistol is 3 and gives "Pistol_UI". The first two entries only
// hold their places, as SpriteName answers those kinds earlier.
constexpr std::array<const char*, 36> kNames = {
    "SafePoint",  "UnknownPoint", "Heart",      "Pistol",     "Shotgun",      "MachineGun",    "RPG",
    "TankGun",    "AirportBus",   "Ambo",       "APC01",      "APC02",        "ArmorCar",      "Cop",
    "DumpTruck",  "FamilyVan",    "FireTruck",  "Forklift",   "FuelTruck",    "IcecreamTruck", "LargeTruck",
    "Limo",       "MixerTruck",   "OldCar",     "RegularTruck", "Small4x4",   "SwatTruck",     "Tank01",
    "Tank02",     "Taxi",         "TowAqua",    "Troop",      "TruckMedic",   "TruckTroop",    "Grenade",
    "AK47",
};
}  // namespace

std::string FlagUI::SpriteName(FlagType flagType) {
    if (flagType == FlagType::SafePoint) return "Arrow";
    if (flagType == FlagType::UnknownPoint) return "Question_circle_blue";
    const auto i = static_cast<std::size_t>(flagType);
    // A kind from newer data than this build: the neutral icon rather than a missing sprite.
    if (i >= kNames.size()) return "Question_circle_blue";
    return std::string(kNames[i]) + "_UI";
}

bool FlagUI::IsItem(FlagType t) {
    return t == FlagType::Heart || t == FlagType::Shotgun || t == FlagType::MachineGun || t == FlagType::RPG ||
           t == FlagType::Grenade || t == FlagType::AK47;
}

Color FlagUI::ArrowColor(FlagType flagType) { return IsItem(flagType) ? ItemArrowColor : CarArrowColor; }

void FlagUI::SetUIRotation(GameObject& obj, float degrees) { SetUIRotation(obj, degrees, UiSpace::ParentToUI(obj)); }

void FlagUI::SetUIRotation(GameObject& obj, float degrees, const UiAffine& parentToUI) {
    // The parents' turn is read from the transform and taken off the wanted angle: under parents
    // turned by 90, asking for 30 sets a local angle of -60.
    const float parentDegrees = std::atan2(parentToUI.b, parentToUI.a) * Mathf::Rad2Deg;
    obj.transform().SetLocalEulerAngles({0, 0, degrees - parentDegrees});
}

void FlagUI::Initialize(FlagType flagType, bool /*isHideRealFlag*/) {
    realFlagType = flagType;
    ShowRealFlag();
    if (arrow_uiSprite) arrow_uiSprite->color = ArrowColor(flagType);
    if (uiSprite) uiSprite->gameObject().transform().SetLocalEulerAngles({0, 0, IconStartAngle});
}

void FlagUI::ShowRealFlag() {
    if (!uiSprite) return;
    uiSprite->spriteName = SpriteName(realFlagType);
    uiSprite->color = realFlagType == FlagType::SafePoint ? SafePointIconColor : IconColor;
}

void FlagUI::ShowUnknownFlag() {
    if (!uiSprite) return;
    uiSprite->spriteName = SpriteName(FlagType::UnknownPoint);
    uiSprite->color = IconColor;
}

void FlagUI::Show() { gameObject().SetActive(true); }

void FlagUI::Hide() { gameObject().SetActive(false); }

void FlagUI::ShowEffect() {
    if (flagUI_TweenScale) flagUI_TweenScale->Restart();
    if (showSound) AudioManager::PlayUISound(scene(), showSound, 1.0f);
}

void FlagUI::FixTextureAngle(float markerDegrees) {
    // The icon's parent, the marker, stands at `markerDegrees` on the overlay.
    if (uiSprite) uiSprite->gameObject().transform().SetLocalEulerAngles({0, 0, -markerDegrees});
}

// Either way the caller must let go of the marker: the pool may hand it out again, and without a
// pool it is destroyed.
void FlagUI::Recycle() {
    if (GamePool::flagUIPool) GamePool::flagUIPool->Recycle(gameObject());
    else scene().Destroy(gameObject());
}

}  // namespace brim
