/*
 * Sets the UI language once from the device's, with a stored flag that turns later launches away
 * before they touch the language.
 */
#include "game/menus/ChooseSystemLanguage.h"

#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Localization.h"

namespace brim {

std::string ChooseSystemLanguage::LanguageFor(const std::string& systemLanguage) {
    // The match is exact: "zh" gives Chinese, while "en" and "fr" both give English.
    return systemLanguage == "zh" ? Localization::kChinese : Localization::kEnglish;
}

void ChooseSystemLanguage::Awake() {
    KeyValueStore* store = scene().Get<KeyValueStore>();
    if (store && store->GetInt(SetLanguageOnceKey, 0) != 0) return;
    const Platform* platform = scene().Get<Platform>();
    if (store) store->SetInt(SetLanguageOnceKey, 1);  // saved by the flush that keeps the language
    Localization::SetLanguage(LanguageFor(platform ? platform->preferredLanguage() : "en"));
}

}  // namespace brim
