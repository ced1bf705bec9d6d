/*
 * Runs the switches of the options screen. A toggle button reads the value held in GameOptions and
 * picks the opposite action, which stores the new value, applies it to the music or the render
 * settings and redraws the switch picture. The open and close methods set their state whatever it
 * was before, so they can also be called directly. Start touches only the rating button and leaves
 * the switch pictures as they are.
 */
#include "game/menus/GameOptionsMenu.h"

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Sprite.h"
#include "game/audio/GameBGM.h"
#include "game/menus/GameOptions.h"

namespace brim {

namespace {
void ShowSwitch(const Ref<Sprite>& look, bool on) {
    if (look) look->spriteName = on ? "Toggle_On" : "Toggle_Off";
}

// False as well when the scene has no Platform, so the rating control then stays hidden.
bool OnIOS(const Scene& scene) {
    const Platform* platform = scene.Get<Platform>();
    return platform && platform->kind() == PlatformKind::IOS;
}
}  // namespace

void GameOptionsMenu::Start() {
    if (ratingButton) ratingButton->SetActive(OnIOS(scene()));
}

void GameOptionsMenu::OpenBGM() {
    if (gameOptions) gameOptions->SetBGM(1);
    if (gameBGM) gameBGM->Play();
    ShowSwitch(bgm_UIButtonEffect, true);
}

void GameOptionsMenu::CloseBGM() {
    if (gameOptions) gameOptions->SetBGM(0);
    if (gameBGM) gameBGM->Stop();
    ShowSwitch(bgm_UIButtonEffect, false);
}

void GameOptionsMenu::OpenCloseFitShadows() {
    if (gameOptions) gameOptions->SetShadow(1);
    SetQualityLevel(ShadowsQualityLevel);
    ShowSwitch(shadow_UIButtonEffect, true);
}

void GameOptionsMenu::CloseShadows() {
    if (gameOptions) gameOptions->SetShadow(0);
    SetQualityLevel(NoShadowsQualityLevel);
    ShowSwitch(shadow_UIButtonEffect, false);
}

void GameOptionsMenu::BGMButton() {
    if (GameOptions::_bgm != 0) CloseBGM();
    else OpenBGM();
}

void GameOptionsMenu::ShadowButton() {
    if (GameOptions::_shadow != 0) CloseShadows();
    else OpenCloseFitShadows();
}

void GameOptionsMenu::GameRating() {
    // jumpToGP is tested because calling an empty std::function throws.
    if (OnIOS(scene()) && jumpToGP) jumpToGP();
}

void GameOptionsMenu::SwitchLanguage() {
    // Every language other than Chinese leads to Chinese, not only English.
    const bool chinese = Localization::language() == Localization::kChinese;
    Localization::SetLanguage(chinese ? Localization::kEnglish : Localization::kChinese);
}

void GameOptionsMenu::OpenMenu() { gameObject().SetActive(true); }

void GameOptionsMenu::CloseMenu() { gameObject().SetActive(false); }

void GameOptionsMenu::SetQualityLevel(int level) {
    // The level is recorded even when the scene has no RenderSettings to apply it to.
    qualityLevel = level;
    // The shadow pass is the one expensive change between the two levels; it goes at once.
    if (auto* settings = scene().Get<RenderSettings>()) settings->shadows = level == ShadowsQualityLevel;
}

}  // namespace brim
