#include "game/menus/GameOptions.h"

#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"

namespace brim {

void GameOptions::Initialize() {
    if (wasInitialized) return;
    wasInitialized = true;
    const KeyValueStore* store = scene().Get<KeyValueStore>();
    _bgm = store ? store->GetInt(BGMKey, 1) : 1;
    _shadow = store ? store->GetInt(ShadowKey, 1) : 1;
}

void GameOptions::SetBGM(int value) {
    _bgm = value;
    Write(BGMKey, value);
}

void GameOptions::SetShadow(int value) {
    _shadow = value;
    Write(ShadowKey, value);
}

void GameOptions::ForgetInitialized() {
    _bgm = 1;
    _shadow = 1;
    wasInitialized = false;
}

void GameOptions::Write(const char* key, int value) {
    KeyValueStore* store = scene().Get<KeyValueStore>();
    if (!store) return;
    store->SetInt(key, value);
    // Made durable at once like the profile, so a toggle survives the app being killed.
    store->Flush();
}

}  // namespace brim
